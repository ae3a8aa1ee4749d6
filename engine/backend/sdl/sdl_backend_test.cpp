// The desktop back end, drawn offscreen: a small scene against its golden picture, the pixels that
// matter in it, input from window events, and the geometry of the letterbox.
#include "engine/backend/sdl/sdl_backend.h"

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
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "engine/testing/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"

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
        return &rgba[(static_cast<size_t>(yFromTop) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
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
        for (size_t k = 0; k < 3; ++k) worst = std::max(worst, std::abs(shot.rgba[i + k] - expected.rgba[i + k]));
        if (worst > 24) ++off;
    }
    EXPECT_LE(off, static_cast<int>(shot.rgba.size() / 4 / 200)) << "pixels far from the golden picture";
}
}  // namespace
}  // namespace engine::sdl
