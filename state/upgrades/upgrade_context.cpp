/*
 * Loads, resets and tests the tier counters by walking one table that pairs each preference key
 * with the address of its static counter.
 */
#include "state/upgrades/upgrade_context.h"

#include "engine/storage/prefs.h"

namespace Quorvin::Orvex::Core::Upgrades {

const std::array<UpgradeContext::Entry, 11>& UpgradeContext::Entries() {
    // A new counter needs a row here, or the functions below pass it by. The array size must
    // change with it: a spare element would hold a null tier pointer, which the loops dereference.
    static const std::array<Entry, 11> entries{{
        {"tierShieldSpawnRate", &tierShieldSpawnRate},
        {"tierShieldDurability", &tierShieldDurability},
        {"tierShieldBatteryDrainProtector", &tierShieldBatteryDrainProtector},
        {"tierInvincibilitySpawnRate", &tierInvincibilitySpawnRate},
        {"tierInvincibilityDuration", &tierInvincibilityDuration},
        {"tierInvincibilityEnergyBonus", &tierInvincibilityEnergyBonus},
        {"tierJetDuration", &tierJetDuration},
        {"tierJetEnergyCollection", &tierJetEnergyCollection},
        {"tierJetCooldown", &tierJetCooldown},
        {"tierExtraLifeSpawnRate", &tierExtraLifeSpawnRate},
        {"tierDrainSpeed", &tierDrainSpeed},
    }};
    return entries;
}

void UpgradeContext::Load() {
    for (const Entry& e : Entries()) *e.tier = engine::Prefs::GetInt(e.key, 0);
}

void UpgradeContext::ResetStatics() {
    boostedUpgrade = nullptr;
    // The store is left alone, so a later Load brings the saved tiers back.
    for (const Entry& entry : Entries()) *entry.tier = 0;
}

void UpgradeContext::ResetAll() {
    for (const Entry& e : Entries()) {
        *e.tier = 0;
        engine::Prefs::SetInt(e.key, 0);
    }
    engine::Prefs::Save();
}

bool UpgradeContext::AllZero() {
    // A negative tier counts as nothing bought, like 0.
    for (const Entry& e : Entries())
        if (*e.tier > 0) return false;
    return true;
}

}  // namespace Quorvin::Orvex::Core::Upgrades
