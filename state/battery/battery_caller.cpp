/*
 * Each update looks up a controller that is still null through its fetch function, then ticks
 * those it has, the battery first.
 */
#include "state/battery/battery_caller.h"

#include "state/battery/battery_controller.h"
#include "state/state_helper/state_helper.h"

namespace Quorvin::Orvex::Core::Battery {

void BatteryCaller::Update() {
    if (!battery && fetchBattery) battery = fetchBattery();
    if (!stateHelper && fetchStateHelper) stateHelper = fetchStateHelper();
    if (battery) battery->IterateTime();
    if (stateHelper) stateHelper->RunEaseOutPosition();
}

}  // namespace Quorvin::Orvex::Core::Battery
