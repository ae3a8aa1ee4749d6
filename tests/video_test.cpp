// The start-up videos from the game's own clip files, headless: the intro on a fresh install (once in
// the app's life) and a teaser the remote settings chose on a later start (once), each holding the
// start-up for exactly its file's length.
#include <gtest/gtest.h>

#include "tests/scenario_support.h"

#include <optional>

#include "state/save/save_controller.h"
#include "boot/states/core_scene_states.h"
#include "engine/render/camera.h"
#include "services/video/video_controller.h"
#include "services/video/video_data.h"

namespace {

using namespace Quorvin::Orvex;
using Core::CoreMachine;

class StartupVideo : public ::testing::Test {
protected:
    ~StartupVideo() override {
        world.reset();
        Core::Video::VideoData::introFromFile = false;
        CoreMachine::ResetStatics();
        engine::Prefs::ResetForTests();
    }
    // Starts the game as a new process would; gives the seconds until the start-up went on.
    float Launch() {
        world.reset();
        CoreMachine::ResetStatics();
        engine::Prefs::ResetForTests();
        engine::Prefs::Open(scenario::PrefsPath(dir.path()));
        scenario::ResetGameStatics();
        world.emplace(engine::testing::World::Options{dir.path()});
        orvex::RegisterGame();
        world->Boot();
        float seconds = 0.0f;
        while (CoreMachine::instance()->GetCurrentBehaviour() == nullptr && seconds < 10.0f) {
            world->Step(1, 0.05f);
            seconds += 0.05f;
        }
        return seconds;
    }
    static const engine::VideoClip* Clip(const char* name) { return engine::VideoClip::Find(name); }

    engine::testing::TempDir dir;
    std::optional<engine::testing::World> world;
};

TEST_F(StartupVideo, IntroOnceOnAFreshInstallThenTheRemoteTeaserOnce) {
    Core::Video::VideoData::introFromFile = true;
    const float first = Launch();
    ASSERT_NE(Clip("intro"), nullptr);
    EXPECT_NEAR(Clip("intro")->length, 3.0, 0.05);
    EXPECT_NEAR(first, Clip("intro")->length, 0.2);  // the file's length, then start-up goes on
    EXPECT_TRUE(CoreMachine::Save()->HasIntroEverBeenCompleted());
    EXPECT_FALSE(CoreMachine::Video()->camera->enabled());

    EXPECT_LT(Launch(), 0.1f);  // no video on the next start

    // The remote settings chose teaser 1: it plays once at the next start, for its file's length.
    CoreMachine::Video()->data->SetTeaserIndex(1);
    engine::Prefs::Save();
    const float teaser = Launch();
    ASSERT_NE(Clip("teaser_endless"), nullptr);
    EXPECT_NEAR(teaser, Clip("teaser_endless")->length, 0.2);
    EXPECT_TRUE(CoreMachine::Save()->GetTeaserIndexSeen(1));
    EXPECT_LT(Launch(), 0.1f);

    // An index beyond the teasers is no teaser: the start-up still goes on at once.
    CoreMachine::Video()->data->SetTeaserIndex(7);
    engine::Prefs::Save();
    EXPECT_LT(Launch(), 0.1f);
}

}  // namespace
