// The main road as a new player meets it, from an empty data directory: consent, every lesson of the
// tutorial, home, a pilot, the map, level 1 flown to its goal, level 2 unlocking on the map, level 2
// crashed, its restart and the way back to the map; then the game started again on the same directory
// keeps every piece of that progress.
//
// Sections: fixture and the legs of the road | the road
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "boot/states/core_privacy_state.h"
#include "boot/states/core_scene_states.h"
#include "data/levels/level_list.h"
#include "data/run/gameplay_chunk.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/platform/clock.h"
#include "engine/render/camera.h"
#include "framework/views/view.h"
#include "run/player/player_entity.h"
#include "scenes/defined/defined_scene.h"
#include "scenes/defined/game_defined_states.h"
#include "scenes/home/home_choose_pilot_state.h"
#include "scenes/home/home_main_state.h"
#include "scenes/map/map_states.h"
#include "scenes/map/view_map3d.h"
#include "scenes/tutorial/game_tutorial_machine.h"
#include "scenes/tutorial/game_tutorial_states.h"
#include "scenes/tutorial/tutorial_scene.h"
#include "services/pilots/pilots_controller.h"
#include "services/rewards/reward_controller.h"
#include "state/battery/battery_controller.h"
#include "state/state_helper/state_helper.h"
#include "tests/scenario_support.h"

namespace {

using namespace Quorvin::Orvex;
using namespace Quorvin::Orvex::Game;
using Core::CoreMachine;
using engine::Prefs;
using json = nlohmann::json;
namespace TS = Tutorial::TutorialScene;
namespace DS = Defined::DefinedScene;

constexpr const char* kAgree = "ViewPrivacyCanvas/ViewPrivacy/Agree";
constexpr const char* kPlay = "HomeCanvas/MainMenu/Play";
constexpr const char* kNextPilot = "HomeCanvas/ChoosePilot/Next";
constexpr const char* kSelectPilot = "HomeCanvas/ChoosePilot/Select";

// A turn of a flight plan: once the run distance reaches `at`, a swipe to that edge of the play area.
struct Turn {
    float at;
    bool right;
};

// Level 1 seen from the drone (x from 0 to 5): a wall on the right at 40, one on the left at 50, blocks in
// the middle at 70 and right of it at 81. The left edge, then the right edge from 45 on, meets none.
const std::vector<Turn> kLevel1Clean = {{0.0f, false}, {45.0f, true}};
// Level 2: blocks in the middle at 10 and 70, right of the middle at 21 and left of it at 81. Staying in
// the middle meets the first; each swipe after it sweeps across the next block, away from the pickups.
const std::vector<Turn> kLevel2Crash = {{15.0f, false}, {21.0f, true}, {69.8f, false}, {81.0f, true}};

// ---- fixture and the legs of the road ----

class MainRoad : public ::testing::Test {
protected:
    MainRoad() {
        // The battery's recharge and the frame-rate sampler read the wall clock: a fixed one keeps the road
        // exact.
        engine::Clock::SetFixed(engine::Clock::FromDate(2024, 3, 1, 12));
        Prefs::ResetForTests();
    }
    ~MainRoad() override {
        world.reset();
        scenario::ResetGameStatics();
        Prefs::ResetForTests();
        engine::Clock::UseSystem();
    }

    void Launch() {
        scenario::Launch(world, dir.path());
        world->Step(5);
    }

    static Tutorial::GameTutorialMachine* TutorialMachine() {
        engine::GameObject* object = engine::GameObject::Find("TutorialMachine");
        return object != nullptr ? object->GetComponent<Tutorial::GameTutorialMachine>() : nullptr;
    }
    static Defined::GameDefinedContext& Level() { return Defined::GameDefinedMachine::instance()->context; }

    // Flies until `done`, taking each turn of the plan as the run distance passes its mark.
    ::testing::AssertionResult Fly(const std::function<float()>& distance, const std::vector<Turn>& plan,
                                   const std::function<bool()>& done, float seconds) {
        size_t next = 0;
        const bool arrived = world->StepUntil(
            [&] {
                if (done()) return true;
                if (next < plan.size() && distance() >= plan[next].at)
                    scenario::SwipeToEdge(*world, plan[next++].right);
                return done();
            },
            seconds);
        if (arrived) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "the flight did not end within " << seconds << " s at distance " << distance() << " ("
               << scenario::MachineStates() << ")";
    }

    // The z, in the course, of a child of the newest tutorial piece that holds one of that name.
    static float PieceZ(const char* child) {
        const auto& pieces = TutorialMachine()->context.course.gameplay;
        for (auto it = pieces.rbegin(); it != pieces.rend(); ++it)
            if (engine::Transform* found = (*it)->transform()->Find(child))
                return (*it)->transform()->localPosition().z + found->localPosition().z;
        ADD_FAILURE() << "no piece holds " << child;
        return 0.0f;
    }

    // Taps a node of the map as a finger does, once the map takes taps.
    void TapNode(int index) {
        ASSERT_TRUE(scenario::StepUntilState<Map::MapLevelSelectState>(*world, 10.0f));
        world->StepSeconds(0.2f);  // past the map's tap guard
        Map::ViewMap3D* view = View::Get<Map::ViewMap3D>();
        const engine::Vector3 at = view->camera.Get()->WorldToScreenPoint(
            view->levelNodes[static_cast<size_t>(index)]->transform()->position());
        scenario::Drag(*world, {at.x, at.y}, {at.x, at.y});
    }

    // ---- the legs of the road ----

    void Consent() {
        Launch();
        ASSERT_TRUE(scenario::InState<Core::CorePrivacyState>()) << scenario::MachineStates();
        ASSERT_TRUE(scenario::Click(kAgree));
    }

    // Every lesson, its walls dodged, to the result and home.
    void Tutorial() {
        using namespace Tutorial;
        ASSERT_TRUE(scenario::StepUntilState<GameTutorialTutorialSteeringState>(*world, 5.0f));
        ASSERT_TRUE(scenario::Click(TS::SteeringOk));
        world->Step();
        GameTutorialContext& c = TutorialMachine()->context;
        for (int blob = 0; blob < 4; ++blob) {
            scenario::SwipeToEdge(*world, blob % 2 == 0);
            ASSERT_TRUE(world->StepUntil(
                [&] {
                    return TutorialMachine()->GetBehaviourInstance<GameTutorialState>()->steeringTriggersHit >
                           blob;
                },
                1.0f))
                << "steering blob " << blob;
        }
        ASSERT_TRUE(scenario::StepUntilState<GameTutorialTutorialObstacle1State>(*world, 1.0f));
        ASSERT_TRUE(scenario::Click(TS::Obstacles1Ok));
        world->Step();
        auto dodge = [&](const char* wall, bool right) {
            scenario::SwipeToEdge(*world, right);
            const float past = PieceZ(wall) + 1.0f;
            return world->StepUntil([&] { return c.player->Distance() > past; }, 20.0f);
        };
        ASSERT_TRUE(dodge("WallLeft", true));
        ASSERT_TRUE(dodge("WallRight", false));
        ASSERT_TRUE(
            world->StepUntil([&] { return c.course.gameplay.back()->id() == "ChunkObstacle2"; }, 20.0f));
        const float hardStart = c.course.gameplay.back()->transform()->localPosition().z;
        ASSERT_TRUE(world->StepUntil([&] { return c.player->Distance() > hardStart; }, 20.0f));
        ASSERT_TRUE(dodge("WallLeft1", true));
        ASSERT_TRUE(dodge("WallRight", false));
        ASSERT_TRUE(dodge("WallLeft2", true));
        EXPECT_TRUE(c.run.noDamage);
        ASSERT_TRUE(scenario::StepUntilState<GameTutorialTutorialDrainState>(*world, 20.0f));
        ASSERT_TRUE(scenario::Click(TS::DrainOk));
        world->Step();
        ASSERT_TRUE(scenario::InState<GameTutorialTutorialDrain2State>());
        ASSERT_TRUE(scenario::Click(TS::Drain2Ok));
        world->Step();
        ASSERT_TRUE(scenario::StepUntilState<GameTutorialResultState>(*world, 20.0f));
        world->Step();
        ASSERT_TRUE(scenario::Click(TS::ResultOk));
        ASSERT_TRUE(scenario::StepUntilState<Home::HomeMainState>(*world, 5.0f));
        EXPECT_EQ(Prefs::GetInt("PlayedTutorial"), 1);
    }

    // Start, the pilot carousel's second pilot, the map.
    void ChoosePilot() {
        ASSERT_TRUE(scenario::Click(kPlay));
        world->Step();
        ASSERT_TRUE(scenario::InState<Home::HomeChoosePilotState>()) << "a new player has no pilot yet";
        world->StepSeconds(0.6f);  // past the carousel's debounce
        ASSERT_TRUE(scenario::Click(kNextPilot));
        world->StepSeconds(0.6f);
        ASSERT_TRUE(scenario::Click(kSelectPilot));
        pilot = Core::Pilots::Controller::PilotId();
        EXPECT_FALSE(pilot.empty());
        ASSERT_TRUE(scenario::StepUntilState<Map::MapLevelSelectState>(*world, 10.0f));
    }

    // Taps the level's node and flies its run to a result screen.
    template <class TResult>
    void PlayLevel(int index, const std::vector<Turn>& plan) {
        ASSERT_NO_FATAL_FAILURE(TapNode(index));
        ASSERT_TRUE(scenario::StepUntilState<Defined::GameDefinedState>(*world, 10.0f));
        ASSERT_EQ(CoreMachine::StateHelper()->levelToPlay, levels()[static_cast<size_t>(index)]);
        ASSERT_TRUE(Fly([] { return Level().player->Distance(); }, plan,
                        [] { return !scenario::InState<Defined::GameDefinedState>(); }, 30.0f));
        ASSERT_TRUE(scenario::InState<TResult>()) << scenario::MachineStates();
        world->StepSeconds(2.0f);  // the fly-on
    }

    static const std::vector<LevelDefinition*>& levels() {
        return CoreMachine::instance()->levelList->levels;
    }

    engine::testing::TempDir dir;
    std::optional<engine::testing::World> world;
    std::string pilot;
};

// ---- the road ----

TEST_F(MainRoad, AFreshInstallPlaysThroughTwoLevelsAndARestartKeepsAllOfIt) {
    ASSERT_NO_FATAL_FAILURE(Consent());
    ASSERT_NO_FATAL_FAILURE(Tutorial());
    ASSERT_NO_FATAL_FAILURE(ChoosePilot());

    Core::Battery::Controller* battery = CoreMachine::Battery();
    const int fullCharge = battery->Charge();
    const int startCost = battery->data->startingPowerCost;
    Map::ViewMap3D* map = View::Get<Map::ViewMap3D>();
    EXPECT_EQ(map->levelNodes[0]->State(), LevelState::Unlocking);
    EXPECT_EQ(map->levelNodes[1]->State(), LevelState::Locked);

    // Level 1, flown clean to the goal.
    ASSERT_NO_FATAL_FAILURE(PlayLevel<Defined::GameDefinedResultState>(0, kLevel1Clean));
    EXPECT_TRUE(Level().run.noDamage);
    const int stars = CoreMachine::StateHelper()->LastKnownStargrade();
    EXPECT_GE(stars, 1);
    const LevelData won = levels()[0]->data;
    EXPECT_EQ(won.state, LevelState::Completed);
    EXPECT_TRUE(won.noDamage);
    EXPECT_EQ(CoreMachine::Reward()->ExtractStars(*levels()[0]), stars);
    EXPECT_EQ(Prefs::GetInt("definedVictories"), 1);
    ASSERT_TRUE(scenario::Click(DS::ResultLevelSelect));

    // The map opens level 2.
    ASSERT_TRUE(scenario::StepUntilState<Map::MapLevelSelectState>(*world, 10.0f));
    map = View::Get<Map::ViewMap3D>();
    EXPECT_EQ(map->levelNodes[0]->State(), LevelState::Completed);
    EXPECT_EQ(map->levelNodes[1]->State(), LevelState::Unlocking);
    EXPECT_TRUE(map->levelNodes[1]->interactable);

    // Level 2, steered into its blocks until the drone's health is gone.
    ASSERT_NO_FATAL_FAILURE(PlayLevel<Defined::GameDefinedResultStateFailed>(1, kLevel2Crash));
    EXPECT_EQ(Prefs::GetInt("definedFailStreak"), 1);
    EXPECT_NE(levels()[1]->data.state, LevelState::Completed);
    ASSERT_TRUE(scenario::Click(DS::FailedRestart));
    ASSERT_TRUE(scenario::StepUntilState<Defined::GameDefinedState>(*world, 10.0f));
    EXPECT_EQ(Level().player->Distance(), 0.0f) << "the restart flies from the start";
    world->StepSeconds(1.0f);
    ASSERT_TRUE(scenario::Click(DS::PauseButton));
    world->Step();
    ASSERT_TRUE(scenario::Click(DS::PauseQuit));
    ASSERT_TRUE(scenario::StepUntilState<Map::MapLevelSelectState>(*world, 10.0f));
    EXPECT_EQ(battery->Charge(), fullCharge - 3 * startCost) << "three starts";

    // What the road leaves in the store, as the next start must find it.
    const json before = Prefs::Snapshot();
    const int coins = Core::CoreContext::walletCoins;
    const int distance = Prefs::GetInt("distanceTraveled");
    EXPECT_GT(distance, 140) << "level 1 and the crashed run count toward the lifetime distance";

    // Started again on the same data directory.
    Launch();
    ASSERT_TRUE(scenario::StepUntilState<Home::HomeMainState>(*world, 10.0f))
        << "no consent or tutorial again";
    EXPECT_EQ(Prefs::Snapshot(), before);
    EXPECT_EQ(Prefs::GetInt("PlayedTutorial"), 1);
    EXPECT_EQ(Core::Pilots::Controller::PilotId(), pilot);
    EXPECT_EQ(levels()[0]->data, won);
    EXPECT_EQ(CoreMachine::Reward()->ExtractStars(*levels()[0]), stars);
    EXPECT_EQ(Core::CoreContext::walletCoins, coins);
    EXPECT_EQ(Prefs::GetInt("walletCoins"), coins);
    EXPECT_EQ(Prefs::GetInt("definedVictories"), 1);
    EXPECT_EQ(Prefs::GetInt("definedFailStreak"), 1);
    EXPECT_EQ(CoreMachine::Battery()->Charge(), fullCharge - 3 * startCost);
    EXPECT_EQ(static_cast<int>(Core::CoreContext::distanceTraveled), distance);

    // And the map takes up where it was left: level 1 done, level 2 open.
    ASSERT_TRUE(scenario::Click(kPlay));
    ASSERT_TRUE(scenario::StepUntilState<Map::MapLevelSelectState>(*world, 10.0f))
        << "the pilot is remembered";
    map = View::Get<Map::ViewMap3D>();
    EXPECT_EQ(map->levelNodes[0]->State(), LevelState::Completed);
    EXPECT_EQ(map->levelNodes[1]->State(), LevelState::Unlocked);
}

}  // namespace
