// The eleven upgrade lines. Tier 0 is the starting value; each further tier is bought with energy. The
// runs read the current tier's value through Upgrades::Get<Line>().
//
//   DrainSpeed                     energy drain of the story, daily and endless runs
//   ExtraLifeSpawnRate             distances between extra-life pickups
//   InvincibilitySpawnRate         distances between star pickups
//   ShieldSpawnRate                distances between shield pickups
//   InvincibilityDuration          star length
//   InvincibilityEnergyBonus       energy bonus of the star
//   JetCooldown                    time before the jet is offered again
//   JetDuration                    jet length
//   JetEnergyCollection            jet pickup radius
//   ShieldBatteryDrainProtector    health fraction below which the shield stops the drain
//   ShieldDurability               chance that the shield survives its first hit
#pragma once

#include "state/upgrades/upgrade_context.h"
#include "state/upgrades/upgrade_line.h"

namespace Quorvin::Orvex::Core::Upgrades {

struct DrainSpeedTier {
    std::string description;
    int32_t cost = 0;
    float drain = 0;
};

class DrainSpeed : public UpgradeLine<DrainSpeedTier> {
public:
    DrainSpeed() : UpgradeLine(UpgradeContext::tierDrainSpeed, "tierDrainSpeed") {}
    float Get() const { return Current().drain; }
    // The saving against tier 0 in whole percent.
    std::string GetValue(int32_t tier) const override;
};

struct SpawnRateTier {
    std::string description;
    int32_t cost = 0;
    float minDistance = 0;
    float maxDistance = 0;
};

// The three spawn-rate lines differ only in their tier key and in who reads them.
class SpawnRateLine : public UpgradeLine<SpawnRateTier> {
public:
    float GetMinDistance() const { return Current().minDistance; }
    float GetMiaxDistance() const { return Current().maxDistance; }
    std::string GetValue(int32_t tier) const override;

protected:
    using UpgradeLine::UpgradeLine;
};

class ExtraLifeSpawnRate : public SpawnRateLine {
public:
    ExtraLifeSpawnRate() : SpawnRateLine(UpgradeContext::tierExtraLifeSpawnRate, "tierExtraLifeSpawnRate") {}
};

class InvincibilitySpawnRate : public SpawnRateLine {
public:
    InvincibilitySpawnRate()
        : SpawnRateLine(UpgradeContext::tierInvincibilitySpawnRate, "tierInvincibilitySpawnRate") {}
};

class ShieldSpawnRate : public SpawnRateLine {
public:
    ShieldSpawnRate() : SpawnRateLine(UpgradeContext::tierShieldSpawnRate, "tierShieldSpawnRate") {}
};

struct InvincibilityDurationTier {
    std::string description;
    int32_t cost = 0;
    float duration = 0;  // seconds
};

class InvincibilityDuration : public UpgradeLine<InvincibilityDurationTier> {
public:
    InvincibilityDuration()
        : UpgradeLine(UpgradeContext::tierInvincibilityDuration, "tierInvincibilityDuration") {}
    float Get() const { return Current().duration; }
    std::string GetValue(int32_t tier) const override;
};

struct InvincibilityEnergyBonusTier {
    std::string description;
    int32_t cost = 0;
    int32_t energyBonus = 0;
};

class InvincibilityEnergyBonus : public UpgradeLine<InvincibilityEnergyBonusTier> {
public:
    InvincibilityEnergyBonus()
        : UpgradeLine(UpgradeContext::tierInvincibilityEnergyBonus, "tierInvincibilityEnergyBonus") {}
    int32_t Get() const { return Current().energyBonus; }
    std::string GetValue(int32_t tier) const override;
};

struct JetCooldownTier {
    std::string description;
    int32_t cost = 0;
    float cooldown = 0;  // seconds
};

class JetCooldown : public UpgradeLine<JetCooldownTier> {
public:
    JetCooldown() : UpgradeLine(UpgradeContext::tierJetCooldown, "tierJetCooldown") {}
    float Get() const { return Current().cooldown; }
    // Minutes alone when the seconds are 0, else minutes ":" seconds (no leading zero).
    std::string GetValue(int32_t tier) const override;
};

struct JetDurationTier {
    std::string description;
    int32_t cost = 0;
    float duration = 0;  // seconds
};

class JetDuration : public UpgradeLine<JetDurationTier> {
public:
    JetDuration() : UpgradeLine(UpgradeContext::tierJetDuration, "tierJetDuration") {}
    float Get() const { return Current().duration; }
    std::string GetValue(int32_t tier) const override;
};

struct JetEnergyCollectionTier {
    std::string description;
    int32_t cost = 0;
    float pickUpRadius = 0;
};

class JetEnergyCollection : public UpgradeLine<JetEnergyCollectionTier> {
public:
    JetEnergyCollection() : UpgradeLine(UpgradeContext::tierJetEnergyCollection, "tierJetEnergyCollection") {}
    float Get() const { return Current().pickUpRadius; }
    std::string GetValue(int32_t tier) const override;
};

struct ShieldBatteryDrainProtectorTier {
    std::string description;
    int32_t cost = 0;
    float barsProtected = 0;  // a fraction
};

class ShieldBatteryDrainProtector : public UpgradeLine<ShieldBatteryDrainProtectorTier> {
public:
    ShieldBatteryDrainProtector()
        : UpgradeLine(UpgradeContext::tierShieldBatteryDrainProtector, "tierShieldBatteryDrainProtector") {}
    float Get() const { return Current().barsProtected; }
    std::string GetValue(int32_t tier) const override;  // in percent
};

struct ShieldDurabilityTier {
    std::string description;
    int32_t cost = 0;
    float durability = 0;  // a fraction
};

class ShieldDurability : public UpgradeLine<ShieldDurabilityTier> {
public:
    ShieldDurability() : UpgradeLine(UpgradeContext::tierShieldDurability, "tierShieldDurability") {}
    float Get() const { return Current().durability; }
    std::string GetValue(int32_t tier) const override;  // in percent
};

}  // namespace Quorvin::Orvex::Core::Upgrades
