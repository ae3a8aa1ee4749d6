// The battery's tuning: capacity, refill pace, start cost and the recharge packs of the store. Loaded
// from content/battery/; the remote settings may change a few fields in memory for the session.
#pragma once

#include <cstdint>
#include <string_view>

namespace Quorvin::Orvex::Core::Battery {

struct BatteryProfile {
    static constexpr std::string_view Folder = "battery";
    static constexpr std::string_view DefaultName = "BatteryProfile";

    int32_t minutesBeforeCharge = 20;
    int32_t maxCharges = 10;
    int32_t rechargeAmount = 1;
    int32_t startingPowerCost = 1;
    float storeRechargePack1 = 0.2f;  // fractions of the capacity
    float storeRechargePack2 = 0.5f;
    float storeRechargePack3 = 1.0f;
    int32_t storeRecharge1Cost = 1;  // energy
    int32_t storeRecharge2Cost = 2;  // Glimcoins
    int32_t storeRecharge3Cost = 4;  // Glimcoins
    int32_t chargesOnWatchingAd = 1;
    int32_t chargesOn50Badges = 1;
    float checkIntervallSeconds = 0.25f;
};

// Registers the loader of BatteryProfile with engine::Assets. Every field is optional in the file (the
// defaults above); values that would stop the battery from working (no capacity, no refill step, no
// check interval) are refused with the field's name.
void RegisterLoaders();

}  // namespace Quorvin::Orvex::Core::Battery
