// ViewRefundEnergy: the dialog that pays back the energy spent on upgrades after the upgrade table
// changed. Holds a copy of every earlier table, so the refund can price tiers bought under it.
#pragma once

#include <vector>

#include "engine/core/object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "framework/views/view2d.h"

namespace Quorvin::Orvex::Core {
namespace Upgrades {
class Upgrades;
}

class ViewRefundEnergy final : public View2D {
public:
    engine::Ref<engine::Text> refundAmount;
    engine::Ref<engine::Button> ok;
    std::vector<engine::Ref<Upgrades::Upgrades>> versions;
};

}  // namespace Quorvin::Orvex::Core
