/*
 * Runs the battery controller against a preference file in a temporary folder and a clock that
 * stands still until a test moves it, so refill times can be compared to the tick. The fixture
 * owns the wallets, the start note and the battery profile and hands them over through links or by
 * pointer. A test puts a battery state in the store, moves the clock, lets the controller check,
 * and reads the result from the controller, the store or the captured log. Store and clock are
 * global, so SetUp and TearDown reset them around each test.
 */
#include "state/battery/battery_controller.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "data/battery/battery_profile.h"
#include "engine/core/debug.h"
#include "engine/platform/clock.h"
#include "engine/storage/prefs.h"
#include "engine/testing/temp_dir.h"
#include "state/save/stored_time.h"
#include "state/state_helper/state_helper.h"

namespace Quorvin::Orvex::Core::Battery {
namespace {

using engine::Clock;
using engine::Prefs;
using StateHelper::Launch;

constexpr int64_t Minute = Clock::TicksPerMinute;
// An ordinary fixed instant; the offset changes in the daylight saving test are made by hand
// through SetOffset.
const int64_t Start = Clock::FromDate(2024, 3, 30, 22, 0, 0);  // UTC, the night before a spring change

// Sessions are controllers over one shared store. Links are copied when a controller is built, so
// a test that changes links_ must do so before its first call of Battery or Charging.
class BatteryTest : public ::testing::Test {
protected:
    void SetUp() override {
        Prefs::ResetForTests();
        Prefs::Open(PrefsPath());
        Clock::SetFixed(Start);
        Clock::SetOffset(60);
        links_.stateHelper = [this] { return &stateHelper_; };
        links_.badges = [this] { return badges_; };
        links_.setBadges = [this](int32_t v) { badges_ = v; };
        links_.walletCoinsChanged = [this](int32_t v) { mirroredCoins_ = v; };
    }
    void TearDown() override {
        Prefs::ResetForTests();
        Clock::UseSystem();
    }

    std::string PrefsPath() const { return dir_.File("prefs.json"); }

    Controller& Battery() {
        // Built on first use, so store entries that a test writes beforehand are what the first
        // controller meets.
        if (battery_.empty()) NewSession();
        return battery_.back();
    }
    // The game closed and started again: the store is read back from its file.
    Controller& NewSession() {
        // Closing writes the store out and opening reads it back, so a value set just before the
        // first session survives it. Charging relies on this when its call of Battery creates the
        // controller.
        Prefs::Close();
        Prefs::Open(PrefsPath());
        battery_.emplace_back(&profile_, links_);
        return battery_.back();
    }
    // A new player's battery in a new session, set to `charge` (under unlimited play when overcharged).
    Controller& FreshBattery(int32_t charge, bool overcharged) {
        // The order matters: the store is emptied before the session starts, the first check
        // stamps the times, and the wanted charge goes in last because starting unlimited play
        // fills the battery and would overwrite it.
        Prefs::DeleteAll();
        Controller& b = NewSession();
        b.CheckCharge();
        if (overcharged) b.AddOverchargedInMinutes(60);
        Prefs::SetInt(Controller::ChargeKey, charge);
        return b;
    }
    // A battery at `charge` whose refill period started now.
    void Charging(int32_t charge) {
        Prefs::SetInt(Controller::ChargeKey, charge);
        // No time lies between the stamp and the check, so the check adds nothing and the charge
        // stays as set.
        Battery().SetChargeTime(Clock::UtcNowTicks());
        Battery().CheckCharge();
    }
    static void Wait(int64_t minutes) { Clock::AdvanceTicks(minutes * Minute); }
    // The next refill step comes `minutes` from now, not a minute sooner, and adds one charge.
    static void ExpectNextStepIn(Controller& b, int64_t minutes) {
        // Leaves the clock `minutes` further on. The battery must be below its maximum, or the
        // last comparison cannot hold. The check one minute early also shows that checking in
        // mid-period does not restart the period.
        const int32_t charge = b.Charge();
        Wait(minutes - 1);
        b.CheckCharge();
        EXPECT_EQ(b.Charge(), charge);
        Wait(1);
        b.CheckCharge();
        EXPECT_EQ(b.Charge(), charge + 1);
    }

    engine::testing::TempDir dir_;
    engine::LogCapture log_;
    BatteryProfile profile_;
    StateHelper::Controller stateHelper_;
    Controller::Links links_;
    int32_t badges_ = 0;
    // -1 is no balance a test uses, so it means that the mirror callback has not run.
    int32_t mirroredCoins_ = -1;
    // A deque keeps references to its elements valid when another is added at the end, so a
    // Controller& from an earlier session survives NewSession. A vector could move its elements.
    std::deque<Controller> battery_;
};

TEST_F(BatteryTest, NewPlayerStartsFullAndOneStartRefillsAfterOneStep) {
    Controller& b = Battery();
    EXPECT_EQ(b.Charge(), 10);
    EXPECT_TRUE(b.IsFullyChargedBuffer());
    int refills = 0;
    b.energyIncreaseAction.Add([&] { ++refills; });

    Wait(90);  // a full battery does not bank time for later
    // No check runs after the wait, so the start itself has to stamp the charge time. With the old
    // stamp, 90 minutes would count as four steps of 20 and give the charge straight back.
    ASSERT_TRUE(b.IsPoweredEnoughToStart(true));
    EXPECT_EQ(b.Charge(), 9);
    EXPECT_EQ(b.ChargeTime(), Clock::UtcNowTicks());

    ExpectNextStepIn(b, 20);
    EXPECT_TRUE(b.IsFullyChargedBuffer());
    EXPECT_EQ(refills, 1);
}

TEST_F(BatteryTest, RefillsWhileClosedStepByStepUpToTheMaximum) {
    struct Case {
        int32_t charge;
        int64_t minutesClosed;
        int32_t chargeAfter;
        int refills;
        bool counting;  // RechargeCountdown runs
        int64_t nextInMinutes;
    };
    // With 20 minutes a step, 65 minutes closed from 5 charges give three steps (8 charges) and 5
    // minutes towards the next, which leaves 15. 100000 minutes would hold 5000 steps, but the
    // refill stops at 10 charges, and so do the events.
    const Case cases[] = {
        {5, 65, 8, 3, true, 15},  {5, 19, 5, 0, true, 1},        {5, 20, 6, 1, true, 20},
        {9, 20, 10, 1, false, 0}, {0, 100000, 10, 10, false, 0}, {3, 139, 9, 6, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.charge << " charges, closed " << c.minutesClosed << " min");
        Prefs::DeleteAll();
        Charging(c.charge);
        Wait(c.minutesClosed);
        Controller& b = NewSession();
        int refills = 0;
        // Subscribed before the first check, so the refill for the closed time is counted: one
        // event for each step, not one for the whole catch-up.
        b.energyIncreaseAction.Add([&] { ++refills; });
        b.CheckCharge();
        EXPECT_EQ(b.Charge(), c.chargeAfter);
        EXPECT_EQ(refills, c.refills);
        // Starting from -1 proves that the countdown writes 0 when it returns false, rather than
        // leaving the argument alone.
        int64_t remaining = -1;
        EXPECT_EQ(b.RechargeCountdown(remaining), c.counting);
        EXPECT_EQ(remaining, c.nextInMinutes * Minute);
    }
}

// Stamping at each check while full keeps the refill period from starting early: the 45 minutes
// here must not count towards a charge spent later.
TEST_F(BatteryTest, FullBatteryKeepsStampingTheChargeTime) {
    Controller& b = Battery();
    b.CheckCharge();
    Wait(45);
    b.CheckCharge();
    EXPECT_EQ(b.ChargeTime(), Clock::UtcNowTicks());
    int64_t remaining = -1;
    EXPECT_FALSE(b.RechargeCountdown(remaining));
    EXPECT_EQ(remaining, 0);
}

TEST_F(BatteryTest, ClockTurnedBackRestartsTheRefillPeriod) {
    Charging(5);
    Controller& b = Battery();
    Wait(15);
    b.CheckCharge();
    log_.Clear();

    // The clock now stands 45 minutes before the stored charge time. The charge is kept, but the
    // 15 minutes already waited are lost: the next step takes a full 20 minutes from here.
    Wait(-60);
    b.CheckCharge();
    EXPECT_TRUE(log_.Contains("Cheating\nPlayer turned clock back, charge time reset.\n"));
    EXPECT_EQ(b.Charge(), 5);
    EXPECT_EQ(b.ChargeTime(), Clock::UtcNowTicks());
    ExpectNextStepIn(b, 20);
}

// Elapsed time is taken between UTC instants, so moving the local offset either way is no time at all.
TEST_F(BatteryTest, DaylightSavingChangeNeitherCostsNorGives) {
    Charging(5);
    Controller& b = Battery();
    const int64_t chargeTime = b.ChargeTime();
    // Three waits of 5 minutes stay below one step. Measured in local time, the first change would
    // add an hour, worth three steps, and the second would look like a clock turned back.
    for (int32_t offset : {120, 60, 120}) {
        Wait(5);
        Clock::SetOffset(offset);
        b.CheckCharge();
        EXPECT_EQ(b.Charge(), 5);
        EXPECT_EQ(b.ChargeTime(), chargeTime);
    }
    EXPECT_FALSE(log_.Contains("Cheating"));
    Wait(5);
    b.CheckCharge();
    EXPECT_EQ(b.Charge(), 6);

    // The same rule for unlimited play: the offset drops by 60 while 10 real minutes pass, and
    // exactly those 10 are taken off.
    ASSERT_TRUE(b.AddOverchargedInMinutes(60));
    Clock::SetOffset(60);
    Wait(10);
    b.CheckCharge();
    EXPECT_EQ(b.Overcharge(), 50 * Minute);
}

TEST_F(BatteryTest, StoredTextStaysTheUtcFileTime) {
    Controller& b = Battery();
    EXPECT_EQ(Prefs::GetString(Controller::PlayerTimeKey, "0"), "0");
    const std::string nowText = std::to_string(Clock::ToFileTimeUtc(Clock::UtcNowTicks()));
    b.ChargeTime();  // the first read replaces "0" by now
    EXPECT_EQ(Prefs::GetString(Controller::ChargeTimeKey), nowText);
    // The clock has not moved, so the stored player time must equal the text taken before the
    // offset changed.
    Clock::SetOffset(-600);
    b.CheckCharge();
    EXPECT_EQ(Prefs::GetString(Controller::PlayerTimeKey), nowText);
    b.AddOverchargedInMinutes(3);
    // A duration is stored as its plain tick count, without the file-time conversion that instants
    // get.
    EXPECT_EQ(Prefs::GetString(Controller::OverchargeKey), std::to_string(3 * Minute));
}

TEST_F(BatteryTest, UnreadableStoredTimesCountAsTheirDefault) {
    // Three ways for text to fail as a number: no digits, a value beyond 64 bits, and a sign
    // alone. A charge time then reads as now, a player time as file time 0 and a duration as none.
    Prefs::SetString(Controller::ChargeTimeKey, "yesterday");
    Prefs::SetString(Controller::PlayerTimeKey, "99999999999999999999999");
    Prefs::SetString(Controller::OverchargeKey, "-");
    Controller& b = Battery();
    EXPECT_EQ(b.ChargeTime(), Clock::UtcNowTicks());
    EXPECT_EQ(b.PlayerTime(), Clock::FromFileTimeUtc(0));
    EXPECT_FALSE(b.IsOvercharged());
    b.CheckCharge();
    EXPECT_EQ(b.Charge(), 10);
}

// A charge time ahead of the clock (a hand-edited save) counts as now: the battery refills from here on,
// not once the clock reaches the stored time.
TEST_F(BatteryTest, ChargeTimeInTheFutureCountsAsNow) {
    // One minute and about a hundred years ahead. The first factor is 64-bit, so the product is
    // computed in that width.
    for (const int64_t ahead : {int64_t{1}, int64_t{60} * 24 * 365 * 100}) {
        SCOPED_TRACE(ahead);
        Prefs::DeleteAll();
        Prefs::SetInt(Controller::ChargeKey, 5);
        // The store holds no player time here, so the charge time has to be recognised as too late
        // by itself. Taken as stored, one minute ahead would delay the next step to 21 minutes.
        Save::WriteFileTimeUtc(Controller::ChargeTimeKey, Clock::UtcNowTicks() + ahead * Minute);
        Controller& b = NewSession();
        b.CheckCharge();
        EXPECT_EQ(b.ChargeTime(), Clock::UtcNowTicks());
        EXPECT_EQ(Save::ReadFileTimeUtc(Controller::ChargeTimeKey), Clock::UtcNowTicks());
        ExpectNextStepIn(b, 20);
    }
}

TEST_F(BatteryTest, UnlimitedPlayRunsDownInRealTimeAlsoWhileClosed) {
    Charging(3);
    Controller& b = Battery();
    ASSERT_TRUE(b.AddOverchargedInMinutes(180));
    EXPECT_EQ(b.Charge(), 10);
    EXPECT_TRUE(b.IsOverchargedBuffer());
    int64_t remaining = 0;
    ASSERT_TRUE(b.OverchargeCountdown(remaining));
    EXPECT_EQ(remaining, 180 * Minute);

    // Neither the gate nor a direct ConsumeStartEnergy takes charge during unlimited play.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(b.IsPoweredEnoughToStart(true));
    b.ConsumeStartEnergy();
    EXPECT_EQ(b.Charge(), 10);

    Wait(60);
    b.CheckCharge();
    EXPECT_EQ(b.Overcharge(), 120 * Minute);

    // 120 minutes were left and 150 pass while closed, so the period ends with nothing below zero.
    // The battery stays full afterwards, and the next start pays again.
    Wait(150);
    Controller& after = NewSession();
    after.CheckCharge();
    EXPECT_FALSE(after.IsOvercharged());
    EXPECT_FALSE(after.OverchargeCountdown(remaining));
    EXPECT_EQ(after.Charge(), 10);
    ASSERT_TRUE(after.IsPoweredEnoughToStart(true));
    EXPECT_EQ(after.Charge(), 9);
}

TEST_F(BatteryTest, ClockTurnedBackNeverExtendsUnlimitedPlay) {
    Controller& b = Battery();
    b.CheckCharge();
    ASSERT_TRUE(b.AddOverchargedInMinutes(180));
    Wait(30);
    b.CheckCharge();
    EXPECT_EQ(b.Overcharge(), 150 * Minute);

    // Going back 120 minutes must not turn 150 remaining into 270. The following 10 minutes count
    // at once, so the countdown does not wait for the clock to catch up with its earlier reading.
    Wait(-120);
    b.CheckCharge();
    EXPECT_TRUE(log_.Contains("Cheating"));
    EXPECT_EQ(b.Overcharge(), 150 * Minute);
    Wait(10);
    b.CheckCharge();
    EXPECT_EQ(b.Overcharge(), 140 * Minute);
}

TEST_F(BatteryTest, SecondUnlimitedPlayAndEmptyLengthsAreRefused) {
    Controller& b = Battery();
    b.CheckCharge();
    for (int32_t minutes : {0, -5}) {
        // Cleared in each round, or the message from the first length would satisfy the check for
        // the second.
        log_.Clear();
        EXPECT_FALSE(b.AddOverchargedInMinutes(minutes));
        EXPECT_TRUE(log_.Contains("Developer error, can't pass less than zero time.\n"));
        EXPECT_FALSE(b.IsOvercharged());
    }
    ASSERT_TRUE(b.AddOverchargedInMinutes(180));
    Wait(1);
    b.CheckCharge();
    log_.Clear();
    // A longer period neither replaces nor extends the running one: 179 minutes remain.
    EXPECT_FALSE(b.AddOverchargedInMinutes(1440));
    EXPECT_TRUE(log_.Contains("Already overcharged for 02:59:00.\n"));
    EXPECT_EQ(b.Overcharge(), 179 * Minute);
}

TEST_F(BatteryTest, StartGate) {
    struct Case {
        const char* name;
        bool overcharged;
        Launch launch;
        int32_t charge;
        bool consume;
        bool started;
        int32_t chargeAfter;
        Launch launchAfter;
    };
    // The cases fix the gate's order. Unlimited play is asked first and leaves a TapStart note in
    // place; otherwise the note lets the start through without charge and is cleared; after that a
    // charge is needed. CountdownStart is no free pass and stays set.
    const Case cases[] = {
        {"tap start after a recharge", false, Launch::TapStart, 0, true, true, 0, Launch::None},
        {"tap start takes nothing", false, Launch::TapStart, 5, true, true, 5, Launch::None},
        {"empty", false, Launch::None, 0, true, false, 0, Launch::None},
        {"countdown start pays", false, Launch::CountdownStart, 1, true, true, 0, Launch::CountdownStart},
        {"check only", false, Launch::None, 5, false, true, 5, Launch::None},
        {"unlimited play comes first", true, Launch::TapStart, 10, true, true, 10, Launch::TapStart},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Controller& b = FreshBattery(c.charge, c.overcharged);
        stateHelper_.launch = c.launch;
        EXPECT_EQ(b.IsPoweredEnoughToStart(c.consume), c.started);
        EXPECT_EQ(b.Charge(), c.chargeAfter);
        EXPECT_EQ(stateHelper_.launch, c.launchAfter);
    }
}

TEST_F(BatteryTest, TapStartIsConsumedByExactlyOneStart) {
    Controller& b = Battery();
    // With no charge in the store, the note alone lets the first start through, and the second
    // finds neither.
    Prefs::SetInt(Controller::ChargeKey, 0);
    stateHelper_.launch = Launch::TapStart;
    EXPECT_TRUE(b.IsPoweredEnoughToStart(true));
    EXPECT_FALSE(b.IsPoweredEnoughToStart(true));
}

TEST_F(BatteryTest, StartGateWithoutHandOverNotePaysAsUsual) {
    links_.stateHelper = nullptr;
    Controller& b = Battery();
    EXPECT_TRUE(b.IsPoweredEnoughToStart(true));
    EXPECT_EQ(b.Charge(), 9);
}

TEST_F(BatteryTest, Packs) {
    enum Wallet { Energy, Coins };
    struct Case {
        const char* name;
        int32_t charge;
        bool overcharged;
        Wallet wallet;
        int32_t funds;
        float pct;
        int32_t cost;
        bool applied;
        bool waste;
        bool result;
        int32_t chargeAfter;
        int32_t fundsAfter;
    };
    // A pack's share is turned into charges out of 10: 0.2 gives 2, so from 9 it would reach 11
    // and is refused unless waste is allowed, when it stops at 10 for the full price. A full
    // battery and unlimited play refuse even then. With applied false the answer is given and
    // nothing changes.
    const Case cases[] = {
        {"pack 1 would waste", 9, false, Energy, 5, 0.2f, 1, true, false, false, 9, 5},
        {"pack 1 with waste allowed", 9, false, Energy, 5, 0.2f, 1, true, true, true, 10, 4},
        {"pack 1 fits", 8, false, Energy, 1, 0.2f, 1, true, false, true, 10, 0},
        {"energy short", 5, false, Energy, 0, 0.2f, 1, true, false, false, 5, 0},
        {"pack 2", 5, false, Coins, 3, 0.5f, 2, true, false, true, 10, 1},
        {"coins short", 5, false, Coins, 3, 1.0f, 4, true, true, false, 5, 3},
        {"pack 3 fills whatever is missing", 2, false, Coins, 4, 1.0f, 4, true, true, true, 10, 0},
        {"full", 10, false, Coins, 9, 0.5f, 2, true, true, false, 10, 9},
        {"unlimited play", 10, true, Coins, 9, 0.5f, 2, true, true, false, 10, 9},
        {"asking only, no waste", 5, false, Coins, 9, 0.5f, 2, false, false, true, 5, 9},
        {"asking only, waste", 9, false, Energy, 9, 1.0f, 1, false, true, true, 9, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Controller& b = FreshBattery(c.charge, c.overcharged);
        // The other wallet is emptied, so a pack that charged the wrong one could not succeed.
        badges_ = c.wallet == Energy ? c.funds : 0;
        Prefs::SetInt(Controller::WalletCoinsKey, c.wallet == Coins ? c.funds : 0);
        mirroredCoins_ = -1;
        const bool result = c.wallet == Energy
                                ? b.TryRechargePackFromEnergy(c.pct, c.cost, c.applied, c.waste)
                                : b.TryRechargePackFromCoins(c.pct, c.cost, c.applied, c.waste);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(b.Charge(), c.chargeAfter);
        EXPECT_EQ(c.wallet == Energy ? badges_ : b.TessmarkCoins(), c.fundsAfter);
        // The mirror must hear of coins that were spent, and stay untouched by refusals, mere
        // questions and energy packs.
        const bool paidCoins = c.wallet == Coins && c.fundsAfter != c.funds;
        EXPECT_EQ(mirroredCoins_, paidCoins ? c.fundsAfter : -1);
    }
}

TEST_F(BatteryTest, EnergyPacksAreRefusedWhenTheEnergyTotalIsNotWired) {
    links_.badges = nullptr;
    links_.setBadges = nullptr;
    Charging(5);
    EXPECT_FALSE(Battery().TryRechargePackFromEnergy(0.2f, 1, true, false));
    // A price of 0 is covered even by a total that reads as 0, so this pack goes through without a
    // setter: 5 charges plus 2 make 7.
    EXPECT_TRUE(Battery().TryRechargePackFromEnergy(0.2f, 0, true, false));
    EXPECT_EQ(Battery().Charge(), 7);
}

TEST_F(BatteryTest, PercentageToChargeRoundsHalvesToEven) {
    // Of ten charges, 0.25 is 2.5 and becomes 2, while 0.35 is 3.5 and becomes 4. Rounding halves
    // up would give 3 for the first. A negative share gives 0.
    const std::pair<float, int32_t> cases[] = {{0.25f, 2}, {0.35f, 4}, {0.45f, 4}, {0.15f, 2}, {0.05f, 0},
                                               {0.2f, 2},  {1.0f, 10}, {0.0f, 0},  {-0.3f, 0}};
    for (auto [pct, charges] : cases) EXPECT_EQ(Battery().PercentageToCharge(pct), charges) << pct;
    EXPECT_FLOAT_EQ(Battery().ChargeToPercentage(2), 0.2f);
}

TEST_F(BatteryTest, ChargeIsKeptWithinItsRange) {
    Prefs::SetInt(Controller::ChargeKey, 15);
    Controller& b = Battery();
    EXPECT_EQ(b.Charge(), 10);
    // Reading the charge also corrects the stored value, not just the returned one.
    EXPECT_EQ(Prefs::GetInt(Controller::ChargeKey), 10);
    b.SetCharge(-3);
    EXPECT_EQ(b.Charge(), 0);
    EXPECT_FLOAT_EQ(b.ChargePercentage(), 0.0f);
    // Shows the level one charge higher, as before the last start: at 0 of 10 that is 0.1.
    EXPECT_FLOAT_EQ(b.ChargePercentageBeforeDecrease(), 0.1f);
}

TEST_F(BatteryTest, EveryChangeIsOnDiskAtOnce) {
    Controller& b = Battery();
    b.CheckCharge();
    const int writes = Prefs::WriteCount();
    ASSERT_TRUE(b.IsPoweredEnoughToStart(true));
    EXPECT_GT(Prefs::WriteCount(), writes);
    b.SetTessmarkCoins(7);
    EXPECT_EQ(mirroredCoins_, 7);

    // Read the file as a second process would, without closing (which would flush).
    engine::Prefs::ResetForTests();
    Prefs::Open(PrefsPath());
    EXPECT_EQ(Prefs::GetInt(Controller::ChargeKey), 9);
    EXPECT_EQ(Prefs::GetInt(Controller::WalletCoinsKey), 7);
    EXPECT_EQ(Prefs::GetString(Controller::ChargeTimeKey),
              std::to_string(Clock::ToFileTimeUtc(Clock::UtcNowTicks())));
}

TEST_F(BatteryTest, NothingIsWrittenWhileNothingChanges) {
    Controller& b = Battery();
    b.CheckCharge();
    const int writes = Prefs::WriteCount();
    // Holds because the clock stands still: a full battery stamps the current time, which here
    // equals the stored one.
    for (int i = 0; i < 8; ++i) b.CheckCharge();
    EXPECT_EQ(Prefs::WriteCount(), writes);
}

TEST_F(BatteryTest, TickerChecksFourTimesASecondOfUnscaledTime) {
    Controller& b = Battery();
    int checks = 0;
    b.timeCheckedAction.Add([&] { ++checks; });
    // 120 frames of a sixtieth make two seconds, hence 8 checks at an interval of 0.25 seconds.
    for (int frame = 0; frame < 120; ++frame) b.IterateTime(1.0f / 60.0f);
    EXPECT_EQ(checks, 8);

    checks = 0;
    // Removes the rounding remainder of the 120 additions, so the timer values below are exact
    // enough to compare.
    b.checkTimer = 0.0f;
    b.IterateTime(1.0f);  // a long frame still checks once
    EXPECT_EQ(checks, 1);
    EXPECT_FLOAT_EQ(b.checkTimer, 0.0f);
    // The part beyond the interval is carried over: 0.3 less 0.25 leaves 0.05. In the long frame
    // above, the further whole intervals were dropped instead.
    b.IterateTime(0.3f);
    EXPECT_EQ(checks, 2);
    EXPECT_NEAR(b.checkTimer, 0.05f, 1e-6f);

    // The controller keeps a pointer to the profile, so the change takes effect on the running
    // ticker. Two checks so far plus one for each of three calls make 5.
    profile_.checkIntervallSeconds = 0.0f;
    for (int frame = 0; frame < 3; ++frame) b.IterateTime(0.0f);
    EXPECT_EQ(checks, 5);
}

TEST(TimeSpanTextTest, ReadsAsTheLogShowsIt) {
    // Days and fractions appear when they are not zero, the fraction with seven digits, and a
    // negative duration has one sign in front of the whole text.
    const std::pair<int64_t, const char*> cases[] = {
        {0, "00:00:00"},
        {179 * Minute, "02:59:00"},
        {Clock::TicksPerDay + 2 * Clock::TicksPerHour + 5 * Clock::TicksPerSecond, "1.02:00:05"},
        {Clock::TicksPerSecond / 2, "00:00:00.5000000"},
        {-90 * Clock::TicksPerSecond, "-00:01:30"},
    };
    for (auto [ticks, text] : cases) EXPECT_EQ(TimeSpanText(ticks), text);
}

}  // namespace
}  // namespace Quorvin::Orvex::Core::Battery
