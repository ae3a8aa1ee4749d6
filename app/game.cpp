#include "app/game.h"

#include "engine/core/game_object.h"
#include "engine/scene/scene_manager.h"

namespace orvex {

void RegisterGame() {
    engine::SceneRegistry::Clear();
    engine::Prefabs::Clear();
    // Build index 0: the boot scene.
    engine::SceneRegistry::Register("Boot", [](engine::Scene&) { engine::GameObject::Create("Core"); });
}

}  // namespace orvex
