// The share picture as the desktop draws it: the real game booted on the desktop back end offscreen, the
// daily scene's share component capturing each of its four layouts after a story result with a skin and a
// trail equipped. Each picture is written as PNG and compared with its golden picture in tests/golden
// (ORVEX_UPDATE_GOLDEN=1 writes them instead; look at each before keeping it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include "app/game.h"
#include "boot/states/core_scene_states.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/core/game_object.h"
#include "engine/loop/engine.h"
#include "engine/platform/share_sheet.h"
#include "engine/storage/prefs.h"
#include "engine/testing/world.h"
#include "run/views/create_share_image.h"
#include "scenes/daily/game_daily_machine.h"
#include "services/core/core_machine.h"
#include "services/vanity/vanity_controller.h"
#include "state/state_helper/state_helper.h"
#include "tests/golden/image_diff.h"
#include "tests/scenario_support.h"

namespace {

using namespace Quorvin::Orvex;
using Core::CoreMachine;
using Platform = CreateShareImage::CapturePlatform;
using Origin = CreateShareImage::CaptureOrigin;

// Returns false and leaves `out.rgba` untouched if the file is absent or cannot be decoded. The
// last argument makes stb deliver four channels whatever the file holds, so both pictures of a
// comparison have the same layout.
bool LoadPng(const std::string& path, orvex::golden::Picture& out) {
    int channels = 0;
    unsigned char* data = stbi_load(path.c_str(), &out.width, &out.height, &channels, 4);
    if (data == nullptr) return false;
    // The factors are widened before they are multiplied, so the product is not computed in int. A
    // 720 by 1280 picture takes 720 * 1280 * 4 = 3,686,400 bytes. The copy has to be made before
    // stb's buffer is freed on the next line.
    out.rgba.assign(data, data + static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
    stbi_image_free(data);
    return true;
}

class SharePicture : public ::testing::Test {
protected:
    // The order matters: the preferences file exists before it is opened, the statics are reset
    // before a world is made, and the back end is set before the game boots.
    void SetUp() override {
        // A driver chosen in the environment is kept, so the test can also run in a visible
        // window. The variable has to be set before the back end opens.
        if (std::getenv("SDL_VIDEODRIVER") == nullptr) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and complete when Prefs opens it.
        std::ofstream(dir_.path() + "/prefs.json") << R"({"privacyVersion": 1, "PlayedTutorial": 1,
            "upgrade.version": 2, "starTutorialWasShown": 1, "hasIntroEverBeenCompleted": 1, "pilotId": "kestrel",
            "languageSelected": "english"})";
        engine::Prefs::ResetForTests();
        engine::Prefs::Open(dir_.path() + "/prefs.json");
        scenario::ResetGameStatics();
        world_.emplace(engine::testing::World::Options{dir_.path()});
        engine::sdl::SdlBackend::Config config;
        // The window matches none of the four layouts in size, so the sizes checked later cannot
        // have been taken from it.
        config.width = 180;
        config.height = 320;
        config.vsync = false;
        backend_ = std::make_unique<engine::sdl::SdlBackend>(config);
        // Skipping here keeps the test body from running, but TearDown still runs. It copes with
        // the half-built fixture, because resetting an empty optional or pointer does nothing.
        if (!backend_->Open()) GTEST_SKIP() << "no window: " << backend_->error();
        // The engine is given a plain pointer while the fixture keeps ownership, so `backend_` has
        // to stay alive as long as the world uses it.
        engine::Engine::Instance().SetBackend(backend_.get());
        orvex::RegisterGame();
        world_->Boot();
        // The daily scene is requested only once the home state has been reached. Each wait has a
        // limit, so a stuck boot fails the test instead of hanging it.
        ASSERT_TRUE(world_->StepUntil([] { return scenario::CoreIn<Core::CoreHomeState>(); }, 10.0f));
        CoreMachine::LoadDaily();
        ASSERT_TRUE(
            world_->StepUntil([] { return Game::Daily::GameDailyMachine::instance() != nullptr; }, 10.0f));
        world_->Step(5);
        engine::GameObject* object = engine::GameObject::Find("ShareImage");
        ASSERT_NE(object, nullptr);
        share_ = object->GetComponent<CreateShareImage>();
        ASSERT_NE(share_, nullptr);
    }
    // The world goes before the back end it draws with. Left to the destructors the order would be
    // the reverse, since `backend_` is declared after `world_` and would be destroyed first.
    void TearDown() override {
        world_.reset();
        backend_.reset();
        CoreMachine::ResetStatics();
        engine::Prefs::ResetForTests();
    }

    // Declared first and so destroyed last: the directory outlives the world that keeps its data
    // there.
    engine::testing::TempDir dir_;
    std::optional<engine::testing::World> world_;
    std::unique_ptr<engine::sdl::SdlBackend> backend_;
    // Borrowed from the scene's ShareImage object, not owned. It is null until SetUp finds the
    // component and must not be used once the world is gone.
    CreateShareImage* share_ = nullptr;
};

TEST_F(SharePicture, FourLayoutsWithTheEquippedLooksMatchTheirGoldenPictures) {
    Core::Vanity::Controller* vanity = CoreMachine::Vanity();
    // Both names must exist in the vanity catalogue, as the result of GetItem is dereferenced
    // straight away. The looks are equipped before the first capture because the golden pictures
    // show them.
    ASSERT_TRUE(vanity->Equip(*vanity->GetItem("SkinEmber")));
    ASSERT_TRUE(vanity->Equip(*vanity->GetItem("TrailsComet")));
    // The 4250 and the 7 come back in the description text that is checked for each layout.
    CoreMachine::StateHelper()->SetLevelResult({4250, 7, -1});
    // `name` serves as trace label and as file name for both the shot and its golden picture. The
    // sizes are what the capture must produce, so changing a layout's size means changing its row
    // and its golden picture together.
    struct Row {
        Platform platform;
        const char* name;
        int width, height;
    } rows[] = {{Platform::Square, "share_square", 720, 720},
                {Platform::FacebookStories, "share_stories", 720, 1280},
                {Platform::Facebook, "share_wide", 1200, 630},
                {Platform::Twitter, "share_twitter", 1024, 512}};
    // Only the presence of the variable counts, so even ORVEX_UPDATE_GOLDEN=0 rewrites the golden
    // pictures.
    const bool update = std::getenv("ORVEX_UPDATE_GOLDEN") != nullptr;
    const std::filesystem::path shots = std::filesystem::path(ORVEX_SHOTS_DIR);
    std::filesystem::create_directories(shots);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The platform is chosen first, then the description is filled in, and only then is
        // `currentShareImage` read, so the text checked belongs to this row's layout.
        share_->SetPlatform(row.platform);
        share_->Description(Origin::Defined, -1);
        ASSERT_NE(share_->currentShareImage.Get(), nullptr);
        EXPECT_EQ(share_->currentShareImage->Description()->text(), "I scored 4250 on level 7!");
        std::shared_ptr<engine::Texture2D> picture;
        std::string path;
        ASSERT_TRUE(share_->Capture(Origin::Defined, picture, path, "", false));
        // These checks end the test before anything is written, so an update run cannot store a
        // golden picture of the wrong size.
        ASSERT_EQ(picture->width(), row.width);
        ASSERT_EQ(picture->height(), row.height);
        // Between captures every layout is hidden and the camera is off.
        EXPECT_FALSE(share_->currentShareImage->gameObject()->activeSelf());
        EXPECT_FALSE(share_->sharingCamera->enabled());
        const std::string shot = (shots / (std::string(row.name) + ".png")).string();
        ASSERT_TRUE(engine::WritePng(*picture, shot));
        const std::string golden = std::string(ORVEX_GOLDEN_DIR) + "/" + row.name + ".png";
        // After the copy, a comparison would only hold the picture against itself, so an update
        // run goes on to the next layout.
        if (update) {
            std::filesystem::copy_file(shot, golden, std::filesystem::copy_options::overwrite_existing);
            continue;
        }
        orvex::golden::Picture a, b;
        // The shot is read back from disk instead of being compared from memory, so both sides
        // have gone through the same PNG decoding.
        ASSERT_TRUE(LoadPng(shot, a));
        ASSERT_TRUE(LoadPng(golden, b)) << "missing " << golden << " (ORVEX_UPDATE_GOLDEN=1 writes it)";
        const orvex::golden::Tolerance tolerance;
        const orvex::golden::Difference d = orvex::golden::Compare(a, b, tolerance);
        // An EXPECT, so that one differing layout does not keep the remaining ones from being
        // drawn and compared.
        EXPECT_TRUE(d.Matches(tolerance)) << d.Describe() << "; the picture is " << shot;
    }
}

}  // namespace
