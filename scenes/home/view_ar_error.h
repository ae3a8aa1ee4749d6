// ViewARError: the message shown on the home screen after the AR scan failed to start.
#pragma once

#include "engine/core/object.h"
#include "engine/ui/selectable.h"
#include "framework/views/view2d.h"

namespace Quorvin::Orvex::Home {

class ViewARError final : public View2D {
public:
    engine::Ref<engine::Button> ok;
    engine::Ref<engine::Button> back;
};

}  // namespace Quorvin::Orvex::Home
