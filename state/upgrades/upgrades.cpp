#include "state/upgrades/upgrades.h"

#include "engine/core/game_object.h"
#include "engine/storage/prefs.h"
#include "state/upgrades/upgrade_context.h"
#include "state/upgrades/upgrade_line.h"

namespace Quorvin::Orvex::Core::Upgrades {

void Upgrades::Initialize() {
    const bool hasStored = engine::Prefs::HasKey(versionKey);
    const int32_t stored = engine::Prefs::GetInt(versionKey, 0);
    SetVersion(versionNumber);
    needsRefund = stored != version();
    UpgradeContext::Load();
    upgrades = CollectLines();
    initialized_ = this;
    hiddenCategories = categories;
    // Without this a new player counts as one of table 0, and the refund would price tiers bought under
    // this table with table 0's costs.
    if (!hasStored && UpgradeContext::AllZero()) {
        engine::Prefs::SetInt(versionKey, version());
        engine::Prefs::Save();
        needsRefund = false;
    }
    if (!needsRefund) ClampTiers();
}

std::vector<IUpgrade*> Upgrades::CollectLines() const {
    return gameObject()->GetComponentsInChildren<IUpgrade>(true);
}

void Upgrades::ClampTiers() {
    bool changed = false;
    for (IUpgrade* line : upgrades)
        if (auto* base = dynamic_cast<UpgradeLineBase*>(line)) changed |= base->ClampTier();
    if (changed) engine::Prefs::Save();
}

CategoryDefinition Upgrades::GetCategoryDefinition(Category category) {
    for (const CategoryDefinition& definition : hiddenCategories)
        if (definition.category == category) return definition;
    return {};
}

void Upgrades::OnDestroy() {
    // The list points into this object's lines; it must not outlive them.
    if (initialized_ == this) {
        upgrades.clear();
        initialized_ = nullptr;
    }
}

void Upgrades::ResetStatics() {
    needsRefund = false;
    hiddenCategories.clear();
    upgrades.clear();
    version_ = 0;
    initialized_ = nullptr;
}

}  // namespace Quorvin::Orvex::Core::Upgrades
