// Sections: entry and leave | battery display | buttons | grants | video | purchases
#include "overlay/bar_recharge_page.h"

#include <tuple>

#include <fmt/format.h>

#include "data/battery/battery_profile.h"
#include "engine/audio/audio_source.h"
#include "engine/math/mathf.h"
#include "engine/platform/clock.h"
#include "framework/sound/sounds.h"
#include "framework/time/time_provider.h"
#include "overlay/view_shop_error.h"
#include "services/ads/ads.h"
#include "services/core/core_machine.h"
#include "services/iap/iap.h"
#include "services/music/music_controller.h"
#include "state/battery/battery_controller.h"
#include "state/state_helper/state_helper.h"

namespace Quorvin::Orvex::Bar {

using Core::CoreMachine;
using Core::IAP;
using Core::StateHelper::Attribute;
using Core::StateHelper::Launch;
using Core::StateHelper::Origin;

namespace {

// A view reference may be unset: Get() then gives null and the call is skipped, so one absent
// label does not stop the rest of the page. Fill and Interactable keep the same rule.
void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get()) t->SetText(value);
}

void Fill(const engine::Ref<engine::Image>& image, float amount) {
    if (engine::Image* i = image.Get()) i->SetFillAmount(amount);
}

void Interactable(const engine::Ref<engine::Button>& button, bool on) {
    if (engine::Button* b = button.Get()) b->SetInteractable(on);
}

}  // namespace

// ---- entry and leave ----

void BarBuyRechargeState::OnEnter() {
    Sounds::Play("MenuOpen");
    stateHelper_ = CoreMachine::StateHelper();
    battery_ = CoreMachine::Battery();
    data_ = battery_ != nullptr ? battery_->data : nullptr;
    view_ = View::Get<ViewBuyRecharges>();
    bars_ = View::Get<ViewGlobalBars>();
    // Without the state helper, the battery or the view, entry ends here with no listener added.
    // energyToken_ is still 0 then, and OnLeave skips its removal.
    if (stateHelper_ == nullptr || battery_ == nullptr || view_ == nullptr) return;
    const Origin origin = stateHelper_->origin;
    if (engine::GameObject* group = view_->adGroupObject.Get())
        group->SetActive(origin != Origin::MapSelect && origin != Origin::BatteryButton);
    // Hidden only until the first OnUpdate: chargeLast is -1 on entry, so a charge of 0 or more
    // counts as changed and both groups are set from it.
    if (engine::GameObject* group = view_->playGroupObject.Get()) group->SetActive(false);
    RefreshBattery();
    WriteOffers();
    BindButtons();
    // The listener captures this page, so its token is kept for OnLeave to remove it.
    energyToken_ = battery_->energyIncreaseAction.Add([this] { OnEnergyIncrease(); });
}

// Undoes OnEnter from whatever point the page has reached: a purchase still waiting for its
// answer, a video routine under way, buttons bound or already released. The purchase callbacks
// capture this page, so they are cleared before anything else.
void BarBuyRechargeState::OnLeave() {
    IAP::ClearPurchaseCallbacks();
    Sounds::Play("MenuClose");
    if (adRoutine_.IsRunning()) machine->StopCoroutine(adRoutine_);
    adRoutine_ = {};
    ReleaseButtons();
    // Matches no charge of 0 or more, so the next visit sets its groups even when the charge is
    // the same as now.
    chargeLast = -1;
    if (battery_ != nullptr && energyToken_ != 0) battery_->energyIncreaseAction.Remove(energyToken_);
    energyToken_ = 0;
}

// Button states and the battery display are refreshed on each update, the two groups only when the
// charge differs from chargeLast.
void BarBuyRechargeState::OnUpdate() {
    if (battery_ == nullptr || view_ == nullptr || data_ == nullptr) return;
    const bool overcharged = battery_->IsOvercharged();
    // The empty share of the battery. With a storeRechargePack1 of 0.25, a battery at 80 percent
    // leaves 0.2 free and recharge2 is off; at 50 percent it leaves 0.5 and recharge2 is on.
    // recharge3 is measured against storeRechargePack2 in the same way.
    const float free = 1.0f - battery_->ChargePercentage();
    Interactable(view_->watchAd, !overcharged);
    Interactable(view_->overchargeSmall, !overcharged);
    Interactable(view_->overchargeBig, !overcharged);
    Interactable(view_->recharge1, !overcharged && !battery_->IsFullyCharged());
    Interactable(view_->recharge2, !overcharged && data_->storeRechargePack1 < free);
    Interactable(view_->recharge3, !overcharged && data_->storeRechargePack2 < free);
    RefreshBattery();
    const int32_t charge = battery_->Charge();
    if (charge == chargeLast) return;
    const Origin origin = stateHelper_->origin;
    if (engine::GameObject* group = view_->adGroupObject.Get())
        group->SetActive(charge < 1 && origin != Origin::BatteryButton);
    if (engine::GameObject* group = view_->playGroupObject.Get())
        group->SetActive(charge > 0 && origin != Origin::MapSelect && origin != Origin::BatteryButton);
    chargeLast = charge;
}

// ---- battery display ----

void BarBuyRechargeState::WriteOffers() {
    // PercentageToCharge turns the pack's share of the battery into the number shown after the
    // plus sign. These texts are written once per entry, not on each update.
    SetText(view_->recharge1Value,
            "+" + std::to_string(battery_->PercentageToCharge(data_->storeRechargePack1)));
    SetText(view_->recharge2Value,
            "+" + std::to_string(battery_->PercentageToCharge(data_->storeRechargePack2)));
    SetText(view_->overchargeBigValue, fmt::format("{0}h", 24));
    SetText(view_->overchargeSmallValue, fmt::format("{0}h", 3));
    Fill(view_->recharge1Cells, data_->storeRechargePack1);
    Fill(view_->recharge3Cells, data_->storeRechargePack3);
    // The tuples hold pointers to the view's references, so the loop writes to the view's own
    // labels. Each cost goes to a label and to its overlay, which must show the same number.
    for (auto [text, overlay, cost] :
         {std::tuple{&view_->recharge1Cost, &view_->recharge1CostOverlay, data_->storeRecharge1Cost},
          std::tuple{&view_->recharge2Cost, &view_->recharge2CostOverlay, data_->storeRecharge2Cost},
          std::tuple{&view_->recharge3Cost, &view_->recharge3CostOverlay, data_->storeRecharge3Cost}}) {
        SetText(*text, std::to_string(cost));
        SetText(*overlay, std::to_string(cost));
    }
    SetText(view_->infinity1Cost, IAP::LocalizedPrice(IAP::batterySmallId));
    SetText(view_->infinity2Cost, IAP::LocalizedPrice(IAP::batteryBigId));
}

// The display object is built anew for each call from the view's references and the battery's
// current reading, so it keeps nothing between calls.
void BarBuyRechargeState::RefreshBattery() {
    BatteryDisplay{view_->batteryAnim.Get(), nullptr, view_->batteryValue.Get(), view_->batteryTimer.Get(),
                   view_->batteryCells.Get()}
        .Show(battery_->Reading());
}

// ---- buttons ----

void BarBuyRechargeState::BindButtons() {
    // Counterpart of ReleaseButtons: it also shows the bars and the view, so one call brings the
    // page back after a video or a cancelled purchase. The view's listeners are added without a
    // look at earlier ones; two calls with no release between them would run a handler twice per
    // click.
    if (bars_ != nullptr) {
        bars_->WriteCounters();
        bars_->ShowBackButton(true);
        barListeners_.Bind(bars_->back.Get(), [this] { OnClose(); });
        barListeners_.Bind(bars_->btnCoins.Get(), [this] { OnCoins(); });
        bars_->Show();
    }
    view_->play->onClick.Add([this] { OnRestart(); });
    view_->watchAd->onClick.Add([this] { OnWatchAd(); });
    view_->recharge1->onClick.Add([this] { OnRecharge1(); });
    view_->recharge2->onClick.Add([this] { OnRecharge2(); });
    view_->recharge3->onClick.Add([this] { OnRecharge3(); });
    view_->overchargeBig->onClick.Add([this] { OnOverchargeBig(); });
    view_->overchargeSmall->onClick.Add([this] { OnOverchargeSmall(); });
    view_->Show();
}

// Also called while the page is still current, before a video or a store purchase, so that no
// button answers meanwhile. A second call from OnLeave finds the listeners already gone and
// changes nothing.
void BarBuyRechargeState::ReleaseButtons() {
    barListeners_.Release();
    if (bars_ != nullptr) bars_->Hide();
    if (view_ == nullptr) return;
    for (engine::Button* button :
         {view_->play.Get(), view_->watchAd.Get(), view_->recharge1.Get(), view_->recharge2.Get(),
          view_->recharge3.Get(), view_->overchargeBig.Get(), view_->overchargeSmall.Get()})
        if (button != nullptr) button->onClick.RemoveAllListeners();
    view_->Hide();
}

// ---- grants ----

void BarBuyRechargeState::Grant() {
    // Has to come before Close, since OnClose may replace this launch value with CountdownStart.
    stateHelper_->launch = Launch::TapStart;
    stateHelper_->attribute = isNextLevel ? Attribute::NextLevel : Attribute::Restarting;
}

// Last step after a grant. Charge must be added before it, because the start energy is taken here;
// with origin BatteryButton it returns first and takes none.
void BarBuyRechargeState::Close() {
    if (stateHelper_->origin == Origin::BatteryButton) return;
    battery_->ConsumeStartEnergy();
    OnClose();
}

// Takes no start energy, which is why the back button can use it directly. After closing, a page
// opened from MapSelect with no store return set gets CountdownStart, overriding the TapStart of
// an earlier Grant.
void BarBuyRechargeState::OnClose() {
    Core::StateHelper::Controller* helper = stateHelper_;
    bar().Close();
    if (helper != nullptr && context->storeReturnsTo == BarContext::StoreReturnsTo::None &&
        helper->origin == Origin::MapSelect)
        helper->launch = Launch::CountdownStart;
}

void BarBuyRechargeState::OnEnergyIncrease() {
    if (view_ == nullptr) return;
    if (engine::Animator* anim = view_->batteryAnim.Get()) anim->SetTrigger("Increase");
    Sounds::Play("BatteryIncrease");
    RefreshBattery();
}

// The recharge call is made twice: with false as third argument its answer decides whether to go
// on, then with true once the start is recorded. A refusal leaves the page as it is, unlike the
// coin packs.
void BarBuyRechargeState::OnRecharge1() {
    if (!battery_->TryRechargePackFromEnergy(data_->storeRechargePack1, data_->storeRecharge1Cost, false,
                                             true))
        return;
    Grant();
    battery_->TryRechargePackFromEnergy(data_->storeRechargePack1, data_->storeRecharge1Cost, true, true);
    if (bars_ != nullptr) bars_->WriteCounters();
    OnEnergyIncrease();
    Close();
}

// Same two calls as OnRecharge1, but a refusal leads to the coin shop.
void BarBuyRechargeState::RechargeFromCoins(float pack, int32_t cost) {
    if (!battery_->TryRechargePackFromCoins(pack, cost, false, true)) {
        OnCoins();
        return;
    }
    Grant();
    battery_->TryRechargePackFromCoins(pack, cost, true, true);
    if (bars_ != nullptr) bars_->WriteCounters();
    OnEnergyIncrease();
    Close();
}

void BarBuyRechargeState::OnRecharge2() {
    RechargeFromCoins(data_->storeRechargePack2, data_->storeRecharge2Cost);
}

void BarBuyRechargeState::OnRecharge3() {
    RechargeFromCoins(data_->storeRechargePack3, data_->storeRecharge3Cost);
}

// The idle state takes this page's place before the shop opens. The shop's back action runs
// Return, which activates this page again.
void BarBuyRechargeState::OnCoins() {
    bar().ActivateBehaviour<BarIdleState>();
    BarMachine::ShowBuyCoins(BackAction(&bar(), [this] { Return(); }));
}

// Adds no charge: Close takes the start energy from what the battery holds.
void BarBuyRechargeState::OnRestart() {
    Grant();
    Close();
}

void BarBuyRechargeState::Return() {
    bar().ActivateBehaviour<BarBuyRechargeState>();
}

// ---- video ----

void BarBuyRechargeState::OnWatchAd() {
    // With no video ready, one is requested and the buttons stay bound, so a later press can
    // succeed.
    if (!Core::Ads::rewardedAd.CanShow(Core::Ads::placementEndOfRunForced)) {
        Core::Ads::rewardedAd.CacheAd();
        return;
    }
    // Released before the routine starts, so a second press during the fade cannot start another
    // one.
    ReleaseButtons();
    adRoutine_ = machine->StartCoroutine(WatchAd());
}

engine::Routine BarBuyRechargeState::WatchAd() {
    co_yield engine::WaitForEndOfFrame{};
    bool success = true;
    Core::Audio::Music::Controller* music = CoreMachine::Music();
    // Both volumes are read before the fade and put back afterwards, so a player who had turned
    // the sound down gets the same level again.
    const float musicVolume = music != nullptr ? music->Volume() : 0.0f;
    const float volume = engine::AudioListener::volume();
    // elapsed grows before the volume is set, so the first pass is already quieter. With frames of
    // 0.06 s and a volume of 1 it goes to 0.6, then 0.2, and the third pass, at 0.18, ends the
    // loop.
    for (float elapsed = 0.0f; elapsed < FadeSeconds; co_yield nullptr) {
        elapsed += TimeProvider::deltaTime;
        engine::AudioListener::SetVolume(engine::Mathf::Lerp(volume, 0.0f, elapsed / FadeSeconds));
        if (music != nullptr) music->SetVolume(engine::Mathf::Lerp(musicVolume, 0.0f, elapsed / FadeSeconds));
    }
    engine::AudioListener::SetVolume(0.0f);
    if (music != nullptr) music->SetVolume(0.0f);
    co_yield Core::Ads::rewardedAd.Show(std::string(Core::Ads::placementEndOfRunForced));
    if (Core::Ads::rewardedAd.result == Core::RewardedAd::Result::Fail) success = false;
    engine::AudioListener::SetVolume(volume);
    if (music != nullptr) music->SetVolume(musicVolume);
    // Comes before the check of the result, so the page is back and usable after a failed video,
    // and also when Close keeps it open.
    BindButtons();
    if (!success) co_return;
    // The reward is the cost of one start, added before Close takes the start energy.
    battery_->SetCharge(battery_->Charge() + data_->startingPowerCost);
    Grant();
    Close();
}

// ---- purchases ----

void BarBuyRechargeState::Overcharge(const std::string& product) {
    if (battery_->IsOvercharged()) return;
    if (IAP::state() != IAP::State::Initialized) {
        WrongIAPState();
        return;
    }
    // The page stays hidden while the store answers. Success and cancelling bind the buttons
    // again; other failures go to the error page, whose back action re-enters this page.
    ReleaseButtons();
    IAP::Purchase(
        product, [this](const std::string& delivered) { PurchasedOvercharge(delivered); },
        [this](engine::PurchaseFailureReason reason) { PurchaseFailed(reason); });
}

void BarBuyRechargeState::OnOverchargeSmall() {
    Overcharge(IAP::batterySmallId);
}

void BarBuyRechargeState::OnOverchargeBig() {
    Overcharge(IAP::batteryBigId);
}

void BarBuyRechargeState::WrongIAPState() {
    if (ViewShopError* error = View::Get<ViewShopError>()) error->SetDefaultReason();
    BarMachine::ShowStoreError(BackAction(&bar(), [this] { Return(); }));
}

// The buttons are bound before Close because Close may leave the page open, and it must then react
// to presses.
void BarBuyRechargeState::PurchasedOvercharge(const std::string&) {
    Grant();
    BindButtons();
    Close();
}

// Cancelling is the player's own choice, so the page simply returns without an error.
void BarBuyRechargeState::PurchaseFailed(engine::PurchaseFailureReason reason) {
    if (reason == engine::PurchaseFailureReason::UserCancelled) {
        BindButtons();
        return;
    }
    if (ViewShopError* error = View::Get<ViewShopError>()) error->SetReason(reason);
    BarMachine::ShowStoreError(BackAction(&bar(), [this] { Return(); }));
}

}  // namespace Quorvin::Orvex::Bar
