// Boots the real boot scene from a data directory of its own and follows the start-up to its first
// screen, and on through the first-start screens.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/game.h"
#include "boot/states/core_privacy_state.h"
#include "boot/states/core_refund_upgrades_state.h"
#include "boot/states/core_scene_states.h"
#include "boot/states/core_select_language_state.h"
#include "boot/views/view_refund_energy.h"
#include "data/run/cosmetics.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/loop/application.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/prefs.h"
#include "engine/testing/world.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/video/video_player.h"
#include "framework/localisation/localized.h"
#include "framework/sound/sounds.h"
#include "framework/time/time_provider.h"
#include "framework/views/view.h"
#include "overlay/view_privacy.h"
#include "scenes/daily/drone.h"
#include "services/ads/ads.h"
#include "services/core/core_context.h"
#include "services/core/core_data.h"
#include "services/core/core_machine.h"
#include "services/iap/iap.h"
#include "services/notification/notification_controller.h"
#include "services/rewards/reward_controller.h"
#include "services/video/video_controller.h"
#include "state/save/save_controller.h"
#include "state/settings/settings_controller.h"
#include "state/upgrades/upgrade_context.h"
#include "state/upgrades/upgrades.h"
#include "tests/scenario_support.h"

namespace {

using namespace Quorvin::Orvex::Core;
using engine::Prefs;
using Quorvin::Orvex::View;

// Each launch is a fresh process on the same data directory: the statics of the last run are forgotten
// and the store is read back from its file, so flushes can be told from writes still in memory.
class Boot : public ::testing::Test {
protected:
    // The store is open before any launch, so a test can set its starting values first and then
    // call Launch.
    Boot() {
        Prefs::ResetForTests();
        Prefs::Open(PrefsPath());
    }
    // The world goes first, while the core's statics and the store it may still use are in place.
    ~Boot() override {
        world.reset();
        CoreMachine::ResetStatics();
        Prefs::ResetForTests();
    }

    std::string PrefsPath() const { return dir.path() + "/prefs.json"; }

    // Starts the game and runs until the first core state's scene has loaded (a later start with the
    // network up first waits a tenth of a second for the remote settings).
    void Launch(const std::function<void()>& beforeBoot = {}) {
        scenario::Launch(world, dir.path(), beforeBoot);
        world->Step(12);
    }
    // A fresh install: nothing stored.
    void Forget() {
        // Saving the emptied store matters because the next launch reads the file back: without
        // it, keys from the previous table row could return.
        Prefs::DeleteAll();
        Prefs::Save();
    }

    // What a kill would leave now: everything saved so far, once the writer has caught up.
    nlohmann::json OnDisk() const {
        // Reads the file itself and not the store's memory, so a value that was set but never
        // saved does not pass for a stored one. A missing file reads as an empty object.
        Prefs::Flush();
        std::ifstream in(PrefsPath());
        return in ? nlohmann::json::parse(in) : nlohmann::json::object();
    }
    // -1 when the key is not on disk.
    int DiskInt(const std::string& key) const {
        // Tells a key that was never written (-1) from one stored as 0. The high score test needs
        // the 0, the tutorial test the -1.
        nlohmann::json disk = OnDisk();
        return disk.contains(key) ? disk[key].get<int>() : -1;
    }

    template <class TState>
    static bool Current() {
        // False while there is no core, so it can be polled from the first frame of a boot.
        CoreMachine* core = CoreMachine::instance();
        return core != nullptr && core->IsInForeground<TState>();
    }
    static std::string ActiveScene() {
        engine::Scene* scene = engine::SceneManager::GetActiveScene();
        return scene ? scene->name() : "";
    }
    // A failed ASSERT returns from this helper only. The calling test goes on, and its later
    // checks run without the click having happened.
    static void Click(const char* path) {
        ASSERT_EQ(engine::ui::ClickPath(path), engine::ui::ClickResult::Clicked) << path;
    }

    // Declared before the world so that it is destroyed after it: the directory outlives
    // everything that writes into it.
    engine::testing::TempDir dir;
    std::optional<engine::testing::World> world;
};

TEST_F(Boot, FreshInstallLoadsEnglishAndAsksForPrivacyWithPersonalisedAdsOn) {
    Launch();
    EXPECT_TRUE(Current<CorePrivacyState>());
    EXPECT_EQ(Quorvin::Localized::currentLanguage(), "english");
    EXPECT_TRUE(View::Get<ViewPrivacy>()->personalizedAds->isOn());
    // The advertising SDK must stay off until the player has agreed;
    // AgreeingStoresTheConsentAndGoesToTheTutorial checks the other side.
    EXPECT_FALSE(Ads::IsInitialized());
    EXPECT_EQ(ActiveScene(), "Boot");
    EXPECT_TRUE(world->log().Contains("CorePrivacyState OnEnter"));
    // The core's own tuning links resolve.
    CoreData* data = CoreMachine::Data();
    ASSERT_NE(data, nullptr);
    EXPECT_NE(data->batteryData, nullptr);
    EXPECT_NE(data->performance, nullptr);
    EXPECT_NE(data->rewardData, nullptr);
    EXPECT_NE(data->videoData, nullptr);
    EXPECT_EQ(CoreContext::maxTickets, 10);
}

// The boot scene carries the sound library for the whole app, and the sound player obeys the settings.
TEST_F(Boot, TheSoundLibraryIsThereFromTheFirstScreenAndFollowsTheSettings) {
    Launch();
    engine::AudioSource* pickup = Sounds::Play("Pickup");
    ASSERT_NE(pickup, nullptr);
    EXPECT_TRUE(pickup->isPlaying());
    EXPECT_NE(Sounds::PlayVoice("Voice_Welcome"), nullptr);
    CoreMachine::Settings()->SetSFX(false);
    // A null source is how the player reports that nothing was played, here because the effects
    // are switched off.
    EXPECT_EQ(Sounds::Play("Pickup"), nullptr);
    world->Step(300);  // scene loads keep the library
    CoreMachine::Settings()->SetSFX(true);
    EXPECT_NE(Sounds::Play("Pickup"), nullptr);
}

// Consent is already stored here, so nothing but the language choice can hold the start-up on this
// screen.
TEST_F(Boot, StoredEmptyLanguageStartsOnTheLanguageScreen) {
    Prefs::SetString("languageSelected", "");
    Prefs::SetInt("privacyVersion", 1);
    Launch();
    EXPECT_TRUE(Current<CoreSelectLanguageState>());
}

// Follows both roads out of the language screen. With consent stored it leads home even though
// PlayedTutorial is not set, while a start that skips this screen with the same values goes to the
// tutorial, as the {1, 0} row of the next test shows.
TEST_F(Boot, ClosingTheLanguageScreenStoresTheLanguage) {
    struct Row {
        int privacy;
        bool home;  // else the privacy screen
    } rows[] = {{1, true}, {0, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.privacy);
        Forget();
        Prefs::SetString("languageSelected", "");
        Prefs::SetInt("privacyVersion", row.privacy);
        Prefs::SetInt("upgrade.version", 2);
        Launch();
        ASSERT_TRUE(Current<CoreSelectLanguageState>());
        Click("ViewSelectLanguageCanvas/ViewSelectLanguage/Ok");
        world->Step(5);
        EXPECT_EQ(Current<CoreHomeState>(), row.home);
        EXPECT_EQ(Current<CorePrivacyState>(), !row.home);
        // The fallback "-" makes a key that was never written fail the comparison with a readable
        // value.
        EXPECT_EQ(OnDisk().value("languageSelected", std::string("-")), "english");
    }
}

// The first screen after the intro; every road past the consent starts the advertising SDK.
TEST_F(Boot, FirstScreenFollowsConsentAndTutorial) {
    // Consent has to match the current version exactly: a stored 2 is held on the boot scene with
    // ads off just like a 0, and only 1 lets the start-up pass. The tutorial flag decides between
    // the two scenes only after that.
    struct Row {
        int privacy;
        int tutorial;
        const char* scene;
        bool ads;
    } rows[] = {{0, 0, "Boot", false},
                {0, 1, "Boot", false},
                {1, 0, "Tutorial", true},
                {1, 1, "Home", true},
                {2, 1, "Boot", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.privacy) + "/" + std::to_string(row.tutorial));
        Forget();
        // Version 2 is the current upgrade table's, so no refund screen comes between the start
        // and the screen under test.
        Prefs::SetInt("upgrade.version", 2);
        Prefs::SetInt("privacyVersion", row.privacy);
        Prefs::SetInt("PlayedTutorial", row.tutorial);
        Launch();
        EXPECT_EQ(ActiveScene(), row.scene);
        EXPECT_EQ(Ads::IsInitialized(), row.ads);
    }
}

// The two tiers are worth 210 and 730 under the earlier table, so the refund is 940. A tier past
// the end of that table is paid as its last tier, not refused. The amount is shown before it is
// paid; pressing Ok adds it to the 5 already in the wallet, which makes 945, and sets both tiers
// back to 0.
TEST_F(Boot, ChangedUpgradeTableRefundsBeforeHome) {
    Prefs::SetInt("privacyVersion", 1);
    Prefs::SetInt("PlayedTutorial", 1);
    Prefs::SetInt("upgrade.version", 1);
    Prefs::SetInt("walletEnergy", 5);
    Prefs::SetInt("tierDrainSpeed", 2);          // 0 + 60 + 150 under the earlier table
    Prefs::SetInt("tierExtraLifeSpawnRate", 5);  // beyond that table's last tier: 0 + 80 + 200 + 450
    Launch();
    ASSERT_TRUE(Current<CoreRefundUpgradesState>());
    EXPECT_EQ(ActiveScene(), "Boot");
    EXPECT_EQ(View::Get<ViewRefundEnergy>()->refundAmount->text(), "940");

    Click("ViewRefundEnergyCanvas/ViewRefundEnergy/Ok");
    world->Step(5);
    EXPECT_TRUE(Current<CoreHomeState>());
    EXPECT_EQ(ActiveScene(), "Home");
    EXPECT_FALSE(Upgrades::Upgrades::needsRefund);
    EXPECT_EQ(DiskInt("walletEnergy"), 945);
    EXPECT_EQ(DiskInt("tierDrainSpeed"), 0);
    EXPECT_EQ(DiskInt("tierExtraLifeSpawnRate"), 0);
    EXPECT_EQ(DiskInt("upgrade.version"), 2);

    // The next launch owes nothing.
    Launch();
    // Holds because the refund stored version 2 along with the emptied tiers. With the old version
    // left on disk the refund would be due again at each start.
    EXPECT_TRUE(Current<CoreHomeState>());
}

// With no table for version 7 there are no prices to refund by, so the start goes straight home.
// Tier 3 fits the new table and stays, tier 40 is brought down into its range, and the version
// moves on to 2, so this happens once.
TEST_F(Boot, MissingEarlierTableKeepsTheTiersWithinTheNewTable) {
    Prefs::SetInt("privacyVersion", 1);
    Prefs::SetInt("PlayedTutorial", 1);
    Prefs::SetInt("upgrade.version", 7);
    Prefs::SetInt("tierDrainSpeed", 3);
    Prefs::SetInt("tierJetDuration", 40);
    Launch();
    EXPECT_TRUE(Current<CoreHomeState>());
    EXPECT_EQ(ActiveScene(), "Home");
    EXPECT_TRUE(world->log().Contains("missing upgrade version 7, keeping old stats"));
    EXPECT_EQ(DiskInt("tierDrainSpeed"), 3);
    EXPECT_LT(DiskInt("tierJetDuration"), 40);
    EXPECT_EQ(DiskInt("upgrade.version"), 2);
}

// The first launch moves 50 to the legacy key and leaves a stored 0 behind. On the second the
// legacy key is already there, so the new best of 30 is neither moved nor allowed to replace the
// 50.
TEST_F(Boot, LegacyHighscoreMovesOnce) {
    Prefs::SetInt("Highscore", 50);
    Launch();
    EXPECT_EQ(DiskInt("LegacyHighscore"), 50);
    EXPECT_EQ(DiskInt("Highscore"), 0);

    // A later launch keeps a new best where it is.
    Prefs::SetInt("Highscore", 30);
    Launch();
    EXPECT_EQ(DiskInt("LegacyHighscore"), 50);
    EXPECT_EQ(DiskInt("Highscore"), 30);
}

TEST_F(Boot, AgreeingStoresTheConsentAndGoesToTheTutorial) {
    for (bool personalised : {true, false}) {
        SCOPED_TRACE(personalised);
        Forget();
        Launch();
        ASSERT_TRUE(Current<CorePrivacyState>());
        // The switch starts on, as the fresh install test shows, so only the refusing row has to
        // touch it.
        if (!personalised) View::Get<ViewPrivacy>()->personalizedAds->SetIsOn(false);
        Click("ViewPrivacyCanvas/ViewPrivacy/Agree");
        // Checked before any further frame: the click itself has to store the consent and start
        // the ads, so a kill right after it loses nothing.
        EXPECT_EQ(DiskInt("privacyVersion"), 1);
        EXPECT_EQ(DiskInt("personalizedAds"), personalised ? 1 : 0);
        EXPECT_EQ(Ads::personalizedAds, personalised);
        EXPECT_TRUE(Ads::IsInitialized());
        world->Step(5);
        // Nothing has marked the tutorial as played in this fresh store, so consent leads there
        // and not home.
        EXPECT_TRUE(Current<CoreTutorialState>());
        EXPECT_EQ(ActiveScene(), "Tutorial");
        // The consent screen's buttons are free again.
        EXPECT_FALSE(View::Get<ViewPrivacy>()->agree->onClick.HasSubscribers());
    }
}

TEST_F(Boot, LeavingTheTutorialMarksItPlayed) {
    Prefs::SetInt("privacyVersion", 1);
    Prefs::SetInt("upgrade.version", 2);
    Launch();
    ASSERT_TRUE(Current<CoreTutorialState>());
    // Entering the tutorial must not mark it: a player who quits halfway gets it again at the next
    // start.
    EXPECT_EQ(DiskInt("PlayedTutorial"), -1);
    // An odd clock speed set on purpose, to show that loading the map puts it back to 1.
    TimeProvider::timeScale = 3.0f;
    CoreMachine::LoadMap();
    // No frame has run since LoadMap, so the mark is written while the tutorial state is being
    // left, not when the map has loaded.
    EXPECT_EQ(DiskInt("PlayedTutorial"), 1);
    world->Step(5);
    EXPECT_EQ(ActiveScene(), "Map");
    EXPECT_EQ(TimeProvider::timeScale, 1.0f);

    Launch();
    EXPECT_EQ(ActiveScene(), "Home");
}

TEST_F(Boot, DailyKeepsTheClockSpeedAndReloadingTheCurrentStateLoadsAgain) {
    Prefs::SetInt("privacyVersion", 1);
    Prefs::SetInt("PlayedTutorial", 1);
    Prefs::SetInt("upgrade.version", 2);
    Launch();
    TimeProvider::timeScale = 2.0f;
    CoreMachine::LoadDaily();
    world->Step(5);
    EXPECT_EQ(ActiveScene(), "Daily");
    // Unlike the map, which resets the speed to 1, loading the daily leaves it as it was.
    EXPECT_EQ(TimeProvider::timeScale, 2.0f);

    // The Ref turns false once its object is destroyed. The reloaded scene has a machine of the
    // same name, so finding one by name would not prove a reload; the dead Ref does.
    engine::Ref<engine::GameObject> root = engine::GameObject::Find("DailyMachine");
    ASSERT_TRUE(root);
    CoreMachine::LoadDaily();
    world->Step(5);
    EXPECT_FALSE(root);
    EXPECT_NE(engine::GameObject::Find("DailyMachine"), nullptr);
}

TEST_F(Boot, CoreAndItsScreensSurviveSceneLoads) {
    Prefs::SetInt("privacyVersion", 1);
    Prefs::SetInt("PlayedTutorial", 1);
    Prefs::SetInt("upgrade.version", 2);
    Launch();
    CoreMachine* core = CoreMachine::instance();
    CoreMachine::LoadMap();
    world->Step(5);
    EXPECT_EQ(ActiveScene(), "Map");
    // The same pointer, not just some core: a scene load must neither destroy the core nor build a
    // second one.
    EXPECT_EQ(CoreMachine::instance(), core);
    EXPECT_NE(View::Get<ViewPrivacy>(), nullptr);
}

TEST_F(Boot, EnergyOperations) {
    Launch();
    Save::Controller* save = CoreMachine::Save();
    Quorvin::Orvex::Game::RewardController* reward = CoreMachine::Reward();

    // Asking for 11 of 10 is refused and takes nothing, while spending exactly what is there is
    // allowed and leaves 0.
    save->SetBadges(10);
    EXPECT_FALSE(CoreContext::SpendEnergy(11));
    EXPECT_EQ(save->Badges(), 10);
    EXPECT_TRUE(CoreContext::SpendEnergy(10));
    EXPECT_EQ(save->Badges(), 0);

    // A negative amount lowers the badges and the collected count but never the lifetime total,
    // which takes only the gains. From 0 the badges go 7, 7, 4.
    struct Row {
        int amount;
        int lifetime;  // added to the lifetime energy
    } rows[] = {{7, 7}, {0, 0}, {-3, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.amount);
        const int badges = save->Badges(), collected = CoreContext::collectedEnergy,
                  lifetime = reward->LifetimeEnergy();
        CoreContext::CollectEnergy(row.amount);
        EXPECT_EQ(save->Badges(), badges + row.amount);
        EXPECT_EQ(CoreContext::collectedEnergy, collected + row.amount);
        EXPECT_EQ(reward->LifetimeEnergy(), lifetime + row.lifetime);
    }
    CoreContext::AddEnergy(5);
    // The 4 left by the rows plus the 5 just added.
    EXPECT_EQ(save->Badges(), 9);
}

TEST_F(Boot, EquippingStoresTheItemAtOnce) {
    Launch();
    Quorvin::Orvex::Game::DroneDefinition drone;
    drone.id = "drone_2";
    const int writes = Prefs::WriteCount();
    CoreContext::SaveSelectedDrone(&drone, 77);
    EXPECT_EQ(CoreContext::droneDefinition, &drone);
    // The id and its hash go out in a single write, so the file cannot hold one without the other.
    EXPECT_EQ(Prefs::WriteCount(), writes + 1);
    EXPECT_EQ(OnDisk().value("SelectedDrone", std::string()), "drone_2");
    EXPECT_EQ(DiskInt("SelectedDroneHash"), 77);
}

TEST_F(Boot, SoundSwitchesSilenceOnlyTheirOwnMixerVolume) {
    Launch();
    Settings::Controller* settings = CoreMachine::Settings();
    settings->SetMusic(false);
    settings->SetSFX(false);
    settings->SetVoice(false);
    // Changing the settings is not enough for the mixer: this call carries the switches over to
    // its volumes, so it is repeated after each change.
    CoreContext::UpdateAudio();
    float value = 0.0f;
    for (const char* parameter : {"Music/Volume", "SFX/Volume", "Voice/Volume"}) {
        ASSERT_TRUE(CoreContext::mixer->GetFloat(parameter, value));
        // A switched-off channel sits at -60 and a switched-on one at 0. Turning the effects back
        // on must leave the music at -60.
        EXPECT_EQ(value, -60.0f) << parameter;
    }
    settings->SetSFX(true);
    CoreContext::UpdateAudio();
    CoreContext::mixer->GetFloat("SFX/Volume", value);
    EXPECT_EQ(value, 0.0f);
    CoreContext::mixer->GetFloat("Music/Volume", value);
    EXPECT_EQ(value, -60.0f);
}

// The clip outlasts the few frames Launch runs, so the first start has a core but no current state
// yet. The completed flag is written only once the intro has ended.
TEST_F(Boot, StartUpWaitsForTheIntroOnceInTheAppsLife) {
    Launch([] { engine::VideoClip::Register("intro", 1.0); });
    CoreMachine* core = CoreMachine::instance();
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(core->GetCurrentBehaviour(), nullptr);
    EXPECT_EQ(DiskInt("hasIntroEverBeenCompleted"), -1);
    ASSERT_TRUE(world->StepUntil([] { return Current<CorePrivacyState>(); }, 3.0f));
    // One more frame after the privacy screen appears, so that the completed flag has been written
    // before the file is read.
    world->Step();
    EXPECT_EQ(DiskInt("hasIntroEverBeenCompleted"), 1);

    // The clip is registered again so that the quick start can only come from the stored flag, not
    // from there being no intro to play.
    Launch([] { engine::VideoClip::Register("intro", 1.0); });
    EXPECT_TRUE(Current<CorePrivacyState>());
}

TEST_F(Boot, BackgroundSchedulesTheRemindersAndFocusReachesTheScreens) {
    Launch();
    // Going to the background schedules the reminders and coming back clears them, so none is
    // pending while the game is open.
    engine::Application::SetPaused(true);
    EXPECT_TRUE(CoreMachine::Notification()->NotificationActive());
    engine::Application::SetPaused(false);
    EXPECT_FALSE(CoreMachine::Notification()->NotificationActive());

    std::vector<bool> seen;
    CoreMachine::Video()->applicationFocusAction.Add([&seen](bool focus) { seen.push_back(focus); });
    engine::Application::SetFocus(false);
    engine::Application::SetFocus(true);
    // Both changes have to arrive, once each and in order, with the loss of focus first.
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

// The world is created but never booted, and the statics are cleared in case an earlier test left
// a core behind. Each accessor must then give null or false and log the reason, not crash.
TEST(CoreWithoutBoot, AccessorsAreEmptyAndSayWhy) {
    engine::testing::World world;
    CoreMachine::ResetStatics();
    EXPECT_FALSE(CoreMachine::Initiated());
    EXPECT_EQ(CoreMachine::Save(), nullptr);
    EXPECT_EQ(CoreMachine::Data(), nullptr);
    Quorvin::Orvex::Game::Drone* drone = nullptr;
    EXPECT_FALSE(CoreMachine::GetDrone(drone));
    EXPECT_TRUE(world.log().Contains("Core not initiated.\n"));
}

}  // namespace
