// The map from a prepared save (consent given, tutorial played): a tap on level 1 spends the battery and
// starts it; after its win the map opens level 2 and aims at the level just played; with an empty battery
// a tap opens the recharge page instead.
#include <gtest/gtest.h>

#include "tests/scenario_support.h"

#include <optional>
#include <string>

#include "app/game.h"
#include "boot/states/core_scene_states.h"
#include "data/levels/level_list.h"
#include "engine/assets/assets.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/storage/prefs.h"
#include "engine/testing/world.h"
#include "framework/localisation/localized.h"
#include "framework/time/time_provider.h"
#include "framework/views/view.h"
#include "overlay/bar_machine.h"
#include "scenes/defined/game_defined_machine.h"
#include "scenes/map/map_machine.h"
#include "scenes/map/map_states.h"
#include "scenes/map/map_views.h"
#include "scenes/map/view_map3d.h"
#include "services/ads/ads.h"
#include "services/core/core_context.h"
#include "services/core/core_machine.h"
#include "services/iap/iap.h"
#include "services/vanity/vanity_controller.h"
#include "state/battery/battery_controller.h"
#include "state/state_helper/state_helper.h"

namespace {

using namespace Quorvin::Orvex;
using Core::CoreMachine;
using engine::Prefs;

// Stands in for the recharge page where it is not built yet: being entered is all the map needs.
struct RechargePageProbe final : Bar::BarBehaviour {
    inline static int entered = 0;
    void OnEnter() override { ++entered; }
};

class MapScenario : public ::testing::Test {
protected:
    MapScenario() {
        Prefs::ResetForTests();
        Prefs::Open(dir.path() + "/prefs.json");
        Prefs::SetString("languageSelected", "english");
        Prefs::SetInt("privacyVersion", 1);
        Prefs::SetInt("PlayedTutorial", 1);
        Prefs::SetString("pilotId", "");
        Prefs::Save();
        scenario::ResetGameStatics();
        world.emplace(engine::testing::World::Options{dir.path()});
        orvex::RegisterGame();
        world->Boot();
        world->Step(5);
    }
    ~MapScenario() override {
        world.reset();
        CoreMachine::ResetStatics();
        Prefs::ResetForTests();
    }

    static Map::MapMachine* MapMachine() {
        engine::GameObject* go = engine::GameObject::Find("Map");
        return go != nullptr ? go->GetComponent<Map::MapMachine>() : nullptr;
    }
    // Loads the map and waits for its reveals to end.
    void OpenMap() {
        CoreMachine::LoadMap();
        ASSERT_TRUE(world->StepUntil(
            [] {
                Map::MapMachine* map = MapMachine();
                return map != nullptr && map->IsInForeground<Map::MapLevelSelectState>();
            },
            10.0f));
        world->StepSeconds(0.2f);  // past the map's tap guard
    }
    Map::LevelNode* Node(int index) { return Quorvin::Orvex::View::Get<Map::ViewMap3D>()->levelNodes[index]; }
    // A finger down and up over the node, as the player taps it.
    void Tap(Map::LevelNode* node) {
        Map::ViewMap3D* view = Quorvin::Orvex::View::Get<Map::ViewMap3D>();
        const engine::Vector3 screen = view->camera.Get()->WorldToScreenPoint(node->transform()->position());
        engine::Input::FeedFingerDown(0, {screen.x, screen.y});
        world->Step();
        engine::Input::FeedFingerUp(0, {screen.x, screen.y});
        world->Step();
    }

    engine::testing::TempDir dir;
    std::optional<engine::testing::World> world;
};

TEST_F(MapScenario, LevelOneStartsThenItsWinOpensLevelTwoAndAnEmptyBatteryAsksForARecharge) {
    OpenMap();
    Map::LevelNode* first = Node(0);
    Map::LevelNode* second = Node(1);
    EXPECT_EQ(first->State(), Game::LevelState::Unlocking) << "a fresh map reveals its first level";
    EXPECT_EQ(second->State(), Game::LevelState::Locked);
    EXPECT_FALSE(second->interactable);

    // The levels outlive the map scene that the start replaces.
    Game::LevelDefinition* level1 = first->level;
    Core::Battery::Controller* battery = CoreMachine::Battery();
    ASSERT_NE(battery, nullptr);
    const int32_t charge = battery->Charge();
    Tap(first);
    EXPECT_EQ(CoreMachine::StateHelper()->levelToPlay, level1);
    EXPECT_EQ(battery->Charge(), charge - 1) << "the start cost is spent";
    EXPECT_EQ(CoreMachine::StateHelper()->launch, Core::StateHelper::Launch::CountdownStart);
    EXPECT_TRUE(CoreMachine::instance()->IsInForeground<Core::CoreDefinedState>());
    world->StepSeconds(1.0f);

    // The win, stored as the story results store it: the level's record, flushed.
    level1->data.state = Game::LevelState::Completed;
    level1->data.bestScore = 1;
    level1->Save();

    OpenMap();
    first = Node(0);
    second = Node(1);
    EXPECT_EQ(Map::FocusTarget(Quorvin::Orvex::View::Get<Map::ViewMap3D>()->levelNodes,
                               CoreMachine::StateHelper()->levelToPlay),
              first)
        << "the camera starts on the level just played";
    EXPECT_EQ(second->State(), Game::LevelState::Unlocking);
    EXPECT_TRUE(second->interactable);

    if (!Bar::BarMachine::IsPageBuilt(Bar::BarPage::BuyRecharge))
        Bar::BarMachine::RegisterPage<RechargePageProbe>(Bar::BarPage::BuyRecharge);
    RechargePageProbe::entered = 0;
    battery->SetCharge(0);
    Tap(second);
    EXPECT_EQ(battery->Charge(), 0);
    EXPECT_EQ(CoreMachine::StateHelper()->levelToPlay, level1) << "nothing started";
    EXPECT_TRUE(MapMachine()->IsInForeground<Map::MapBarState>());
    EXPECT_EQ(CoreMachine::StateHelper()->origin, Core::StateHelper::Origin::MapSelect);
    EXPECT_EQ(CoreMachine::StateHelper()->lastSelectedLevel, second->level) << "kept for the restart";
    EXPECT_EQ(Bar::BarMachine::Instance()->context.onBack.size(), 1u);
}

}  // namespace

namespace {

// The chest screen gives its reward once: a chest naming no known item cannot be opened, and a chest is
// marked opened only once the item is the player's.
TEST_F(MapScenario, AChestIsSpentOnlyWhenItsRewardIsUnlocked) {
    OpenMap();
    Map::ViewMap3D* view = Quorvin::Orvex::View::Get<Map::ViewMap3D>();
    ASSERT_FALSE(view->chestNodes.empty());
    Map::ChestNode* chest = view->chestNodes.front();
    Map::MapMachine* map = MapMachine();
    auto* screen = map->GetBehaviourInstance<Map::MapChestState>();
    Map::ViewMapChest* chestView = Quorvin::Orvex::View::Get<Map::ViewMapChest>();

    const std::string reward = chest->rewardItemIdentifier;
    chest->SetState(Game::LevelState::Unlocked);
    chest->rewardItemIdentifier = "NoSuchItem";
    map->GetBehaviourInstance<Map::MapLevelSelectState>()->OnClickedChestReward(chest);
    ASSERT_TRUE(map->IsInForeground<Map::MapChestState>());
    EXPECT_FALSE(chestView->open->gameObject()->activeSelf()) << "nothing to open";
    screen->OnOpen();
    EXPECT_EQ(chest->State(), Game::LevelState::Unlocked);
    EXPECT_EQ(Prefs::GetInt(chest->id, -1), static_cast<int>(Game::LevelState::Unlocked));

    map->ActivateBehaviour<Map::MapLevelSelectState>();
    chest->rewardItemIdentifier = reward;
    map->GetBehaviourInstance<Map::MapLevelSelectState>()->OnClickedChestReward(chest);
    EXPECT_TRUE(chestView->open->gameObject()->activeSelf());
    screen->OnOpen();
    EXPECT_EQ(chest->State(), Game::LevelState::Completed);
    EXPECT_EQ(Prefs::GetInt(chest->id, -1), static_cast<int>(Game::LevelState::Completed));
    Core::Vanity::ItemStatus status{};
    const Core::Vanity::Item* item = CoreMachine::Vanity()->GetItem(reward);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(CoreMachine::Vanity()->TryGetItemStatus(item->Hash(), status));
    EXPECT_EQ(status, Core::Vanity::ItemStatus::Purchased);
    EXPECT_FALSE(chestView->open->gameObject()->activeSelf());
}

}  // namespace
