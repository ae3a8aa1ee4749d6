// The desktop back end, drawn offscreen: a small scene against its golden picture, the pixels that
// matter in it, input from window events, and the geometry of the letterbox.
#include "engine/backend/sdl/sdl_backend.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/loop/application.h"
#include "engine/loop/engine.h"
#include "engine/media/media.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/text_mesh.h"
#include "engine/render/texture.h"
#include "engine/testing/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/video/video_player.h"

namespace engine::sdl {
namespace {

// --- geometry ------------------------------------------------------------------------------------------

TEST(SdlGeometryTest, FitsThePhoneInsideAnyDrawable) {
    struct Case {
        int w, h;
        Viewport expect;
    };
    const float aspect = 1080.0f / 1920.0f;
    const Case cases[] = {
        {720, 1280, {0, 0, 720, 1280}},     // the default window: no bars
        {1000, 1280, {140, 0, 720, 1280}},  // too wide: bars left and right
        {720, 1600, {0, 160, 720, 1280}},   // too tall: bars above and below
        {0, 0, {0, 0, 1, 1}},               // a collapsed window still gives a screen
    };
    for (const Case& c : cases) {
        const Viewport v = FitPhone(c.w, c.h, aspect);
        EXPECT_EQ(v.x, c.expect.x) << c.w << "x" << c.h;
        EXPECT_EQ(v.y, c.expect.y) << c.w << "x" << c.h;
        EXPECT_EQ(v.width, c.expect.width) << c.w << "x" << c.h;
        EXPECT_EQ(v.height, c.expect.height) << c.w << "x" << c.h;
    }
}

TEST(SdlGeometryTest, WindowPointsBecomeScreenPointsFromTheBottomLeft) {
    const Viewport v{140, 0, 720, 1280};
    // Top left of the window is left of the screen (in the bar) and at its top.
    EXPECT_EQ(WindowToScreen({0, 0}, v, {1, 1}, 1280), Vector2(-140, 1280));
    EXPECT_EQ(WindowToScreen({140, 1280}, v, {1, 1}, 1280), Vector2(0, 0));
    // A window unit of two drawable pixels (a high-density display).
    EXPECT_EQ(WindowToScreen({250, 320}, {0, 0, 500, 1280}, {2, 2}, 1280), Vector2(500, 640));
}

TEST(SdlGeometryTest, SafeAreaKeepsThePhonesNotchAndHomeBarInProportion) {
    const Rect a = PhoneSafeArea(720, 1280);
    EXPECT_FLOAT_EQ(a.x, 0.0f);
    EXPECT_FLOAT_EQ(a.width, 720.0f);
    EXPECT_FLOAT_EQ(a.y, 63.0f * 1280.0f / 1920.0f);
    EXPECT_FLOAT_EQ(a.y + a.height, 1280.0f - 96.0f * 1280.0f / 1920.0f);
}

// --- drawing --------------------------------------------------------------------------------------------

struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // rows from the top
    const uint8_t* At(int x, int yFromTop) const {
        return &rgba[(static_cast<size_t>(yFromTop) * static_cast<size_t>(width) + static_cast<size_t>(x)) *
                     4];
    }
};

bool LoadPng(const std::string& path, Picture& out) {
    int w = 0, h = 0, n = 0;
    stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (data == nullptr) return false;
    out.width = w;
    out.height = h;
    out.rgba.assign(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(data);
    return true;
}

// Video stays initialised for the whole run, so the GL driver is not unloaded between tests and the leak
// checker can still name (and pass over) what the driver keeps.
class KeepVideo : public ::testing::Environment {
public:
    void SetUp() override {
        if (std::getenv("SDL_VIDEODRIVER") == nullptr) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) SDL_GL_LoadLibrary(nullptr);
    }
};
const auto* const kKeepVideo = ::testing::AddGlobalTestEnvironment(new KeepVideo);

// A fresh engine with the desktop back end on a small offscreen window; skipped where no GL context can
// be made, so a machine without a display or driver never fails for it.
class SdlDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::getenv("SDL_VIDEODRIVER") == nullptr) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SdlBackend::Config config;
        config.width = 180;
        config.height = 320;
        config.vsync = false;
        config.audio = false;
        backend_ = std::make_unique<SdlBackend>(config);
        if (!backend_->Open()) GTEST_SKIP() << "no GL context: " << backend_->error();
        Engine::Instance().SetBackend(backend_.get());
    }
    void TearDown() override {
        Engine::ResetAll();
        backend_.reset();
    }

    Picture Shoot() {
        const std::string path = dir_.path() + "/shot.png";
        EXPECT_TRUE(backend_->WriteScreenshot(path));
        Picture p;
        EXPECT_TRUE(LoadPng(path, p));
        return p;
    }

    testing::World world_;
    testing::TempDir dir_;
    std::unique_ptr<SdlBackend> backend_;
};

// The test scene: a lit cube in front of a camera, a canvas with a bar image and a text.
void BuildTestScene() {
    GameObject* cam = GameObject::Create("Camera");
    Camera* camera = cam->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0.1f, 0.1f, 0.15f, 1.0f);
    cam->transform()->SetPosition({0, 0, -4});

    GameObject* cube = GameObject::Create("Cube");
    cube->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::CreateCube());
    auto red = std::make_shared<Material>("Red");
    red->SetColor(Color(0.9f, 0.2f, 0.2f, 1.0f));
    cube->AddComponent<MeshRenderer>()->SetSharedMaterial(red);
    cube->transform()->SetRotation(glm::quat(glm::radians(Vector3(20.0f, 30.0f, 0.0f))));

    GameObject* canvasObject = GameObject::Create("Canvas");
    ui::RequireRect(*canvasObject);
    Canvas* canvas = canvasObject->AddComponent<Canvas>();
    canvas->SetScaleMode(Canvas::ScaleMode::ScaleWithScreenSize);
    canvas->SetReferenceResolution({1080, 1920});

    GameObject* bar = GameObject::Create("Bar", canvasObject->transform());
    ui::RequireRect(*bar)->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 300});
    bar->AddComponent<Image>()->SetColor(Color(0.2f, 0.4f, 1.0f, 1.0f));

    GameObject* label = GameObject::Create("Label", canvasObject->transform());
    ui::RequireRect(*label)->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, -40}, {0, 300});
    Text* text = label->AddComponent<Text>();
    text->SetText("ORVEX 42");
    text->SetFontSize(150);
    text->SetAlignment(TextAnchor::MiddleCenter);
}

TEST_F(SdlDrawTest, TestSceneMatchesItsGoldenPicture) {
    BuildTestScene();
    world_.Step(2);
    const Picture shot = Shoot();
    ASSERT_EQ(shot.width, 180);
    ASSERT_EQ(shot.height, 320);

    // What the picture must show, whatever the golden file says: the cube's red in the middle, the
    // background above it, the blue bar at the bottom, white letters at the top.
    const uint8_t* middle = shot.At(90, 160);
    EXPECT_GT(middle[0], 120);
    EXPECT_LT(middle[2], 80);
    const uint8_t* background = shot.At(10, 120);
    EXPECT_NEAR(background[0], 26, 3);
    EXPECT_NEAR(background[2], 38, 3);
    const uint8_t* bar = shot.At(90, 310);
    EXPECT_GT(bar[2], 240);
    EXPECT_LT(bar[0], 70);
    int bright = 0;
    for (int y = 0; y < 45; ++y)
        for (int x = 0; x < 180; ++x) bright += shot.At(x, y)[1] > 200 ? 1 : 0;
    EXPECT_GT(bright, 40) << "the text drew no letters";

    const std::string golden = std::string(ORVEX_GOLDEN_DIR) + "/test_scene.png";
    if (std::getenv("ORVEX_UPDATE_GOLDEN") != nullptr) {
        std::filesystem::copy_file(dir_.path() + "/shot.png", golden,
                                   std::filesystem::copy_options::overwrite_existing);
        GTEST_SKIP() << "golden picture written: " << golden;
    }
    Picture expected;
    ASSERT_TRUE(LoadPng(golden, expected)) << "missing " << golden << " (ORVEX_UPDATE_GOLDEN=1 writes it)";
    ASSERT_EQ(expected.width, shot.width);
    ASSERT_EQ(expected.height, shot.height);
    // Drivers may round a little differently at edges: a few levels anywhere, and a handful of pixels
    // further off.
    int off = 0;
    for (size_t i = 0; i < shot.rgba.size(); i += 4) {
        int worst = 0;
        for (size_t k = 0; k < 3; ++k)
            worst = std::max(worst, std::abs(shot.rgba[i + k] - expected.rgba[i + k]));
        if (worst > 24) ++off;
    }
    EXPECT_LE(off, static_cast<int>(shot.rgba.size() / 4 / 200)) << "pixels far from the golden picture";
}

// A rectangle of the test canvas at pixel position (x, y), size (w, h), with an image of that colour.
Image* PlaceImage(Transform* canvas, const char* name, float x, float y, float w, float h, Color color) {
    GameObject* go = GameObject::Create(name, canvas);
    ui::RequireRect(*go)->Set({0, 0}, {0, 0}, {0, 0}, {x, y}, {w, h});
    Image* image = go->AddComponent<Image>();
    image->SetColor(color);
    return image;
}

Transform* PixelCanvas() {
    GameObject* go = GameObject::Create("Canvas");
    ui::RequireRect(*go);
    go->AddComponent<Canvas>();
    return go->transform();
}

TEST_F(SdlDrawTest, RenderTexturesShowOnRawImagesAndReadBack) {
    auto target = std::make_shared<RenderTexture>(32, 32);
    Camera* offscreen = GameObject::Create("RunCamera")->AddComponent<Camera>();
    offscreen->clearFlags = CameraClearFlags::SolidColor;
    offscreen->backgroundColor = Color(0.0f, 1.0f, 0.0f, 1.0f);
    offscreen->SetTargetTexture(target);
    Transform* canvas = PixelCanvas();
    GameObject* shown = GameObject::Create("Shown", canvas);
    ui::RequireRect(*shown)->Set({0, 0}, {0, 0}, {0, 0}, {0, 0}, {90, 320});
    shown->AddComponent<RawImage>()->SetTexture(target.get());
    world_.Step();
    const Picture shot = Shoot();
    EXPECT_GT(shot.At(40, 160)[1], 250);  // the camera's green through the raw image
    EXPECT_LT(shot.At(140, 160)[1], 5);   // the rest of the screen has no camera: black

    offscreen->backgroundColor = Color(1.0f, 0.0f, 0.0f, 1.0f);
    offscreen->Render();
    ASSERT_TRUE(target->HasPixels());
    EXPECT_EQ(target->pixels()[16 * 32 + 16], (Color32{255, 0, 0, 255}));
}

TEST_F(SdlDrawTest, UiStatesTintFadeAndFill) {
    Transform* canvas = PixelCanvas();
    Image* button = PlaceImage(canvas, "Button", 0, 0, 60, 60, Color(1.0f));
    Button* b = button->gameObject()->AddComponent<Button>();
    b->SetInteractable(false);
    Image* faded = PlaceImage(canvas, "Faded", 60, 0, 60, 60, Color(1.0f));
    faded->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    Image* bar = PlaceImage(canvas, "Bar", 0, 100, 180, 20, Color(1.0f));
    bar->SetType(Image::Type::Filled);
    bar->SetFillMethod(Image::FillMethod::Horizontal);
    bar->SetFillAmount(0.25f);
    Image* dial = PlaceImage(canvas, "Dial", 0, 200, 100, 100, Color(1.0f));
    dial->SetType(Image::Type::Filled);
    dial->SetFillAmount(0.5f);  // radial from the bottom, clockwise: the left half
    world_.Step();
    const Picture shot = Shoot();
    auto grey = [&](int x, int yUp) { return static_cast<int>(shot.At(x, 319 - yUp)[0]); };
    EXPECT_NEAR(grey(30, 30), 100, 3);  // disabled: 0.78 grey at half alpha over black
    EXPECT_NEAR(grey(90, 30), 128, 3);  // half the group's alpha
    EXPECT_GT(grey(20, 110), 250);      // inside the quarter fill
    EXPECT_LT(grey(90, 110), 5);        // beyond it
    EXPECT_GT(grey(20, 250), 250);      // the dial's left half
    EXPECT_LT(grey(80, 250), 5);        // and not its right
}

// --- input ---------------------------------------------------------------------------------------------

void Push(SDL_Event e) {
    SDL_PushEvent(&e);
}
SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

TEST_F(SdlDrawTest, TheMouseIsFingerZeroAndEscapeIsBack) {
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 45, 80));
    world_.Step();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).position, Vector2(45, 240));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));

    Push(Mouse(SDL_MOUSEMOTION, 55, 80));
    world_.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(10, 0));
    world_.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

    Push(Mouse(SDL_MOUSEBUTTONUP, 55, 80));
    world_.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    world_.Step();
    EXPECT_EQ(Input::touchCount(), 0);

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    Push(key);
    world_.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
}

TEST_F(SdlDrawTest, WindowEventsReachTheApplication) {
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
    SDL_Event w{};
    w.type = SDL_WINDOWEVENT;
    w.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(w);
    world_.Step();
    EXPECT_FALSE(Application::isFocused());
    // The press that lost its window ends instead of sticking.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    world_.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);

    w.window.event = SDL_WINDOWEVENT_MINIMIZED;
    Push(w);
    world_.Step();
    EXPECT_TRUE(Application::isPaused());
    w.window.event = SDL_WINDOWEVENT_RESTORED;
    Push(w);
    world_.Step();
    EXPECT_FALSE(Application::isPaused());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    world_.Step();
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(SdlDrawTest, TheScreenIsTheLetterboxWithThePhonesSafeArea) {
    world_.Step();
    EXPECT_EQ(Screen::width(), 180);
    EXPECT_EQ(Screen::height(), 320);
    EXPECT_FLOAT_EQ(Screen::safeArea().y, PhoneSafeArea(180, 320).y);
}

}  // namespace
}  // namespace engine::sdl

namespace engine::sdl {
namespace {

// A real clip decoded on the desktop: a second of a picture red above and blue below with a white square
// in its upper left, then a second of green. The playing frame fills the screen (letterboxed to its
// shape, top up) and matches its golden picture; the clip ends on time and the scene shows again.
// A text in the scene stands where its object is, reads left to right from in front and is gone with
// its object.
TEST_F(SdlDrawTest, ASceneTextIsDrawnOnItsObjectReadingFromTheFront) {
    Camera* camera = GameObject::Create("Camera")->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color(0.0f, 0.0f, 0.0f, 1.0f);
    camera->transform()->SetPosition({0, 0, -6});
    GameObject* sign = GameObject::Create("Sign");
    TextMesh* text = sign->AddComponent<TextMesh>();
    text->text = "i WWW";
    text->characterSize = 1.0f;
    text->color = Color(1.0f, 0.9f, 0.1f, 1.0f);
    sign->transform()->SetPosition({0, 1, 0});
    world_.Step();
    Picture shot = Shoot();
    // Ink: its count, its middle across, and its rows.
    auto ink = [&](const Picture& p, double& meanX, int& top, int& bottom) {
        int count = 0;
        double sumX = 0.0;
        top = p.height, bottom = -1;
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                if (p.At(x, y)[0] > 128 && p.At(x, y)[2] < 100) {
                    ++count, sumX += x;
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        meanX = count > 0 ? sumX / count : 0.0;
        return count;
    };
    double meanX = 0.0;
    int top = 0, bottom = 0;
    ASSERT_GT(ink(shot, meanX, top, bottom), 60) << "no letters drawn";
    EXPECT_GT(meanX, 90.0) << "the heavy W's must be on the right: the text is mirrored";
    EXPECT_LT(bottom, 160) << "the text stands above the middle, where its object is";
    EXPECT_LT(bottom - top, 60) << "one line of about a unit";

    sign->SetActive(false);
    world_.Step();
    shot = Shoot();
    EXPECT_EQ(ink(shot, meanX, top, bottom), 0);
}

TEST_F(SdlDrawTest, APlayingClipIsDecodedAndDrawnFullScreen) {
    const std::string path = dir_.path() + "/clip.mp4";
    {
        media::MediaEncoder encoder;
        ASSERT_TRUE(encoder.Open(path, 90, 120, 24, 600'000, 12)) << encoder.error();
        std::vector<uint8_t> first(90 * 120 * 4), second(90 * 120 * 4);
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 90; ++x) {
                uint8_t* a = &first[(static_cast<size_t>(y) * 90 + static_cast<size_t>(x)) * 4];
                const bool square = x >= 8 && x < 30 && y >= 8 && y < 30;
                a[0] = square ? 255 : (y < 60 ? 220 : 20);
                a[1] = square ? 255 : 20;
                a[2] = square ? 255 : (y < 60 ? 20 : 220);
                a[3] = 255;
                uint8_t* b = &second[(static_cast<size_t>(y) * 90 + static_cast<size_t>(x)) * 4];
                b[0] = 30, b[1] = 200, b[2] = 40, b[3] = 255;
            }
        for (int f = 0; f < 48; ++f) ASSERT_TRUE(encoder.PushFrame(f < 24 ? first.data() : second.data()));
        ASSERT_TRUE(encoder.Finish()) << encoder.error();
    }
    video::Install();
    std::string error;
    ASSERT_TRUE(VideoClip::RegisterFile("clip", path, &error)) << error;
    BuildTestScene();
    GameObject* object = GameObject::Create("VideoCamera");
    Camera* camera = object->AddComponent<Camera>();
    camera->depth = 100.0f;
    VideoPlayer* player = object->AddComponent<VideoPlayer>();
    player->renderMode = VideoRenderMode::CameraNearPlane;
    player->targetCamera = camera;
    player->SetClip("clip");
    player->Play();
    world_.Step(1, 1.0f / 24.0f);  // prepared
    world_.Step(6, 1.0f / 24.0f);

    const Picture shot = Shoot();
    ASSERT_EQ(shot.width, 180);
    // 90 × 120 fitted into 180 × 320: 180 × 240, with 40 rows of black above and below.
    EXPECT_LT(shot.At(90, 10)[0], 10);
    const uint8_t* top = shot.At(120, 80);
    EXPECT_GT(top[0], 180);
    EXPECT_LT(top[2], 70);
    const uint8_t* bottom = shot.At(90, 250);
    EXPECT_LT(bottom[0], 70);
    EXPECT_GT(bottom[2], 180);
    const uint8_t* square = shot.At(30, 80);
    EXPECT_GT(square[1], 200);

    const std::string golden = std::string(ORVEX_GOLDEN_DIR) + "/video_frame.png";
    if (std::getenv("ORVEX_UPDATE_GOLDEN") != nullptr) {
        std::filesystem::copy_file(dir_.path() + "/shot.png", golden,
                                   std::filesystem::copy_options::overwrite_existing);
    } else {
        Picture expected;
        ASSERT_TRUE(LoadPng(golden, expected))
            << "missing " << golden << " (ORVEX_UPDATE_GOLDEN=1 writes it)";
        ASSERT_EQ(expected.width, shot.width);
        ASSERT_EQ(expected.height, shot.height);
        int off = 0;
        for (size_t i = 0; i < shot.rgba.size(); i += 4) {
            int worst = 0;
            for (size_t k = 0; k < 3; ++k)
                worst = std::max(worst, std::abs(shot.rgba[i + k] - expected.rgba[i + k]));
            if (worst > 24) ++off;
        }
        EXPECT_LE(off, static_cast<int>(shot.rgba.size() / 4 / 200)) << "pixels far from the golden picture";
    }

    // The second half of the clip, then its end: the scene again (the cube's red in the middle).
    world_.Step(24, 1.0f / 24.0f);
    EXPECT_GT(Shoot().At(90, 160)[1], 150);
    world_.Step(24, 1.0f / 24.0f);
    EXPECT_FALSE(player->isPlaying());
    camera->SetEnabled(false);  // as the video service does at a clip's end
    world_.Step(1, 1.0f / 24.0f);
    const Picture last = Shoot();
    const uint8_t* middle = last.At(90, 160);
    EXPECT_GT(middle[0], 120);
    EXPECT_LT(middle[1], 100);
    VideoClip::ClearRegistry();
}

}  // namespace
}  // namespace engine::sdl
