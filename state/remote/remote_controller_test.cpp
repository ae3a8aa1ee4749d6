/*
 * Runs the remote controller against a simulated settings service and checks which values end up
 * in the battery, reward and game-settings assets and in the preference store. The fixture owns
 * the assets, the save and battery controllers and the service, and wires them into one
 * controller. A test sets values at the service, calls Fetch and then reads the assets directly.
 * The teaser index goes through the save controller into a store in a temporary folder, so a test
 * can also reopen it as a new session would.
 */
#include "state/remote/remote_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "data/battery/battery_profile.h"
#include "data/run/game_settings.h"
#include "data/run/reward_profile.h"
#include "engine/core/debug.h"
#include "engine/platform/remote_settings.h"
#include "engine/storage/prefs.h"
#include "engine/testing/temp_dir.h"
#include "state/battery/battery_controller.h"
#include "state/save/save_controller.h"

namespace Quorvin::Orvex::Core::Remote {
namespace {

using engine::Prefs;

class RemoteTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The preference store is shared by the whole process, so it is emptied before the file in
        // this test's own folder is opened. Values of an earlier test would otherwise show up as
        // stored ones.
        Prefs::ResetForTests();
        Prefs::Open(dir_.File("prefs.json"));
        server_.Reset();
        battery_.emplace(&profile_);
        save_.emplace();
        // The controller subscribes to the service while it is being built. The targets are wired
        // afterwards, which is early enough because no fetch has been delivered yet.
        remote_.emplace(server_);
        Wire(*remote_);
    }
    void TearDown() override {
        // Goes while server_ still exists, because the controller takes its subscriptions off the
        // service when it is destroyed.
        remote_.reset();
        Prefs::ResetForTests();
    }
    // The lambdas look through battery_ and save_ at the time of the call, so both must hold a
    // controller whenever an update is delivered.
    void Wire(Controller& remote) {
        remote.data.battery = [this] { return &*battery_; };
        remote.data.reward = &reward_;
        remote.data.gameSettings = &gameSettings_;
        remote.data.teaserIndex = [this] { return save_->LastKnownTeaserIndex(); };
        remote.data.setTeaserIndex = [this](int32_t v) { save_->SetLastKnownTeaserIndex(v); };
    }
    // Asks for an update and delivers its outcome in one go, so the assertions after it can read
    // the assets without waiting.
    void Fetch() {
        server_.ForceUpdate();
        server_.Deliver();
    }

    engine::testing::TempDir dir_;
    engine::LogCapture log_;
    engine::SimulatedRemoteSettings server_;
    Battery::BatteryProfile profile_;
    Game::RewardProfile reward_;
    Game::GameSettings gameSettings_;
    std::optional<Battery::Controller> battery_;
    std::optional<Save::Controller> save_;
    std::optional<Controller> remote_;
};

TEST_F(RemoteTest, AnUpdateWithoutValuesStillRecomputesPackOne) {
    int responses = 0;
    remote_->remoteResponseAction.Add([&] { ++responses; });
    Fetch();
    EXPECT_FLOAT_EQ(profile_.storeRechargePack1, 0.1f);  // 1 of 10 charges, replacing 0.2
    EXPECT_EQ(profile_.minutesBeforeCharge, 20);
    EXPECT_EQ(reward_.checkpointDistance, 1000);
    EXPECT_EQ(gameSettings_.dailySpeedIncrease, 2.0f);
    // -2 is the answer for an absent key: an update that carries no teaser index leaves the store
    // alone, hence no pending write on the next line.
    EXPECT_EQ(save_->LastKnownTeaserIndex(), -2);
    EXPECT_FALSE(save_->isWritingPrefs);
    EXPECT_EQ(responses, 1);
}

struct OverrideRow {
    const char* key;
    double value;  // sent as a float for "dailySpeedIncrease", as an int otherwise
    bool accepted;
};

// Each row alone against fresh assets: an accepted value lands in its asset, a refused one leaves the
// asset's value and a log line naming the key.
TEST_F(RemoteTest, ValuesInRangeAreTakenAndOthersRefused) {
    // Reads every field as a double, which holds an int32_t exactly, so that int and float
    // settings can share one comparison.
    struct Target {
        // Must equal the default in the asset's own struct, since a refused row is compared with
        // it after the asset was reset.
        double builtIn;
        std::function<double()> read;
    };
    const std::map<std::string, Target> targets = {
        {"chargesOnWatchingAd", {1, [&] { return profile_.chargesOnWatchingAd; }}},
        {"chargesOn50Badges", {1, [&] { return profile_.chargesOn50Badges; }}},
        {"minutesBeforeCharge", {20, [&] { return profile_.minutesBeforeCharge; }}},
        {"checkpointDistance", {1000, [&] { return reward_.checkpointDistance; }}},
        {"checkpointGlimcoins", {1, [&] { return reward_.checkpointGlimcoins; }}},
        {"checkpointBadges", {1, [&] { return reward_.checkpointBadges; }}},
        {"freeGlimcoinsFromVictories", {6, [&] { return reward_.freeGlimcoinsFromVictories; }}},
        {"helpTextFailAmount", {3, [&] { return gameSettings_.helpTextFailAmount; }}},
        {"dailySpeedIncrease", {2, [&] { return gameSettings_.dailySpeedIncrease; }}},
    };
    // The rows sit on both sides of each limit. The smallest accepted value is 1 for
    // "minutesBeforeCharge" and "checkpointDistance" (1 is taken, 0 refused) and 0 for the others.
    const OverrideRow rows[] = {
        {"chargesOnWatchingAd", 3, true},        {"chargesOnWatchingAd", 0, true},
        {"chargesOnWatchingAd", -1, false},      {"chargesOn50Badges", 2, true},
        {"chargesOn50Badges", 0, true},          {"chargesOn50Badges", -2, false},
        {"minutesBeforeCharge", 1, true},        {"minutesBeforeCharge", 0, false},
        {"minutesBeforeCharge", -5, false},      {"checkpointDistance", 1, true},
        {"checkpointDistance", 0, false},        {"checkpointDistance", -100, false},
        {"checkpointGlimcoins", 0, true},        {"checkpointGlimcoins", -1, false},
        {"checkpointBadges", 5, true},           {"checkpointBadges", -5, false},
        {"freeGlimcoinsFromVictories", 0, true}, {"freeGlimcoinsFromVictories", -1, false},
        {"helpTextFailAmount", 5, true},         {"helpTextFailAmount", -1, false},
        {"dailySpeedIncrease", 2.5, true},       {"dailySpeedIncrease", 0, true},
        {"dailySpeedIncrease", -1, false},
    };
    for (const OverrideRow& row : rows) {
        // The assets are assigned in place instead of being replaced, so the pointers held by the
        // battery controller and by the wiring stay valid.
        profile_ = {};
        reward_ = {};
        gameSettings_ = {};
        log_.Clear();
        // Without this the previous row's key would still be served and applied along with this
        // one.
        server_.ClearServerValues();
        const std::string key = row.key;
        if (key == "dailySpeedIncrease") {
            server_.SetServerFloat(key, static_cast<float>(row.value));
        } else {
            server_.SetServerInt(key, static_cast<int32_t>(row.value));
        }
        Fetch();
        const Target& target = targets.at(key);
        EXPECT_FLOAT_EQ(target.read(), row.accepted ? row.value : target.builtIn)
            << key << " = " << row.value;
        // Checks both directions: a refused value must be logged and an accepted one must not. The
        // quotes make the whole key match.
        EXPECT_EQ(log_.Contains(engine::LogLevel::Warning, "\"" + key + "\""), !row.accepted)
            << key << " = " << row.value;
    }
}

TEST_F(RemoteTest, PackOneFollowsTheChargesOfTheUpdate) {
    server_.SetServerInt("chargesOn50Badges", 5);
    Fetch();
    // 5 of 10 charges make 0.5.
    EXPECT_FLOAT_EQ(profile_.storeRechargePack1, 0.5f);
    server_.SetServerInt("chargesOn50Badges", -1);  // refused: pack 1 keeps following the kept 5
    Fetch();
    EXPECT_FLOAT_EQ(profile_.storeRechargePack1, 0.5f);
}

TEST_F(RemoteTest, TheTeaserIndexIsStoredAndSurvivesARestart) {
    // Puts the index into the store first, so that the update brings an equal value and the setter
    // has nothing to change.
    Prefs::SetInt("lastTeaserIndex", 1);
    server_.SetServerInt("videoTeaserIndex", 1);
    Fetch();
    EXPECT_FALSE(save_->isWritingPrefs);  // the same index: nothing to write

    server_.SetServerInt("videoTeaserIndex", 4);
    server_.SetServerInt("minutesBeforeCharge", 7);
    Fetch();
    EXPECT_EQ(save_->LastKnownTeaserIndex(), 4);
    EXPECT_TRUE(save_->isWritingPrefs);
    // Writes the index out; the reset below drops what is only in memory.
    save_->WriteToStorage();

    // A new session: the assets have their built-in values, the teaser index is still stored.
    Prefs::ResetForTests();
    Prefs::Open(dir_.File("prefs.json"));
    profile_ = {};
    // The save controller keeps no copy of the index and asks the store on each call, so the same
    // object can stand in for the new session's.
    EXPECT_EQ(save_->LastKnownTeaserIndex(), 4);
    EXPECT_EQ(profile_.minutesBeforeCharge, 20);
}

TEST_F(RemoteTest, AFailedOrOfflineFetchChangesNothing) {
    server_.SetServerInt("checkpointDistance", 500);
    for (auto outcome : {engine::RemoteFetchOutcome::Fails, engine::RemoteFetchOutcome::Offline}) {
        server_.SetFetchOutcome(outcome);
        Fetch();
        EXPECT_EQ(reward_.checkpointDistance, 1000);
        // 0.2 is the built-in size. An applied update would have recomputed it as 0.1, even
        // without a charge value.
        EXPECT_EQ(profile_.storeRechargePack1, 0.2f);
    }
    // The 500 has stayed at the service through both unsuccessful fetches and arrives with the
    // first one that succeeds.
    server_.SetFetchOutcome(engine::RemoteFetchOutcome::Succeeds);
    Fetch();
    EXPECT_EQ(reward_.checkpointDistance, 500);
}

TEST_F(RemoteTest, AControllerListensUntilItGoes) {
    EXPECT_TRUE(server_.updated.HasSubscribers());
    remote_->ActionsSetActive(true);  // a second subscription would apply every update twice
    EXPECT_EQ(server_.updated.Count(), 1);
    remote_->ActionsSetActive(false);
    server_.SetServerInt("checkpointDistance", 500);
    Fetch();
    EXPECT_EQ(reward_.checkpointDistance, 1000);
    // Subscribes again, so that the reset has subscriptions to remove.
    remote_->ActionsSetActive(true);
    remote_.reset();
    EXPECT_FALSE(server_.updated.HasSubscribers());
    EXPECT_FALSE(server_.completed.HasSubscribers());
    EXPECT_FALSE(server_.beforeFetchFromServer.HasSubscribers());
    Fetch();  // nobody left to apply it
    EXPECT_EQ(reward_.checkpointDistance, 1000);
}

TEST_F(RemoteTest, UnwiredTargetsAreSkipped) {
    Controller bare(server_);
    server_.SetServerInt("checkpointDistance", 500);
    // Leaves the unwired controller as the only listener. The update must then pass over its empty
    // functions and null pointers, as calling an empty std::function throws.
    remote_.reset();
    Fetch();
    EXPECT_EQ(reward_.checkpointDistance, 1000);
}

}  // namespace
}  // namespace Quorvin::Orvex::Core::Remote
