// UpgradeContext: the player's current tier of every upgrade line (0 = nothing bought), the working copy
// of the tiers kept in the preference store under "tier" + the line's class name.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace Quorvin::Orvex::Core::Upgrades {

class IUpgrade;

class UpgradeContext {
public:
    inline static IUpgrade* boostedUpgrade = nullptr;

    inline static int32_t tierShieldSpawnRate = 0;
    inline static int32_t tierShieldDurability = 0;
    inline static int32_t tierShieldBatteryDrainProtector = 0;
    inline static int32_t tierInvincibilitySpawnRate = 0;
    inline static int32_t tierInvincibilityDuration = 0;
    inline static int32_t tierInvincibilityEnergyBonus = 0;
    inline static int32_t tierJetDuration = 0;
    inline static int32_t tierJetEnergyCollection = 0;
    inline static int32_t tierJetCooldown = 0;
    inline static int32_t tierExtraLifeSpawnRate = 0;
    inline static int32_t tierDrainSpeed = 0;

    struct Entry {
        std::string_view key;
        int32_t* tier;
    };
    // Every tier with its preference key, in the store's order.
    static const std::array<Entry, 11>& Entries();

    // Reads the eleven keys (default 0).
    static void Load();
    // Every tier back to 0, stored, then one flush.
    static void ResetAll();
    // No tier above 0: nothing was ever bought.
    static bool AllZero();
    // Every tier back to 0 in memory only, nothing boosted (a new process before the store is read).
    static void ResetStatics();
};

}  // namespace Quorvin::Orvex::Core::Upgrades
