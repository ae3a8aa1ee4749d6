// Sections: LevelNode | ChestNode
#include "scenes/map/map_nodes.h"

#include "engine/core/transform.h"
#include "engine/storage/prefs.h"
#include "scenes/map/node_entities.h"

namespace Quorvin::Orvex::Map {

// ---- LevelNode ----

void LevelNode::Show(ProceduralPools::ProceduralPool& pool) {
    // Taken from the pool once and then kept, so MapMachine::Refresh can call Show again and
    // again; the level, stage and placement are copied afresh each time.
    if (entity == nullptr) entity = pool.Get<LevelNodeEntity>(PoolId);
    entity->level = level;
    entity->stage = stage;
    entity->transform()->SetPosition(transform()->position());
    entity->transform()->SetRotation(transform()->rotation());
    entity->unlockTime = 1.0f;
    entity->Show();
}

void LevelNode::Hide(ProceduralPools::ProceduralPool& pool) {
    if (entity != nullptr) pool.Return<LevelNodeEntity>(PoolId, entity);
}

void LevelNode::Save() {
    if (level != nullptr) level->Save();
}

void LevelNode::Load() {
    if (level != nullptr) level->Load();
}

LevelState LevelNode::State() const {
    // A node without a level reads as Locked, and SetState has no effect on it, so it stays Locked
    // through every node pass.
    return level != nullptr ? level->data.state : LevelState::Locked;
}

void LevelNode::SetState(LevelState value) {
    if (level != nullptr) level->data.state = value;
}

// ---- ChestNode ----

void ChestNode::Show(ProceduralPools::ProceduralPool& pool) {
    if (entity == nullptr) {
        entity = pool.Get<ChestNodeEntity>(PoolId);
        entity->stage = stage;
    }
    entity->transform()->SetPosition(transform()->position());
    entity->transform()->SetRotation(transform()->rotation());
    entity->Show();
    // Needed after a first show: state changes made while entity was null reached no visual.
    entity->UpdateVisualState(_state);
}

void ChestNode::Hide(ProceduralPools::ProceduralPool& pool) {
    if (entity != nullptr) pool.Return<ChestNodeEntity>(PoolId, entity);
}

void ChestNode::Save() {
    // The enum's number is what gets stored, so renumbering LevelState would change the meaning of
    // saved chests.
    engine::Prefs::SetInt(id, static_cast<int32_t>(_state));
}

void ChestNode::Load() {
    SetState(static_cast<LevelState>(engine::Prefs::GetInt(id, 0)));
}

void ChestNode::SetState(LevelState value) {
    // Assigned before Save, which writes _state and not the argument.
    _state = value;
    if (entity != nullptr) entity->UpdateVisualState(value);
    Save();
}

}  // namespace Quorvin::Orvex::Map
