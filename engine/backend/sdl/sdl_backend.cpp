// Sections: geometry · opening and closing · events · drawing, sound and screenshots
#include "engine/backend/sdl/sdl_backend.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <SDL2/SDL.h>
#include <stb/stb_image_write.h>

#include "engine/audio/audio_tap.h"
#include "engine/backend/sdl/gl.h"
#include "engine/core/debug.h"
#include "engine/input/input.h"
#include "engine/loop/application.h"
#include "engine/loop/time.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/video/video_player.h"

namespace engine::sdl {

// --- geometry ------------------------------------------------------------------------------------------

Viewport FitPhone(int dw, int dh, float aspect) {
    // A collapsed window may report 0 by 0; raising both sides to 1 keeps the result at least one
    // pixel each way, so later divisions by the screen's size hold.
    dw = std::max(1, dw);
    dh = std::max(1, dh);
    Viewport v;
    // The drawable is wider than the phone when its width exceeds height times aspect. At 1000 by
    // 1280 and 0.5625 the limit is 720, so the height fills and the width becomes 720; otherwise
    // the width fills and the height follows from it.
    if (static_cast<float>(dw) > static_cast<float>(dh) * aspect) {
        v.height = dh;
        v.width = std::max(1, static_cast<int>(std::lround(static_cast<float>(dh) * aspect)));
    } else {
        v.width = dw;
        v.height = std::max(1, static_cast<int>(std::lround(static_cast<float>(dw) / aspect)));
    }
    // Integer halving puts an odd spare pixel on the right or the top: 281 spare columns give 140
    // on the left and 141 on the right.
    v.x = (dw - v.width) / 2;
    v.y = (dh - v.height) / 2;
    return v;
}

// Scales to drawable pixels first, then turns y over and takes off the bar. In a 720 by 1600
// drawable with the screen at y = 160, window row 160 becomes 1600 - 160 - 160 = 1280, the
// screen's top edge. Nothing is clamped, so a point in a bar comes out negative or beyond the
// screen's size.
Vector2 WindowToScreen(Vector2 window, const Viewport& vp, Vector2 drawablePerWindow, int drawableHeight) {
    const Vector2 d = window * drawablePerWindow;
    return {d.x - static_cast<float>(vp.x),
            static_cast<float>(drawableHeight) - d.y - static_cast<float>(vp.y)};
}

// Each axis has its own factor, so the insets stay in proportion even where rounding has bent the
// aspect by a pixel.
Rect PhoneSafeArea(int width, int height) {
    const float sx = static_cast<float>(width) / static_cast<float>(Screen::kDefaultWidth);
    const float sy = static_cast<float>(height) / static_cast<float>(Screen::kDefaultHeight);
    const Rect& a = Screen::kDefaultSafeArea;
    return Rect{a.x * sx, a.y * sy, a.width * sx, a.height * sy};
}

// Looks at the environment alone and opens nothing, so Open can still fail after a true. A
// variable that is set but empty counts as unset.
bool DisplayAvailable() {
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v != nullptr && *v != '\0';
    };
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return set("DISPLAY") || set("WAYLAND_DISPLAY") ||
           (driver != nullptr && std::strcmp(driver, "offscreen") == 0);
}

// --- opening and closing ---------------------------------------------------------------------------------

SdlBackend::SdlBackend(Config config) : config_(std::move(config)) {}

// Takes things down in reverse order of need. GL objects must go while their context is current,
// which is why Release is called here: the renderer member is destroyed after this body, when the
// context is already gone. The context goes before its window, and the subsystems last. The null
// and flag tests let this also clean up after an Open that stopped halfway.
SdlBackend::~SdlBackend() {
    // The installed function captures this backend, so it has to be taken out before anything it
    // uses is torn down.
    Camera::SetRenderFunction(nullptr);
    if (audio_device_ != 0) SDL_CloseAudioDevice(audio_device_);
    if (context_ != nullptr) {
        SDL_GL_MakeCurrent(window_, context_);
        renderer_.Release();
        SDL_GL_DeleteContext(context_);
    }
    if (window_ != nullptr) SDL_DestroyWindow(window_);
    if (sdl_audio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (sdl_video_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

namespace {
// The GL driver allocates and frees large buffers on every draw; with glibc's defaults each free gives
// the top of the heap back and the next draw asks for it again (several brk calls a frame). Keeping a
// generous pad and trim threshold, and those buffers out of mmap, leaves the heap where it settled.
void KeepHeapForDrawing() {
#ifdef __GLIBC__
    // The values are bytes, 32 << 20 being 32 MiB, and they hold for the whole process, not just
    // for the driver.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
    mallopt(M_TOP_PAD, 16 << 20);
#endif
}
}  // namespace

// Every early return leaves behind what was made so far; the members and flags record it and the
// destructor frees it, so a failing step needs no cleanup of its own.
bool SdlBackend::Open() {
    KeepHeapForDrawing();
    // The click that brings the window to the front also counts as a press in it. The second hint
    // has SDL turn touches into mouse events, the one pointer path that PollEvents reads.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error_ = std::string("SDL video: ") + SDL_GetError();
        return false;
    }
    sdl_video_ = true;
    const char* driver = SDL_GetCurrentVideoDriver();
    offscreen_ = driver != nullptr && std::strcmp(driver, "offscreen") == 0;
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window_ = SDL_CreateWindow(config_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               std::max(1, config_.width), std::max(1, config_.height),
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window_ == nullptr) {
        error_ = std::string("SDL window: ") + SDL_GetError();
        return false;
    }
    SDL_SetWindowMinimumSize(window_, 90, 160);
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) {
        error_ = std::string("OpenGL 3.3 context: ") + SDL_GetError();
        return false;
    }
    // Function loading and the renderer's setup below both work on the current context, so this
    // comes first.
    SDL_GL_MakeCurrent(window_, context_);
    const char* missing = nullptr;
    if (!gl.Load(&missing)) {
        error_ = std::string("OpenGL function missing: ") + (missing ? missing : "?");
        return false;
    }
    // Waiting for the display's refresh is asked for on a real display alone; offscreen the
    // interval is 0 whatever the configuration says.
    SDL_GL_SetSwapInterval(config_.vsync && !offscreen_ ? 1 : 0);
    if (!renderer_.Init(error_)) return false;
    Camera::SetRenderFunction([this](Camera& camera) {
        // Camera::Render may be called at any point of a frame, when objects have come or gone
        // since the last walk, so the lists are gathered afresh.
        scene_.Collect();
        renderer_.DrawSingleCamera(camera, scene_, viewport_);
    });

    // Sound is welcome, not required: without a device the game plays silent. Offscreen it plays only
    // when a sound driver is asked for by name (SDL_AUDIODRIVER=disk writes the mix to a file).
    if (config_.audio && (!offscreen_ || std::getenv("SDL_AUDIODRIVER") != nullptr)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            sdl_audio_ = true;
            SDL_AudioSpec want{}, have{};
            want.freq = 48000;
            want.format = AUDIO_F32SYS;
            want.channels = 2;
            want.samples = 1024;
            // With no callback in the request, the device is fed through SDL_QueueAudio. The rate
            // is the one thing allowed to differ, so samples stay stereo floats and the mixer is
            // built on the rate actually obtained.
            audio_device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
            if (audio_device_ != 0) {
                mix_ = std::make_unique<AudioMix>(have.freq);
                // SDL opens a device paused; 0 sets it running.
                SDL_PauseAudioDevice(audio_device_, 0);
            }
        }
        // Reached both when the audio subsystem did not start and when no device opened.
        if (audio_device_ == 0) Debug::LogWarning(std::string("No sound: ") + SDL_GetError());
    }
    ApplyScreen();
    return true;
}

// Measures in drawable pixels, which outnumber window units on a high-density display. The engine
// is told the fitted rectangle's size and not the window's, so game code lays out without knowing
// about the bars.
void SdlBackend::ApplyScreen() {
    SDL_GL_GetDrawableSize(window_, &drawable_w_, &drawable_h_);
    const float aspect =
        static_cast<float>(Screen::kDefaultWidth) / static_cast<float>(Screen::kDefaultHeight);
    viewport_ = FitPhone(drawable_w_, drawable_h_, aspect);
    Screen::SetResolution(viewport_.width, viewport_.height);
    Screen::SetSafeArea(PhoneSafeArea(viewport_.width, viewport_.height));
}

// --- events ----------------------------------------------------------------------------------------------

namespace {
// Keys not listed give None, which the caller drops; a new key needs a case here before the engine
// can see it.
KeyCode KeyOf(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_LEFT:
            return KeyCode::Left;
        case SDLK_RIGHT:
            return KeyCode::Right;
        case SDLK_UP:
            return KeyCode::Up;
        case SDLK_DOWN:
            return KeyCode::Down;
        case SDLK_F1:
            return KeyCode::F1;
        case SDLK_F2:
            return KeyCode::F2;
        case SDLK_F12:
            return KeyCode::F12;
        default:
            return KeyCode::None;
    }
}
}  // namespace

void SdlBackend::ReleaseFinger() {
    // A press that loses its window (focus gone, minimised) ends rather than sticking.
    if (!finger_down_) return;
    // Clearing the flag first makes a second call harmless, as when a window loses focus and is
    // then minimised. No event brings a position here, so the last mouse position serves.
    finger_down_ = false;
    Input::FeedFingerUp(0, Vector2(Input::mousePosition()));
    Input::FeedMouseButton(0, false);
}

void SdlBackend::PollEvents() {
    if (window_ == nullptr) return;
    // Installing the subsystems puts the default phone back; the window's screen wins.
    if (Screen::width() != viewport_.width || Screen::height() != viewport_.height) ApplyScreen();
    // Starting at 1 and the max below keep the division away from zero.
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    // Drawable pixels per window unit: a 1440 pixel drawable in a 720 unit window gives 2.
    const Vector2 ratio{static_cast<float>(drawable_w_) / static_cast<float>(std::max(1, ww)),
                        static_cast<float>(drawable_h_) / static_cast<float>(std::max(1, wh))};
    auto toScreen = [&](int x, int y) {
        return WindowToScreen({static_cast<float>(x), static_cast<float>(y)}, viewport_, ratio, drawable_h_);
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                Application::Quit();
                break;
            case SDL_MOUSEMOTION: {
                const Vector2 p = toScreen(e.motion.x, e.motion.y);
                Input::FeedMouseMove(p);
                // Hovering moves the mouse alone; the finger moves only between its press and
                // release.
                if (finger_down_) Input::FeedFingerMove(0, p);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                const bool down = e.type == SDL_MOUSEBUTTONDOWN;
                const Vector2 p = toScreen(e.button.x, e.button.y);
                // The position is fed before the button, so the press counts at the clicked point
                // and not where the last motion ended.
                Input::FeedMouseMove(p);
                // SDL numbers the middle button 2 and the right one 3; the engine side takes right
                // as 1 and middle as 2. Extra buttons become -1 and are dropped.
                const int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                                   : e.button.button == SDL_BUTTON_RIGHT  ? 1
                                   : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                          : -1;
                if (button < 0) break;
                Input::FeedMouseButton(button, down);
                // The flag keeps finger presses and releases in pairs: if ReleaseFinger has
                // already ended the press, the late button-up does not end it twice.
                if (button == 0 && down && !finger_down_) {
                    finger_down_ = true;
                    Input::FeedFingerDown(0, p);
                } else if (button == 0 && !down && finger_down_) {
                    finger_down_ = false;
                    Input::FeedFingerUp(0, p);
                }
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // The system repeats a held key; letting repeats through would feed the same press
                // again and again.
                if (e.key.repeat) break;
                const KeyCode k = KeyOf(e.key.keysym.sym);
                if (k != KeyCode::None) Input::FeedKey(k, e.type == SDL_KEYDOWN);
                break;
            }
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        Application::SetFocus(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        // The press is ended before the application hears of the lost focus, since
                        // the button-up may go to another window.
                        ReleaseFinger();
                        Application::SetFocus(false);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        ReleaseFinger();
                        Application::SetPaused(true);
                        break;
                    // A minimised window can come back by more than one of these events, so each
                    // of them lifts the pause.
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_SHOWN:
                        Application::SetPaused(false);
                        break;
                    // SDL sends this one both for resizes by the user and for those made by a
                    // call, so it covers either.
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        ApplyScreen();
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        Application::Quit();
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
}

// --- drawing, sound and screenshots ------------------------------------------------------------------------

void SdlBackend::Render() {
    if (window_ == nullptr) return;
    // This walk serves the whole call: the renderer draws from it and QueueAudio later reads its
    // sounds.
    scene_.Collect();
    renderer_.DrawFrame(scene_, drawable_w_, drawable_h_, viewport_);
    DrawVideo();
    // The frame number must match exactly, so a failed write is reported through the callback and
    // not tried again on later frames.
    if (!config_.screenshotPath.empty() && !screenshot_written_ &&
        Time::frameCount() == config_.screenshotFrame) {
        screenshot_written_ = WriteScreenshot(config_.screenshotPath);
        if (!screenshot_written_) Debug::LogError("Could not write the screenshot " + config_.screenshotPath);
        if (config_.onScreenshot) config_.onScreenshot(screenshot_written_);
    }
    // Swapping leaves the back buffer's contents undefined, so the video and the screenshot come
    // before it.
    SDL_GL_SwapWindow(window_);
    QueueAudio();
}

void SdlBackend::DrawVideo() {
    // The playing video player that draws on an enabled camera's near plane, shown full screen.
    const VideoPlayer* shown = nullptr;
    for (const VideoPlayer* p : VideoPlayer::All()) {
        if (!p->isPlaying() || !p->isPrepared() || p->renderMode != VideoRenderMode::CameraNearPlane)
            continue;
        if (p->targetCamera == nullptr || !p->targetCamera->isActiveAndEnabled()) continue;
        // The loop goes on after a match, so of several fitting players the last in the list is
        // shown.
        shown = p;
    }
    if (shown == nullptr) return;
    const VideoClip* clip = VideoClip::Find(shown->clip());
    if (clip == nullptr || clip->path.empty()) return;
    if (video_path_ != clip->path) {
        // Remembered before opening, so a file that cannot be decoded is tried and logged once and
        // not on every frame. The decoder stays open while the path is the same.
        video_path_ = clip->path;
        if (!video_.Open(clip->path))
            Debug::LogError("Could not decode the video " + clip->path + ": " + video_.error());
    }
    if (!video_.isOpen()) return;
    // The picture is chosen by the player's own clock, so a slow frame skips pictures and does not
    // delay the clip.
    const uint8_t* picture = video_.FrameAt(shown->time());
    renderer_.DrawVideoFrame(picture, video_.info().width, video_.info().height, viewport_,
                             shown->targetCameraAlpha);
}

void SdlBackend::QueueAudio() {
    if (audio_device_ == 0 || !mix_) return;
    // Runs ahead of the early return below, so the mixer follows the sources even on frames that
    // queue nothing.
    mix_->Update(scene_.sounds);
    // About three frames ahead: enough to ride out a slow frame, little enough to feel immediate.
    const int target = mix_->outputRate() / 20;
    // A frame is two floats, 8 bytes. At 48000 Hz the target is 2400 frames; with 9600 bytes
    // waiting, 1200 are queued and 1200 more get mixed.
    const int queued = static_cast<int>(SDL_GetQueuedAudioSize(audio_device_) / (2 * sizeof(float)));
    const int frames = target - queued;
    if (frames <= 0) return;
    // Sized to the shortfall and zeroed, so mixing starts from silence and not from the last
    // block.
    audio_buffer_.assign(static_cast<size_t>(frames) * 2, 0.0f);
    mix_->Mix(audio_buffer_.data(), frames);
    // Listeners get the very samples that go to the device, in the same order.
    if (AudioTap::HasListeners()) AudioTap::Publish(audio_buffer_.data(), frames, mix_->outputRate());
    SDL_QueueAudio(audio_device_, audio_buffer_.data(),
                   static_cast<Uint32>(audio_buffer_.size() * sizeof(float)));
}

// Covers the phone's screen without the bars, so the size handed back is the viewport's.
bool SdlBackend::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
    renderer_.ReadScreen(viewport_, rgba);
    width = viewport_.width;
    height = viewport_.height;
    return !rgba.empty();
}

bool SdlBackend::WriteScreenshot(const std::string& path) {
    renderer_.ReadScreen(viewport_, pixels_);
    if (pixels_.empty()) return false;
    // Rows already run from the top, as PNG wants them, so no flip is needed; a row is width times
    // 4 bytes with no padding. The function returns 0 on failure.
    return stbi_write_png(path.c_str(), viewport_.width, viewport_.height, 4, pixels_.data(),
                          viewport_.width * 4) != 0;
}

}  // namespace engine::sdl
