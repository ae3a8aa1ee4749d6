// The "Map" scene: the level-select map built from the authored layout and the level list.
#pragma once

#include "engine/scene/scene.h"

namespace Quorvin::Orvex::Map {

// Taps on the map hit colliders on this layer only.
constexpr int MapClickLayer = 9;
// Prefab names of the node visuals.
constexpr const char* LevelNodePrefab = "MapLevelNodeEntity";
constexpr const char* ChestNodePrefab = "MapChestNodeEntity";

void BuildMapScene(engine::Scene& scene);
// Registers the layout's loader and the node-visual prefabs.
void RegisterMapContent();

}  // namespace Quorvin::Orvex::Map
