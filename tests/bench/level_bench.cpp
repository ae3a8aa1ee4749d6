// A whole story level played headless from a prepared save: loaded through the core, counted down,
// flown with a swaying finger to the goal and graded. Reports the simulated frames per second of the
// play and the process's peak memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cmath>
#include <deque>
#include <fstream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/game.h"
#include "boot/process_state.h"
#include "boot/states/core_scene_states.h"
#include "data/levels/level_definition.h"
#include "data/run/game_settings.h"
#include "engine/assets/assets.h"
#include "engine/input/input.h"
#include "engine/storage/prefs.h"
#include "engine/testing/world.h"
#include "framework/time/time_provider.h"
#include "run/testing/run_scene.h"
#include "scenes/defined/game_defined_machine.h"
#include "scenes/defined/game_defined_states.h"
#include "services/core/core_context.h"
#include "services/core/core_machine.h"
#include "services/rewards/reward_controller.h"
#include "state/state_helper/state_helper.h"

namespace {

using namespace Quorvin::Orvex;
using namespace Quorvin::Orvex::Game;
using namespace Quorvin::Orvex::Game::Defined;
using Core::CoreMachine;
using json = nlohmann::json;
using P = RunTestCourse;
constexpr float kFrame = 1.0f / 60.0f;
// The goal chunk comes on top of these, so the course has 41 chunks of length 30 and is 1230 long.
constexpr int kChunks = 40;

template <class TState>
bool Story() {
    // The callers poll this while the scene loads, so a machine that does not exist yet counts as
    // not being in the state.
    GameDefinedMachine* machine = GameDefinedMachine::instance();
    return machine != nullptr && machine->IsInForeground<TState>();
}

// Busy chunks: pickups off the line and entities beside it, so the drone reaches the goal.
LevelDefinition MakeLevel(RunTestCourse& course) {
    LevelDefinition level;
    level.id = "bench_level";
    level.fancyName = "1";
    const char* entities[] = {"RotatorBar", "PatrolSweep", "FlickerGate"};
    for (int i = 0; i < kChunks; ++i) {
        json children = json::array();
        // The six pickups go across from -2.0 to 2.0 and along from 3.0 to 23.0, which keeps them
        // inside the chunk's length of 30.
        for (int k = 0; k < 6; ++k) children.push_back(P::Piece("Pickup", -2.0f + 0.8f * k, 3.0f + 4.0f * k));
        children.push_back(P::Piece(entities[i % 3], 3.5f, 15.0f));
        level.definedChunks.push_back(
            {course.AddChunk("BenchChunk" + std::to_string(i), 30.0f, children), i % 2 == 1});
        // Must match the number of pickups placed above: 6 in each of 40 chunks gives 240.
        level.pickups += 6;
    }
    level.definedChunks.push_back(
        {course.AddChunk("BenchGoal", 30.0f, json::array({P::Piece("Goal", 0, 15)})), false});
    level.size = 30.0f * (kChunks + 1);
    return level;
}

void WholeLevel(benchmark::State& state) {
    engine::testing::TempDir dir;
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before Prefs opens it.
    std::ofstream(dir.path() + "/prefs.json")
        << R"({"privacyVersion": 1, "PlayedTutorial": 1, "upgrade.version": 2, "starTutorialWasShown": 1})";
    engine::Prefs::ResetForTests();
    engine::Prefs::Open(dir.path() + "/prefs.json");
    Quorvin::Orvex::ResetProcessState();
    std::optional<engine::testing::World> world;
    world.emplace(engine::testing::World::Options{dir.path()});
    orvex::RegisterGame();
    world->Boot();
    world->StepUntil(
        [] {
            return CoreMachine::instance() && CoreMachine::instance()->IsInForeground<Core::CoreHomeState>();
        },
        10.0f);
    // The figures are of a whole level: neither hits nor the drain may end it early.
    GameSettings* settings = engine::Assets::Load<GameSettings>("GameSettings");
    settings->energyPenaltyOnObstacle = 0.0f;
    settings->startHealth = 1000.0f;
    RunTestCourse course;
    LevelDefinition level = MakeLevel(course);

    int64_t frames = 0;
    double seconds = 0.0;
    for (auto _ : state) {
        Core::CoreContext::tickets = CoreMachine::Reward()->DefinedTokens();
        // The level is handed over by pointer, so it and its course are built once, outside the
        // loop, and serve every iteration.
        CoreMachine::StateHelper()->levelToPlay = &level;
        CoreMachine::LoadDefined();
        world->StepUntil([] { return Story<GameDefinedState>(); }, 10.0f);
        const engine::Vector2 base{540.0f, 900.0f};
        engine::Input::FeedFingerDown(1, base);
        // The clock starts once play has begun, so sim_fps leaves out the load, which the
        // benchmark's own time includes.
        const auto start = std::chrono::steady_clock::now();
        int frame = 0;
        // Either result ends the flight. The cap of 36000 frames, ten simulated minutes, stops a
        // run that reaches neither.
        while (!Story<GameDefinedResultState>() && !Story<GameDefinedResultStateFailed>() &&
               frame < 60 * 600) {
            // The finger swings 60 to either side of 540 and repeats about every 126 frames (2 pi
            // / 0.05), roughly two simulated seconds.
            engine::Input::FeedFingerMove(1, base + engine::Vector2{60.0f * std::sin(frame * 0.05f), 0.0f});
            world->Step(1, kFrame);
            ++frame;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        frames += frame;
        engine::Input::FeedFingerUp(1, base);
        // A failed result and a run cut off by the frame cap both end up here, since only the won
        // result counts.
        if (!Story<GameDefinedResultState>()) state.SkipWithError("the level did not end at the goal");
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
    state.counters["sim_fps"] = seconds > 0.0 ? static_cast<double>(frames) / seconds : 0.0;
    // Linux gives ru_maxrss in kilobytes. It is the peak of the whole process, so benchmarks run
    // earlier in it count too.
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    // The world was declared before the course and the level and would otherwise be destroyed
    // after them. Ending it here keeps both alive while it shuts down, and lets the process state
    // be reset with no world running.
    world.reset();
    Quorvin::Orvex::ResetProcessState();
    engine::Prefs::ResetForTests();
}
BENCHMARK(WholeLevel)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
