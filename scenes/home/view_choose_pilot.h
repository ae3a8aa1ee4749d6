// ViewChoosePilot: the pilot carousel: two slots of name and portrait that the selection box's
// animation moves between, the arrows and the select button.
#pragma once

#include "engine/animation/animator.h"
#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "framework/views/view2d.h"

namespace Quorvin::Orvex::Home {

class ViewChoosePilot final : public View2D {
public:
    engine::Ref<engine::Button> select;
    engine::Ref<engine::Button> left;
    engine::Ref<engine::Button> right;
    engine::Ref<engine::Animator> selectionBox;
    engine::Ref<engine::Text> pilot1;
    engine::Ref<engine::Text> pilot2;
    engine::Ref<engine::RawImage> portrait1;
    engine::Ref<engine::RawImage> portrait2;
};

}  // namespace Quorvin::Orvex::Home
