#include "state/upgrades/lines.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/storage/prefs.h"

namespace Quorvin::Orvex::Core::Upgrades {

std::string FormatValue(float value) {
    return fmt::format("{:.7g}", value);
}

void UpgradeLineBase::IncreaseTier() {
    *tier_ += 1;
    engine::Prefs::SetInt(key_, *tier_);
    engine::Prefs::Save();
}

bool UpgradeLineBase::ClampTier() {
    const int32_t clamped = std::clamp(*tier_, 0, std::max(GetTierCount() - 1, 0));
    if (clamped == *tier_) return false;
    *tier_ = clamped;
    engine::Prefs::SetInt(key_, clamped);
    return true;
}

std::string DrainSpeed::GetValue(int32_t tier) const {
    const float drain = At(tier).drain;
    if (tier == 0) return "0";
    const float first = At(0).drain;
    const float saving = (first - drain) / first * 100.0f;
    // Authored decimals are not exact in binary, so a whole saving often comes out a hair below itself
    // (0.8 of 1.0 gives 19.999998) and would floor to one percent less than it is; a thousandth of a
    // percent lifts those back and is too small to move any other value across a whole percent.
    return std::to_string(static_cast<int32_t>(std::floor(saving + 0.001f)));
}

std::string SpawnRateLine::GetValue(int32_t tier) const {
    (void)At(tier);  // out of range fails as for every other line
    return "0";
}

std::string InvincibilityDuration::GetValue(int32_t tier) const {
    return FormatValue(At(tier).duration);
}

std::string InvincibilityEnergyBonus::GetValue(int32_t tier) const {
    return std::to_string(At(tier).energyBonus);
}

std::string JetCooldown::GetValue(int32_t tier) const {
    const float cooldown = At(tier).cooldown;
    const auto minutes = static_cast<int32_t>(std::floor(cooldown / 60.0f));
    const auto seconds = static_cast<int32_t>(std::floor(std::fmod(cooldown, 60.0f)));
    if (seconds <= 0) return std::to_string(minutes);
    return std::to_string(minutes) + ":" + std::to_string(seconds);
}

std::string JetDuration::GetValue(int32_t tier) const {
    return FormatValue(At(tier).duration);
}

std::string JetEnergyCollection::GetValue(int32_t tier) const {
    return FormatValue(At(tier).pickUpRadius);
}

std::string ShieldBatteryDrainProtector::GetValue(int32_t tier) const {
    return FormatValue(At(tier).barsProtected * 100.0f);
}

std::string ShieldDurability::GetValue(int32_t tier) const {
    return FormatValue(At(tier).durability * 100.0f);
}

}  // namespace Quorvin::Orvex::Core::Upgrades
