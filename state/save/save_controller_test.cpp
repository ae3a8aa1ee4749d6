/*
 * Checks the save controller, its victory ring and the stored-time parsing against a frozen clock
 * and a preference store in a temporary folder. Tables of instants and zone offsets pin down the
 * local day, the challenge day and the countdown. Other tests write through the setters and read
 * the raw keys back, flush, or drop the store's memory to imitate a killed process. The clock and
 * the store are shared by the whole process, so the fixture sets both up before a test and gives
 * them back after it.
 */
#include "state/save/save_controller.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "data/battery/battery_profile.h"
#include "data/run/reward_profile.h"
#include "engine/core/debug.h"
#include "engine/platform/clock.h"
#include "engine/storage/prefs.h"
#include "engine/testing/temp_dir.h"
#include "state/battery/battery_controller.h"
#include "state/save/stored_time.h"

namespace Quorvin::Orvex::Core::Save {
namespace {

using engine::Clock;
using engine::Prefs;

constexpr int64_t Second = Clock::TicksPerSecond;
constexpr int64_t Hour = Clock::TicksPerHour;

int64_t Utc(int32_t y, int32_t mo, int32_t d, int32_t h, int32_t mi = 0, int32_t s = 0) {
    return Clock::FromDate(y, mo, d, h, mi, s);
}
// Divides the date's midnight directly, so the expected numbers do not come from the day functions
// under test.
int32_t Day(int32_t y, int32_t mo, int32_t d) {
    return static_cast<int32_t>(Clock::FromDate(y, mo, d) / Clock::TicksPerDay);
}

// Creates the controller only when a test first asks for it, because the links are handed over at
// construction. A test must fill links_ before its first call of Save().
class SaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::ResetForTests();
        Prefs::Open(dir_.File("prefs.json"));
        // Noon UTC with no offset: the local day and the challenge day are both the 10th unless a
        // test moves the clock.
        At(Utc(2024, 6, 10, 12), 0);
    }
    void TearDown() override {
        Prefs::ResetForTests();
        // A clock left frozen would carry over into later tests of the same process.
        Clock::UseSystem();
    }
    static void At(int64_t utc, int32_t offsetMinutes) {
        Clock::SetFixed(utc);
        Clock::SetOffset(offsetMinutes);
    }
    Controller& Save() {
        if (!save_) save_.emplace(links_);
        return *save_;
    }
    // The process ended without a flush (a kill) and the game started again.
    void Kill() {
        // The controller goes too, so its pending mark and its ring are lost along with the
        // unflushed values. The next Save() builds a new one over what the file holds.
        save_.reset();
        Prefs::ResetForTests();
        Prefs::Open(dir_.File("prefs.json"));
    }

    engine::testing::TempDir dir_;
    Controller::Links links_;
    std::optional<Controller> save_;
};

// --- day numbers and the daily change -----------------------------------------------------------------

struct DayRow {
    const char* what;
    int64_t utc;
    // Minutes ahead of UTC; zones to the west are negative.
    int32_t offsetMinutes;
    int32_t localDay;      // DaySeed
    int32_t challengeDay;  // DaySeedLeaderboard
};

// The two days turn independently. At 10:00 UTC in a +14 zone the local date has just become the
// 11th, while UTC - 7 h is 03:00 on the 10th.
TEST_F(SaveTest, DayNumbersFollowTheLocalDateAndUtcMinusSevenHours) {
    const DayRow rows[] = {
        {"UTC, just before 07:00", Utc(2024, 6, 10, 6, 59, 59), 0, Day(2024, 6, 10), Day(2024, 6, 9)},
        {"UTC, at 07:00", Utc(2024, 6, 10, 7), 0, Day(2024, 6, 10), Day(2024, 6, 10)},
        {"+14, evening before the change", Utc(2024, 6, 10, 6, 59, 59), 14 * 60, Day(2024, 6, 10),
         Day(2024, 6, 9)},
        {"+14, local midnight", Utc(2024, 6, 10, 10), 14 * 60, Day(2024, 6, 11), Day(2024, 6, 10)},
        {"+14, a second before local midnight", Utc(2024, 6, 10, 9, 59, 59), 14 * 60, Day(2024, 6, 10),
         Day(2024, 6, 10)},
        {"-12, before the change", Utc(2024, 6, 10, 6, 59, 59), -12 * 60, Day(2024, 6, 9), Day(2024, 6, 9)},
        {"-12, the change comes in the local evening", Utc(2024, 6, 10, 7), -12 * 60, Day(2024, 6, 9),
         Day(2024, 6, 10)},
        {"-12, local midnight", Utc(2024, 6, 10, 12), -12 * 60, Day(2024, 6, 10), Day(2024, 6, 10)},
        {"+5:30", Utc(2024, 6, 10, 18, 30), 330, Day(2024, 6, 11), Day(2024, 6, 10)},
        {"-9:30", Utc(2024, 6, 10, 9, 29, 59), -570, Day(2024, 6, 9), Day(2024, 6, 10)},
        {"new year, before the change", Utc(2025, 1, 1, 6, 59, 59), 0, Day(2025, 1, 1), Day(2024, 12, 31)},
        {"leap day", Utc(2024, 2, 29, 7), 60, Day(2024, 2, 29), Day(2024, 2, 29)},
    };
    for (const DayRow& row : rows) {
        At(row.utc, row.offsetMinutes);
        EXPECT_EQ(Controller::DaySeed(), row.localDay) << row.what;
        EXPECT_EQ(Controller::DaySeedLeaderboard(), row.challengeDay) << row.what;
    }
}

struct ResetRow {
    const char* what;
    int64_t utc;
    int32_t offsetMinutes;
    // Given in UTC and converted under the row's offset when compared.
    int64_t nextChangeUtc;
    const char* remain;
};

// The change moment belongs to the new day: at 07:00 exactly the next change is now with nothing
// remaining, and a second later it is 23:59:59 away.
TEST_F(SaveTest, TheDailyChangeIsTheNextSevenUtcInLocalTime) {
    const ResetRow rows[] = {
        {"at the change", Utc(2024, 6, 10, 7), 0, Utc(2024, 6, 10, 7), "00:00:00"},
        {"6 h 5 min 9 s before", Utc(2024, 6, 10, 0, 54, 51), 0, Utc(2024, 6, 10, 7), "06:05:09"},
        {"a second after", Utc(2024, 6, 10, 7, 0, 1), 0, Utc(2024, 6, 11, 7), "23:59:59"},
        {"fractions of a second are cut", Utc(2024, 6, 10, 6, 59, 59) + Second / 2, 0, Utc(2024, 6, 10, 7),
         "00:00:00"},
        {"+9, morning", Utc(2024, 6, 10, 0), 9 * 60, Utc(2024, 6, 10, 7), "07:00:00"},
        {"+9, the local date is a day ahead", Utc(2024, 6, 10, 22), 9 * 60, Utc(2024, 6, 11, 7), "09:00:00"},
        {"-10, local evening", Utc(2024, 6, 10, 5), -10 * 60, Utc(2024, 6, 10, 7), "02:00:00"},
        {"+14, just before local midnight", Utc(2024, 6, 10, 9, 59), 14 * 60, Utc(2024, 6, 11, 7),
         "21:01:00"},
        {"+14, at the change", Utc(2024, 6, 10, 7), 14 * 60, Utc(2024, 6, 10, 7), "00:00:00"},
        {"-12, a minute before", Utc(2024, 6, 10, 6, 59), -12 * 60, Utc(2024, 6, 10, 7), "00:01:00"},
        {"-12, just after", Utc(2024, 6, 10, 7, 0, 1), -12 * 60, Utc(2024, 6, 11, 7), "23:59:59"},
    };
    for (const ResetRow& row : rows) {
        // Has to come before the expectations, because both the controller and ToLocal use the
        // offset set here.
        At(row.utc, row.offsetMinutes);
        EXPECT_EQ(Controller::LeaderboardDateReset(), Clock::ToLocal(row.nextChangeUtc)) << row.what;
        EXPECT_EQ(Controller::LeaderboardTimeRemain(), row.nextChangeUtc - row.utc) << row.what;
        EXPECT_EQ(Controller::HighscoreTimeRemainString(), row.remain) << row.what;
    }
}

// Every zone from -12 to +14 in quarter hours, over two days in steps of 10 minutes 7 seconds: the change
// is always a 07:00 UTC instant less than a day ahead, and the challenge day turns exactly there.
TEST_F(SaveTest, TheDailyChangeHoldsInEveryZone) {
    for (int32_t offset = -12 * 60; offset <= 14 * 60; offset += 15) {
        // 607 seconds do not divide a day evenly, so the second day is sampled at other times of
        // day than the first.
        for (int64_t utc = Utc(2024, 3, 30, 0); utc < Utc(2024, 4, 1, 0); utc += 607 * Second) {
            At(utc, offset);
            const int64_t changeUtc = Clock::ToUniversal(Controller::LeaderboardDateReset());
            const int64_t remain = Controller::LeaderboardTimeRemain();
            // Taking off 7 h, rounding down to a whole day and adding the 7 h back returns the
            // same instant only if that instant is 07:00 UTC. ASSERT ends the test at the first
            // miss, where the loops would otherwise report thousands of samples.
            ASSERT_EQ(
                Clock::FloorDiv(changeUtc - 7 * Hour, Clock::TicksPerDay) * Clock::TicksPerDay + 7 * Hour,
                changeUtc)
                << offset << " " << utc;
            ASSERT_TRUE(remain >= 0 && remain < Clock::TicksPerDay) << offset << " " << utc;
            ASSERT_EQ(changeUtc - utc, remain);
            const int32_t day = Controller::DaySeedLeaderboard();
            // Moves the clock to the announced change itself. The challenge day there must be the
            // next one, unless the sample already stood on the change.
            At(changeUtc, offset);
            ASSERT_EQ(Controller::DaySeedLeaderboard(), remain == 0 ? day : day + 1) << offset << " " << utc;
        }
    }
}

// --- the frame ---------------------------------------------------------------------------------------

TEST_F(SaveTest, IterateAnnouncesTheChallengeDayOnTheFirstFrameAndAtEachChange) {
    // Two seconds before the change. The local time is 08:59:58, so the announcement cannot come
    // from a local hour or date.
    At(Utc(2024, 6, 10, 6, 59, 58), 120);
    int changes = 0;
    Save().higscoreSeedUpdatedAction.Add([&] { ++changes; });
    Save().Iterate();
    // The last seen day starts at 0, so the first frame counts as a change.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Save().lastHighscoreSeed, Day(2024, 6, 9));
    Clock::AdvanceTicks(Second);
    Save().Iterate();
    EXPECT_EQ(changes, 1);
    Clock::AdvanceTicks(Second);  // 07:00:00 UTC
    Save().Iterate();
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(Save().lastHighscoreSeed, Day(2024, 6, 10));
    // The clock turned back across the change counts as a change again, and so does coming back.
    Clock::AdvanceTicks(-Hour);
    Save().Iterate();
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(Save().lastHighscoreSeed, Day(2024, 6, 9));
    Clock::AdvanceTicks(Hour);
    Save().Iterate();
    EXPECT_EQ(changes, 4);
}

TEST_F(SaveTest, TheCountdownTickFiresAtMostOnceASecondAndOnlyWhileSubscribed) {
    int ticks = 0;
    Save().Iterate();  // no subscriber: the first-update time stays at the minimum date
    EXPECT_EQ(Save().highscoreLastUpdate, 0);
    const auto token = Save().higscoreTimeRemainUpdatedAction.Add([&] { ++ticks; });
    Save().Iterate();
    // The last update is still 0, far more than a second before now, so the first frame with a
    // subscriber fires at once.
    EXPECT_EQ(ticks, 1);
    for (int frame = 0; frame < 50; ++frame) {  // one second at 50 fps: not yet later than a second
        Clock::AdvanceTicks(Second / 50);
        Save().Iterate();
    }
    EXPECT_EQ(ticks, 1);
    // One tick past the full second satisfies the strict comparison in Iterate.
    Clock::AdvanceTicks(1);
    Save().Iterate();
    EXPECT_EQ(ticks, 2);
    Save().higscoreTimeRemainUpdatedAction.Remove(token);
    // Long enough for several ticks, had the subscription still been there.
    Clock::AdvanceTicks(10 * Second);
    Save().Iterate();
    EXPECT_EQ(ticks, 2);
}

TEST_F(SaveTest, WritesOfAFrameReachTheDiskInOneFlushAtItsEnd) {
    Controller& save = Save();
    const int before = Prefs::WriteCount();
    save.SetBadges(40);
    save.SetGlimcoins(7);
    save.SetDefinedVictories(3);
    // This setter alone stores three keys: the score, its challenge day and the all-time best. All
    // of them go out with the one flush below.
    save.SetDailyScoreAccumulated(900);
    EXPECT_EQ(save.Badges(), 40);  // readers see the value before the flush
    EXPECT_TRUE(save.isWritingPrefs);
    EXPECT_EQ(Prefs::WriteCount(), before);
    save.WriteToStorage();
    EXPECT_EQ(Prefs::WriteCount(), before + 1);
    EXPECT_FALSE(save.isWritingPrefs);
    save.WriteToStorage();  // nothing pending: no disk write
    save.SetBadges(40);     // unchanged: nothing pending
    EXPECT_FALSE(save.isWritingPrefs);
    save.WriteToStorage();
    EXPECT_EQ(Prefs::WriteCount(), before + 1);
}

TEST_F(SaveTest, AKillBetweenFramesLosesOnlyThatFramesWrites) {
    Save().SetBadges(40);
    Save().WriteToStorage();
    // These two values stay in memory. After the kill the badges are back at the flushed 40, and
    // the Glimcoins, which were not flushed at all, read as their default.
    Save().SetBadges(55);
    Save().SetGlimcoins(3);
    Kill();
    EXPECT_EQ(Save().Badges(), 40);
    EXPECT_EQ(Save().Glimcoins(), 0);
}

TEST_F(SaveTest, ADailyVictoryIsFlushedWithTheFrame) {
    // Clears any earlier pending write, so that the mark and the single disk write below come from
    // the victory.
    Save().WriteToStorage();
    const int before = Prefs::WriteCount();
    Save().AddDailyVictory();
    EXPECT_TRUE(Save().isWritingPrefs);
    Save().WriteToStorage();
    EXPECT_EQ(Prefs::WriteCount(), before + 1);
    Kill();
    // The first victory takes slot 0 and is stored under the local day.
    EXPECT_EQ(Prefs::GetInt("dailyVictory_0"), Day(2024, 6, 10));
}

TEST_F(SaveTest, AFailedFlushStaysPendingAndIsReportedOnce) {
    // Created before the store is opened, so that it also catches an error logged on opening.
    engine::LogCapture log;
    Prefs::ResetForTests();
    // A file with the folder's name keeps the folder from being made, so writes to the store's
    // path have to fail.
    dir_.Write("blocked", "a file where the store's folder should be");
    Prefs::Open(dir_.File("blocked/prefs.json"));
    Save().SetBadges(5);
    Save().WriteToStorage();
    EXPECT_FALSE(Prefs::Flush());  // the writer's failure comes back
    for (int frame = 0; frame < 5; ++frame) {
        // A different value in each frame, 6 to 10, so that every flush has a real change to
        // write.
        Save().SetBadges(6 + frame);
        Save().WriteToStorage();
        EXPECT_TRUE(Save().isWritingPrefs);  // still failing: pending
    }
    // The failure repeats over the frames, but the log must not fill up with it.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1) << log.Joined();
    // Swaps the obstructing file for a real folder, after which the same path can be written.
    std::filesystem::remove(dir_.File("blocked"));
    std::filesystem::create_directories(dir_.File("blocked"));
    EXPECT_TRUE(Prefs::Flush());  // as at the next pause or quit
    // The flush above wrote the data, but the controller's mark is cleared only by its own
    // successful call.
    Save().WriteToStorage();
    EXPECT_FALSE(Save().isWritingPrefs);
    EXPECT_TRUE(std::filesystem::exists(dir_.File("blocked/prefs.json")));
}

// --- every key and default ---------------------------------------------------------------------------

struct KeyRow {
    const char* key;
    // What the getter returns while the key is absent.
    int32_t defaultValue;
    std::function<int32_t(Controller&)> get;  // the getter as an int (flags 0/1)
    std::function<void(Controller&, int32_t)> set;
    // Tells the kinds of getter apart: a number reads as 2, a flag tested with > 0 as 1, and a
    // flag tested with == 1 as 0.
    int32_t stored2Reads;  // the getter's answer when the store holds 2
};

int32_t B(bool b) {
    return b ? 1 : 0;
}

TEST_F(SaveTest, EveryKeyHasItsDefaultAndIsWrittenOnlyWhenChanged) {
    const KeyRow rows[] = {
        {"walletEnergy", 0, [](Controller& c) { return c.Badges(); },
         [](Controller& c, int32_t v) { c.SetBadges(v); }, 2},
        {"walletCoins", 0, [](Controller& c) { return c.Glimcoins(); },
         [](Controller& c, int32_t v) { c.SetGlimcoins(v); }, 2},
        {"hasIntroEverBeenCompleted", 0, [](Controller& c) { return B(c.HasIntroEverBeenCompleted()); },
         [](Controller& c, int32_t v) { c.SetHasIntroEverBeenCompleted(v != 0); }, 1},
        {"hasGameEverBeenCompleted", 0, [](Controller& c) { return B(c.HasGameEverBeenCompleted()); },
         [](Controller& c, int32_t v) { c.SetHasGameEverBeenCompleted(v != 0); }, 1},
        {"hasDailyEverBeenCompleted", 0, [](Controller& c) { return B(c.HasDailyEverBeenCompleted()); },
         [](Controller& c, int32_t v) { c.SetHasDailyEverBeenCompleted(v != 0); }, 0},
        {"areFreeGlimcoinsAwarded", 0, [](Controller& c) { return B(c.AreFreeGlimcoinsAwarded()); },
         [](Controller& c, int32_t v) { c.SetAreFreeGlimcoinsAwarded(v != 0); }, 0},
        {"areFreeGlimcoinsAwarded", 0, [](Controller& c) { return B(c.HasFreeGlimcoinsAwarded()); },
         [](Controller& c, int32_t v) { c.SetHasFreeGlimcoinsAwarded(v != 0); }, 0},
        {"starTutorialWasShown", 0, [](Controller& c) { return B(c.StarTutorialWasShown()); },
         [](Controller& c, int32_t v) { c.SetStarTutorialWasShown(v != 0); }, 0},
        {"definedVictories", 0, [](Controller& c) { return c.DefinedVictories(); },
         [](Controller& c, int32_t v) { c.SetDefinedVictories(v); }, 2},
        {"definedFailStreak", 0, [](Controller& c) { return c.DefinedFailStreak(); },
         [](Controller& c, int32_t v) { c.SetDefinedFailStreak(v); }, 2},
        {"lastTeaserIndex", -2, [](Controller& c) { return c.LastKnownTeaserIndex(); },
         [](Controller& c, int32_t v) { c.SetLastKnownTeaserIndex(v); }, 2},
        {"videoTeaserViewed_3", 0, [](Controller& c) { return B(c.GetTeaserIndexSeen(3)); },
         [](Controller& c, int32_t v) { c.SetTeaserIndexSeen(3, v != 0); }, 0},
    };
    for (const KeyRow& row : rows) {
        // Starts each row with its key absent, as two rows share "areFreeGlimcoinsAwarded" and the
        // second would otherwise find the first one's value.
        Prefs::DeleteAll();
        // A new controller per row starts with no write pending, so the mark checked below belongs
        // to this row's setter.
        Controller save(links_);
        EXPECT_EQ(row.get(save), row.defaultValue) << row.key;
        row.set(save, row.defaultValue);  // the default, with the key absent: nothing to write
        EXPECT_FALSE(Prefs::HasKey(row.key)) << row.key;
        EXPECT_FALSE(save.isWritingPrefs) << row.key;
        row.set(save, 1);
        // -99 is neither a default nor a value set here, so an absent key cannot pass for a stored
        // one.
        EXPECT_EQ(Prefs::GetInt(row.key, -99), 1) << row.key;
        EXPECT_TRUE(save.isWritingPrefs) << row.key;
        EXPECT_EQ(row.get(save), 1) << row.key;
        // Goes past the setter, which for the flags can store only 0 or 1.
        Prefs::SetInt(row.key, 2);
        EXPECT_EQ(row.get(save), row.stored2Reads) << row.key;
    }
}

TEST_F(SaveTest, NegativeVictoriesAndFailStreaksAreIgnored) {
    // Valid values come first, so that an ignored call can be told from one that resets the number
    // to 0.
    Save().SetDefinedVictories(4);
    Save().SetDefinedFailStreak(2);
    Save().SetDefinedVictories(-1);
    Save().SetDefinedFailStreak(-3);
    EXPECT_EQ(Save().DefinedVictories(), 4);
    EXPECT_EQ(Save().DefinedFailStreak(), 2);
}

TEST_F(SaveTest, ANegativeTeaserIndexMarksTheFirstTeaserSeen) {
    // The setter raises -1 to 0, so the mark lands on the first teaser's key and no key with a
    // negative number appears.
    Save().SetTeaserIndexSeen(-1, true);
    EXPECT_EQ(Prefs::GetInt("videoTeaserViewed_0"), 1);
    EXPECT_FALSE(Prefs::HasKey("videoTeaserViewed_-1"));
    EXPECT_TRUE(Save().GetTeaserIndexSeen(0));
    EXPECT_FALSE(Save().GetTeaserIndexSeen(-1));  // the getter takes the index as it is
}

TEST_F(SaveTest, TheGlimcoinTotalKeepsTheCoreMirrorInStep) {
    // -1 differs from both the default total and the 12 set below, so only the callback can
    // produce the match.
    int32_t mirror = -1;
    links_.walletCoinsChanged = [&](int32_t v) { mirror = v; };
    Save().SetGlimcoins(12);
    EXPECT_EQ(mirror, 12);
}

TEST_F(SaveTest, TheDailyCompletionIsCopiedIntoTheBattery) {
    Battery::BatteryProfile profile;
    std::optional<Battery::Controller> battery;
    // Creates the battery when first asked, which lets the test see that the controller's
    // constructor is what asks for it.
    links_.battery = [&] {
        if (!battery) battery.emplace(&profile);
        return &*battery;
    };
    // Stored before the controller exists, because its constructor reads the flag and passes it
    // on.
    Prefs::SetInt("hasDailyEverBeenCompleted", 1);
    Save();  // the constructor creates the battery and fills its buffer
    ASSERT_TRUE(battery);
    EXPECT_TRUE(battery->HasDailyEverBeenCompletedBuffer());
    // The setter has to update the buffer itself; no getter runs between this call and the check
    // of the buffer.
    Save().SetHasDailyEverBeenCompleted(false);
    EXPECT_FALSE(battery->HasDailyEverBeenCompletedBuffer());
    EXPECT_EQ(Prefs::GetInt("hasDailyEverBeenCompleted"), 0);
}

TEST_F(SaveTest, PlayerTimeIsStoredAsFileTimeText) {
    EXPECT_EQ(Save().PlayerTime(), Clock::FileTimeEpochTicks);  // "0": 1601-01-01
    const int64_t when = Utc(2024, 6, 10, 12, 30);
    Save().SetPlayerTime(when);
    // The stored text counts ticks from 1601, so the epoch is subtracted from the clock's ticks.
    // The number is far too large for the store's 32-bit ints, which is why it is kept as text.
    EXPECT_EQ(Prefs::GetString("playerTime"), std::to_string(when - Clock::FileTimeEpochTicks));
    EXPECT_TRUE(Save().isWritingPrefs);
    EXPECT_EQ(Save().PlayerTime(), when);
    Prefs::SetString("playerTime", "12x");  // a damaged value reads as the default
    EXPECT_EQ(Save().PlayerTime(), Clock::FileTimeEpochTicks);
}

TEST(StoredTimeTest, DecimalTextReadsOnlyWholeNumbers) {
    // A parsed zero is a result of its own, distinct from the empty optional that marks text which
    // cannot be read.
    EXPECT_EQ(ParseDecimal("0"), 0);
    EXPECT_EQ(ParseDecimal("-108000000000"), -108'000'000'000);
    EXPECT_EQ(ParseDecimal("9223372036854775807"), INT64_MAX);
    // One above the largest 64-bit value is refused, not cut down to the maximum.
    EXPECT_EQ(ParseDecimal("9223372036854775808"), std::nullopt);
    EXPECT_EQ(ParseDecimal(""), std::nullopt);
    // The whole text must be digits with at most a leading minus: a plus sign or a trailing blank
    // spoils it.
    EXPECT_EQ(ParseDecimal("+5"), std::nullopt);
    EXPECT_EQ(ParseDecimal("5 "), std::nullopt);
}

// --- day-scoped counters -----------------------------------------------------------------------------

TEST_F(SaveTest, DailyCountersBelongToTheChallengeDay) {
    At(Utc(2024, 6, 10, 6, 59, 59), 120);  // 08:59 local, still the challenge of the 9th
    Save().SetDailyCheckpointsAccomplished(2);
    Save().SetDailyDistanceAccumulated(2400);
    Save().SetDailyScoreAccumulated(500);
    EXPECT_EQ(Prefs::GetInt("dailyCheckpointsSeed"), Day(2024, 6, 9));
    // Two checkpoints are done, so the third is next: 3 times the default distance of 1000, as no
    // reward profile is linked.
    EXPECT_EQ(Save().NextCheckpointDistance(), 3000);
    // Clears the pending mark, so that the one seen after the change can come only from reading a
    // counter.
    Save().WriteToStorage();

    Clock::AdvanceTicks(Second);  // 07:00 UTC: a new challenge
    // Renews this counter alone. Each counter has its own stored day and is cleared by its own
    // first access.
    EXPECT_EQ(Save().DailyCheckpointsAccomplished(), 0);
    EXPECT_EQ(Prefs::GetInt("dailyCheckpointsSeed"), Day(2024, 6, 10));
    EXPECT_TRUE(Save().isWritingPrefs);  // the reading stored the new day
    EXPECT_EQ(Save().DailyDistanceAccumulated(), 0);
    EXPECT_EQ(Save().DailyScoreAccumulated(), 0);
    // The all-time best carries no day, so it survives the change that clears the daily score.
    EXPECT_EQ(Save().AllTimeBestDailyScore(), 500);
    EXPECT_EQ(Save().NextCheckpointDistance(), 1000);
}

TEST_F(SaveTest, TheDailyScoreIsReplacedButTheAllTimeBestOnlyGrows) {
    Save().SetDailyScoreAccumulated(800);
    // The lower score replaces the 800 of the same day, while the comparison with the all-time
    // best leaves that one at 800.
    Save().SetDailyScoreAccumulated(300);
    EXPECT_EQ(Save().DailyScoreAccumulated(), 300);
    EXPECT_EQ(Save().AllTimeBestDailyScore(), 800);
    Save().SetDailyScoreAccumulated(950);
    EXPECT_EQ(Save().AllTimeBestDailyScore(), 950);
}

TEST_F(SaveTest, ASetterOnANewDayKeepsAValueEqualToYesterdays) {
    Save().SetDailyDistanceAccumulated(700);
    Clock::AdvanceTicks(24 * Hour);
    // Equal to the stored number, so a setter that compared values only would do nothing. The old
    // day would then remain and the next read would return 0.
    Save().SetDailyDistanceAccumulated(700);
    EXPECT_EQ(Prefs::GetInt("dailyDistanceSeed"), Controller::DaySeedLeaderboard());
    EXPECT_EQ(Save().DailyDistanceAccumulated(), 700);
}

TEST_F(SaveTest, TheCheckpointDistanceComesFromTheLiveRewardProfile) {
    Game::RewardProfile reward;
    links_.reward = &reward;
    Save().SetDailyCheckpointsAccomplished(1);
    // Changed after the controller was built: it follows the pointer on each call, so the second
    // checkpoint is due at 2 times 750.
    reward.checkpointDistance = 750;  // a remote change in memory
    EXPECT_EQ(Save().NextCheckpointDistance(), 1500);
}

// --- recent victories ---------------------------------------------------------------------------------

struct RingRow {
    const char* what;
    int32_t capacity;
    std::vector<int32_t> before;  // slots 0.. as stored (0 = free)
    int32_t day;
    // Can be longer than the slots stored before: the ring without slots starts with none and
    // still ends with a day in slot 0.
    std::vector<int32_t> after;
};

TEST(PreferenceThingTest, AddTakesTheFirstFreeSlotElseTheOldest) {
    // These tests use no fixture, so they reset the shared store themselves at both ends. No file
    // is opened; the values live in memory.
    Prefs::ResetForTests();
    const RingRow rows[] = {
        {"empty ring", 3, {0, 0, 0}, 10, {10, 0, 0}},
        {"first free slot in order", 3, {7, 0, 0}, 10, {7, 10, 0}},
        {"a gap is filled first", 3, {7, 0, 9}, 10, {7, 10, 9}},
        {"full: the smallest day", 3, {9, 7, 8}, 10, {9, 10, 8}},
        {"full, ties: the lowest index", 3, {8, 7, 7}, 10, {8, 10, 7}},
        {"the same day twice takes two slots", 3, {10, 0, 0}, 10, {10, 10, 0}},
        {"no slots: slot 0 anyway", 0, {}, 10, {10}},
    };
    for (const RingRow& row : rows) {
        // Slots left by the previous row would otherwise be taken for this row's.
        Prefs::DeleteAll();
        PreferenceThing ring(row.capacity, "dailyVictory");
        for (size_t i = 0; i < row.before.size(); ++i)
            Prefs::SetInt("dailyVictory_" + std::to_string(i), row.before[i]);
        EXPECT_TRUE(ring.Add(row.day)) << row.what;
        for (size_t i = 0; i < row.after.size(); ++i) {
            // Looks at every listed slot, so a day written to the wrong place or a second slot
            // overwritten by mistake shows up too.
            EXPECT_EQ(Prefs::GetInt("dailyVictory_" + std::to_string(i)), row.after[i])
                << row.what << " slot " << i;
        }
    }
    Prefs::ResetForTests();
}

TEST(PreferenceThingTest, VictoriesCountWithinTheLastDaysTodayIncluded) {
    Prefs::ResetForTests();
    PreferenceThing ring(3, "dailyVictory");
    // Today is passed in as a plain number, so the clock plays no part in this test.
    const int32_t today = 739'000;
    auto Store = [](int32_t a, int32_t b, int32_t c) {
        Prefs::SetInt("dailyVictory_0", a);
        Prefs::SetInt("dailyVictory_1", b);
        Prefs::SetInt("dailyVictory_2", c);
    };
    // The limit is 739000 - 5 = 738995, and only later days count. 739000, 738998 and 738996 all
    // do.
    Store(today, today - 2, today - 4);
    EXPECT_TRUE(ring.IsVictoriesInDays(5, today, 3));
    // The last slot now holds 738995 itself, which is not later than the limit, so two victories
    // remain.
    Store(today, today - 2, today - 5);  // five days back is outside
    EXPECT_FALSE(ring.IsVictoriesInDays(5, today, 3));
    EXPECT_TRUE(ring.IsVictoriesInDays(5, today, 2));
    // Without slots the count is 0. That misses a demand of 1 but meets a demand of 0.
    PreferenceThing none(0, "dailyVictory");
    EXPECT_FALSE(none.IsVictoriesInDays(5, today, 1));
    EXPECT_TRUE(none.IsVictoriesInDays(5, today, 0));
    Prefs::ResetForTests();
}

TEST_F(SaveTest, TheStreakNeedsThreeVictoriesOnTheLastFiveLocalDays) {
    // 10:00 on June 6 in local time. With steps of 48 hours the victories fall on the local 6th,
    // 8th and 10th.
    At(Utc(2024, 6, 6, 20), -10 * 60);
    for (int i = 0; i < 3; ++i) {
        // Asked before each victory is added, so it sees none, one and then two of the three
        // required.
        EXPECT_FALSE(Save().IsDailyVictoriesInDays());
        Save().AddDailyVictory();
        Clock::AdvanceTicks(48 * Hour);
    }
    // The loop's last step had moved on to the 12th. Back on the 10th, days after the 5th count,
    // which takes in all three.
    Clock::AdvanceTicks(-48 * Hour);  // the day of the third victory
    EXPECT_TRUE(Save().IsDailyVictoriesInDays());
    // On the 11th only days after the 6th count, so the victory of the 6th drops out and two are
    // left.
    Clock::AdvanceTicks(24 * Hour);  // the first is now five days back
    EXPECT_FALSE(Save().IsDailyVictoriesInDays());
    // The slot count is the default streak length in the links, as this test leaves links_
    // untouched.
    EXPECT_EQ(Save().preferenceThing->Capacity, 3);
    EXPECT_EQ(Save().preferenceThing->SaveString, "dailyVictory");
}

}  // namespace
}  // namespace Quorvin::Orvex::Core::Save
