// The battery recharge page: packs of charge paid in energy or Glimcoins, 3 or 24 hours of unlimited play
// from the store, a start for watching a rewarded video, and a plain start with the charge there is. A
// grant records how the next run starts and closes the page (from the map's battery button the page
// stays open).
#pragma once

#include "engine/animation/animator.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/platform/store.h"
#include "engine/routine/routine.h"
#include "engine/routine/scheduler.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "framework/views/view2d.h"
#include "overlay/bar_machine.h"
#include "overlay/view_global_bars.h"

namespace Quorvin::Orvex::Core::Battery {
class Controller;
struct BatteryProfile;
}  // namespace Quorvin::Orvex::Core::Battery
namespace Quorvin::Orvex::Core::StateHelper {
class Controller;
}

namespace Quorvin::Orvex::Bar {

class ViewBuyRecharges : public View2D {
public:
    engine::Ref<engine::Button> watchAd, recharge1, recharge2, recharge3, overchargeSmall, overchargeBig;
    engine::Ref<engine::Animator> batteryAnim;  // bool "Infinite", trigger "Increase"
    engine::Ref<engine::Text> batteryValue, batteryTimer;
    engine::Ref<engine::Image> batteryCells;
    engine::Ref<engine::Text> recharge1Value, recharge2Value, overchargeSmallValue, overchargeBigValue;
    engine::Ref<engine::Image> recharge1Cells, recharge2Cells, recharge3Cells;
    engine::Ref<engine::Text> recharge1Cost, recharge2Cost, infinity1Cost, infinity2Cost, recharge3Cost,
        recharge1CostOverlay, recharge2CostOverlay, recharge3CostOverlay;
    engine::Ref<engine::GameObject> adGroupObject, playGroupObject;
    engine::Ref<engine::Button> play;
};

class BarBuyRechargeState final : public BarUpdateBehaviour, public BarNextLevelPage {
public:
    static constexpr float FadeSeconds = 0.15f;

    int32_t chargeLast = -1;

    void OnEnter() override;
    void OnLeave() override;
    void OnUpdate() override;

    void OnClose();
    void Close();
    void OnRestart();
    void OnWatchAd();
    void OnRecharge1();
    void OnRecharge2();
    void OnRecharge3();
    void OnOverchargeSmall();
    void OnOverchargeBig();
    // The purchase service has credited the hours: the page records the start and closes.
    void PurchasedOvercharge(const std::string& delivered);
    void PurchaseFailed(engine::PurchaseFailureReason reason);
    void WrongIAPState();
    void OnCoins();
    void OnEnergyIncrease();
    void Return();

private:
    BarMachine& bar() { return static_cast<BarMachine&>(*machine); }
    void WriteOffers();
    void RefreshBattery();
    void BindButtons();
    void ReleaseButtons();
    void Grant();
    void RechargeFromCoins(float pack, int32_t cost);
    void Overcharge(const std::string& product);
    engine::Routine WatchAd();

    Core::StateHelper::Controller* stateHelper_ = nullptr;
    Core::Battery::Controller* battery_ = nullptr;
    Core::Battery::BatteryProfile* data_ = nullptr;
    ViewBuyRecharges* view_ = nullptr;
    ViewGlobalBars* bars_ = nullptr;
    TopBarListeners barListeners_;
    engine::EventToken energyToken_ = 0;
    engine::Coroutine adRoutine_;
};

}  // namespace Quorvin::Orvex::Bar
