// Battery.Controller
//   stored values     Charge, ChargeTime, PlayerTime, Overcharge, TessmarkCoins
//   ticker            IterateTime, CheckCharge
//   start gate        IsPoweredEnoughToStart, ConsumeStartEnergy
//   packs             TryRechargePack..., PercentageToCharge, ChargeToPercentage
//   unlimited play    AddOverchargedInMinutes, OverchargeCountdown, RechargeCountdown
#include "state/battery/battery_controller.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "data/battery/battery_profile.h"
#include "engine/core/debug.h"
#include "engine/loop/time.h"
#include "engine/platform/clock.h"
#include "engine/storage/prefs.h"
#include "state/save/stored_time.h"
#include "state/state_helper/state_helper.h"

namespace Quorvin::Orvex::Core::Battery {
namespace {

using engine::Clock;
using engine::Prefs;

// Stored points and counts share the save controller's decimal-text helpers. A stored value that
// does not read (a damaged store) counts as the key's default "0", so one bad value cannot stop every
// later check.
int64_t ReadNumber(std::string_view key) {
    return Save::ReadDecimal(key);
}
// An unset or unreadable point comes back as FileTimeEpochTicks, which ChargeTime tests for.
int64_t ReadPoint(std::string_view key) {
    return Save::ReadFileTimeUtc(key);
}

// Stores the decimal text and flushes, unless the store already holds that text.
void WriteNumber(std::string_view key, int64_t value) {
    if (Save::WriteDecimal(key, value)) Prefs::Save();
}

int64_t Now() {
    return Clock::UtcNowTicks();
}

}  // namespace

// The profile must not be null: the methods use it without a check. The two flags are primed from
// the store.
Controller::Controller(BatteryProfile* profile, Links wiring) : data(profile), links(std::move(wiring)) {
    isFullyChargedBuffer_ = IsFullyCharged();
    isOverchargedBuffer_ = IsOvercharged();
}

// --- stored values ---------------------------------------------------------------------------------

int32_t Controller::Charge() {
    // An unset charge counts as full, so a new player starts with a full battery. A stored 12 with
    // a maximum of 10 is written back as 10.
    int32_t charge = Prefs::GetInt(ChargeKey, data->maxCharges);
    if (charge > data->maxCharges) {
        charge = data->maxCharges;
        Prefs::SetInt(ChargeKey, charge);
        Prefs::Save();
    }
    chargeBuffer_ = charge;
    return charge;
}

void Controller::SetCharge(int32_t value) {
    // During unlimited play the charge is frozen, so callers that want to change it must do so
    // before the overcharge is set.
    if (IsOvercharged()) return;
    value = std::clamp(value, 0, data->maxCharges);
    // Runs even when the charge was full already, so time spent at full does not count towards a
    // later recharge.
    if (value == data->maxCharges) SetChargeTime(Now());
    isFullyChargedBuffer_ = value == data->maxCharges;
    // An unset key reads as the maximum, so setting a full charge on a fresh store writes nothing.
    if (Prefs::GetInt(ChargeKey, data->maxCharges) == value) return;
    Prefs::SetInt(ChargeKey, value);
    Prefs::Save();
    chargeBuffer_ = value;
}

// The moment the current recharge step counts from. Reading it can write to the store, because an
// unusable value is replaced at once.
int64_t Controller::ChargeTime() {
    int64_t point = ReadPoint(ChargeTimeKey);
    // Unset, or in the future (a hand-edited save): from now. A charge time ahead of the clock would
    // hold back every recharge until the clock caught up.
    const int64_t now = Now();
    if (point == Clock::FileTimeEpochTicks || point > now) {
        point = now;
        WriteNumber(ChargeTimeKey, Clock::ToFileTimeUtc(point));
    }
    chargeTimeBuffer_ = point;
    return point;
}

void Controller::SetChargeTime(int64_t utcTicks) {
    chargeTimeBuffer_ = utcTicks;
    WriteNumber(ChargeTimeKey, Clock::ToFileTimeUtc(utcTicks));
}

// The moment of the last check. Unlike ChargeTime, a value ahead of the clock is returned as it
// is, because CheckCharge uses it to notice a clock turned back.
int64_t Controller::PlayerTime() {
    return ReadPoint(PlayerTimeKey);
}

void Controller::SetPlayerTime(int64_t utcTicks) {
    WriteNumber(PlayerTimeKey, Clock::ToFileTimeUtc(utcTicks));
}

// What is stored is the time left, not an end time, so it shrinks only when CheckCharge subtracts
// what has passed.
int64_t Controller::Overcharge() {
    int64_t ticks = ReadNumber(OverchargeKey);
    isOverchargedBuffer_ = ticks > 0;
    return ticks;
}

void Controller::SetOvercharge(int64_t ticks) {
    isOverchargedBuffer_ = ticks > 0;
    WriteNumber(OverchargeKey, ticks);
}

int32_t Controller::TessmarkCoins() {
    return Prefs::GetInt(WalletCoinsKey, 0);
}

void Controller::SetTessmarkCoins(int32_t value) {
    // An unset key reads as 0, so the key test makes sure that a first balance of 0 is stored too.
    // The flush and the notification follow even when nothing changed.
    if (!Prefs::HasKey(WalletCoinsKey) || Prefs::GetInt(WalletCoinsKey, 0) != value) {
        Prefs::SetInt(WalletCoinsKey, value);
    }
    Prefs::Save();
    if (links.walletCoinsChanged) links.walletCoinsChanged(value);
}

float Controller::ChargePercentage() {
    return static_cast<float>(Charge()) / static_cast<float>(data->maxCharges);
}

BatteryReading Controller::Reading() {
    BatteryReading reading;
    reading.overcharged = IsOvercharged();
    reading.charge = Charge();
    reading.fill = ChargePercentage();
    reading.fullyCharged = IsFullyCharged();
    // A full battery without overcharge has nothing to count down. Otherwise unlimited play takes
    // precedence over the recharge, and a recharge already due shows as 0.
    if (!reading.fullyCharged || reading.overcharged) {
        if (!OverchargeCountdown(reading.remainingTicks) && !RechargeCountdown(reading.remainingTicks))
            reading.remainingTicks = 0;
    }
    return reading;
}

// The fill with one charge added back, capped at full: 4 of 10 gives 0.5, and 10 of 10 stays at 1.
float Controller::ChargePercentageBeforeDecrease() {
    return static_cast<float>(std::min(Charge() + 1, data->maxCharges)) /
           static_cast<float>(data->maxCharges);
}

// --- ticker ----------------------------------------------------------------------------------------

void Controller::IterateTime() {
    // Unscaled time keeps the checks at their pace when the game's time scale changes.
    IterateTime(engine::Time::unscaledDeltaTime());
}

void Controller::IterateTime(float unscaledDeltaTime) {
    const float interval = data->checkIntervallSeconds;
    if (interval > 0.0f) checkTimer += unscaledDeltaTime;
    if (checkTimer >= interval) {
        // Keeps the excess, so the checks do not drift: with an interval of 5 s, a timer at 5.2 s
        // goes on from 0.2 s. After a 12 s frame one check is enough, since CheckCharge works from
        // the clock.
        checkTimer = interval > 0.0f ? std::fmod(checkTimer, interval) : 0.0f;
        CheckCharge();
    }
}

// Brings the stored charge up to date with the clock, however long ago the last check was,
// including time when the app was closed.
void Controller::CheckCharge() {
    const int64_t now = Now();
    // Read before it is overwritten below; both the clock test and the elapsed time need the
    // previous check's moment.
    const int64_t playerTime = PlayerTime();
    if (now < playerTime) {
        engine::Debug::Log("Cheating\nPlayer turned clock back, charge time reset.\n");
        SetChargeTime(now);
    }
    if (IsOvercharged()) {
        // Time the clock went back was never played, so it is not given back either.
        const int64_t elapsed = std::max<int64_t>(now - playerTime, 0);
        // With 30 minutes left and 10 passed since the last check, 20 remain; with 40 passed, 0.
        const int64_t remaining = std::max<int64_t>(Overcharge() - elapsed, 0);
        SetOvercharge(remaining);
        SetPlayerTime(now);
        // Moves along with the clock during unlimited play, so the recharge wait begins only when
        // that play ends.
        SetChargeTime(now);
        timeCheckedAction.Invoke();
        return;
    }
    SetPlayerTime(now);
    // Widened before multiplying, so a long wait in ticks cannot overflow 32 bits.
    const int64_t step = static_cast<int64_t>(data->minutesBeforeCharge) * Clock::TicksPerMinute;
    // Grants one recharge per full step. With a step of 20 minutes and 50 passed, it runs twice
    // and leaves 10 minutes counted towards the next.
    while (now >= ChargeTime() + step) {
        if (Charge() == data->maxCharges) {
            SetChargeTime(now);
            break;
        }
        // Must come before SetCharge, which stamps the current time when the battery becomes full;
        // in the other order this would overwrite that stamp.
        SetChargeTime(ChargeTime() + step);
        SetCharge(Charge() + data->rechargeAmount);
        energyIncreaseAction.Invoke();
    }
    timeCheckedAction.Invoke();
}

// --- start gate ------------------------------------------------------------------------------------

bool Controller::IsPoweredEnoughToStart(bool isConsumingEnergy) {
    if (IsOvercharged()) return true;
    StateHelper::Controller* stateHelper = links.stateHelper ? links.stateHelper() : nullptr;
    if (stateHelper && stateHelper->launch == StateHelper::Launch::TapStart) {
        // The launch state is used up here, so it lets one start through without charge, and the
        // next has to pay.
        stateHelper->launch = StateHelper::Launch::None;
        return true;
    }
    if (Charge() < data->startingPowerCost) return false;
    // Leaving full starts the wait now; otherwise time spent at full would count towards the first
    // recharge.
    if (IsFullyCharged()) SetChargeTime(Now());
    if (isConsumingEnergy) SetCharge(Charge() - data->startingPowerCost);
    return true;
}

// Does not test whether the charge covers the cost: SetCharge clamps the result, so a shortfall
// ends at 0.
void Controller::ConsumeStartEnergy() {
    if (!IsOvercharged()) SetCharge(Charge() - data->startingPowerCost);
}

// --- packs -----------------------------------------------------------------------------------------

int32_t Controller::Badges() const {
    // Without a link the count is 0, so a pack with a positive cost is refused.
    return links.badges ? links.badges() : 0;
}

bool Controller::TryRechargePackFromEnergy(float rechargePercentage, int32_t purchaseCost, bool isApplied,
                                           bool isAllowingWaste) {
    return TryRechargePack(Wallet::Energy, rechargePercentage, purchaseCost, isApplied, isAllowingWaste);
}

bool Controller::TryRechargePackFromCoins(float rechargePercentage, int32_t purchaseCost, bool isApplied,
                                          bool isAllowingWaste) {
    return TryRechargePack(Wallet::Coins, rechargePercentage, purchaseCost, isApplied, isAllowingWaste);
}

// With isApplied false this only answers whether the purchase would go through and changes
// nothing.
bool Controller::TryRechargePack(Wallet wallet, float pct, int32_t cost, bool isApplied,
                                 bool isAllowingWaste) {
    if (IsFullyCharged() || IsOvercharged()) return false;
    const int32_t total = wallet == Wallet::Energy ? Badges() : TessmarkCoins();
    if (total < cost) return false;
    const int32_t charges = PercentageToCharge(pct);
    if (!isAllowingWaste) {
        // With a maximum of 10 and a charge of 8, a pack of 3 is refused here. When waste is
        // allowed it goes through, and SetCharge caps the result at 10.
        if (data->maxCharges - Charge() < charges) return false;
        if (!isApplied) return true;
    } else if (!isApplied) {
        return true;
    }
    // The check at the top has ruled out overcharge, so SetCharge does not ignore this and the
    // payment below buys something.
    SetCharge(Charge() + charges);
    if (wallet == Wallet::Energy) {
        if (links.setBadges) links.setBadges(Badges() - cost);
    } else {
        SetTessmarkCoins(TessmarkCoins() - cost);
    }
    return true;
}

// The percentage is a fraction of the maximum. With 10 charges, 0.25 gives 2.5 and rounds to 2,
// while 0.75 gives 7.5 and rounds to 8; a negative result becomes 0.
int32_t Controller::PercentageToCharge(float percentage) const {
    // The default rounding mode sends halves to the even neighbour.
    const float charges = std::nearbyint(static_cast<float>(data->maxCharges) * percentage);
    return std::max(static_cast<int32_t>(charges), 0);
}

float Controller::ChargeToPercentage(int32_t charges) const {
    return static_cast<float>(charges) / static_cast<float>(data->maxCharges);
}

// --- unlimited play --------------------------------------------------------------------------------

bool Controller::AddOverchargedInMinutes(int32_t minutes) {
    int64_t remaining = 0;
    // Unlimited play does not stack: a second grant is refused while one is running.
    if (OverchargeCountdown(remaining)) {
        engine::Debug::Log(fmt::format("Already overcharged for {0}.\n", TimeSpanText(remaining)));
        return false;
    }
    minutes = std::max(minutes, 0);
    if (minutes == 0) {
        engine::Debug::Log("Developer error, can't pass less than zero time.\n");
        return false;
    }
    // Has to precede SetOvercharge, after which SetCharge would be ignored.
    SetCharge(data->maxCharges);
    SetOvercharge(static_cast<int64_t>(minutes) * Clock::TicksPerMinute);
    // Stamps the player and charge times and notifies the listeners at once, without waiting for
    // the next timed check.
    CheckCharge();
    return true;
}

bool Controller::OverchargeCountdown(int64_t& remainingTicks) {
    remainingTicks = 0;
    if (!IsOvercharged()) return false;
    remainingTicks = Overcharge();
    return true;
}

// False when nothing is recharging, and also when the recharge is overdue and waits for the next
// check to grant it. At the exact moment it is true with 0 left.
bool Controller::RechargeCountdown(int64_t& remainingTicks) {
    remainingTicks = 0;
    if (IsOvercharged() || IsFullyCharged()) return false;
    const int64_t now = Now();
    nextRecharge = ChargeTime() + static_cast<int64_t>(data->minutesBeforeCharge) * Clock::TicksPerMinute;
    if (nextRecharge < now) return false;
    remainingTicks = nextRecharge - now;
    return true;
}

// Lets listeners refresh without running a check or touching the stored values.
void Controller::TriggerTimeChecked() {
    if (timeCheckedAction.HasSubscribers()) timeCheckedAction.Invoke();
}

// Days and the fraction appear only when they are not zero: 90 minutes gives 01:30:00, 25 hours
// give 1.01:00:00, and minus 90 minutes gives -01:30:00.
std::string TimeSpanText(int64_t ticks) {
    std::string text;
    // The magnitude as unsigned, so the most negative count has one too.
    uint64_t magnitude = ticks < 0 ? 0 - static_cast<uint64_t>(ticks) : static_cast<uint64_t>(ticks);
    if (ticks < 0) text += '-';
    const uint64_t perSecond = Clock::TicksPerSecond;
    const uint64_t days = magnitude / Clock::TicksPerDay;
    const uint64_t hours = magnitude / Clock::TicksPerHour % 24;
    const uint64_t minutes = magnitude / Clock::TicksPerMinute % 60;
    const uint64_t seconds = magnitude / perSecond % 60;
    const uint64_t fraction = magnitude % perSecond;
    if (days > 0) text += fmt::format("{}.", days);
    text += fmt::format("{:02}:{:02}:{:02}", hours, minutes, seconds);
    if (fraction > 0) text += fmt::format(".{:07}", fraction);
    return text;
}

}  // namespace Quorvin::Orvex::Core::Battery
