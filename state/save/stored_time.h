// Points in time and durations in the preference store: a 64-bit count written as decimal text, file
// time (100-ns intervals since 1601-01-01 UTC) for points and 100-ns ticks for durations. The store keeps
// them as text because its numbers are 32-bit.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Quorvin::Orvex::Core::Save {

// The whole text as a signed decimal count; empty for anything else (blank, sign only, trailing
// characters, beyond 64 bits).
std::optional<int64_t> ParseDecimal(std::string_view text);

// A stored count (default text "0"). Text that does not read, as in a damaged store, counts as 0, so one
// bad value cannot stop every later reading.
int64_t ReadDecimal(std::string_view key);
// Stores the decimal text unless the store holds it already (an absent key holds "0"). True when it
// wrote; the caller decides when to flush.
bool WriteDecimal(std::string_view key, int64_t value);

// A stored file time as UTC ticks. A count outside the calendar (before 1601, after 9999) reads as 0,
// the file time of 1601-01-01.
int64_t ReadFileTimeUtc(std::string_view key);
bool WriteFileTimeUtc(std::string_view key, int64_t utcTicks);

}  // namespace Quorvin::Orvex::Core::Save
