// What the whole-game scenario tests share: starting the real game on a data directory as a new process
// would, stepping until a machine reaches a state, clicking by object path with a failure that says what
// was on screen, and the finger moves that fly the drone.
//
// Sections: launching | states | clicks | flying
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/game.h"
#include "boot/process_state.h"
#include "engine/assets/assets.h"
#include "engine/core/type_name.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/prefs.h"
#include "engine/testing/world.h"
#include "engine/ui/event_system.h"
#include "engine/video/video_player.h"
#include "framework/localisation/localized.h"
#include "framework/state_machine/machine_directory.h"
#include "framework/time/time_provider.h"
#include "scenes/defined/game_defined_machine.h"
#include "scenes/home/home_main_state.h"
#include "services/ads/ads.h"
#include "services/core/core_context.h"
#include "services/core/core_machine.h"
#include "services/iap/iap.h"
#include "state/upgrades/upgrades.h"

namespace scenario {

// ---- launching ----

// Forgets what the last run of the game left in statics, as a new process would.
inline void ResetGameStatics() {
    Quorvin::Orvex::ResetProcessState();
}

// The core machine's current state is a TState.
template <class TState>
bool CoreIn() {
    Quorvin::Orvex::Core::CoreMachine* core = Quorvin::Orvex::Core::CoreMachine::instance();
    return core != nullptr && core->IsInForeground<TState>();
}

inline std::string ActiveSceneName() {
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    return scene ? scene->name() : "";
}

inline std::string PrefsPath(const std::string& dataDir) {
    return (std::filesystem::path(dataDir) / engine::Prefs::FileName).string();
}

// A data directory whose store holds `prefs` before the first launch.
inline void SeedPrefs(const std::string& dataDir, const nlohmann::json& prefs) {
    std::ofstream(PrefsPath(dataDir), std::ios::binary | std::ios::trunc) << prefs.dump();
}

// Starts the game on dataDir as a new process would: the store is flushed and read back from its file,
// the statics are forgotten, the game registered, beforeBoot run (to adjust content), and the boot scene
// built. No frame has run yet.
inline void Launch(std::optional<engine::testing::World>& world, const std::string& dataDir,
                   const std::function<void()>& beforeBoot = {}) {
    world.reset();
    engine::Prefs::Close();
    engine::Prefs::Open(PrefsPath(dataDir));
    ResetGameStatics();
    world.emplace(engine::testing::World::Options{dataDir});
    orvex::RegisterGame();
    if (beforeBoot) beforeBoot();
    world->Boot();
}

// A returning player's data (consent given, tutorial played, upgrade table unchanged, a pilot chosen, in
// English) with `extra` on top, then Launch. The last launch's store is closed first, so that the seed is
// what the game reads.
inline void LaunchReturningPlayer(std::optional<engine::testing::World>& world, const std::string& dataDir,
                                  const nlohmann::json& extra = nlohmann::json::object(),
                                  const std::function<void()>& beforeBoot = {}) {
    world.reset();
    engine::Prefs::Close();
    nlohmann::json prefs{{"privacyVersion", 1},
                         {"PlayedTutorial", 1},
                         {"upgrade.version", 2},
                         {"pilotId", "kestrel"},
                         {"languageSelected", "english"}};
    prefs.update(extra);
    SeedPrefs(dataDir, prefs);
    Launch(world, dataDir, beforeBoot);
}

// ---- states ----

// Every live machine and its top state, for failure messages.
inline std::string MachineStates() {
    std::string out;
    BehaviourMachines::MachineDirectory::ForEach([&](const engine::Behaviour&, const std::string& machine,
                                                     const std::string& state) {
        out +=
            fmt::format("{}{} in {}", out.empty() ? "" : ", ", machine, state.empty() ? "no state" : state);
    });
    return out.empty() ? "no machines" : out;
}

// True when some live machine's top state is TState.
template <class TState>
bool InState() {
    bool found = false;
    BehaviourMachines::MachineDirectory::ForEach(
        [&](const engine::Behaviour&, const std::string&, const std::string& state) {
            found = found || state == engine::TypeName<TState>();
        });
    return found;
}

// Steps until some machine is in TState; the failure names every machine's state at the time.
template <class TState>
::testing::AssertionResult StepUntilState(engine::testing::World& world, float seconds) {
    if (world.StepUntil([] { return InState<TState>(); }, seconds)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no machine reached " << engine::TypeName<TState>() << " within "
                                         << seconds << " s (" << MachineStates() << ")";
}

// A returning player at home, for the overlay pages' tests: Launch boots on that player's data (with
// `extra` on top) and runs until the home screen is up.
class ReturningPlayerTest : public ::testing::Test {
protected:
    ~ReturningPlayerTest() override {
        world.reset();
        Quorvin::Orvex::Core::CoreMachine::ResetStatics();
        engine::Prefs::ResetForTests();
    }
    void Launch(const nlohmann::json& extra = nlohmann::json::object(),
                const std::function<void()>& beforeBoot = {}) {
        LaunchReturningPlayer(world, dir.path(), extra, beforeBoot);
        ASSERT_TRUE(StepUntilState<Quorvin::Orvex::Home::HomeMainState>(*world, 5.0f));
        world->Step(5);
    }

    engine::testing::TempDir dir;
    std::optional<engine::testing::World> world;
};

// ---- clicks ----

// Clicks a button by its object path as a finger would.
inline ::testing::AssertionResult Click(std::string_view path) {
    const engine::ui::ClickResult result = engine::ui::ClickPath(path);
    if (result == engine::ui::ClickResult::Clicked) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "cannot click " << path << ": " << engine::ui::ToString(result)
                                         << " (" << MachineStates() << ")";
}

// ---- flying ----

// Finger 0 down at `from`, moved to `to` and lifted, a frame per phase.
// The same for a widget (a button or a toggle) found some other way than by its path.
inline ::testing::AssertionResult ClickObject(engine::GameObject* object) {
    const engine::ui::ClickResult result = engine::ui::ClickObject(object);
    if (result == engine::ui::ClickResult::Clicked) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "cannot click " << (object != nullptr ? object->name() : "nothing") << ": "
           << engine::ui::ToString(result) << " (" << MachineStates() << ")";
}

inline void Drag(engine::testing::World& world, glm::vec2 from, glm::vec2 to) {
    engine::Input::FeedFingerDown(0, from);
    world.Step();
    engine::Input::FeedFingerMove(0, to);
    world.Step();
    engine::Input::FeedFingerUp(0, to);
    world.Step();
}

// A drag across the screen: steering is relative, so it takes the drone to that edge of the play area.
inline void SwipeToEdge(engine::testing::World& world, bool right) {
    const float w = static_cast<float>(engine::Screen::width());
    const float y = static_cast<float>(engine::Screen::height()) * 0.4f;
    const glm::vec2 left{w * 0.05f, y};
    const glm::vec2 rightEdge{w * 0.95f, y};
    Drag(world, right ? left : rightEdge, right ? rightEdge : left);
}

}  // namespace scenario
