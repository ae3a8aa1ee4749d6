// The frame shared by the eleven upgrade lines: the authored fields, the tier storage in UpgradeContext
// and the texts. A line adds its tier record (its value fields) and how a value is shown.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "framework/localisation/localized.h"
#include "state/upgrades/i_upgrade.h"

namespace Quorvin::Orvex::Core::Upgrades {

// The texts of the lines, from the localisation table of the current language ("N/A" is the object name
// that a missing key's log line reports; a missing key reads as the missing-text marker).
class UpgradeTexts {
public:
    static std::string Get(const std::string& key) { return Localized::GetCopy(key, "N/A"); }
};

// Numbers as the descriptions show them: up to seven significant digits, no trailing zeros.
std::string FormatValue(float value);

// The part of a line that does not depend on its tier record.
class UpgradeLineBase : public engine::Component, public IUpgrade {
public:
    void IncreaseTier() override;
    int32_t GetTier() const override { return *tier_; }
    std::string_view TierKey() const { return key_; }
    // Brings a stored tier outside [0, tier count) back inside it, in memory and in the store (the
    // caller flushes). True when it changed.
    bool ClampTier();

protected:
    UpgradeLineBase(int32_t& tier, std::string_view key) : tier_(&tier), key_(key) {}

private:
    int32_t* tier_;
    std::string_view key_;
};

template <class TierT>
struct LineData {
    std::string icon;  // sprite name
    std::string title;
    std::string nextLevelString;
    Category category = Category::None;
    std::vector<TierT> tiers;
};

template <class TierT>
class UpgradeLine : public UpgradeLineBase, public LineData<TierT> {
public:
    using Tier = TierT;

    bool HasTier(int32_t tier) const override { return tier < GetTierCount(); }
    const std::string& GetIcon(int32_t) const override { return this->icon; }
    Category GetCategory(int32_t) const override { return this->category; }
    int32_t GetCost(int32_t tier) const override { return At(tier).cost; }
    std::string GetTitle(int32_t tier) const override {
        return UpgradeTexts::Get(this->title) + " " + std::to_string(tier) + "/" +
               std::to_string(GetTierCount() - 1);
    }
    std::string GetDescription(int32_t tier) const override {
        return UpgradeTexts::Get(At(tier).description);
    }
    std::string GetDescriptionNext(int32_t tier) const override {
        return UpgradeTexts::Get(At(tier).description) + "\n" + UpgradeTexts::Get(this->nextLevelString);
    }
    int32_t GetTierCount() const override { return static_cast<int32_t>(this->tiers.size()); }

protected:
    using UpgradeLineBase::UpgradeLineBase;
    // Throws std::out_of_range for a tier outside the list, negative ones included.
    const TierT& At(int32_t tier) const { return this->tiers.at(static_cast<size_t>(tier)); }
    const TierT& Current() const { return At(GetTier()); }
};

}  // namespace Quorvin::Orvex::Core::Upgrades
