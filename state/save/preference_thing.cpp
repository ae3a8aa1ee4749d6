/*
 * Keeps a small set of day numbers in the preference store and counts the recent ones. The object
 * holds just the slot count and key stem; each call reads the slots afresh.
 */
#include "state/save/preference_thing.h"

#include <fmt/format.h>

#include <limits>
#include <utility>

#include "engine/storage/prefs.h"

namespace Quorvin::Orvex::Core::Save {

using engine::Prefs;

PreferenceThing::PreferenceThing(int32_t capacity, std::string saveString)
    : Capacity(capacity), SaveString(std::move(saveString)) {}

std::string PreferenceThing::SlotKey(int32_t index) const {
    return fmt::format("{0}_{1}", SaveString, index);
}

bool PreferenceThing::Add(int32_t day) {
    int32_t index = 0;
    if (!GetFreeIndex(index)) GetOldestIndex(index);
    ApplyEntry(index, day);
    return true;
}

bool PreferenceThing::GetFreeIndex(int32_t& index) const {
    for (int32_t i = 0; i < Capacity; ++i) {
        if (Prefs::GetInt(SlotKey(i), DefaultDay) == DefaultDay) {
            index = i;
            return true;
        }
    }
    return false;
}

bool PreferenceThing::GetOldestIndex(int32_t& index) const {
    index = 0;
    // Starting from the maximum lets an ordinary day win, and the strict comparison keeps the
    // first of equal days: 8, 7, 7 gives slot 1.
    int32_t oldest = std::numeric_limits<int32_t>::max();
    for (int32_t i = 0; i < Capacity; ++i) {
        const int32_t day = Prefs::GetInt(SlotKey(i), DefaultDay);
        if (day < oldest) {
            oldest = day;
            index = i;
        }
    }
    return true;
}

bool PreferenceThing::ApplyEntry(int32_t index, int32_t day) {
    Prefs::SetInt(SlotKey(index), day);
    return true;
}

bool PreferenceThing::IsVictoriesInDays(int32_t days, int32_t today, int32_t victoriesRequired) const {
    int32_t count = 0;
    for (int32_t i = 0; i < Capacity; ++i) {
        // With today 100 and 5 days, 96 to 100 count and 95 does not. A free slot's 0 drops out
        // while today is at least days.
        if (Prefs::GetInt(SlotKey(i), DefaultDay) > today - days) ++count;
    }
    return count >= victoriesRequired;
}

}  // namespace Quorvin::Orvex::Core::Save
