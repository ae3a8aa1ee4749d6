// ViewMap3D: the map's 3D view. Besides the drag and tap handling of View3D it lists the map's stage
// layouter, paths, stages and nodes as found on its object and the active objects below it, in the
// hierarchy's depth-first order: that order is the order of every pass over the nodes.
#pragma once

#include <vector>

#include "framework/views/view3d.h"
#include "scenes/map/map_nodes.h"
#include "scenes/map/stage.h"

namespace Quorvin::Orvex::Map {

class ViewMap3D final : public View3D {
public:
    StageLayouter* stageLayouter = nullptr;
    std::vector<Path*> paths;
    std::vector<Stage*> stages;
    std::vector<AbstractMapNode*> mapNodes;
    std::vector<LevelNode*> levelNodes;
    std::vector<ChestNode*> chestNodes;

protected:
    void Register() override;
};

}  // namespace Quorvin::Orvex::Map
