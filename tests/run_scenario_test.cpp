// Runs flown in the RunTest scene with scripted touches: the real drone, course and play order, on a
// course written out for each case.
#include <gtest/gtest.h>

#include "framework/time/time_provider.h"

#include <cmath>
#include <string>
#include <vector>

#include "boot/process_state.h"
#include "data/triggers/trigger.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/prefs.h"
#include "engine/testing/world.h"
#include "run/entities/bomb.h"
#include "run/laser/global_laser.h"
#include "run/player/player_entity.h"
#include "run/testing/run_scene.h"
#include "services/core/core_context.h"

namespace Quorvin::Orvex::Game {
namespace {

using json = nlohmann::json;
constexpr float kDt = 1.0f / 60.0f;

class RunScenario : public ::testing::Test {
protected:
    RunScenario() {
        engine::Prefs::ResetForTests();
        engine::Prefs::Open(world.dataDir() + "/prefs.json");
        Core::CoreContext::ResetStatics();
        engine::Screen::Reset();
        RunTestScene::Register();
        course = std::make_unique<RunTestCourse>();
        RunTestScene::setup = RunTestSetup{};
        RunTestScene::setup.settings = &course->settings();
        RunTestScene::setup.mode = CourseMode::Story;
        RunTestScene::setup.definedChunks = &level;
        RunTestScene::setup.forwardSpeed = 10.0f;
        RunTestScene::setup.buildDroneModel = false;
        RunTestScene::setup.buildLaser = false;  // the laser's own case builds it
    }
    ~RunScenario() override {
        engine::Prefs::ResetForTests();
        Core::CoreContext::ResetStatics();
    }

    RunTestPlay* Boot() {
        world.Boot(RunTestScene::Name);
        world.Step(1, kDt);
        RunTestPlay* play = RunTestScene::Play();

        EXPECT_NE(play, nullptr);
        return play;
    }
    void Level(std::initializer_list<const GameplayChunkTemplate*> chunks) {
        level.clear();
        for (const GameplayChunkTemplate* chunk : chunks) level.push_back({chunk, false});
    }
    // Flies until the drone's course z passes z (or the run ends).
    void FlyTo(RunTestPlay* play, float z) {
        world.StepUntil([&] { return play->finished || DroneZ(play) > z; }, 60.0f, kDt);
    }
    static float DroneZ(RunTestPlay* play) {
        return play->player->transform()->localPosition().z + play->player->drone->localPosition().z;
    }
    static float DroneX(RunTestPlay* play) { return play->player->drone->localPosition().x; }
    static const GameplayChunkTemplate* Empty(RunTestCourse& c, const std::string& name, float size) {
        return c.AddChunk(name, size, json::array());
    }

    FreshProcess fresh;
    engine::testing::World world;
    std::unique_ptr<RunTestCourse> course;
    std::vector<DefinedChunk> level;
};

TEST_F(RunScenario, PickupsObstacleAndGoalOnAStraightLine) {
    using P = RunTestCourse;
    Level({course->AddChunk(
        "Line", 40.0f,
        json::array({P::Piece("ObstacleBlock", 0, 6), P::Piece("Pickup", 0, 12), P::Piece("Pickup", 0, 16),
                     P::Piece("Pickup", 2, 25), P::Piece("Goal", 0, 36)}))});
    RunTestScene::setup.drainSpeed = 0.0f;  // pickups below the cap count in full
    RunTestPlay* play = Boot();
    const float start = play->run.health;
    FlyTo(play, 100.0f);

    EXPECT_TRUE(play->reachedGoal);
    EXPECT_EQ(play->run.energyPickedUp, 2);  // the off-line pickup was missed
    EXPECT_EQ(play->energyCollected, 6);
    EXPECT_EQ(play->hitsTaken, 1);
    EXPECT_EQ(play->run.damageCount, 1);
    const GameSettings& s = course->settings();
    EXPECT_NEAR(play->run.health, start - s.energyPenaltyOnObstacle + 2 * s.hpRestoredByPickup, 1e-5f);

    // Pickups hide on contact; the obstacle stays.
    int shownPickups = 0;
    for (Trigger* t : play->course.gameplay.front()->triggers)
        if (t->type == TriggerType::Pickup && t->gameObject()->activeSelf()) ++shownPickups;
    EXPECT_EQ(shownPickups, 1);
}

TEST_F(RunScenario, SteeringKeepsTheFingerOffsetAndTheEdge) {
    Level({Empty(*course, "Open", 200.0f)});
    RunTestPlay* play = Boot();
    const float x0 = DroneX(play);
    const engine::Vector2 centre{540.0f, 600.0f};

    engine::Input::FeedFingerDown(1, centre);
    world.Step(1, kDt);
    EXPECT_FLOAT_EQ(DroneX(play), x0);  // touching down moves nothing
    engine::Input::FeedFingerMove(1, centre + engine::Vector2{120.0f, 0.0f});
    world.Step(3, kDt);
    const float moved = DroneX(play);
    EXPECT_GT(moved, x0 + 0.1f);
    engine::Input::FeedFingerUp(1, centre + engine::Vector2{120.0f, 0.0f});
    world.Step(2, kDt);

    // Touching down far away does not jump; the drone follows the finger's travel from there.
    engine::Input::FeedFingerDown(2, {100.0f, 300.0f});
    world.Step(2, kDt);
    EXPECT_NEAR(DroneX(play), moved, 1e-4f);

    // Far past the right edge the drone holds on it, and the first move back brings it in.
    engine::Input::FeedFingerMove(2, {100.0f + 5000.0f, 300.0f});
    world.Step(3, kDt);
    const float width = course->settings().gameArea.x;
    EXPECT_FLOAT_EQ(DroneX(play), width);
    engine::Input::FeedFingerMove(2, {100.0f + 4960.0f, 300.0f});
    world.Step(1, kDt);
    EXPECT_LT(DroneX(play), width);
    EXPECT_TRUE(std::isfinite(DroneZ(play)));
}

TEST_F(RunScenario, DrainEmptiesTheBarAndEndsTheRun) {
    RunTestScene::setup.drainSpeed = 0.5f;
    Level({Empty(*course, "Long", 500.0f)});
    RunTestPlay* play = Boot();
    world.StepSeconds(1.0f, kDt);
    EXPECT_NEAR(play->run.health, course->settings().startHealth - 0.5f * play->run.gameTime, 1e-3f);
    world.StepSeconds(2.0f, kDt);
    EXPECT_TRUE(play->finished);
    EXPECT_FALSE(play->reachedGoal);
    EXPECT_FLOAT_EQ(play->run.health, 0.0f);
}

TEST_F(RunScenario, ShieldStarAndJetEachTakeAnObstacle) {
    using P = RunTestCourse;
    Level({course->AddChunk(
        "Powers", 120.0f,
        json::array({P::Piece("Shield", 0, 5), P::Piece("ObstacleBlock", 0, 15), P::Piece("Star", 0, 30),
                     P::Piece("ObstacleBlock", 0, 35), P::Piece("ObstacleBlock", 0, 100)}))});
    RunTestScene::setup.drainSpeed = 0.0f;
    RunTestPlay* play = Boot();
    play->player->invincibilityDuration = 2.0f;
    play->player->jetDuration = 6.0f;

    FlyTo(play, 10.0f);
    EXPECT_TRUE(play->player->shielded());
    FlyTo(play, 20.0f);
    EXPECT_FALSE(play->player->shielded());  // the shield took the hit
    EXPECT_EQ(play->hitsTaken, 0);
    FlyTo(play, 40.0f);
    EXPECT_EQ(play->hitsTaken, 0);  // the star smashed the second
    world.StepSeconds(3.0f, kDt);
    EXPECT_FALSE(play->player->hasStar());

    play->player->CollectJet(play->run.gameTime);  // as the power-up button does
    FlyTo(play, 105.0f);
    EXPECT_EQ(play->hitsTaken, 0);  // the jet passed through the last
    EXPECT_FLOAT_EQ(play->run.health, course->settings().startHealth);
}

TEST_F(RunScenario, ABombClearsItsBlastAheadOfTheDrone) {
    using P = RunTestCourse;
    json crate = {{"name", "Crate"},
                  {"position", {0, 0, 19.5}},
                  {"components",
                   {{{"kind", "trigger"},
                     {"type", "Obstacle"},
                     {"hideOnTrigger", true},
                     {"collider", {{"shape", "box"}, {"center", {0, 0.5, 0}}, {"size", {1, 3, 1}}}}}}}};
    // The bomb's fuse lies well before it: the drone sets it off at 3 and the blast clears the crate
    // while the drone is still short of it.
    Level({course->AddChunk("Blast", 60.0f, json::array({P::Piece("Bomb", 0, 17), crate}))});
    RunTestScene::setup.forwardSpeed = 2.0f;
    RunTestScene::setup.drainSpeed = 0.0f;
    RunTestPlay* play = Boot();
    FlyTo(play, 6.0f);
    EXPECT_EQ(play->bombsSetOff, 1);
    Bomb* lit = play->course.gameplay.front()->GetComponentInChildren<Bomb>(true);
    ASSERT_NE(lit, nullptr);
    // Gone off ahead of the drone, in sight.
    EXPECT_TRUE(lit->exploded || lit->artRoot->localScale().x == 0.0f);
    EXPECT_LT(play->player->drone->position().z, 17.0f - 2.5f);
    FlyTo(play, 23.0f);

    EXPECT_EQ(play->bombsSetOff, 1);
    Bomb* bomb = play->course.gameplay.front()->GetComponentInChildren<Bomb>(true);
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->bombExplosions.size(), 1u);  // one effect for the one obstacle in the blast
    Trigger* crateTrigger = nullptr;
    for (Trigger* t : play->course.gameplay.front()->triggers)
        if (t->gameObject()->name() == "Crate") crateTrigger = t;
    ASSERT_NE(crateTrigger, nullptr);
    EXPECT_FALSE(crateTrigger->gameObject()->activeSelf());
    EXPECT_EQ(play->hitsTaken, 0);  // the drone flew through where the crate stood
}

TEST_F(RunScenario, TheLaserHitsAParkedDroneOnlyWhileActive) {
    RunTestScene::setup.buildLaser = true;
    RunTestScene::setup.drainSpeed = 0.0f;
    Level({Empty(*course, "Open", 500.0f)});
    RunTestPlay* play = Boot();
    ASSERT_NE(GlobalLaser::instance.Get(), nullptr);
    world.StepSeconds(1.5f, kDt);  // past any window of the first frame
    const int before = play->hitsTaken;

    // A beam down the middle, where the drone flies: 0.75 s warning, 1.5 s spawning, then 2 s active.
    GlobalLaser::TriggerGlobalLaser(LaserPattern::StaticVertical, PatternStaticVertical::MidOnly,
                                    PatternStaticHorizontal::Pos1, PatternStaticOther::DiagonalNWSE,
                                    PatternFullscreenMovement::VerticalUp, PatternSpinning::Clockwise1, 2.0f,
                                    false, false, false, false, 0.75f, 0.75f);
    world.StepSeconds(2.1f, kDt);
    EXPECT_EQ(play->hitsTaken, before);  // warning and spawning do not hurt
    world.StepSeconds(1.0f, kDt);
    EXPECT_GT(play->hitsTaken, before);
    world.StepSeconds(3.0f, kDt);  // the beam is off again
    const int after = play->hitsTaken;
    world.StepSeconds(2.0f, kDt);
    EXPECT_EQ(play->hitsTaken, after);
}

TEST_F(RunScenario, DistanceAndLifetimeTotalAreFlushedEveryFiveUnits) {
    Level({Empty(*course, "Open", 400.0f)});
    RunTestPlay* play = Boot();
    const int writesBefore = engine::Prefs::WriteCount();
    world.StepSeconds(2.0f, kDt);  // 20 units at 10 per second
    const float d = play->player->Distance();
    EXPECT_NEAR(d, 10.0f * (play->run.gameTime), 1e-3f);
    EXPECT_NEAR(Core::CoreContext::distanceTraveled, d, 1e-3f);
    EXPECT_EQ(engine::Prefs::GetInt("distanceTraveled"), static_cast<int>(std::floor(d)));
    EXPECT_EQ(engine::Prefs::WriteCount() - writesBefore, static_cast<int>(d / PlayerEntity::SavingDistance));
}

TEST_F(RunScenario, SameSeedAndScriptEndTheSame) {
    using P = RunTestCourse;
    GameSettings& s = course->settings();
    for (int i = 0; i < 4; ++i)
        s.allChunks.push_back(
            course->AddChunk("Mix" + std::to_string(i), 15.0f + 5.0f * i,
                             json::array({P::Piece("Pickup", -1.5f + i, 4),
                                          P::Piece("ObstacleBlock", 1.5f - i, 9), P::Piece("Pickup", 0, 12)}),
                             i % 2));
    s.tierDefinitions = {{60.0f, 0, 0}, {100.0f, 0, 1}};
    RunTestScene::setup.mode = CourseMode::Daily;
    RunTestScene::setup.seed = 99;

    struct End {
        engine::Vector3 drone;
        float health, distance;
        std::vector<std::string> pieces;
        bool operator==(const End&) const = default;
    };
    auto fly = [&] {
        // As in a fresh process: the application clock's float steps depend on how far it has run,
        // whatever ran before in this process.
        TimeProvider::time = 0.0f;
        TimeProvider::deltaTime = 0.0f;
        RunTestPlay* play = Boot();
        const engine::Vector2 base{540.0f, 800.0f};
        engine::Input::FeedFingerDown(3, base);
        for (int frame = 0; frame < 900; ++frame) {
            const float sway = 300.0f * std::sin(static_cast<float>(frame) * 0.03f);
            engine::Input::FeedFingerMove(3, base + engine::Vector2{sway, 0.0f});
            world.Step(1, kDt);
        }
        engine::Input::FeedFingerUp(3, base);
        world.Step(1, kDt);
        End end{play->player->drone->position(), play->run.health, play->player->Distance(), {}};
        for (const GameplayChunk* piece : play->course.gameplay) end.pieces.push_back(piece->id());
        return end;
    };
    const End first = fly();
    engine::Prefs::ResetForTests();
    engine::Prefs::Open(world.dataDir() + "/prefs2.json");
    Core::CoreContext::ResetStatics();
    // Days into a session the clock's float sum rounds coarsely; the frames must step the same.
    TimeProvider::time = 250000.0f;
    const End second = fly();
    EXPECT_GT(first.distance, 100.0f);
    EXPECT_FALSE(first.pieces.empty());
    EXPECT_TRUE(first == second);
    EXPECT_EQ(first.pieces, second.pieces);
    EXPECT_EQ(first.health, second.health);
}

}  // namespace
}  // namespace Quorvin::Orvex::Game
