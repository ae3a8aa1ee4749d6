// CanvasGroup: fades and locks a UI subtree. A group's values combine with the groups above it
// (alpha multiplies, interactable and blocksRaycasts both need every group) up to and including the
// first that ignores its parents. Disabled groups count for nothing.
#pragma once

#include "engine/core/component.h"

namespace engine {

class GameObject;

class CanvasGroup final : public Behaviour {
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = a < 0.0f ? 0.0f : (a > 1.0f ? 1.0f : a); }
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    bool blocksRaycasts() const { return blocks_raycasts_; }
    void SetBlocksRaycasts(bool v) { blocks_raycasts_ = v; }
    bool ignoreParentGroups() const { return ignore_parent_groups_; }
    void SetIgnoreParentGroups(bool v);

    ~CanvasGroup() override;

    // How many groups now ignore their parents. While there are none, nothing below a group that
    // lets the pointer through can take it, so the UI raycast leaves such subtrees out.
    static int IgnoringParentsCount() { return ignoring_parents_; }

private:
    inline static int ignoring_parents_ = 0;
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocks_raycasts_ = true;
    bool ignore_parent_groups_ = false;
};

namespace ui {

// The combined effect of the groups on an object and above it.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    // From the state above `object` to the state of its subtree: folds in the object's own groups.
    void Inherit(const GameObject& object);
};

GroupState EffectiveGroupState(const GameObject& object);

}  // namespace ui
}  // namespace engine
