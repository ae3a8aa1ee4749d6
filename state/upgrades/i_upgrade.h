// IUpgrade: one upgrade line as the upgrades page, the runs and the refund see it.
#pragma once

#include <cstdint>
#include <string>

#include "state/upgrades/category.h"

namespace Quorvin::Orvex::Core::Upgrades {

class IUpgrade {
public:
    virtual ~IUpgrade() = default;

    // The current tier + 1, stored and flushed.
    virtual void IncreaseTier() = 0;
    virtual bool HasTier(int32_t tier) const = 0;
    // The name of the line's icon sprite (the same for every tier).
    virtual const std::string& GetIcon(int32_t tier) const = 0;
    virtual Category GetCategory(int32_t tier) const = 0;
    // Energy price of buying that tier. Tiers out of range throw std::out_of_range, here and below.
    virtual int32_t GetCost(int32_t tier) const = 0;
    virtual std::string GetTitle(int32_t tier) const = 0;
    virtual std::string GetDescription(int32_t tier) const = 0;
    virtual std::string GetDescriptionNext(int32_t tier) const = 0;
    virtual int32_t GetTier() const = 0;
    virtual int32_t GetTierCount() const = 0;
    // The tier's value as the descriptions show it.
    virtual std::string GetValue(int32_t tier) const = 0;
};

}  // namespace Quorvin::Orvex::Core::Upgrades
