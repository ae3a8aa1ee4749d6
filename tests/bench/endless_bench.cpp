// Frame cost of the endless run as its clock speeds up: the game booted from a prepared save, the mode
// loaded through the core's loader onto the game's own course, and the run flown with a swaying finger
// (the drone kept from hits and drain, so that it lasts) for 30 minutes of play. After 1, 10 and 30
// minutes (the ramp is at its end speed from the second minute on) a stretch of frames is timed and its
// allocations counted, so the figures show whether a frame costs more the longer and faster a run goes.
#include <benchmark/benchmark.h>

#include <chrono>

#include "bench_game.h"
#include "engine/testing/alloc_counter.h"
#include "run/player/player_entity.h"
#include "scenes/endless/game_endless_machine.h"
#include "scenes/endless/game_endless_states.h"

ORVEX_DEFINE_COUNTING_ALLOCATOR();

namespace {

using namespace orvex_bench;
using engine::testing::AllocationCounter;
using Game::GameEndlessMachine;

constexpr int kMeasuredFrames = 3000;

template <class TState>
bool Endless() {
    GameEndlessMachine* machine = GameEndlessMachine::instance();
    return machine != nullptr && machine->IsInForeground<TState>();
}

// Flies frames without measuring, the drone kept whole; false when the run left its play state.
bool Fly(SwayingFinger& finger, int frames) {
    for (int f = 0; f < frames; ++f) {
        GameEndlessMachine::instance()->context.run.invulnerableEnds = 1.0e9f;
        finger.Move();
        engine::Engine::Instance().Step(kFrame);
    }
    return Endless<Game::Endless::GameEndlessState>();
}

void EndlessRunFrame(benchmark::State& state) {
    if (!AllocationCounter::Installed()) state.SkipWithError("no counting allocator linked");
    GameSession session;
    if (!session.BootToHome()) return state.SkipWithError("the boot did not reach home");
    CoreMachine::LoadEndless();
    if (!session.world().StepUntil([] { return Endless<Game::Endless::GameEndlessState>(); }, 10.0f))
        return state.SkipWithError("the endless run did not start");

    SwayingFinger finger;
    finger.Down();
    const struct {
        int minute;
        const char* prefix;
    } marks[] = {{1, "min01_"}, {10, "min10_"}, {30, "min30_"}};
    for (auto _ : state) {
        int played = 0;  // frames
        for (const auto& mark : marks) {
            const int until = mark.minute * 60 * 60;
            if (!Fly(finger, until - played)) return state.SkipWithError("the run ended");
            played = until;
            FrameTimes times;
            for (int f = 0; f < kMeasuredFrames; ++f) {
                GameEndlessMachine::instance()->context.run.invulnerableEnds = 1.0e9f;
                const int writes = engine::Prefs::WriteCount();
                AllocationCounter counter;
                finger.Move();
                const auto start = std::chrono::steady_clock::now();
                engine::Engine::Instance().Step(kFrame);
                times.Add(NanosSince(start), counter.count(), engine::Prefs::WriteCount() != writes);
            }
            played += kMeasuredFrames;
            times.Report(state, mark.prefix);
            const Game::Endless::GameEndlessContext& c = GameEndlessMachine::instance()->context;
            state.counters[std::string(mark.prefix) + "time_scale"] = c.timeScale;
            state.counters[std::string(mark.prefix) + "distance"] = c.player->Distance();
        }
    }
    finger.Up();
}
BENCHMARK(EndlessRunFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
