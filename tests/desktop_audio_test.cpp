// The game's music as the desktop plays it: the real game booted on the desktop back end, its sound going
// through SDL's disk audio driver into a file. The menu song is not silence, a stem song at one track
// differs from the same song at three, and switching music off leaves it far quieter.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>
#include <vector>

#include "app/game.h"
#include "boot/states/core_scene_states.h"
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/loop/engine.h"
#include "engine/storage/prefs.h"
#include "engine/testing/world.h"
#include "services/core/core_machine.h"
#include "services/music/music_controller.h"
#include "tests/scenario_support.h"

namespace {

using namespace Quorvin::Orvex;
using Core::CoreMachine;

class DesktopAudio : public ::testing::Test {
protected:
    void SetUp() override {
        file_ = dir_.path() + "/out.raw";
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
        if (std::getenv("SDL_VIDEODRIVER") == nullptr) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::ofstream(dir_.path() + "/prefs.json") << R"({"privacyVersion": 1, "PlayedTutorial": 1,
            "upgrade.version": 2, "starTutorialWasShown": 1, "hasIntroEverBeenCompleted": 1, "pilotId": "p1"})";
        engine::Prefs::ResetForTests();
        engine::Prefs::Open(dir_.path() + "/prefs.json");
        scenario::ResetGameStatics();
        world_.emplace(engine::testing::World::Options{dir_.path()});
        engine::sdl::SdlBackend::Config config;
        config.width = 180;
        config.height = 320;
        config.vsync = false;
        backend_ = std::make_unique<engine::sdl::SdlBackend>(config);
        if (!backend_->Open()) GTEST_SKIP() << "no window: " << backend_->error();
        engine::Engine::Instance().SetBackend(backend_.get());
        orvex::RegisterGame();
        world_->Boot();
        ASSERT_TRUE(world_->StepUntil([] { return scenario::CoreIn<Core::CoreHomeState>(); }, 10.0f));
        world_->Step(5);
    }
    void TearDown() override {
        world_.reset();
        backend_.reset();
        CoreMachine::ResetStatics();
        engine::Prefs::ResetForTests();
    }

    // Plays on in real time for `seconds` and gives the loudness (RMS) of what the sound card got.
    double Listen(double seconds) {
        const auto before = Size();
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            world_->Step(1, 1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
        std::ifstream in(file_, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(before));
        std::vector<float> samples;
        float v = 0.0f;
        while (in.read(reinterpret_cast<char*>(&v), sizeof v)) samples.push_back(v);
        // What was queued before this stretch may still come out first: the second half only.
        double sum = 0.0;
        size_t n = 0;
        for (size_t i = samples.size() / 2; i < samples.size(); ++i, ++n)
            sum += static_cast<double>(samples[i]) * samples[i];
        EXPECT_GT(n, 1000u) << "the sound card got no samples";
        return n > 0 ? std::sqrt(sum / static_cast<double>(n)) : 0.0;
    }
    std::uintmax_t Size() const {
        std::error_code ec;
        const auto size = std::filesystem::file_size(file_, ec);
        return ec ? 0 : size;
    }

    engine::testing::TempDir dir_;
    std::string file_;
    std::optional<engine::testing::World> world_;
    std::unique_ptr<engine::sdl::SdlBackend> backend_;
};

TEST_F(DesktopAudio, MusicSoundsAndGrowsWithTheStemStep) {
    Core::Audio::Music::Controller* music = CoreMachine::Music();
    ASSERT_EQ(music->IndexPlayingNormal(), 0);
    const double menu = Listen(1.2);
    EXPECT_GT(menu, 0.01) << "the menu song is silent";

    music->PlayStem(1, true, false, 0.0f);
    ASSERT_EQ(music->StemStep(), 1);
    const double oneTrack = Listen(1.5);
    music->SetStemStep(4);
    const double allTracks = Listen(1.5);
    EXPECT_GT(oneTrack, 0.005);
    EXPECT_GT(allTracks, oneTrack * 1.2) << "one track " << oneTrack << ", four " << allTracks;

    // Music off: what is left (a menu sound now and then) is far below the music.
    music->StopAll();
    EXPECT_LT(Listen(1.5), oneTrack * 0.5);
}

}  // namespace
