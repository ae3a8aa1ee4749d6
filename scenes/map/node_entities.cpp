// Sections: LevelNodeEntity | ChestNodeEntity | effects
#include "scenes/map/node_entities.h"

#include <fmt/format.h>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/scene/scene_manager.h"
#include "framework/sound/sounds.h"
#include "scenes/map/map_machine.h"
#include "scenes/map/stage.h"

namespace Quorvin::Orvex::Map {

namespace {
// A node without a stage counts as closed, so it gets the locked look rather than its level's own.
bool StageOpen(const Stage* stage) {
    return stage != nullptr && stage->isUnlocked;
}
}  // namespace

// ---- LevelNodeEntity ----

bool LevelNodeEntity::HasGlimcoinBonus() const {
    return level != nullptr && level->glimcoinBonus > 0;
}

// The object is activated before Refresh, because Refresh drives the animator and may start
// UnlockEffect on this same object.
void LevelNodeEntity::Show() {
    gameObject()->SetActive(true);
    Refresh();
}

void LevelNodeEntity::Hide() {
    gameObject()->SetActive(false);
}

// The number and the hashtag share one colour, and a part that is not linked is passed over.
void LevelNodeEntity::SetLook(const MeshPtr& mesh, const engine::Color& color) {
    if (nodeMesh != nullptr) nodeMesh->SetSharedMesh(mesh);
    if (levelNumber != nullptr) levelNumber->SetColor(color);
    if (hashtag != nullptr) hashtag->SetColor(color);
}

// Picks the look in two steps: a closed stage forces the locked look whatever the level's state,
// and only in an open stage does the state decide. A node without a level keeps its present look
// and logs an error.
void LevelNodeEntity::Refresh() {
    if (level == nullptr) {
        engine::Debug::LogError(fmt::format("Refresh on node entity '{0}' with no level", name()));
        return;
    }
    if (animator != nullptr) animator->SetBool(ANIMATOR_BOOL_HIDDEN, false);
    if (levelNumber != nullptr) levelNumber->SetText(level->fancyName);

    auto setBool = [this](int32_t id, bool value) {
        if (animator != nullptr) animator->SetBool(id, value);
    };
    if (!StageOpen(stage)) {
        SetLook(meshLocked, lockedColor);
        setBool(ANIMATOR_BOOL_UNLOCKED, false);
    } else {
        switch (level->data.state) {
            case LevelState::Locked:
                SetLook(meshLocked, lockedColor);
                SetBonusActive(true);
                setBool(ANIMATOR_BOOL_UNLOCKED, false);
                break;
            // The Unlocked flag stays false here because UnlockEffect holds the locked look for
            // unlockTime and raises the flag itself at the reveal.
            case LevelState::Unlocking:
                StartCoroutine(UnlockEffect());
                SetBonusActive(true);
                setBool(ANIMATOR_BOOL_UNLOCKED, false);
                break;
            case LevelState::Unlocked:
                SetLook(OpenMesh(), unlockedColor);
                SetBonusActive(true);
                setBool(ANIMATOR_BOOL_UNLOCKED, true);
                break;
            // A completed level shows its bonus label only until the bonus is awarded, while the
            // other states of an open stage show it whenever there is a bonus.
            case LevelState::Completed:
                SetNodeMesh();
                SetBonusActive(HasGlimcoinBonus() && !level->data.isGlimcoinBonusAwarded);
                setBool(ANIMATOR_BOOL_COMPLETED, true);
                setBool(ANIMATOR_BOOL_UNLOCKED, true);
                break;
        }
    }
    // Triggered last, so the animator already has the flags of the present state when the show
    // animation begins.
    if (animator != nullptr) animator->SetTrigger(ANIMATOR_TRIGGER_SHOW);
}

// The argument can hide the label but cannot force it on: a level whose bonus is 0 keeps it hidden
// even when true is passed. A bonus of 25 reads "BONUS     25".
void LevelNodeEntity::SetBonusActive(bool active) {
    if (bonusGlimcoins == nullptr) return;
    bonusGlimcoins->gameObject()->SetActive(active && HasGlimcoinBonus());
    bonusGlimcoins->SetText(fmt::format(BonusFormat, level != nullptr ? level->glimcoinBonus : 0));
}

// The star count picks the mesh and the bonus picks the set it comes from. Two stars give
// glimcoinIncomplete2 with a bonus and mesh110 without, both in unlockedColor; completedColor is
// kept for three stars. Any count outside 1 to 3 falls to the look without stars.
void LevelNodeEntity::SetNodeMesh() {
    const bool bonus = HasGlimcoinBonus();
    switch (SavedStars(level)) {
        case 3:
            SetLook(bonus ? glimcoinComplete : mesh111, completedColor);
            break;
        case 2:
            SetLook(bonus ? glimcoinIncomplete2 : mesh110, unlockedColor);
            break;
        case 1:
            SetLook(bonus ? glimcoinIncomplete1 : mesh100, unlockedColor);
            break;
        default:
            SetLook(bonus ? glimcoinIncomplete0 : mesh000, unlockedColor);
            break;
    }
}

// Sets the locked look again before waiting, so a pooled node that last showed another level does
// not reveal its old mesh early. After unlockTime the effect, the sound, the open look and the
// animator flag come together.
engine::Routine LevelNodeEntity::UnlockEffect() {
    SetLook(meshLocked, lockedColor);
    co_yield engine::WaitForSeconds{unlockTime};
    SpawnEffect(unlockEffect, *transform());
    Sounds::Play("NodeUnlock");
    SetLook(OpenMesh(), unlockedColor);
    if (animator != nullptr) animator->SetBool(ANIMATOR_BOOL_UNLOCKED, true);
}

// ---- ChestNodeEntity ----

void ChestNodeEntity::Show() {
    gameObject()->SetActive(true);
}

void ChestNodeEntity::Hide() {
    gameObject()->SetActive(false);
}

// The pointer leads to a member of this entity, so it is valid no longer than the entity is. Null
// is left for a value outside the four states.
const MeshPtr* ChestNodeEntity::GetMeshByState(LevelState state) const {
    switch (state) {
        case LevelState::Unlocking:
        case LevelState::Unlocked:
            return &unlockedMesh;
        case LevelState::Completed:
            return &completedMesh;
        case LevelState::Locked:
            return &lockedMesh;
    }
    return nullptr;
}

void ChestNodeEntity::UpdateVisualState(LevelState state) {
    // In a closed stage the chest looks locked whatever state is passed in, and neither the mark
    // nor the effect appears.
    if (!StageOpen(stage)) {
        if (meshFilter != nullptr) meshFilter->SetSharedMesh(lockedMesh);
        if (exclamationMark != nullptr) exclamationMark->SetEnabled(false);
        return;
    }
    const MeshPtr* mesh = GetMeshByState(state);
    if (meshFilter != nullptr) meshFilter->SetSharedMesh(mesh != nullptr ? *mesh : nullptr);
    // The mark calls for a chest that can be opened: it is off while the chest is locked and again
    // once it is completed.
    if (exclamationMark != nullptr)
        exclamationMark->SetEnabled(state == LevelState::Unlocking || state == LevelState::Unlocked);
    // Deliberately on every show while unlocked, not only on the reveal: the chest keeps calling.
    if (state == LevelState::Unlocked && gameObject()->activeInHierarchy()) StartCoroutine(UnlockEffect());
}

engine::Routine ChestNodeEntity::UnlockEffect() {
    // Unlike the level node's effect this one changes no mesh, as UpdateVisualState has set it
    // before the wait begins.
    co_yield engine::WaitForSeconds{unlockTime};
    SpawnEffect(unlockEffect, *transform());
    Sounds::Play("NodeUnlock");
}

// ---- effects ----

void SpawnEffect(const std::string& prefab, const engine::Transform& at) {
    if (prefab.empty()) return;
    engine::GameObject* copy = engine::Prefabs::Instantiate(prefab);
    // A prefab that cannot be copied costs only the effect; the caller's unlock goes on.
    if (copy == nullptr) return;
    copy->transform()->SetPosition(at.position());
    copy->transform()->SetRotation(at.rotation());
}

}  // namespace Quorvin::Orvex::Map
