// The start-up videos from the game's own clip files, headless: the intro on a fresh install (once in
// the app's life) and a teaser the remote settings chose on a later start (once), each holding the
// start-up for exactly its file's length.
#include <gtest/gtest.h>

#include "tests/scenario_support.h"

#include <functional>
#include <optional>

#include "boot/states/core_scene_states.h"
#include "engine/platform/reachability.h"
#include "engine/platform/remote_settings.h"
#include "engine/render/camera.h"
#include "services/video/video_controller.h"
#include "services/video/video_data.h"
#include "state/save/save_controller.h"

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
    float Launch(const std::function<void()>& beforeBoot = {}) {
        world.reset();
        CoreMachine::ResetStatics();
        engine::Prefs::ResetForTests();
        engine::Prefs::Open(scenario::PrefsPath(dir.path()));
        scenario::ResetGameStatics();
        world.emplace(engine::testing::World::Options{dir.path()});
        orvex::RegisterGame();
        if (beforeBoot) beforeBoot();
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

    // No video on the next start: only the short wait for the remote settings (the network is up).
    EXPECT_LT(Launch(), 0.2f);

    // The remote settings chose teaser 1: it plays once at the next start, for its file's length.
    CoreMachine::Video()->data->SetTeaserIndex(1);
    engine::Prefs::Save();
    const float teaser = Launch();
    ASSERT_NE(Clip("teaser_endless"), nullptr);
    EXPECT_NEAR(teaser, Clip("teaser_endless")->length, 0.2);
    EXPECT_TRUE(CoreMachine::Save()->GetTeaserIndexSeen(1));
    EXPECT_LT(Launch(), 0.2f);

    // An index beyond the teasers is no teaser: the start-up still goes on at once.
    CoreMachine::Video()->data->SetTeaserIndex(7);
    engine::Prefs::Save();
    EXPECT_LT(Launch(), 0.2f);
}

// A later start with the internet waits a moment for the remote settings, so a teaser index they bring
// plays at that same start; offline there is no wait and nothing new to play.
TEST_F(StartupVideo, ALaterStartWaitsForARemoteTeaserIndexOnlyWhenOnline) {
    Launch();  // the intro is done (its file is not read here)
    ASSERT_TRUE(CoreMachine::Save()->HasIntroEverBeenCompleted());
    engine::Prefs::Save();

    const float offline = Launch([] {
        engine::Reachability::Simulated().SetNetwork(engine::NetworkReachability::NotReachable);
        engine::RemoteSettings::Simulated().SetFetchOutcome(engine::RemoteFetchOutcome::Offline);
        engine::RemoteSettings::Simulated().SetServerInt("videoTeaserIndex", 0);
    });
    EXPECT_LT(offline, 0.05f);
    EXPECT_FALSE(CoreMachine::Save()->GetTeaserIndexSeen(0));

    const float online =
        Launch([] { engine::RemoteSettings::Simulated().SetServerInt("videoTeaserIndex", 0); });
    ASSERT_NE(Clip("teaser_daily"), nullptr);
    EXPECT_NEAR(online, 0.1f + Clip("teaser_daily")->length, 0.2);
    EXPECT_EQ(CoreMachine::Video()->data->TeaserIndex(), 0);
    EXPECT_TRUE(CoreMachine::Save()->GetTeaserIndexSeen(0));
    engine::Prefs::Save();

    // Seen: the next start only waits its moment.
    const float again =
        Launch([] { engine::RemoteSettings::Simulated().SetServerInt("videoTeaserIndex", 0); });
    EXPECT_GT(again, 0.05f);
    EXPECT_LT(again, 0.3f);
}

}  // namespace
