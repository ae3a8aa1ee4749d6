/*
 * Shows and hides a screen through its animator or its canvas group's alpha, and switches the
 * group's input flags in both cases.
 */
#include "framework/views/view2d.h"

#include "framework/views/safe_area_rect.h"

namespace Quorvin::Orvex {

namespace {
constexpr const char* kIsShown = "isShown";

void SetGroup(engine::CanvasGroup* group, bool shown, bool setAlpha) {
    if (group == nullptr) return;
    if (setAlpha) group->SetAlpha(shown ? 1.0f : 0.0f);
    group->SetInteractable(shown);
    group->SetBlocksRaycasts(shown);
}
}  // namespace

void View2D::Show() {
    SafeAreaRect::ApplySafeArea(safeArea.Get());
    engine::Animator* anim = animator.Get();
    if (anim != nullptr) anim->SetBool(kIsShown, true);
    SetGroup(canvasGroup.Get(), true, anim == nullptr);
}

void View2D::Hide() {
    engine::Animator* anim = animator.Get();
    if (anim != nullptr) anim->SetBool(kIsShown, false);
    // With an animator the alpha is left alone, but the group stops taking taps at once.
    SetGroup(canvasGroup.Get(), false, anim == nullptr);
}

}  // namespace Quorvin::Orvex
