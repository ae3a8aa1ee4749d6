// Battery.Controller: the play-time battery. Starting a story level costs charge; the battery refills a
// step every few minutes of real time, also while the game is closed, and can be refilled with packs or
// frozen full for a bought period of unlimited play. Every value lives in the preference store and is
// flushed at once.
//
// Points in time are UTC ticks (engine::Clock) and are stored as decimal file-time text; durations are
// tick counts. Elapsed time is always the difference of two UTC instants, so a change of the local
// offset (daylight saving, travel) neither costs nor gives anything.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "data/battery/battery_profile.h"
#include "engine/core/event.h"
#include "framework/widgets/battery_display.h"

namespace Quorvin::Orvex::Core::StateHelper {
class Controller;
}

namespace Quorvin::Orvex::Core::Battery {

class Controller {
public:
    static constexpr std::string_view ChargeKey = "batteryCharge";
    static constexpr std::string_view ChargeTimeKey = "batteryChargeTime";
    static constexpr std::string_view PlayerTimeKey = "batteryPlayerTime";
    static constexpr std::string_view OverchargeKey = "batteryOvercharge";
    static constexpr std::string_view WalletCoinsKey = "walletCoins";

    // The rest of the core as the battery reaches it; whoever creates the controller wires these. An
    // unwired energy total reads as 0, so energy packs are refused rather than given away.
    struct Links {
        std::function<StateHelper::Controller*()> stateHelper;  // the hand-over note (start gate)
        std::function<int32_t()> badges;                        // the energy total (pack 1's wallet)
        std::function<void(int32_t)> setBadges;
        std::function<void(int32_t)> walletCoinsChanged;  // keeps the core's Glimcoin mirror in step
    };

    explicit Controller(BatteryProfile* data, Links links = {});

    engine::Event<> energyIncreaseAction;  // a refill step added charge
    engine::Event<> timeCheckedAction;     // a check has run
    int64_t nextRecharge = 0;              // UTC ticks; kept by RechargeCountdown
    BatteryProfile* data;
    float checkTimer = 0.0f;
    Links links;

    // Stored values.
    int32_t Charge();
    void SetCharge(int32_t value);
    int64_t ChargeTime();
    void SetChargeTime(int64_t utcTicks);
    int64_t PlayerTime();
    void SetPlayerTime(int64_t utcTicks);
    int64_t Overcharge();
    void SetOvercharge(int64_t ticks);
    int32_t TessmarkCoins();
    void SetTessmarkCoins(int32_t value);

    bool IsFullyCharged() { return Charge() == data->maxCharges; }
    bool IsOvercharged() { return Overcharge() > 0; }
    float ChargePercentage();
    float ChargePercentageBeforeDecrease();

    // Last-known values for the notification schedule, which runs when the app goes to the background
    // and must not read the store then.
    bool IsFullyChargedBuffer() const { return isFullyChargedBuffer_; }
    void SetIsFullyChargedBuffer(bool value) { isFullyChargedBuffer_ = value; }
    bool IsOverchargedBuffer() const { return isOverchargedBuffer_; }
    void SetIsOverchargedBuffer(bool value) { isOverchargedBuffer_ = value; }
    bool HasDailyEverBeenCompletedBuffer() const { return hasDailyEverBeenCompletedBuffer_; }
    void SetHasDailyEverBeenCompletedBuffer(bool value) { hasDailyEverBeenCompletedBuffer_ = value; }
    int32_t ChargeBuffer() const { return chargeBuffer_; }
    void SetChargeBuffer(int32_t value) { chargeBuffer_ = value; }
    int64_t ChargeTimeBuffer() const { return chargeTimeBuffer_; }
    void SetChargeTimeBuffer(int64_t utcTicks) { chargeTimeBuffer_ = utcTicks; }

    // The ticker: at most one check per call, every checkIntervallSeconds of unscaled time (every call
    // when the interval is 0 or less).
    void IterateTime();
    void IterateTime(float unscaledDeltaTime);
    void CheckCharge();

    bool IsPoweredEnoughToStart(bool isConsumingEnergy);
    void ConsumeStartEnergy();
    bool TryRechargePackFromEnergy(float rechargePercentage, int32_t purchaseCost, bool isApplied,
                                   bool isAllowingWaste);
    bool TryRechargePackFromCoins(float rechargePercentage, int32_t purchaseCost, bool isApplied,
                                  bool isAllowingWaste);
    int32_t PercentageToCharge(float percentage) const;
    float ChargeToPercentage(int32_t charges) const;

    bool AddOverchargedInMinutes(int32_t minutes);
    bool OverchargeCountdown(int64_t& remainingTicks);
    bool RechargeCountdown(int64_t& remainingTicks);
    void TriggerTimeChecked();
    // The battery as its displays show it; the countdowns are asked only when the battery is not full or
    // is overcharged.
    BatteryReading Reading();

private:
    enum class Wallet { Energy, Coins };
    bool TryRechargePack(Wallet wallet, float pct, int32_t cost, bool isApplied, bool isAllowingWaste);
    int32_t Badges() const;

    bool isFullyChargedBuffer_ = false;
    bool isOverchargedBuffer_ = false;
    bool hasDailyEverBeenCompletedBuffer_ = false;
    int32_t chargeBuffer_ = 0;
    int64_t chargeTimeBuffer_ = 0;
};

// A duration as the log shows it: "[-][d.]hh:mm:ss[.fffffff]".
std::string TimeSpanText(int64_t ticks);

}  // namespace Quorvin::Orvex::Core::Battery
