// The wall clock: UTC and local time as 100-ns ticks since 0001-01-01, file-time conversions and day
// numbers. Nothing in the game reads the OS clock except through this class, so tests and scripts can
// fix it, move it and give it any local offset.
#pragma once

#include <cstdint>

namespace engine {

// A calendar reading of a tick count (proleptic Gregorian, no time zone of its own).
struct CivilTime {
    int32_t year;
    int32_t month;  // 1..12
    int32_t day;    // 1..31
    int32_t hour;
    int32_t minute;
    int32_t second;
    int64_t subsecondTicks;  // 0 .. TicksPerSecond - 1
};

class Clock {
public:
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr int64_t TicksPerDay = 24 * TicksPerHour;  // 864 000 000 000
    // Ticks of 1970-01-01 and of 1601-01-01 (the file-time epoch).
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;
    static constexpr int64_t FileTimeEpochTicks = 504'911'232'000'000'000;

    // Now. Local ticks are the local wall-clock reading expressed as ticks (UTC + the local offset).
    static int64_t UtcNowTicks();
    static int64_t LocalNowTicks();
    // Today's local date at 00:00, as local ticks.
    static int64_t LocalMidnightTicks();
    // Local time minus UTC.
    static int64_t LocalOffsetTicks();
    static int32_t LocalOffsetMinutes();

    static int64_t ToLocal(int64_t utcTicks) { return utcTicks + LocalOffsetTicks(); }
    static int64_t ToUniversal(int64_t localTicks) { return localTicks - LocalOffsetTicks(); }

    // File time: 100-ns intervals since 1601-01-01 UTC, the form points in time are stored in.
    static constexpr int64_t ToFileTimeUtc(int64_t utcTicks) { return utcTicks - FileTimeEpochTicks; }
    static constexpr int64_t FromFileTimeUtc(int64_t fileTime) { return fileTime + FileTimeEpochTicks; }
    // A stored file time read back as a local wall-clock reading.
    static int64_t FromFileTime(int64_t fileTime) { return ToLocal(FromFileTimeUtc(fileTime)); }

    // Whole days since 0001-01-01 (floor division, so a negative tick count lands on the day before).
    static constexpr int64_t DayNumber(int64_t ticks) { return FloorDiv(ticks, TicksPerDay); }
    // The start of the day that holds ticks.
    static constexpr int64_t DateTicks(int64_t ticks) { return DayNumber(ticks) * TicksPerDay; }
    static constexpr int64_t FloorDiv(int64_t a, int64_t b) {
        int64_t q = a / b;
        return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
    }

    static constexpr int64_t FromUnixSeconds(int64_t seconds) {
        return UnixEpochTicks + seconds * TicksPerSecond;
    }
    static int64_t FromDate(int32_t year, int32_t month, int32_t day, int32_t hour = 0, int32_t minute = 0,
                            int32_t second = 0);
    static CivilTime ToCivil(int64_t ticks);

    // Controls for tests and scripts. SetFixed stops the clock at a UTC instant; Advance moves it (while
    // fixed) or shifts the system reading (otherwise); SetOffset replaces the local offset; UseSystem goes
    // back to the OS clock and the OS offset.
    static void SetFixed(int64_t utcTicks);
    static void Advance(double seconds);
    static void AdvanceTicks(int64_t ticks);
    static void SetOffset(int32_t minutes);
    static void UseSystem();
    static bool IsFixed();
};

}  // namespace engine
