// PreferenceThing: a fixed number of day numbers in the preference store, slot i under "<stem>_<i>"; the
// recent daily victories live in one. A free slot holds 0. Writes go to the store in memory only: the
// owner marks them for the next flush.
#pragma once

#include <cstdint>
#include <string>

namespace Quorvin::Orvex::Core::Save {

class PreferenceThing {
public:
    static constexpr int32_t DefaultDay = 0;  // a free slot

    int32_t Capacity = 0;
    std::string SaveString;  // the key stem

    PreferenceThing() = default;
    PreferenceThing(int32_t capacity, std::string saveString);

    // Records a day in the first free slot, else over the oldest. A day already recorded is not looked
    // for: two entries of one day take two slots.
    bool Add(int32_t day);
    // The first slot, in index order, that holds DefaultDay.
    bool GetFreeIndex(int32_t& index) const;
    // The slot with the smallest day; ties go to the lowest index, and a ring of no slots gives slot 0.
    bool GetOldestIndex(int32_t& index) const;
    bool ApplyEntry(int32_t index, int32_t day);
    // Whether at least victoriesRequired slots hold a day after today - days.
    bool IsVictoriesInDays(int32_t days, int32_t today, int32_t victoriesRequired) const;

private:
    std::string SlotKey(int32_t index) const;
};

}  // namespace Quorvin::Orvex::Core::Save
