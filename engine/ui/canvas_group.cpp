/*
 * Combines canvas groups into one state, either downwards one object at a time or upwards from a
 * single object, and keeps the shared count of groups that ignore their parents.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/game_object.h"

namespace engine {

void CanvasGroup::SetIgnoreParentGroups(bool v) {
    // Only a real change moves the count, so setting the same value twice counts once.
    if (v != ignore_parent_groups_) ignoring_parents_ += v ? 1 : -1;
    ignore_parent_groups_ = v;
}

CanvasGroup::~CanvasGroup() {
    // A count left too high would keep the raycast from ever skipping subtrees again.
    if (ignore_parent_groups_) --ignoring_parents_;
}

}  // namespace engine

namespace engine::ui {

void GroupState::Inherit(const GameObject& object) {
    for (const auto& component : object.components()) {
        const auto* group = CachedCast<const CanvasGroup>(component.get());
        if (group == nullptr || !group->enabled() || group->IsDestroyRequested()) continue;
        // Drops what came from above before this group's own values are applied: an inherited
        // alpha of 0.2 and a group of 0.5 give 0.5, not 0.1.
        if (group->ignoreParentGroups()) *this = GroupState{};
        alpha *= group->alpha();
        interactable = interactable && group->interactable();
        blocksRaycasts = blocksRaycasts && group->blocksRaycasts();
    }
}

GroupState EffectiveGroupState(const GameObject& object) {
    // Walking up, every factor commutes, so the groups fold in as they come until one that ignores
    // its parents has been taken.
    GroupState state;
    for (const Transform* t = object.transform(); t != nullptr; t = t->parent()) {
        bool stop = false;
        for (const auto& component : t->gameObject()->components()) {
            const auto* group = CachedCast<const CanvasGroup>(component.get());
            if (group == nullptr || !group->enabled() || group->IsDestroyRequested()) continue;
            state.alpha *= group->alpha();
            state.interactable = state.interactable && group->interactable();
            state.blocksRaycasts = state.blocksRaycasts && group->blocksRaycasts();
            stop = stop || group->ignoreParentGroups();
        }
        // Checked after the object's components, so the ignoring group itself still counts and
        // only the objects above are left out.
        if (stop) break;
    }
    return state;
}

}  // namespace engine::ui
