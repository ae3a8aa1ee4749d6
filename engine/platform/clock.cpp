/*
 * Produces the current time from either the OS clock or a fixed instant, and converts between
 * ticks and calendar dates. One process-wide state holds the fixed time, the shift and the offset
 * override. Local readings are derived from the UTC reading plus the offset, so fixing or moving
 * the clock carries through to all of them. The date conversions use no state at all.
 */
#include "engine/platform/clock.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace engine {
namespace {

// Days from 0001-01-01 to 1970-01-01.
constexpr int64_t kUnixEpochDay = Clock::UnixEpochTicks / Clock::TicksPerDay;

// The two flags are needed because 0 is a valid value for both: tick 0 is 0001-01-01 and offset 0
// is UTC.
struct ClockState {
    bool fixed = false;
    int64_t fixedTicks = 0;
    int64_t systemShift = 0;  // added to the OS reading by Advance while not fixed
    bool offsetSet = false;
    int64_t offsetTicks = 0;
};

ClockState& State() {
    static ClockState state;
    return state;
}

int64_t SystemUtcTicks() {
    auto since = std::chrono::system_clock::now().time_since_epoch();
    // The cast cuts off anything finer than 100 ns, the length of one tick.
    int64_t hundredNs =
        std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>>(since).count();
    return Clock::UnixEpochTicks + hundredNs;
}

// The OS offset is read once: the C library gives no zone rules we could apply to other instants, and a
// process-long constant keeps the day numbers of one session consistent.
int64_t SystemOffsetTicks() {
    static const int64_t offset = [] {
        std::time_t now = std::time(nullptr);
        std::tm local{};
        // A failed conversion counts as UTC, and that answer is kept for the life of the process
        // too.
        if (localtime_r(&now, &local) == nullptr) return int64_t{0};
        // tm_gmtoff is in seconds east of UTC, so 7200 becomes 72 000 000 000 ticks.
        return static_cast<int64_t>(local.tm_gmtoff) * Clock::TicksPerSecond;
    }();
    return offset;
}

}  // namespace

int64_t Clock::UtcNowTicks() {
    const ClockState& s = State();
    return s.fixed ? s.fixedTicks : SystemUtcTicks() + s.systemShift;
}

int64_t Clock::LocalNowTicks() {
    return ToLocal(UtcNowTicks());
}

int64_t Clock::LocalMidnightTicks() {
    return DateTicks(LocalNowTicks());
}

int64_t Clock::LocalOffsetTicks() {
    const ClockState& s = State();
    return s.offsetSet ? s.offsetTicks : SystemOffsetTicks();
}

int32_t Clock::LocalOffsetMinutes() {
    // Division cuts towards zero, so an offset of -90 seconds reads as -1 minute.
    return static_cast<int32_t>(LocalOffsetTicks() / TicksPerMinute);
}

int64_t Clock::FromDate(int32_t year, int32_t month, int32_t day, int32_t hour, int32_t minute,
                        int32_t second) {
    using namespace std::chrono;
    // The month must be 1..12. A day past the month's end rolls over: April 31 gives May 1.
    const sys_days date{std::chrono::year{year} / static_cast<unsigned>(month) / static_cast<unsigned>(day)};
    const int64_t dayNumber = date.time_since_epoch().count() + kUnixEpochDay;
    // The time parts are not range-checked but simply added, so hour 25 lands at 01:00 on the next
    // day.
    return dayNumber * TicksPerDay + hour * TicksPerHour + minute * TicksPerMinute + second * TicksPerSecond;
}

CivilTime Clock::ToCivil(int64_t ticks) {
    using namespace std::chrono;
    const int64_t dayNumber = DayNumber(ticks);
    // Never negative, because the day number is floored: tick -1 is day -1 with 863 999 999 999
    // ticks, which reads as 23:59:59.
    const int64_t ofDay = ticks - dayNumber * TicksPerDay;
    const year_month_day ymd{sys_days{days{dayNumber - kUnixEpochDay}}};
    CivilTime t{};
    t.year = static_cast<int32_t>(ymd.year());
    t.month = static_cast<int32_t>(static_cast<unsigned>(ymd.month()));
    t.day = static_cast<int32_t>(static_cast<unsigned>(ymd.day()));
    t.hour = static_cast<int32_t>(ofDay / TicksPerHour);
    t.minute = static_cast<int32_t>(ofDay % TicksPerHour / TicksPerMinute);
    t.second = static_cast<int32_t>(ofDay % TicksPerMinute / TicksPerSecond);
    t.subsecondTicks = ofDay % TicksPerSecond;
    return t;
}

void Clock::SetFixed(int64_t utcTicks) {
    ClockState& s = State();
    s.fixed = true;
    s.fixedTicks = utcTicks;
}

void Clock::Advance(double seconds) {
    // Rounds to the nearest tick; a negative value turns the clock back.
    AdvanceTicks(std::llround(seconds * static_cast<double>(TicksPerSecond)));
}

void Clock::AdvanceTicks(int64_t ticks) {
    ClockState& s = State();
    if (s.fixed) {
        s.fixedTicks += ticks;
    } else {
        s.systemShift += ticks;
    }
}

void Clock::SetOffset(int32_t minutes) {
    ClockState& s = State();
    s.offsetSet = true;
    s.offsetTicks = static_cast<int64_t>(minutes) * TicksPerMinute;
}

void Clock::UseSystem() {
    // Replaces the whole state, so the fixed time, the shift and the offset override go together.
    State() = ClockState{};
}

bool Clock::IsFixed() {
    return State().fixed;
}

}  // namespace engine
