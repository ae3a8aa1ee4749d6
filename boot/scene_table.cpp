/*
 * One constant table drives both scene registration and the core machine's scene loading.
 * RegisterScenes walks the rows to run content loaders and give builders to the engine, while
 * LinkScenes walks the same rows to load link assets into the core context and fill the machine's
 * activation slots. A new scene therefore needs a row here, plus the context field and state type
 * that the row names.
 */
#include "boot/scene_table.h"

#include <set>
#include <string_view>

#include "boot/core_boot_scene.h"
#include "boot/states/core_privacy_state.h"
#include "boot/states/core_scene_states.h"
#include "boot/states/core_select_language_state.h"
#include "engine/assets/assets.h"
#include "engine/scene/scene_manager.h"
#include "framework/scenes/scene_link.h"
#include "scenes/daily/daily_scene.h"
#include "scenes/defined/defined_scene.h"
#include "scenes/endless/endless_scene.h"
#include "scenes/home/home_scene.h"
#include "scenes/map/map_scene.h"
#include "scenes/scan/scan_scene.h"
#include "scenes/tutorial/tutorial_scene.h"

namespace Quorvin::Orvex::Core {

namespace {

// Turns a state type into a plain function address, so that a table row can hold the state to
// activate as data.
template <class TState>
void Activate(CoreMachine& machine) {
    machine.ActivateBehaviour<TState>();
}

using State = CoreMachine::State;
namespace Tutorial = Game::Tutorial::TutorialScene;
namespace Defined = Game::Defined::DefinedScene;
namespace Daily = Game::Daily::DailyScene;
namespace Endless = Game::Endless::EndlessScene;

// clang-format off
constexpr SceneRow Rows[] = {
    {"Boot", BuildBootScene, nullptr, nullptr, nullptr, {}, nullptr},
    {"Home", Home::BuildHomeScene, nullptr, "home", &CoreContext::sceneHome, State::Home, &Activate<CoreHomeState>},
    {"Home", Home::BuildHomeScene, nullptr, "home", &CoreContext::sceneHome, State::Challenges,
     &Activate<CoreHomeChallengesState>},
    {"Map", Map::BuildMapScene, Map::RegisterMapContent, "map", &CoreContext::sceneMap, State::Map,
     &Activate<CoreMapState>},
    {Tutorial::Name, Tutorial::Build, nullptr, "tutorial", &CoreContext::sceneTutorial, State::Tutorial,
     &Activate<CoreTutorialState>},
    {Defined::Name, Defined::Build, nullptr, "defined", &CoreContext::sceneDefined, State::Defined,
     &Activate<CoreDefinedState>},
    {Daily::Name, Daily::Build, nullptr, "daily", &CoreContext::sceneDaily, State::Daily,
     &Activate<CoreDailyState>},
    {Endless::Name, Endless::Build, Endless::RegisterLoaders, "endless", &CoreContext::sceneEndless,
     State::Endless, &Activate<CoreEndlessState>},
    {"Scan", Scan::BuildScanScene, nullptr, "scan", &CoreContext::sceneScan, State::Scan,
     &Activate<CoreScanState>},
};
// clang-format on

}  // namespace

std::span<const SceneRow> SceneTable() {
    return Rows;
}

void RegisterScenes() {
    std::set<std::string_view> registered;
    for (const SceneRow& row : Rows) {
        // "Home" has two rows because two core states load it. The second insert reports a
        // duplicate, so its builder is registered once. The first row of a name decides its
        // builder and content loader.
        if (!registered.insert(row.name).second) continue;
        if (row.registerContent != nullptr) row.registerContent();
        engine::SceneRegistry::Register(row.name, row.build);
    }
}

void LinkScenes(CoreMachine& machine) {
    for (const SceneRow& row : Rows) {
        // A link that cannot be read is logged with its file and left empty; only its state is lost.
        if (row.link != nullptr)
            machine.context.*row.slot = engine::Assets::TryLoad<SceneLinks::SceneLink>(row.link);
        // The state's numeric value is the index of its slot. The boot row has no activation and a
        // zero state, so without this check it would write null into slot 0.
        if (row.activate != nullptr) machine.activations[static_cast<size_t>(row.state)] = row.activate;
    }
    // These two states have no row, so their slots are filled by hand. CoreRefundUpgradesState
    // gets no slot, since CoreHomeState activates it by type.
    machine.activations[static_cast<size_t>(State::SelectLanguage)] = &Activate<CoreSelectLanguageState>;
    machine.activations[static_cast<size_t>(State::Privacy)] = &Activate<CorePrivacyState>;
}

}  // namespace Quorvin::Orvex::Core
