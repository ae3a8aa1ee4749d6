// A new player's first road through the real game: the consent screen, every lesson of the tutorial
// driven by scripted touches and clicks, the result and home; and the tutorial's side roads (the quit
// pop-up, the back key, the low-performance prompt, crashing through a lesson).
//
// Sections: fixture · the lessons, flown · the whole road · side roads
#include <gtest/gtest.h>

#include "tests/scenario_support.h"

#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/game.h"
#include "boot/states/core_privacy_state.h"
#include "boot/states/core_scene_states.h"
#include "data/run/game_settings.h"
#include "data/run/gameplay_chunk.h"
#include "data/triggers/tutorial_trigger.h"
#include "engine/animation/animator.h"
#include "engine/assets/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/platform/clock.h"
#include "engine/platform/social_sdk.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/prefs.h"
#include "engine/testing/world.h"
#include "engine/ui/event_system.h"
#include "framework/localisation/localized.h"
#include "framework/time/time_provider.h"
#include "run/player/player_entity.h"
#include "scenes/tutorial/game_tutorial_machine.h"
#include "scenes/tutorial/game_tutorial_states.h"
#include "scenes/tutorial/tutorial_scene.h"
#include "services/ads/ads.h"
#include "services/analytics/social_events.h"
#include "services/core/core_context.h"
#include "services/core/core_machine.h"
#include "services/iap/iap.h"
#include "state/upgrades/upgrades.h"

namespace {

using namespace Quorvin::Orvex::Game::Tutorial;
using engine::Prefs;
using Quorvin::Orvex::Core::CoreHomeState;
using Quorvin::Orvex::Core::CoreMachine;
using Quorvin::Orvex::Core::CorePrivacyState;
using Quorvin::Orvex::Core::CoreTutorialState;
namespace TS = TutorialScene;

// --- fixture -----------------------------------------------------------------------------------------

class Tutorial : public ::testing::Test {
protected:
    Tutorial() {
        Prefs::ResetForTests();
        Prefs::Open(PrefsPath());
    }
    ~Tutorial() override {
        world.reset();
        CoreMachine::ResetStatics();
        Prefs::ResetForTests();
    }

    std::string PrefsPath() const { return dir.path() + "/prefs.json"; }

    // A fresh process on the data directory, run until the first core state's scene is in.
    void Launch() {
        scenario::Launch(world, dir.path());
        // The social network is up, as on a device that has met it before; the boot scene's wrapper reports.
        engine::SocialNetwork::Simulated().SetInitialized(true);
        // A later start with the network up waits a tenth of a second for the remote settings first.
        world->Step(12);
    }

    // From a fresh install: consent, then the tutorial's first play frame.
    void AgreeAndEnterTutorial() {
        Launch();
        ASSERT_TRUE(Core<CorePrivacyState>());
        Click("ViewPrivacyCanvas/ViewPrivacy/Agree");
        ASSERT_TRUE(world->StepUntil([&] { return Machine() != nullptr && In<GameTutorialState>(); }, 5.0f));
    }

    template <class TState>
    static bool Core() {
        CoreMachine* core = CoreMachine::instance();
        return core != nullptr && core->IsInForeground<TState>();
    }
    static GameTutorialMachine* Machine() {
        engine::GameObject* object = engine::GameObject::Find("TutorialMachine");
        return object != nullptr ? object->GetComponent<GameTutorialMachine>() : nullptr;
    }
    template <class TState>
    static bool In() {
        GameTutorialMachine* machine = Machine();
        return machine != nullptr && machine->IsInForeground<TState>();
    }
    static GameTutorialContext& Context() { return Machine()->context; }
    static Quorvin::Orvex::Game::PlayerEntity& Player() { return *Context().player; }
    static int Step() { return Context().GetTutorialState(); }

    void Click(const char* path) {
        ASSERT_EQ(engine::ui::ClickPath(path), engine::ui::ClickResult::Clicked) << path;
        world->Step();
    }
    bool StepUntil(const std::function<bool()>& done, float seconds = 20.0f) {
        return world->StepUntil(done, seconds);
    }

    // A finger dragged across the screen to one side: the drone goes to that edge of the play area.
    void Swipe(bool right) {
        const float w = static_cast<float>(engine::Screen::width());
        const float y = static_cast<float>(engine::Screen::height()) * 0.4f;
        engine::Input::FeedFingerDown(0, {right ? w * 0.05f : w * 0.95f, y});
        world->Step();
        engine::Input::FeedFingerMove(0, {right ? w * 0.95f : w * 0.05f, y});
        world->Step();
        engine::Input::FeedFingerUp(0, {right ? w * 0.95f : w * 0.05f, y});
        world->Step();
    }
    float DroneX() const { return Player().drone->localPosition().x; }

    // The z of a child of the newest lesson piece holding one of that name, in the course's frame.
    static float PieceZ(const char* child) {
        const auto& pieces = Context().course.gameplay;
        for (auto it = pieces.rbegin(); it != pieces.rend(); ++it)
            if (engine::Transform* found = (*it)->transform()->Find(child))
                return (*it)->transform()->localPosition().z + found->localPosition().z;
        ADD_FAILURE() << "no piece holds " << child;
        return 0.0f;
    }
    // Flies until the drone is past that child of the first piece.
    bool FlyPast(const char* child) {
        const float z = PieceZ(child) + 1.0f;
        return StepUntil([&] { return Player().Distance() > z; });
    }

    std::vector<std::string> TutorialEvents() const {
        std::vector<std::string> out;
        for (const auto& record : engine::SocialNetwork::Simulated().Events()) {
            if (record.name != engine::SocialNames::EventCompletedTutorial) continue;
            out.push_back(std::get<std::string>(
                record.parameters.at(std::string(engine::SocialNames::ParamDescription))));
            EXPECT_EQ(std::get<int32_t>(record.parameters.at(std::string(engine::SocialNames::ParamSuccess))),
                      1);
        }
        return out;
    }
    int DiskInt(const std::string& key) const {
        engine::Prefs::Flush();
        std::ifstream in(PrefsPath());
        if (!in) return -1;
        const nlohmann::json disk = nlohmann::json::parse(in);
        return disk.contains(key) ? disk[key].get<int>() : -1;
    }

    engine::testing::TempDir dir;
    std::optional<engine::testing::World> world;
};

// --- the lessons, flown ------------------------------------------------------------------------------

class TutorialRoad : public Tutorial {
protected:
    // How many of the steering blobs show their art.
    static int BlobsShown() {
        int shown = 0;
        for (engine::Transform* blob : Machine()->tutorialTriggerSteering->transform()->parent()->children())
            if (engine::Transform* art = blob->Find("Art"); art != nullptr && art->gameObject()->activeSelf())
                ++shown;
        return shown;
    }
    void SteeringLesson() {
        ASSERT_TRUE(StepUntil([&] { return In<GameTutorialTutorialSteeringState>(); }, 3.0f));
        EXPECT_EQ(Step(), 0);
        EXPECT_EQ(BlobsShown(), 0);
        Click(TS::SteeringOk);
        ASSERT_TRUE(In<GameTutorialState>());
        EXPECT_EQ(Step(), 1);
        world->Step(3);
        EXPECT_EQ(BlobsShown(), 1);  // the first of the chain
        for (int blob = 0; blob < 4; ++blob) {
            SCOPED_TRACE(blob);
            Swipe(blob % 2 == 0);
            ASSERT_TRUE(StepUntil(
                [&] {
                    return Machine()->GetBehaviourInstance<GameTutorialState>()->steeringTriggersHit > blob;
                },
                1.0f));
        }
        EXPECT_EQ(Step(), 2);
        ASSERT_TRUE(In<GameTutorialTutorialObstacle1State>());
        // Their lesson over, the blobs go from the screen.
        world->Step(30);
        EXPECT_EQ(BlobsShown(), 0);
        // The last blob sits on the left (the cameras, following the drone, still lean right from
        // the swipe before).
        EXPECT_LT(DroneX(), 1.25f);
    }
    // The walls of a lesson piece, each dodged to the other side just after the one before it.
    void Dodge(const std::vector<std::pair<const char*, bool>>& walls) {
        for (const auto& [wall, goRight] : walls) {
            Swipe(goRight);
            ASSERT_TRUE(FlyPast(wall)) << wall;
        }
    }
};

// --- the whole road ----------------------------------------------------------------------------------

TEST_F(TutorialRoad, ANewPlayerFliesEveryLessonToTheResultAndHomeAndIsNotAskedAgain) {
    AgreeAndEnterTutorial();
    ASSERT_TRUE(Core<CoreTutorialState>());
    EXPECT_EQ(Prefs::GetInt("PlayedTutorial", 0), 0);
    SteeringLesson();

    Click(TS::Obstacles1Ok);
    EXPECT_EQ(Step(), 3);
    ASSERT_FALSE(Context().course.gameplay.empty());
    EXPECT_EQ(Context().course.gameplay.front()->id(), "ChunkObstacle1");
    Dodge({{"WallLeft", true}, {"WallRight", false}});
    ASSERT_TRUE(StepUntil([&] { return Step() == 4; }));
    EXPECT_TRUE(Context().run.noDamage);

    // The hard piece follows once in reach; its goal empties the stream for the energy lesson.
    ASSERT_TRUE(StepUntil([&] { return Context().course.gameplay.back()->id() == "ChunkObstacle2"; }));
    EXPECT_EQ(Context().course.gameplay.size(), 2u);
    const float hardStart = Context().course.gameplay.back()->transform()->localPosition().z;
    StepUntil([&] { return Player().Distance() > hardStart; });
    Dodge({{"WallLeft1", true}, {"WallRight", false}, {"WallLeft2", true}});
    ASSERT_TRUE(StepUntil([&] { return Step() == 6; }));
    EXPECT_TRUE(Context().course.gameplay.empty());
    world->Step();
    ASSERT_EQ(Context().course.gameplay.size(), 1u);
    EXPECT_EQ(Context().course.gameplay.front()->id(), "ChunkEnergy");
    EXPECT_NEAR(Context().course.gameplay.front()->transform()->localPosition().z,
                Player().Distance() + 10.0f, 0.5f);
    EXPECT_TRUE(Context().run.noDamage);

    ASSERT_TRUE(StepUntil([&] { return In<GameTutorialTutorialDrainState>(); }));
    Click(TS::DrainOk);
    EXPECT_EQ(Step(), 7);
    ASSERT_TRUE(In<GameTutorialTutorialDrain2State>());  // never straight back to the run
    Click(TS::Drain2Ok);
    EXPECT_EQ(Step(), 8);
    ASSERT_TRUE(In<GameTutorialState>());

    // The health lesson: the battery drains, the pickups on the right refill it.
    const float before = Context().run.health;
    world->Step(30);
    EXPECT_LT(Context().run.health, before);
    ASSERT_TRUE(StepUntil([&] { return In<GameTutorialResultState>(); }));
    EXPECT_GT(Context().run.energyPickedUp, 0);
    EXPECT_GT(Context().run.health, 0.0f);

    ASSERT_TRUE(StepUntil([&] { return Context().speedEaseOutTime <= 0.0f; }, 3.0f));
    world->Step();
    EXPECT_TRUE(engine::GameObject::Find("TutorialUI/ViewGameTutorialResult")
                    ->GetComponent<engine::Animator>()
                    ->GetBool("quickShow"));
    Click(TS::ResultOk);
    ASSERT_TRUE(StepUntil([&] { return Core<CoreHomeState>() && Machine() == nullptr; }, 5.0f));
    EXPECT_EQ(DiskInt("PlayedTutorial"), 1);

    EXPECT_EQ(TutorialEvents(),
              (std::vector<std::string>{"Just started", "Viewed steering tutorial",
                                        "Viewed Obstacle 1 tutorial", "Viewed Obstacle 2 tutorial."}));

    Launch();
    EXPECT_TRUE(Core<CoreHomeState>());
    EXPECT_EQ(Machine(), nullptr);
}

// --- side roads --------------------------------------------------------------------------------------

TEST_F(TutorialRoad, CrashingThroughTheFirstLessonLeavesOneSegmentAtTheFloorAndTheLessonGoesOn) {
    AgreeAndEnterTutorial();
    SteeringLesson();
    Click(TS::Obstacles1Ok);
    // Parked on the left, the drone meets the left wall.
    ASSERT_TRUE(FlyPast("WallLeft"));
    EXPECT_FALSE(Context().run.noDamage);
    EXPECT_EQ(Context().run.maxHealth, 1);
    EXPECT_FLOAT_EQ(Context().run.health, 0.1f);
    EXPECT_EQ(Step(), 3);  // a crash does not stop the lesson
}

TEST_F(Tutorial, ThePauseButtonAndTheBackKeyOpenTheQuitPopupWhoseBackResumesAndSendsTheStepAgain) {
    AgreeAndEnterTutorial();
    Click(TS::PauseButton);
    ASSERT_TRUE(In<GameTutorialQuitState>());
    const float distance = Player().Distance();
    world->Step(30);
    EXPECT_FLOAT_EQ(Player().Distance(), distance);  // the run stands still
    engine::Input::FeedKey(engine::KeyCode::Escape, true);
    world->Step();
    engine::Input::FeedKey(engine::KeyCode::Escape, false);
    world->Step();
    EXPECT_TRUE(In<GameTutorialQuitState>());  // the back key does nothing here
    Click(TS::QuitBack);
    ASSERT_TRUE(In<GameTutorialState>());
    EXPECT_EQ(TutorialEvents(), (std::vector<std::string>{"Just started", "Just started"}));

    engine::Input::FeedKey(engine::KeyCode::Escape, true);
    world->Step();
    engine::Input::FeedKey(engine::KeyCode::Escape, false);
    ASSERT_TRUE(In<GameTutorialQuitState>());
    Click(TS::QuitOk);
    ASSERT_TRUE(StepUntil([&] { return Core<CoreHomeState>() && Machine() == nullptr; }, 5.0f));
    EXPECT_EQ(DiskInt("PlayedTutorial"), 1);
}

TEST_F(Tutorial, TheSteeringLessonOpensOnceASecondIntoTheRunAndItsOkIsStepOne) {
    AgreeAndEnterTutorial();
    world->StepSeconds(0.9f);
    EXPECT_TRUE(In<GameTutorialState>());
    ASSERT_TRUE(StepUntil([&] { return In<GameTutorialTutorialSteeringState>(); }, 0.5f));
    Click(TS::SteeringOk);
    EXPECT_EQ(Step(), 1);
    EXPECT_TRUE(Player().enableMovement);
    world->StepSeconds(3.0f);
    EXPECT_TRUE(In<GameTutorialState>());  // not again
}

TEST_F(Tutorial, ASlowFrameRateOpensThePromptWhoseOkResumesTheRunAndSendsTheStepAgain) {
    AgreeAndEnterTutorial();
    // Each frame takes a second of the device's clock: far below the prompt's threshold.
    ASSERT_TRUE(StepUntil(
        [&] {
            engine::Clock::Advance(1.0);
            return In<GameTutorialLowPerformanceState>();
        },
        1.0f));
    Click(TS::LowPerformanceOk);
    ASSERT_TRUE(In<GameTutorialState>());
    EXPECT_EQ(TutorialEvents(), (std::vector<std::string>{"Just started", "Just started"}));
}

TEST_F(Tutorial, TheResultsOkLeavesAtOnceWhileTheDroneIsStillEasingOut) {
    AgreeAndEnterTutorial();
    GameTutorialMachine* machine = Machine();
    machine->context.speedEaseOutTime = machine->context.settings->speedEaseOutTime;
    machine->ActivateBehaviour<GameTutorialResultState>();
    world->Step(5);
    const float distance = Player().Distance();
    world->Step();
    EXPECT_GT(Player().Distance(), distance);  // flying on
    EXPECT_GT(machine->context.speedEaseOutTime, 0.0f);
    Click(TS::ResultOk);
    ASSERT_TRUE(StepUntil([&] { return Core<CoreHomeState>(); }, 5.0f));
    EXPECT_EQ(DiskInt("PlayedTutorial"), 1);
}

}  // namespace
