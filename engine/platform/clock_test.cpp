/*
 * Checks the clock's tick arithmetic, calendar conversions and controls against known dates. Most
 * tests compare pure conversions or first fix the time or the offset, so their results do not
 * depend on the machine. The last one reads the OS clock and therefore allows a margin. All of
 * them act on the same process-wide clock state, which is put back after each test.
 */
#include "engine/platform/clock.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

class ClockTest : public ::testing::Test {
protected:
    // Runs after a failed test as well, so a fixed time or offset cannot leak into the next one.
    void TearDown() override { Clock::UseSystem(); }
};

TEST_F(ClockTest, EpochsMatchTheirDates) {
    EXPECT_EQ(Clock::FromDate(1, 1, 1), 0);
    EXPECT_EQ(Clock::FromDate(1970, 1, 1), Clock::UnixEpochTicks);
    EXPECT_EQ(Clock::FromDate(1601, 1, 1), Clock::FileTimeEpochTicks);
    // The two epochs are 134 774 days apart, at 864 000 000 000 ticks a day.
    EXPECT_EQ(Clock::ToFileTimeUtc(Clock::UnixEpochTicks), 116'444'736'000'000'000);
    EXPECT_EQ(Clock::FromFileTimeUtc(0), Clock::FileTimeEpochTicks);
    EXPECT_EQ(Clock::DayNumber(Clock::UnixEpochTicks), 719'162);
}

TEST_F(ClockTest, DayNumbersFloorTowardsThePast) {
    struct Case {
        int64_t ticks;
        int64_t day;
    };
    // The negative rows are where flooring matters: plain division would put tick -1 on day 0, and
    // one tick below a whole negative day must already count as the day before.
    const Case cases[] = {
        {0, 0},   {Clock::TicksPerDay - 1, 0}, {Clock::TicksPerDay, 1},
        {-1, -1}, {-Clock::TicksPerDay, -1},   {-Clock::TicksPerDay - 1, -2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Clock::DayNumber(c.ticks), c.day) << c.ticks;
        EXPECT_EQ(Clock::DateTicks(c.ticks), c.day * Clock::TicksPerDay) << c.ticks;
    }
}

TEST_F(ClockTest, CivilReadingRoundTrips) {
    // A leap day two seconds before midnight, plus 0.1234567 s, so that a mistake in any part
    // would show up in another field.
    const int64_t t = Clock::FromDate(2024, 2, 29, 23, 59, 58) + 1234567;
    const CivilTime c = Clock::ToCivil(t);
    EXPECT_EQ(c.year, 2024);
    EXPECT_EQ(c.month, 2);
    EXPECT_EQ(c.day, 29);
    EXPECT_EQ(c.hour, 23);
    EXPECT_EQ(c.minute, 59);
    EXPECT_EQ(c.second, 58);
    EXPECT_EQ(c.subsecondTicks, 1234567);
    // Two days apart only because 2024 has a February 29.
    EXPECT_EQ(Clock::FromDate(2024, 3, 1) - Clock::FromDate(2024, 2, 28), 2 * Clock::TicksPerDay);
}

TEST_F(ClockTest, FixedClockAdvancesOnlyWhenTold) {
    const int64_t start = Clock::FromDate(2024, 6, 1, 12, 0, 0);
    Clock::SetFixed(start);
    EXPECT_TRUE(Clock::IsFixed());
    EXPECT_EQ(Clock::UtcNowTicks(), start);
    // The second reading shows that a fixed clock stands still between calls.
    EXPECT_EQ(Clock::UtcNowTicks(), start);
    Clock::Advance(1.5);
    EXPECT_EQ(Clock::UtcNowTicks(), start + 15'000'000);
    Clock::Advance(-3600);  // the clock turned back
    EXPECT_EQ(Clock::UtcNowTicks(), start + 15'000'000 - Clock::TicksPerHour);
}

TEST_F(ClockTest, LocalTimeFollowsTheInjectedOffset) {
    struct Case {
        int64_t utc;
        int32_t offsetMinutes;
        int64_t localMidnight;
    };
    // The expected midnights are local ticks. At -1 minute, midnight UTC reads 23:59 on May 31, so
    // the date changes; at +5:30, 18:30 UTC is exactly 00:00 on June 2, which is its own midnight.
    const Case cases[] = {
        // Late evening UTC is already tomorrow at +14.
        {Clock::FromDate(2024, 6, 1, 22, 0, 0), 14 * 60, Clock::FromDate(2024, 6, 2)},
        // Early morning UTC is still yesterday at -12.
        {Clock::FromDate(2024, 6, 1, 6, 59, 59), -12 * 60, Clock::FromDate(2024, 5, 31)},
        {Clock::FromDate(2024, 6, 1, 0, 0, 0), 0, Clock::FromDate(2024, 6, 1)},
        {Clock::FromDate(2024, 6, 1, 0, 0, 0), -1, Clock::FromDate(2024, 5, 31)},
        // Half-hour zones.
        {Clock::FromDate(2024, 6, 1, 18, 30, 0), 5 * 60 + 30, Clock::FromDate(2024, 6, 2)},
    };
    for (const Case& c : cases) {
        // Both controls are set in every round, so no case inherits a value from the one before.
        Clock::SetFixed(c.utc);
        Clock::SetOffset(c.offsetMinutes);
        EXPECT_EQ(Clock::LocalOffsetMinutes(), c.offsetMinutes);
        EXPECT_EQ(Clock::LocalNowTicks(), c.utc + c.offsetMinutes * Clock::TicksPerMinute);
        EXPECT_EQ(Clock::LocalMidnightTicks(), c.localMidnight) << c.offsetMinutes;
        EXPECT_EQ(Clock::ToUniversal(Clock::LocalNowTicks()), c.utc);
    }
}

TEST_F(ClockTest, StoredFileTimeReadsBackAsLocalTime) {
    const int64_t utc = Clock::FromDate(2024, 6, 1, 6, 0, 0);
    // The clock itself is left running, since these conversions depend on the offset alone.
    Clock::SetOffset(120);
    const int64_t fileTime = Clock::ToFileTimeUtc(utc);
    EXPECT_EQ(Clock::FromFileTimeUtc(fileTime), utc);
    // The stored value is UTC; the 120 minutes are added on reading, so 06:00 becomes 08:00.
    EXPECT_EQ(Clock::FromFileTime(fileTime), Clock::FromDate(2024, 6, 1, 8, 0, 0));
}

TEST_F(ClockTest, UseSystemDropsFixedTimeShiftAndOffset) {
    Clock::SetFixed(0);
    Clock::SetOffset(600);
    Clock::UseSystem();
    EXPECT_FALSE(Clock::IsFixed());
    // Only the shift is checked, with room for the OS clock stepping while the test runs.
    const int64_t before = Clock::UtcNowTicks();
    // The clock is no longer fixed, so this goes into the shift on top of the OS reading.
    Clock::Advance(86400.0 * 365);
    EXPECT_GT(Clock::UtcNowTicks() - before, 365 * Clock::TicksPerDay - Clock::TicksPerHour);
}

}  // namespace
}  // namespace engine
