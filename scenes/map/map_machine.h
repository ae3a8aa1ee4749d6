// MapMachine: the level-select map's state machine. At the scene's start it prepares the node visuals,
// reloads every level's progress, sums the stars, opens the stages, advances every node by one step,
// draws the paths and hands over to the focus state; after a stage purchase it runs the node pass again.
//
// Sections: context | machine | node pass
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/pools/procedural_pool.h"
#include "framework/state_machine/behaviour_machine.h"
#include "scenes/map/map_nodes.h"

namespace Quorvin::Orvex::Map {

class Stage;
class ViewMap3D;

// ---- context ----

struct MapContext {
    int32_t selectedLevelIndex = 0;
    std::vector<LevelDefinition*> levels;
    std::unique_ptr<ProceduralPools::ProceduralPool> pool;
    // Prefab names of the node visuals' templates.
    std::string levelNodeEntity;
    std::string chestNodeEntity;
    LevelDefinition* selectedLevel = nullptr;
    ChestNode* selectedChestNode = nullptr;
};

using MapBehaviourMachine = BehaviourMachines::BehaviourMachine<MapContext>;

// ---- machine ----

class MapMachine final : public MapBehaviourMachine {
public:
    // The star total of the last start.
    int32_t stars = 0;

    void Start() override;
    // After a stage purchase: node pass, paths, then every node shown and made tappable as it now is.
    void Refresh();
    void Stage_stageUnlockedEvent(Stage* sender);

    LevelNodeEntity* CreateLevelNodeEntity();
    ChestNodeEntity* CreateChestNodeEntity();
};

// ---- node pass ----

// Moves every node at most one step: Unlocking to Unlocked, and Locked to Unlocking when it has no
// prerequisites or any of them is completed. Each change is saved.
void AdvanceNodes(const std::vector<AbstractMapNode*>& nodes);

// Locked nodes and nodes of a closed stage cannot be tapped.
bool IsNodeInteractable(const AbstractMapNode& node);

// The grade (0-3 stars) of a level's saved progress; 0 without the core's reward service.
int32_t SavedStars(const LevelDefinition* level);

// The sum of the saved grades of the level nodes.
int32_t SumStars(const std::vector<LevelNode*>& nodes);

}  // namespace Quorvin::Orvex::Map
