// Frame cost of the whole game, headless, from a prepared save: the run of a story level of the game's
// own list, flown to its goal again and again, and the map, idle and while a finger drags it. Each frame
// is timed with a steady clock and its heap allocations counted; the counters give the simulated frames
// per second, the median, p99 and max of a frame and the allocations of steady frames. Also the boot
// from the boot scene's build to the first core state on a fresh data directory.
//
// Sections: allocations | run of a story level | map | boot
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <string>
#include <typeinfo>

#include "bench_game.h"
#include "engine/core/type_name.h"
#include "engine/testing/alloc_counter.h"
#include "scenes/daily/game_daily_machine.h"
#include "scenes/daily/game_daily_states.h"
#include "state/settings/settings_controller.h"
#include "state/state_helper/state_helper.h"

// ---- allocations ----

// Counts this binary's allocations; the counts of a frame are read on the game's thread.
ORVEX_DEFINE_COUNTING_ALLOCATOR();

namespace {

using namespace orvex_bench;
using engine::testing::AllocationCounter;

// Frames of a flight left to warm before measuring: the countdown's end, the first chunks streamed.
constexpr int kWarmFrames = 120;
constexpr int kMeasuredFrames = 6000;

// One frame after feeding its input: timed over the engine's step alone, counted over both, less what
// the session's own log capture allocates to keep the lines it is given.
template <class Feed>
void MeasuredFrame(FrameTimes& times, engine::testing::World& world, Feed&& feed) {
    const int writes = engine::Prefs::WriteCount();
    const engine::testing::World::LogMark log = world.MarkLog();
    AllocationCounter counter;
    feed();
    const double cpuStart = ThreadCpuNanos();
    const auto start = std::chrono::steady_clock::now();
    engine::Engine::Instance().Step(kFrame);
    const double ns = NanosSince(start);
    times.cpuNs.push_back(ThreadCpuNanos() - cpuStart);
    times.Add(ns, counter.count() - world.LogAllocationsSince(log), engine::Prefs::WriteCount() != writes);
}

void NoteAllocator(benchmark::State& state) {
    if (!AllocationCounter::Installed()) state.SkipWithError("no counting allocator linked");
}

// ---- run of a story level ----

// The level flown until kMeasuredFrames frames were measured, each flight after its warm frames; with
// replay, every flight is recorded (the clip's cameras drawn and handed to the encoder's thread, whose
// work the main thread's processor time leaves out).
void RunFrame(benchmark::State& state, const char* levelId, bool replay = false) {
    NoteAllocator(state);
    GameSession session;
    if (!session.BootToHome()) return state.SkipWithError("the boot did not reach home");
    CoreMachine::Settings()->SetReplay(replay);
    GameSession::MakeDroneUnbreakable();
    Game::LevelDefinition* level = GameSession::Level(levelId);
    if (level == nullptr) return state.SkipWithError("no such level in the list");

    FrameTimes times;
    int flights = 0, goals = 0;
    for (auto _ : state) {
        while (static_cast<int>(times.ns.size()) < kMeasuredFrames) {
            SwayingFinger finger;
            if (!session.StartFlight(level, finger, kWarmFrames))
                return state.SkipWithError("the level did not start");
            ++flights;
            for (int f = 0; f < 60 * 600 && !GameSession::LevelEnded(); ++f)
                MeasuredFrame(times, session.world(), [&] { finger.Move(); });
            finger.Up();
            if (Story<Game::Defined::GameDefinedResultState>()) ++goals;
        }
    }
    times.Report(state);
    state.counters["flights"] = flights;
    state.counters["goals"] = goals;
}
BENCHMARK_CAPTURE(RunFrame, v2_level01, "v2_level01")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFrame, v2_level20, "v2_level20")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RunFrame, v2_level01_replay, "v2_level01", true)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// ---- run of the daily challenge ----

// The day's course flown from its countdown with the drone unbreakable, kMeasuredFrames frames of normal
// flight: checkpoints, streaming, the board's markers, the header.
void DailyFrame(benchmark::State& state) {
    NoteAllocator(state);
    GameSession session;
    if (!session.BootToHome()) return state.SkipWithError("the boot did not reach home");
    GameSession::MakeDroneUnbreakable();
    CoreMachine::StateHelper()->launch = Core::StateHelper::Launch::CountdownStart;
    CoreMachine::LoadDaily();
    auto flying = [] {
        Game::Daily::GameDailyMachine* daily = Game::Daily::GameDailyMachine::instance();
        return daily != nullptr && daily->IsInForeground<Game::Daily::GameDailyState>();
    };
    if (!session.world().StepUntil(flying, 10.0f)) return state.SkipWithError("the daily did not start");
    SwayingFinger finger;
    finger.Down();
    for (int f = 0; f < kWarmFrames; ++f) {
        finger.Move();
        engine::Engine::Instance().Step(kFrame);
    }
    FrameTimes times;
    for (auto _ : state)
        for (int f = 0; f < kMeasuredFrames && flying(); ++f)
            MeasuredFrame(times, session.world(), [&] { finger.Move(); });
    finger.Up();
    if (!flying()) state.SkipWithError("the attempt ended while measured");
    times.Report(state);
}
BENCHMARK(DailyFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- map ----

// The map's level select: idle (no finger), or a finger held and dragging the map around in a circle.
void MapFrame(benchmark::State& state, bool dragging) {
    NoteAllocator(state);
    GameSession session;
    if (!session.BootToHome()) return state.SkipWithError("the boot did not reach home");
    if (!session.OpenMap()) return state.SkipWithError("the map did not open");

    const engine::Vector2 centre{540.0f, 960.0f};
    int frame = 0;
    auto feed = [&] {
        if (!dragging) return;
        const float a = static_cast<float>(frame++) * 0.03f;
        engine::Input::FeedFingerMove(0,
                                      centre + engine::Vector2{300.0f * std::sin(a), 400.0f * std::cos(a)});
    };
    if (dragging) engine::Input::FeedFingerDown(0, centre);
    for (int f = 0; f < 120; ++f) {
        feed();
        engine::Engine::Instance().Step(kFrame);
    }
    FrameTimes times;
    for (auto _ : state)
        for (int f = 0; f < kMeasuredFrames; ++f) MeasuredFrame(times, session.world(), feed);
    if (dragging) engine::Input::FeedFingerUp(0, centre);
    Map::MapMachine* map = MapMachine();
    if (map == nullptr || !map->IsInForeground<Map::MapLevelSelectState>())
        state.SkipWithError("the map left its level select while measured");
    times.Report(state);
}
BENCHMARK_CAPTURE(MapFrame, idle, false)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MapFrame, dragging, true)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- boot ----

// From the build of the boot scene to the first core state active, on a fresh data directory with no
// content loaded yet. Each iteration is one boot, timed by hand.
void BootToFirstState(benchmark::State& state) {
    double frames = 0.0;
    std::string first;
    for (auto _ : state) {
        GameSession session(false);
        const auto start = std::chrono::steady_clock::now();
        session.world().Boot();
        int f = 0;
        auto current = [] {
            CoreMachine* core = CoreMachine::instance();
            return core != nullptr ? core->GetCurrentBehaviour() : nullptr;
        };
        for (; current() == nullptr && f < 60 * 60; ++f) engine::Engine::Instance().Step(kFrame);
        state.SetIterationTime(NanosSince(start) / 1e9);
        if (current() == nullptr) return state.SkipWithError("no core state within a minute");
        first = engine::TypeNameOf(typeid(*current()));
        frames += f;
    }
    state.counters["frames"] = frames / static_cast<double>(state.iterations());
    state.SetLabel(first);
}
BENCHMARK(BootToFirstState)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
