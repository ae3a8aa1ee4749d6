// The game's scenes in one table: each scene's name in the build, its builder, the link asset through
// which the core loads it, and the core state that loads it. The registration of the scenes, the core's
// scene links and its loaders all follow this table; the boot scene comes first (build index 0).
#pragma once

#include <span>

#include "services/core/core_context.h"
#include "services/core/core_machine.h"

namespace engine {
class Scene;
}

namespace Quorvin::Orvex::Core {

struct SceneRow {
    // The scene's name in the build; a scene that two core states load has a row for each.
    const char* name = nullptr;
    void (*build)(engine::Scene&) = nullptr;
    // The scene's own data loaders and prefabs; null when it has none.
    void (*registerContent)() = nullptr;
    // The link asset (content/scenes/<link>.json) and where the core context keeps it; null for the boot
    // scene, which nothing loads by link.
    const char* link = nullptr;
    SceneLinks::SceneLink* CoreContext::*slot = nullptr;
    // The core state that loads the scene, and how the machine activates it.
    CoreMachine::State state{};
    CoreMachine::Activation activate = nullptr;
};

std::span<const SceneRow> SceneTable();

// Registers every scene's content and builder, in the table's order.
void RegisterScenes();
// The core's scene links and the activations of its states: those of the table, and the two first-start
// screens that load no scene.
void LinkScenes(CoreMachine& machine);

}  // namespace Quorvin::Orvex::Core
