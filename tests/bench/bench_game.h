// The whole game booted for a benchmark: a prepared save (consent given, tutorial played) in a data
// directory of its own, the real boot scene, and helpers to start a story level or the map and to fly a
// level. FrameTimes gathers per-frame costs and allocation counts for the percentile counters.
//
// Sections: frame figures | the session
#pragma once

#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/game.h"
#include "boot/process_state.h"
#include "boot/states/core_scene_states.h"
#include "data/levels/level_definition.h"
#include "data/levels/level_list.h"
#include "data/run/game_settings.h"
#include "engine/assets/assets.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/loop/engine.h"
#include "engine/storage/prefs.h"
#include "engine/testing/world.h"
#include "framework/localisation/localized.h"
#include "framework/time/time_provider.h"
#include "scenes/defined/game_defined_machine.h"
#include "scenes/defined/game_defined_states.h"
#include "scenes/map/map_machine.h"
#include "scenes/map/map_states.h"
#include "services/ads/ads.h"
#include "services/core/core_context.h"
#include "services/core/core_machine.h"
#include "services/iap/iap.h"
#include "services/rewards/reward_controller.h"
#include "state/state_helper/state_helper.h"

namespace orvex_bench {

using namespace Quorvin::Orvex;
using Core::CoreMachine;
constexpr float kFrame = 1.0f / 60.0f;

// ---- frame figures ----

// Per-frame wall times (nanoseconds) and heap allocations of measured frames.
struct FrameTimes {
    std::vector<double> ns;
    std::vector<double> steadyNs;  // the frames that did not flush the store
    std::vector<double> cpuNs;     // the thread's processor time of each frame, when given
    long long allocations = 0;
    int framesWithAllocations = 0;
    long long maxAllocations = 0;
    // Frames left out of the allocation figures: they flushed the store to disk, a write by design.
    int flushFrames = 0;

    FrameTimes() {
        ns.reserve(1 << 16);
        steadyNs.reserve(1 << 16);
        cpuNs.reserve(1 << 16);
    }

    // Over every frame, those that wrote the store included.
    int framesWithAnyAllocations = 0;
    long long maxAnyAllocations = 0;

    void Add(double nanoseconds, long long allocs, bool flushed) {
        ns.push_back(nanoseconds);
        if (allocs > 0) ++framesWithAnyAllocations;
        maxAnyAllocations = std::max(maxAnyAllocations, allocs);
        if (!flushed) steadyNs.push_back(nanoseconds);
        if (flushed) {
            ++flushFrames;
            return;
        }
        allocations += allocs;
        if (allocs > 0) ++framesWithAllocations;
        maxAllocations = std::max(maxAllocations, allocs);
    }

    // The q-quantile (0..1) in microseconds, nearest rank.
    static double Quantile(std::vector<double>& sorted, double q) {
        if (sorted.empty()) return 0.0;
        const size_t rank = static_cast<size_t>(std::ceil(q * static_cast<double>(sorted.size())));
        return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1] / 1000.0;
    }

    // Counters named prefix + median_us, p99_us, max_us, mean_us, sim_fps, frames and the allocations;
    // with flushes, also the percentiles of the frames without one (steady_).
    void Report(benchmark::State& state, std::string_view prefix = {}, bool withAllocations = true) const {
        if (flushFrames > 0) {
            std::vector<double> steady = steadyNs;
            std::sort(steady.begin(), steady.end());
            const std::string p = std::string(prefix) + "steady_";
            state.counters[p + "median_us"] = Quantile(steady, 0.5);
            state.counters[p + "p99_us"] = Quantile(steady, 0.99);
            state.counters[p + "max_us"] = Quantile(steady, 1.0);
        }
        if (!cpuNs.empty()) {
            // Processor time leaves out the waits of a busy machine (and of the store's disk syncs).
            std::vector<double> cpu = cpuNs;
            std::sort(cpu.begin(), cpu.end());
            const std::string p = std::string(prefix) + "cpu_";
            state.counters[p + "median_us"] = Quantile(cpu, 0.5);
            state.counters[p + "p99_us"] = Quantile(cpu, 0.99);
        }
        std::vector<double> sorted = ns;
        std::sort(sorted.begin(), sorted.end());
        double total = 0.0;
        for (double v : sorted) total += v;
        const std::string p(prefix);
        state.counters[p + "frames"] = static_cast<double>(sorted.size());
        state.counters[p + "median_us"] = Quantile(sorted, 0.5);
        state.counters[p + "p99_us"] = Quantile(sorted, 0.99);
        state.counters[p + "max_us"] = Quantile(sorted, 1.0);
        state.counters[p + "mean_us"] =
            sorted.empty() ? 0.0 : total / static_cast<double>(sorted.size()) / 1000.0;
        state.counters[p + "sim_fps"] = total > 0.0 ? static_cast<double>(sorted.size()) * 1e9 / total : 0.0;
        if (!withAllocations) return;
        const double counted = static_cast<double>(sorted.size()) - flushFrames;
        state.counters[p + "allocs_per_frame"] =
            counted > 0 ? static_cast<double>(allocations) / counted : 0.0;
        state.counters[p + "alloc_frames"] = framesWithAllocations;
        state.counters[p + "max_allocs"] = static_cast<double>(maxAllocations);
        state.counters[p + "flush_frames"] = flushFrames;
        state.counters[p + "all_alloc_frames"] = framesWithAnyAllocations;
        state.counters[p + "all_max_allocs"] = static_cast<double>(maxAnyAllocations);
    }
};

inline double NanosSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
}

// The calling thread's processor time in nanoseconds.
inline double ThreadCpuNanos() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// ---- the session ----

template <class TState>
bool Story() {
    Game::GameDefinedMachine* machine = Game::GameDefinedMachine::instance();
    return machine != nullptr && machine->IsInForeground<TState>();
}

inline Map::MapMachine* MapMachine() {
    engine::GameObject* go = engine::GameObject::Find("Map");
    return go != nullptr ? go->GetComponent<Map::MapMachine>() : nullptr;
}

// Forgets every static a previous session left, as a fresh process would have none.
inline void ResetGameStatics() {
    Quorvin::Orvex::ResetProcessState();
}

struct SwayingFinger;

// The game on a data directory of its own. prepared: consent given and the tutorial played, so the boot
// ends at home; otherwise the directory is empty, as after a fresh install.
class GameSession {
public:
    explicit GameSession(bool prepared = true) {
        if (prepared)
            std::ofstream(dir_.path() + "/prefs.json")
                << R"({"languageSelected": "english", "privacyVersion": 1, "PlayedTutorial": 1,)"
                << R"( "pilotId": "", "upgrade.version": 2, "starTutorialWasShown": 1})";
        engine::Prefs::ResetForTests();
        engine::Prefs::Open(dir_.path() + "/prefs.json");
        ResetGameStatics();
        world_.emplace(engine::testing::World::Options{dir_.path()});
        orvex::RegisterGame();
    }
    ~GameSession() {
        world_.reset();
        CoreMachine::ResetStatics();
        engine::Prefs::ResetForTests();
    }
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    engine::testing::World& world() { return *world_; }
    const std::string& dataDir() const { return dir_.path(); }

    // Boots and waits for home; false when it never came.
    bool BootToHome() {
        world_->Boot();
        return world_->StepUntil(
            [] {
                return CoreMachine::instance() &&
                       CoreMachine::instance()->IsInForeground<Core::CoreHomeState>();
            },
            20.0f);
    }

    // The figures are of whole levels: neither hits nor the drain may end a flight early.
    static void MakeDroneUnbreakable() {
        Game::GameSettings* settings = engine::Assets::Load<Game::GameSettings>("GameSettings");
        settings->energyPenaltyOnObstacle = 0.0f;
        settings->startHealth = 1000.0f;
    }

    // A story level of the game's own list by its id; null when there is none.
    static Game::LevelDefinition* Level(std::string_view id) {
        CoreMachine* core = CoreMachine::instance();
        if (core == nullptr || core->levelList == nullptr) return nullptr;
        for (Game::LevelDefinition* level : core->levelList->levels)
            if (level != nullptr && level->id == id) return level;
        return nullptr;
    }

    // Loads the level through the core and waits for its play to begin after the countdown.
    bool StartLevel(Game::LevelDefinition* level) {
        Core::CoreContext::tickets = CoreMachine::Reward()->DefinedTokens();
        CoreMachine::StateHelper()->levelToPlay = level;
        CoreMachine::LoadDefined();
        return world_->StepUntil([] { return Story<Game::Defined::GameDefinedState>(); }, 20.0f);
    }
    // Starts the level with the finger down and flies warmFrames frames, the countdown's end and the
    // first chunks, before anything is measured.
    bool StartFlight(Game::LevelDefinition* level, SwayingFinger& finger, int warmFrames);
    static bool LevelEnded() {
        return Story<Game::Defined::GameDefinedResultState>() ||
               Story<Game::Defined::GameDefinedResultStateFailed>();
    }

    // Loads the map and waits for its reveals to end and past its tap guard.
    bool OpenMap() {
        CoreMachine::LoadMap();
        const bool open = world_->StepUntil(
            [] {
                Map::MapMachine* map = MapMachine();
                return map != nullptr && map->IsInForeground<Map::MapLevelSelectState>();
            },
            20.0f);
        world_->StepSeconds(0.5f);
        return open;
    }

private:
    engine::testing::TempDir dir_;
    std::optional<engine::testing::World> world_;
};

// The finger of a flight: held down and swaying, as a player steers.
struct SwayingFinger {
    engine::Vector2 base{540.0f, 900.0f};
    float amplitude = 60.0f;
    int frame = 0;
    void Down() { engine::Input::FeedFingerDown(1, base); }
    void Move() {
        engine::Input::FeedFingerMove(1, base + engine::Vector2{amplitude * std::sin(frame++ * 0.05f), 0.0f});
    }
    void Up() { engine::Input::FeedFingerUp(1, base); }
};

inline bool GameSession::StartFlight(Game::LevelDefinition* level, SwayingFinger& finger, int warmFrames) {
    if (!StartLevel(level)) return false;
    finger.Down();
    for (int f = 0; f < warmFrames && !LevelEnded(); ++f) {
        finger.Move();
        engine::Engine::Instance().Step(kFrame);
    }
    return true;
}

}  // namespace orvex_bench
