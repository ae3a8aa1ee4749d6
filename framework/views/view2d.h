// View2D: the base of the 2D screens (menus, pop-ups, the in-run header). Shows and hides through the
// animator's "isShown" flag, or the canvas group's opacity when there is no animator, and keeps the
// content inside the screen's safe area.
#pragma once

#include "engine/animation/animator.h"
#include "engine/core/object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "framework/views/view.h"

namespace Quorvin::Orvex {

class View2D : public View {
public:
    engine::Ref<engine::CanvasGroup> canvasGroup;
    // May be empty: the canvas group's alpha shows and hides the screen then.
    engine::Ref<engine::Animator> animator;
    // May be empty; fitted on every show.
    engine::Ref<engine::RectTransform> safeArea;

    void Show() override;
    void Hide() override;
};

}  // namespace Quorvin::Orvex
