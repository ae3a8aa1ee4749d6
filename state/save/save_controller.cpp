// Save.Controller
//   stored values     the key table, written when changed and marked pending
//   day-scoped        the daily counters that belong to one challenge day
//   the frame         WriteToStorage, Iterate
//   day numbers       DaySeed, DaySeedLeaderboard, the daily change at 07:00 UTC
//   victories         the ring of recent daily victories
#include "state/save/save_controller.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

#include "data/run/reward_profile.h"
#include "engine/storage/prefs.h"
#include "state/battery/battery_controller.h"
#include "state/save/stored_time.h"

namespace Quorvin::Orvex::Core::Save {
namespace {

using engine::Clock;
using engine::Prefs;

// The store holds flags as the ints 0 and 1.
int32_t Flag(bool value) {
    return value ? 1 : 0;
}

}  // namespace

Controller::Controller() : Controller(Links{}) {}

// The getter is called for its side effect: it copies the stored flag into the battery's buffer.
// That needs the links, so they are moved in first.
Controller::Controller(Links wiring) : links(std::move(wiring)) {
    highscoreLastUpdate = 0;
    HasDailyEverBeenCompleted();
}

// Asks the link on each call, so the battery may be created on demand. Callers must check for
// null, which stands for an unwired link as well as for a link that returns none.
Battery::Controller* Controller::BatteryController() const {
    return links.battery ? links.battery() : nullptr;
}

// --- stored values ---------------------------------------------------------------------------------

void Controller::WriteInt(std::string_view key, int32_t defaultValue, int32_t value) {
    // An absent key compares as its default. Writing the default to it therefore leaves the key
    // absent and causes no flush.
    if (Prefs::GetInt(key, defaultValue) == value) return;
    Prefs::SetInt(key, value);
    isWritingPrefs = true;
}

int32_t Controller::Badges() const {
    return Prefs::GetInt(BadgesKey, 0);
}
void Controller::SetBadges(int32_t value) {
    WriteInt(BadgesKey, 0, value);
}

int32_t Controller::Glimcoins() const {
    return Prefs::GetInt(GlimcoinsKey, 0);
}
void Controller::SetGlimcoins(int32_t value) {
    WriteInt(GlimcoinsKey, 0, value);
    // Runs even when the total is unchanged, so the mirror is brought back in step by any call.
    if (links.walletCoinsChanged) links.walletCoinsChanged(value);
}

bool Controller::HasIntroEverBeenCompleted() const {
    // Any positive number counts as true here, whereas the daily, free-Glimcoin and star-tutorial
    // flags require exactly 1. A stored 2 reads as true here and as false there.
    return Prefs::GetInt(IntroCompletedKey, 0) > 0;
}
void Controller::SetHasIntroEverBeenCompleted(bool value) {
    WriteInt(IntroCompletedKey, 0, Flag(value));
}

bool Controller::HasGameEverBeenCompleted() const {
    return Prefs::GetInt(GameCompletedKey, 0) > 0;
}
void Controller::SetHasGameEverBeenCompleted(bool value) {
    WriteInt(GameCompletedKey, 0, Flag(value));
}

bool Controller::HasDailyEverBeenCompleted() {
    const bool completed = Prefs::GetInt(DailyCompletedKey, 0) == 1;
    if (Battery::Controller* battery = BatteryController())
        battery->SetHasDailyEverBeenCompletedBuffer(completed);
    return completed;
}
void Controller::SetHasDailyEverBeenCompleted(bool value) {
    // An unchanged flag returns before the battery is touched; in that case the buffer is
    // refreshed by the getter.
    if (Prefs::GetInt(DailyCompletedKey, 0) == Flag(value)) return;
    if (Battery::Controller* battery = BatteryController())
        battery->SetHasDailyEverBeenCompletedBuffer(value);
    WriteInt(DailyCompletedKey, 0, Flag(value));
}

bool Controller::AreFreeGlimcoinsAwarded() const {
    return Prefs::GetInt(FreeGlimcoinsKey, 0) == 1;
}
void Controller::SetAreFreeGlimcoinsAwarded(bool value) {
    WriteInt(FreeGlimcoinsKey, 0, Flag(value));
}

bool Controller::StarTutorialWasShown() const {
    return Prefs::GetInt(StarTutorialKey, 0) == 1;
}
void Controller::SetStarTutorialWasShown(bool value) {
    WriteInt(StarTutorialKey, 0, Flag(value));
}

int32_t Controller::DefinedVictories() const {
    return Prefs::GetInt(DefinedVictoriesKey, 0);
}
void Controller::SetDefinedVictories(int32_t value) {
    if (value < 0) return;
    WriteInt(DefinedVictoriesKey, 0, value);
}

int32_t Controller::DefinedFailStreak() const {
    return Prefs::GetInt(DefinedFailStreakKey, 0);
}
void Controller::SetDefinedFailStreak(int32_t value) {
    if (value < 0) return;
    WriteInt(DefinedFailStreakKey, 0, value);
}

int32_t Controller::LastKnownTeaserIndex() const {
    return Prefs::GetInt(TeaserIndexKey, NoTeaserIndex);
}
void Controller::SetLastKnownTeaserIndex(int32_t value) {
    WriteInt(TeaserIndexKey, NoTeaserIndex, value);
}

int64_t Controller::PlayerTime() const {
    return ReadFileTimeUtc(PlayerTimeKey);
}
void Controller::SetPlayerTime(int64_t utcTicks) {
    if (WriteFileTimeUtc(PlayerTimeKey, utcTicks)) isWritingPrefs = true;
}

int32_t Controller::AllTimeBestDailyScore() const {
    return Prefs::GetInt(AllTimeBestDailyScoreKey, 0);
}

bool Controller::GetTeaserIndexSeen(int32_t index) const {
    return Prefs::GetInt(fmt::format(TeaserSeenKeyFormat, index), 0) == 1;
}
void Controller::SetTeaserIndexSeen(int32_t index, bool isViewed) {
    WriteInt(fmt::format(TeaserSeenKeyFormat, std::max(index, 0)), 0, Flag(isViewed));
}

// --- day-scoped ------------------------------------------------------------------------------------

int32_t Controller::DayScoped(std::string_view key, std::string_view seedKey) {
    // Reading can write: the first read on a new challenge day stores that day with a 0 and marks
    // the write pending, which is why the daily getters are not const.
    const int32_t today = DaySeedLeaderboard();
    if (Prefs::GetInt(seedKey, 0) == today) return Prefs::GetInt(key, 0);
    Prefs::SetInt(seedKey, today);
    // The value has to be cleared together with its day. With the new day alone, the next read
    // would find a matching seed and return yesterday's value as today's.
    Prefs::SetInt(key, 0);
    isWritingPrefs = true;
    return 0;
}

bool Controller::SetDayScoped(std::string_view key, std::string_view seedKey, int32_t value) {
    const int32_t today = DaySeedLeaderboard();
    // The day is moved on before the values are compared. If yesterday's 700 is set again today,
    // the value needs no write, but it must be stamped with the new day or the next read would
    // clear it. The result reports only a change of the value, not of the day.
    if (Prefs::GetInt(seedKey, 0) != today) {
        Prefs::SetInt(seedKey, today);
        isWritingPrefs = true;
    }
    if (Prefs::GetInt(key, 0) == value) return false;
    Prefs::SetInt(key, value);
    isWritingPrefs = true;
    return true;
}

int32_t Controller::DailyCheckpointsAccomplished() {
    return DayScoped(DailyCheckpointsKey, DailyCheckpointsSeedKey);
}
void Controller::SetDailyCheckpointsAccomplished(int32_t value) {
    SetDayScoped(DailyCheckpointsKey, DailyCheckpointsSeedKey, value);
}

int32_t Controller::DailyDistanceAccumulated() {
    return DayScoped(DailyDistanceKey, DailyDistanceSeedKey);
}
void Controller::SetDailyDistanceAccumulated(int32_t value) {
    SetDayScoped(DailyDistanceKey, DailyDistanceSeedKey, value);
}

int32_t Controller::DailyScoreAccumulated() {
    return DayScoped(DailyScoreKey, DailyScoreSeedKey);
}
void Controller::SetDailyScoreAccumulated(int32_t value) {
    // The best score is written without marking it pending, because SetDayScoped has already done
    // that whenever it returns true.
    if (SetDayScoped(DailyScoreKey, DailyScoreSeedKey, value) && AllTimeBestDailyScore() < value) {
        Prefs::SetInt(AllTimeBestDailyScoreKey, value);
    }
}

// --- the frame -------------------------------------------------------------------------------------

void Controller::WriteToStorage() {
    if (!isWritingPrefs) return;
    if (Prefs::Save()) isWritingPrefs = false;
}

void Controller::Iterate() {
    // The time of the last tick stands still while nobody listens, so a new subscriber gets its
    // first tick at once if more than a second has passed since.
    if (higscoreTimeRemainUpdatedAction.HasSubscribers()) {
        const int64_t now = Clock::UtcNowTicks();
        // Strictly later: at exactly one second nothing fires, one tick after that it does.
        if (highscoreLastUpdate + Clock::TicksPerSecond < now) {
            highscoreLastUpdate = now;
            higscoreTimeRemainUpdatedAction.Invoke();
        }
    }
    const int32_t seed = DaySeedLeaderboard();
    // Any difference counts, so a clock set back across the change is announced too. The seed
    // starts at 0, which makes the first frame announce the current day.
    if (seed != lastHighscoreSeed) {
        // Stored before the handlers run, so they read the new day. It is also stored without
        // subscribers, and one that joins later waits for the next change.
        lastHighscoreSeed = seed;
        if (higscoreSeedUpdatedAction.HasSubscribers()) higscoreSeedUpdatedAction.Invoke();
    }
}

// --- day numbers -----------------------------------------------------------------------------------

int32_t Controller::DaySeed() {
    return static_cast<int32_t>(Clock::DayNumber(Clock::LocalNowTicks()));
}

int32_t Controller::DaySeedLeaderboard() {
    // The shift is negative: 06:59:59 UTC on the 10th becomes 23:59:59 on the 9th, and 07:00
    // becomes midnight of the 10th.
    return static_cast<int32_t>(Clock::DayNumber(Clock::UtcNowTicks() + PlatformTimezoneOffset()));
}

namespace {

// Today's 07:00 UTC as local ticks, moved on by whole days until it is not before `localNow`.
int64_t NextChange(int64_t localNow, int64_t offset) {
    // Local midnight plus the zone's offset plus 7 h. In a zone at +9 h this is 16:00 local. At
    // +14 h it is 21:00, so the first candidate is less than a day ahead even there.
    int64_t change = Clock::DateTicks(localNow) + offset - Controller::PlatformTimezoneOffset();
    if (change < localNow) {
        // Rounds the lag up to whole days, so a lag of exactly one day lands on now and not a day
        // later. At -12 h the candidate is 19:00 of the previous local day; at 19:00:01 the lag is
        // 24 h and 1 s, and two days are added.
        change += Clock::FloorDiv(localNow - change + Clock::TicksPerDay - 1, Clock::TicksPerDay) *
                  Clock::TicksPerDay;
    }
    return change;
}

}  // namespace

int64_t Controller::LeaderboardDateReset() {
    const int64_t offset = Clock::LocalOffsetTicks();
    return NextChange(Clock::UtcNowTicks() + offset, offset);
}

int64_t Controller::LeaderboardTimeRemain() {
    // The offset is read once and used for both terms, so it cancels out in the difference and the
    // remaining time is the same in every zone.
    const int64_t offset = Clock::LocalOffsetTicks();
    const int64_t localNow = Clock::UtcNowTicks() + offset;
    return NextChange(localNow, offset) - localNow;
}

std::string Controller::HighscoreTimeRemainString() {
    // Taken once, so that the three fields describe the same instant. Fractions of a second are
    // cut, so the text can show 00:00:00 shortly before the change.
    const int64_t remain = LeaderboardTimeRemain();
    const int64_t hours = remain / Clock::TicksPerHour % 24;
    const int64_t minutes = remain / Clock::TicksPerMinute % 60;
    const int64_t seconds = remain / Clock::TicksPerSecond % 60;
    return fmt::format("{0:02}:{1:02}:{2:02}", hours, minutes, seconds);
}

int32_t Controller::NextCheckpointDistance() {
    const int32_t distance =
        links.reward ? links.reward->checkpointDistance : Game::RewardProfile{}.checkpointDistance;
    // With 1000 per checkpoint and 2 done today, the next is due at 3000. The count falls back to
    // 0 on a new challenge day, so the first is then due at 1000 again.
    return distance * (DailyCheckpointsAccomplished() + 1);
}

// --- victories -------------------------------------------------------------------------------------

PreferenceThing& Controller::Ring() {
    // The slot count is taken from the link at first use, so the link has to be set before that.
    if (!preferenceThing) preferenceThing.emplace(links.dailyChallengeStreak, std::string(DailyVictoryStem));
    return *preferenceThing;
}

void Controller::AddDailyVictory() {
    Ring().Add(DaySeed());
    // The ring writes to the store only; without this the victory waits for some other flush and a
    // kill before it loses the streak.
    isWritingPrefs = true;
}

bool Controller::IsDailyVictoriesInDays() {
    // The streak length is both the number of slots and the number of hits required, so every slot
    // must hold a recent day. With 3 and 5, all three must be later than today - 5.
    return Ring().IsVictoriesInDays(links.daysDailyStreakIsCounted, DaySeed(), links.dailyChallengeStreak);
}

}  // namespace Quorvin::Orvex::Core::Save
