// Upgrades: the component that gathers the upgrade lines on its object and below it, and notices when
// the upgrade table changed since the player's tiers were bought. The same component also stands for an
// earlier table, kept so that the refund can price the tiers bought under it.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "state/upgrades/category.h"
#include "state/upgrades/i_upgrade.h"

namespace Quorvin::Orvex::Core::Upgrades {

class Upgrades : public engine::Behaviour {
public:
    // The version of the table the player's tiers belong to.
    static constexpr std::string_view versionKey = "upgrade.version";

    static int32_t version() { return version_; }
    static void SetVersion(int32_t value) { version_ = value; }

    int32_t versionNumber = 0;
    // The stored version differs from this table's; the refund clears it when it is left.
    inline static bool needsRefund = false;
    std::vector<CategoryDefinition> categories;
    inline static std::vector<CategoryDefinition> hiddenCategories;
    // Every line of the current table, in hierarchy order (the page lists them so).
    inline static std::vector<IUpgrade*> upgrades;

    // Start-up: compares the stored table version, loads the tiers and gathers the lines. A clean
    // install (no stored version, nothing bought) stores this table's version at once. Tiers outside a
    // line's range are clamped unless a refund is pending, since the refund prices them against the
    // earlier table; the refund clamps after its decision.
    void Initialize();
    // The lines on this object and its children, depth first, this object first; inactive ones too.
    std::vector<IUpgrade*> CollectLines() const;
    // Clamps every line of `upgrades` into its tier range, stores the changes and flushes.
    static void ClampTiers();

    template <class T>
    static T* Get() {
        for (IUpgrade* line : upgrades)
            if (auto* t = dynamic_cast<T*>(line)) return t;
        return nullptr;
    }
    // The current tier's value of a line (its Get()), or fallback while the line is not there.
    template <class TLine, class TValue>
    static TValue ValueOr(TValue fallback) {
        const TLine* line = Get<TLine>();
        return line != nullptr ? line->Get() : fallback;
    }
    // The first hidden category of that kind, or an empty record.
    static CategoryDefinition GetCategoryDefinition(Category category);

    void OnDestroy() override;

    // The table's statics as a new process has them: no lines, no hidden categories, no version.
    static void ResetStatics();

private:
    inline static int32_t version_ = 0;
    inline static const Upgrades* initialized_ = nullptr;
};

}  // namespace Quorvin::Orvex::Core::Upgrades
