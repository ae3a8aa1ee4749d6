/*
 * Fills the view's links to the layouter, paths, stages and nodes on registration by searching its
 * own object's hierarchy, so objects added below it later are not listed.
 */
#include "scenes/map/view_map3d.h"

#include "engine/core/game_object.h"

namespace Quorvin::Orvex::Map {

void ViewMap3D::Register() {
    View3D::Register();
    engine::GameObject* go = gameObject();
    stageLayouter = go->GetComponentInChildren<StageLayouter>();
    paths = go->GetComponentsInChildren<Path>();
    stages = go->GetComponentsInChildren<Stage>();
    mapNodes = go->GetComponentsInChildren<AbstractMapNode>();
    levelNodes = go->GetComponentsInChildren<LevelNode>();
    chestNodes = go->GetComponentsInChildren<ChestNode>();
}

}  // namespace Quorvin::Orvex::Map
