// CoreRefundUpgradesState: after the upgrade table changed, pays back the energy the player spent under
// the earlier table and resets the tiers, then goes on to the home scene. Entered from the home state
// while a refund is due, so at most once per launch.
#pragma once

#include <cstdint>

#include "boot/states/core_state.h"

namespace Quorvin::Orvex::Core {

class CoreRefundUpgradesState final : public CoreBehaviour {
public:
    int32_t totalRefund = 0;

    void OnEnter() override;
    void OnLeave() override;
    void OnOk();
};

}  // namespace Quorvin::Orvex::Core
