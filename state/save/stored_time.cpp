/*
 * Keeps 64-bit counts as decimal text in the preference store, with a strict parser beneath the
 * plain reader and, on top, a file-time pair that converts to and from UTC ticks.
 */
#include "state/save/stored_time.h"

#include <charconv>

#include "engine/platform/clock.h"
#include "engine/storage/prefs.h"

namespace Quorvin::Orvex::Core::Save {
namespace {

using engine::Clock;

// The last tick of 9999-12-31.
constexpr int64_t MaxTicks = 3'155'378'975'999'999'999;

}  // namespace

std::optional<int64_t> ParseDecimal(std::string_view text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [stop, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first non-digit without an error, so `stop != end` is what rejects
    // "12x".
    if (ec != std::errc() || stop != end) return std::nullopt;
    return value;
}

int64_t ReadDecimal(std::string_view key) {
    return ParseDecimal(engine::Prefs::ViewString(key, "0")).value_or(0);
}

bool WriteDecimal(std::string_view key, int64_t value) {
    char buffer[24];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    const std::string_view text(buffer, static_cast<size_t>(end - buffer));
    if (engine::Prefs::ViewString(key, "0") == text) return false;
    engine::Prefs::SetString(key, text);
    return true;
}

int64_t ReadFileTimeUtc(std::string_view key) {
    int64_t fileTime = ReadDecimal(key);
    // Subtracting from MaxTicks keeps this test from overflowing, as adding the epoch to a huge
    // count could.
    if (fileTime < 0 || fileTime > MaxTicks - Clock::FileTimeEpochTicks) fileTime = 0;
    return Clock::FromFileTimeUtc(fileTime);
}

bool WriteFileTimeUtc(std::string_view key, int64_t utcTicks) {
    return WriteDecimal(key, Clock::ToFileTimeUtc(utcTicks));
}

}  // namespace Quorvin::Orvex::Core::Save
