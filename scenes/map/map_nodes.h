// The tappable points of the map. A node knows its prerequisites, its stage and its state; what the
// player sees is a pooled visual (an entity) placed on the node at its first show.
//
// Sections: AbstractMapNode | LevelNode | ChestNode
#pragma once

#include <string>
#include <vector>

#include "data/levels/level_list.h"
#include "framework/pools/procedural_pool.h"
#include "framework/views/button3d.h"

namespace Quorvin::Orvex::Map {

class Stage;
class LevelNodeEntity;
class ChestNodeEntity;

using Game::LevelDefinition;
using Game::LevelState;

// ---- AbstractMapNode ----

class AbstractMapNode : public Button3D {
public:
    // Prerequisites: a locked node opens once any of them is completed, or at once when there are none.
    std::vector<AbstractMapNode*> unlocks;
    Stage* stage = nullptr;

    virtual void Show(ProceduralPools::ProceduralPool& pool) = 0;
    virtual void Hide(ProceduralPools::ProceduralPool& pool) = 0;
    virtual void Save() = 0;
    virtual void Load() = 0;
    virtual LevelState State() const = 0;
    virtual void SetState(LevelState value) = 0;
};

// ---- LevelNode ----

class LevelNode final : public AbstractMapNode {
public:
    static constexpr const char* PoolId = "levelNodeEntity";

    LevelDefinition* level = nullptr;
    LevelNodeEntity* entity = nullptr;

    void Show(ProceduralPools::ProceduralPool& pool) override;
    void Hide(ProceduralPools::ProceduralPool& pool) override;
    // The level's record, flushed at once.
    void Save() override;
    void Load() override;
    LevelState State() const override;
    // In memory only; Save writes it.
    void SetState(LevelState value) override;
};

// ---- ChestNode ----

class ChestNode final : public AbstractMapNode {
public:
    static constexpr const char* PoolId = "chestNodeEntity";

    // The preference key of the chest's state.
    std::string id;
    std::string rewardItemIdentifier;
    ChestNodeEntity* entity = nullptr;

    void Awake() override { Load(); }

    void Show(ProceduralPools::ProceduralPool& pool) override;
    void Hide(ProceduralPools::ProceduralPool& pool) override;
    // Written with the store's next flush.
    void Save() override;
    void Load() override;
    LevelState State() const override { return _state; }
    // Updates the visual and saves: every change of a chest is written at once.
    void SetState(LevelState value) override;

private:
    LevelState _state = LevelState::Locked;
};

}  // namespace Quorvin::Orvex::Map
