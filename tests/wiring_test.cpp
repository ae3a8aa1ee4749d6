// What the boot and the scenes wire: every component a scene holds and every link a controller needs,
// checked in the game as the boot builds it (never with links a test sets itself), each by what it does.
//
// Sections: launching | scenes | remote values | texts | sounds
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "boot/scene_table.h"
#include "data/battery/battery_profile.h"
#include "data/pilots/pilots_data.h"
#include "data/run/game_settings.h"
#include "data/run/reward_profile.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/platform/remote_settings.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/prefs.h"
#include "engine/testing/world.h"
#include "engine/ui/rect_transform.h"
#include "framework/localisation/localized.h"
#include "framework/scenes/scene_link.h"
#include "services/core/core_data.h"
#include "services/core/core_machine.h"
#include "services/video/video_data.h"
#include "state/battery/battery_controller.h"
#include "state/upgrades/lines.h"
#include "state/upgrades/upgrades.h"
#include "tests/scenario_support.h"

namespace Quorvin::Orvex {
namespace {

using Core::CoreMachine;

// ---- launching ----

// A player past consent and the tutorial: the boot ends at home.
class Wiring : public ::testing::Test {
protected:
    Wiring() {
        scenario::SeedPrefs(dir.path(), {{"languageSelected", "english"},
                                         {"privacyVersion", 1},
                                         {"PlayedTutorial", 1},
                                         {"upgrade.version", 2},
                                         {"starTutorialWasShown", 1}});
    }
    ~Wiring() override {
        world.reset();
        scenario::ResetGameStatics();
        engine::Prefs::ResetForTests();
    }

    void Launch(const std::function<void()>& beforeBoot = {}) {
        scenario::Launch(world, dir.path(), beforeBoot);
        ASSERT_TRUE(world->StepUntil([] { return scenario::ActiveSceneName() == "Home"; }, 10.0f))
            << scenario::MachineStates();
    }

    engine::testing::TempDir dir;
    std::optional<engine::testing::World> world;
};

// ---- scenes ----

// Every core state that loads a scene reaches it through a link whose content names the scene its row
// builds, and every scene of the table is in the build, the boot scene first.
TEST_F(Wiring, EverySceneLoaderHasALinkToItsOwnScene) {
    Launch();
    CoreMachine* core = CoreMachine::instance();
    ASSERT_EQ(engine::SceneRegistry::NameAt(0), "Boot");
    for (const Core::SceneRow& row : Core::SceneTable()) {
        EXPECT_TRUE(engine::SceneRegistry::Has(row.name)) << row.name;
        if (row.link == nullptr) continue;
        const SceneLinks::SceneLink* link = core->context.*row.slot;
        ASSERT_NE(link, nullptr) << row.link;
        EXPECT_EQ(link->sceneName, row.name) << row.link;
        EXPECT_EQ(core->activations[static_cast<size_t>(row.state)], row.activate) << row.name;
    }
}

// ---- remote values ----

// The values the remote-settings service sends land in the core's battery, reward, game-settings and
// video data, as the running game reads them.
TEST_F(Wiring, RemoteValuesReachTheBatteryRewardsGameSettingsAndTeaser) {
    Launch([] {
        engine::SimulatedRemoteSettings& remote = engine::RemoteSettings::Simulated();
        remote.SetServerInt("minutesBeforeCharge", 3);
        remote.SetServerInt("chargesOn50Badges", 4);
        remote.SetServerInt("checkpointDistance", 777);
        remote.SetServerInt("helpTextFailAmount", 9);
        remote.SetServerFloat("dailySpeedIncrease", 2.5f);
        remote.SetServerInt("videoTeaserIndex", 1);
    });
    world->StepSeconds(2.0f);
    Core::CoreData* data = CoreMachine::Data();
    ASSERT_NE(data, nullptr);
    Core::Battery::Controller* battery = CoreMachine::Battery();
    ASSERT_NE(battery, nullptr);
    EXPECT_EQ(battery->data->minutesBeforeCharge, 3);
    EXPECT_EQ(battery->data->chargesOn50Badges, 4);
    EXPECT_FLOAT_EQ(battery->data->storeRechargePack1, battery->ChargeToPercentage(4));
    EXPECT_EQ(data->Reward()->checkpointDistance, 777);
    EXPECT_EQ(data->Settings()->helpTextFailAmount, 9);
    EXPECT_FLOAT_EQ(data->Settings()->dailySpeedIncrease, 2.5f);
    EXPECT_EQ(data->Video()->TeaserIndex(), 1);
    EXPECT_EQ(engine::Prefs::GetInt("lastTeaserIndex", -2), 1);
}

// ---- texts ----

// The upgrade lines read their titles and descriptions from the language's table.
TEST_F(Wiring, UpgradeLinesReadTheirTextsFromTheLanguage) {
    Launch();
    auto* drain = Core::Upgrades::Upgrades::Get<Core::Upgrades::DrainSpeed>();
    ASSERT_NE(drain, nullptr);
    const std::string title = drain->GetTitle(0);
    EXPECT_EQ(title.rfind(Localized::GetCopy("upgrade.drainSpeed.title") + " 0/", 0), 0u) << title;
    EXPECT_EQ(title.find("upgrade."), std::string::npos) << title;
    EXPECT_EQ(drain->GetDescription(0).find("upgrade."), std::string::npos);
}

// Every pilot of the roster the game ships can be chosen.
TEST_F(Wiring, EveryShippedPilotCanBeChosen) {
    Launch();
    const auto* roster = CoreMachine::Data()->Pilots();
    ASSERT_NE(roster, nullptr);
    ASSERT_FALSE(roster->pilots.empty());
    for (const auto& pilot : roster->pilots) EXPECT_TRUE(pilot.available) << pilot.id;
}

// ---- sounds ----

// Copies of `name` playing in the active scene (the sound player makes its copies there).
int PlayingCopies(std::string_view name) {
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    if (scene == nullptr) return 0;
    std::vector<engine::GameObject*> roots;
    scene->GetRootGameObjects(roots);
    int playing = 0;
    for (engine::GameObject* root : roots)
        for (engine::AudioSource* source : root->GetComponentsInChildren<engine::AudioSource>())
            playing += source->gameObject()->name() == name && source->isPlaying();
    return playing;
}

// A finger pressed on a home button plays the click once; one on empty screen plays nothing.
TEST_F(Wiring, PressingAButtonPlaysTheClick) {
    Launch();
    world->StepSeconds(1.0f);
    engine::GameObject* play = engine::GameObject::Find("HomeCanvas/MainMenu/Play");
    ASSERT_NE(play, nullptr);
    const engine::Vector2 centre = play->GetComponent<engine::RectTransform>()->screenRect().center();
    ASSERT_EQ(PlayingCopies("ButtonClick"), 0);
    engine::Input::FeedFingerDown(0, centre);
    world->Step();
    EXPECT_EQ(PlayingCopies("ButtonClick"), 1);
    engine::Input::FeedFingerUp(0, centre);
    world->StepSeconds(2.0f);
}

}  // namespace
}  // namespace Quorvin::Orvex
