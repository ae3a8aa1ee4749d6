// The pooled visuals of map nodes: a level node's look follows its stage, its level's state, its stars
// and its Glimcoin bonus; a chest's look follows its state. Both play an unlock effect when they open.
//
// Sections: LevelNodeEntity | ChestNodeEntity
#pragma once

#include <memory>
#include <string>

#include "data/levels/level_list.h"
#include "engine/animation/animator.h"
#include "engine/core/component.h"
#include "engine/math/vector.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"
#include "engine/routine/routine.h"
#include "engine/routine/scheduler.h"
#include "engine/ui/graphic.h"

namespace Quorvin::Orvex::Map {

class Stage;
using Game::LevelDefinition;
using Game::LevelState;

using MeshPtr = std::shared_ptr<engine::Mesh>;

// ---- LevelNodeEntity ----

class LevelNodeEntity final : public engine::Behaviour {
public:
    static constexpr const char* BonusFormat = "BONUS     {0}";

    const int32_t ANIMATOR_BOOL_HIDDEN = engine::Animator::StringToHash("Hidden");
    const int32_t ANIMATOR_BOOL_COMPLETED = engine::Animator::StringToHash("Completed");
    const int32_t ANIMATOR_BOOL_UNLOCKED = engine::Animator::StringToHash("Unlocked");
    const int32_t ANIMATOR_TRIGGER_SHOW = engine::Animator::StringToHash("Show");

    MeshPtr meshLocked, mesh000, mesh100, mesh110, mesh101, mesh111;
    // A prefab copied at the node when it unlocks; empty for none.
    std::string unlockEffect;
    engine::Color lockedColor{1, 1, 1, 1};
    engine::Color unlockedColor{1, 1, 1, 1};
    engine::Color completedColor{1, 1, 1, 1};
    float unlockTime = 1.0f;
    MeshPtr glimcoinComplete, glimcoinIncomplete0, glimcoinIncomplete1, glimcoinIncomplete2;
    engine::Text* levelNumber = nullptr;
    engine::Text* hashtag = nullptr;
    engine::MeshFilter* nodeMesh = nullptr;
    engine::Animator* animator = nullptr;
    engine::Text* bonusGlimcoins = nullptr;
    LevelDefinition* level = nullptr;
    Stage* stage = nullptr;

    bool HasGlimcoinBonus() const;

    void Show();
    void Hide();
    void Refresh();
    void SetBonusActive(bool active);
    // The look of a completed level, by its stars.
    void SetNodeMesh();
    engine::Routine UnlockEffect();
    void Dispose() {}

private:
    void SetLook(const MeshPtr& mesh, const engine::Color& color);
    // The look of a playable level without stars.
    const MeshPtr& OpenMesh() const { return HasGlimcoinBonus() ? glimcoinIncomplete0 : mesh000; }
};

// ---- ChestNodeEntity ----

class ChestNodeEntity final : public engine::Behaviour {
public:
    engine::MeshFilter* meshFilter = nullptr;
    engine::MeshRenderer* exclamationMark = nullptr;
    MeshPtr lockedMesh, unlockedMesh, completedMesh;
    std::string unlockEffect;
    float unlockTime = 1.0f;
    Stage* stage = nullptr;

    void Show();
    void Hide();
    void Dispose() {}
    void UpdateVisualState(LevelState state);
    const MeshPtr* GetMeshByState(LevelState state) const;
    engine::Routine UnlockEffect();
};

// Copies an effect prefab at a transform's place; nothing when the name is empty.
void SpawnEffect(const std::string& prefab, const engine::Transform& at);

}  // namespace Quorvin::Orvex::Map
