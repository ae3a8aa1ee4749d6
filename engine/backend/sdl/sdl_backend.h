// SdlBackend: the desktop back end. An SDL2 window in the phone's portrait shape (resizable, the phone's
// screen letterboxed inside), an OpenGL 3.3 core context drawn by GlRenderer, sound out through SDL2
// audio, and input: the left mouse button is finger 0, Escape is the back key, window focus and
// minimising are the application's focus and pause, closing the window quits.
// With SDL_VIDEODRIVER=offscreen it draws without a display (screenshots, tests).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/audio_mix.h"
#include "engine/backend/sdl/gl_renderer.h"
#include "engine/backend/sdl/scene_walk.h"
#include "engine/loop/engine.h"
#include "engine/math/rect.h"
#include "engine/math/vector.h"
#include "engine/media/media.h"

struct SDL_Window;

namespace engine::sdl {

// The largest rectangle of the phone's aspect (width over height) centred in a drawable.
Viewport FitPhone(int drawableWidth, int drawableHeight, float aspect);
// A window point (pixels from the top left, in window units) to a point of the engine's screen (pixels
// of the viewport from its bottom left), given how many drawable pixels a window unit spans.
Vector2 WindowToScreen(Vector2 window, const Viewport& viewport, Vector2 drawablePerWindow,
                       int drawableHeight);
// The phone's safe area (its notch and home bar) scaled to a screen of that size.
Rect PhoneSafeArea(int width, int height);

// True when a window can be opened: an X or Wayland display, or the offscreen driver asked for.
bool DisplayAvailable();

class SdlBackend final : public IBackend {
public:
    struct Config {
        int width = 720;
        int height = 1280;
        std::string title = "Orvex";
        bool vsync = true;
        bool audio = true;
        // Written after the frame of that number is drawn (PNG); empty for none.
        std::string screenshotPath;
        long long screenshotFrame = 0;
        // Told whether the screenshot was written.
        std::function<void(bool)> onScreenshot;
    };

    explicit SdlBackend(Config config);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    // Opens the window, the context and the sound; false with the reason in error().
    bool Open();
    const std::string& error() const { return error_; }

    void PollEvents() override;
    void Render() override;
    bool IsHeadless() const override { return false; }

    // The phone's screen inside the window, in drawable pixels.
    const Viewport& viewport() const { return viewport_; }
    // Writes what the window shows now as a PNG; false when it could not.
    bool WriteScreenshot(const std::string& path);
    // What the window shows now, as RGBA rows from the top; false when nothing could be read.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height);
    bool screenshotWritten() const { return screenshot_written_; }
    bool offscreen() const { return offscreen_; }

private:
    void ApplyScreen();
    // The picture of the video that plays now, over the frame.
    void DrawVideo();
    media::MediaDecoder video_;
    std::string video_path_;
    void QueueAudio();
    void ReleaseFinger();

    Config config_;
    std::string error_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    unsigned audio_device_ = 0;
    bool sdl_video_ = false, sdl_audio_ = false, offscreen_ = false;
    int drawable_w_ = 0, drawable_h_ = 0;
    Viewport viewport_;
    bool finger_down_ = false;
    bool screenshot_written_ = false;

    GlRenderer renderer_;
    SceneContents scene_;
    std::unique_ptr<AudioMix> mix_;
    std::vector<float> audio_buffer_;
    std::vector<uint8_t> pixels_;
};

}  // namespace engine::sdl
