// ViewLoad: the loading overlay shown while a core state loads its scene.
#pragma once

#include "framework/views/view2d.h"

namespace Quorvin::Orvex::Core {

class ViewLoad final : public View2D {};

}  // namespace Quorvin::Orvex::Core
