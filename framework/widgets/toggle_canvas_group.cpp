/*
 * Copies a toggle's state to a canvas group's alpha, interactable and raycast flags, if both are
 * set.
 */
#include "framework/widgets/toggle_canvas_group.h"

void ToggleCanvasGroup::ToggleCanvasAlpha() {
    engine::Toggle* t = toggle.Get();
    engine::CanvasGroup* group = canvasGroup.Get();
    if (t == nullptr || group == nullptr) return;
    const bool on = t->isOn();
    group->SetAlpha(on ? 1.0f : 0.0f);
    group->SetInteractable(on);
    group->SetBlocksRaycasts(on);
}
