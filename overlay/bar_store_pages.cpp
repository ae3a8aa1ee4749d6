// Sections: coin page | error page
#include "overlay/bar_store_pages.h"

#include "engine/input/input.h"
#include "framework/sound/sounds.h"
#include "overlay/view_shop_error.h"
#include "services/core/core_context.h"
#include "services/iap/iap.h"

namespace Quorvin::Orvex::Bar {

using Core::IAP;

// ---- coin page ----

void BarBuyCoinsState::OnEnter() {
    Sounds::Play("MenuOpen");
    view_ = View::Get<ViewBuyCoins>();
    bars_ = View::Get<ViewGlobalBars>();
    BindButtons();
    if (view_ != nullptr) view_->Show();
}

// Runs on entry and again after a delivered or cancelled purchase, each time after ReleaseButtons
// has cleared the previous set. Without that release the page's buttons would gather a second
// listener and one tap would run OnBundle twice.
void BarBuyCoinsState::BindButtons() {
    if (bars_ != nullptr) {
        bars_->WriteCounters();
        bars_->ShowBackButton(true);
        barListeners_.Bind(bars_->back.Get(), [this] { OnClose(); });
        barListeners_.Bind(bars_->profile.Get(), [this] { bar().SwitchTo(BarPage::Profile); });
        barListeners_.Bind(bars_->upgrades.Get(), [this] { bar().SwitchTo(BarPage::Upgrades); });
        barListeners_.Bind(bars_->settings.Get(), [this] { bar().SwitchTo(BarPage::Settings); });
        bars_->Show();
    }
    if (view_ == nullptr) return;
    view_->back->onClick.Add([this] { OnClose(); });
    view_->bundle1->onClick.Add([this] { OnBundle1(); });
    view_->bundle2->onClick.Add([this] { OnBundle2(); });
    view_->bundle1Amount->SetText(std::to_string(IAP::PayoutQuantity(IAP::coin1Id)));
    view_->bundle2Amount->SetText(std::to_string(IAP::PayoutQuantity(IAP::coin2Id)));
    view_->bundle1Price->SetText(IAP::LocalizedPrice(IAP::coin1Id));
    view_->bundle2Price->SetText(IAP::LocalizedPrice(IAP::coin2Id));
}

// Counterpart of BindButtons, used both when leaving and while a purchase runs. The page's own
// buttons are cleared outright, but the top bars' buttons serve other pages too, so those go
// through barListeners_.
void BarBuyCoinsState::ReleaseButtons() {
    barListeners_.Release();
    if (bars_ != nullptr) bars_->Hide();
    if (view_ == nullptr) return;
    for (engine::Button* button : {view_->back.Get(), view_->bundle1.Get(), view_->bundle2.Get()})
        if (button != nullptr) button->onClick.RemoveAllListeners();
}

// While a purchase runs the page cannot be left: its buttons are released and the back key is ignored,
// so the answer always finds the page it was started from.
void BarBuyCoinsState::OnUpdate() {
    if (!currentId.empty()) return;
    if (engine::Input::TakeKeyDown(engine::KeyCode::Escape)) OnClose();
}

void BarBuyCoinsState::OnClose() {
    Sounds::Play("MenuClose");
    switch (context->storeReturnsTo) {
        case BarContext::StoreReturnsTo::None:
            bar().Close();
            break;
        case BarContext::StoreReturnsTo::Upgrades:
            bar().SwitchTo(BarPage::Upgrades);
            break;
        case BarContext::StoreReturnsTo::Tickets:
            bar().SwitchTo(BarPage::Tickets);
            break;
        default:
            break;
    }
}

void BarBuyCoinsState::OnLeave() {
    ReleaseButtons();
    // The callbacks given to Purchase capture this page, so they must not outlive its stay on
    // screen.
    IAP::ClearPurchaseCallbacks();
    currentId.clear();
    if (view_ != nullptr) view_->Hide();
}

void BarBuyCoinsState::OnBundle1() {
    OnBundle(IAP::coin1Id);
}
void BarBuyCoinsState::OnBundle2() {
    OnBundle(IAP::coin2Id);
}
void BarBuyCoinsState::OnBundle3() {
    OnBundle(IAP::coin3Id);
}
void BarBuyCoinsState::OnBundle4() {
    OnBundle(IAP::coin4Id);
}
void BarBuyCoinsState::OnBundle5() {
    OnBundle(IAP::coin5Id);
}

void BarBuyCoinsState::OnBundle(const std::string& id) {
    if (IAP::state() != IAP::State::Initialized) {
        // The reason is written before the error page opens, because BarShopErrorState only shows
        // the view and sets no text itself.
        if (ViewShopError* error = View::Get<ViewShopError>()) error->SetDefaultReason();
        BarMachine::ShowStoreError(BackAction(&bar(), [this] { Return(); }));
        return;
    }
    // Set before Purchase is called: an answer arriving during the call clears it again, whereas a
    // later assignment would leave the back key ignored for good.
    currentId = id;
    ReleaseButtons();
    IAP::Purchase(
        id, [this](const std::string& delivered) { PurchaseSuccessful(delivered); },
        [this](engine::PurchaseFailureReason reason) { PurchasedFailed(reason); });
}

// The delivered id is not needed: the new total is read from the wallet, not added up from the
// pack's size.
void BarBuyCoinsState::PurchaseSuccessful(const std::string&) {
    BindButtons();
    ShowWallet();
    currentId.clear();
}

void BarBuyCoinsState::ShowWallet() {
    if (bars_ == nullptr) return;
    // The shown number must be read before SetCoins overwrites it. With 200 shown and 700 in the
    // wallet, 200 < 700 plays the animation and then 700 is written; equal numbers play nothing.
    if (bars_->ShownCoins() < Core::CoreContext::walletCoins) bars_->CoinsAdd();
    bars_->SetCoins(Core::CoreContext::walletCoins);
}

// Cancelling is the player's own choice and shows no error: the buttons are bound again and the
// page stays. For other reasons the error page opens with Return as its way back, and binding is
// left to OnEnter.
void BarBuyCoinsState::PurchasedFailed(engine::PurchaseFailureReason reason) {
    currentId.clear();
    if (reason == engine::PurchaseFailureReason::UserCancelled) {
        BindButtons();
        return;
    }
    if (ViewShopError* error = View::Get<ViewShopError>()) error->SetReason(reason);
    BarMachine::ShowStoreError(BackAction(&bar(), [this] { Return(); }));
}

void BarBuyCoinsState::Return() {
    bar().ActivateBehaviour<BarBuyCoinsState>();
}

// ---- error page ----

void BarShopErrorState::OnEnter() {
    Sounds::Play("MenuOpen");
    view_ = View::Get<ViewShopError>();
    if (view_ == nullptr) return;
    view_->back->onClick.Add([this] { OnClose(); });
    view_->ok->onClick.Add([this] { OnClose(); });
    view_->Show();
}

void BarShopErrorState::OnUpdate() {
    if (engine::Input::TakeKeyDown(engine::KeyCode::Escape)) OnClose();
}

void BarShopErrorState::OnClose() {
    context->GoBack();
}

void BarShopErrorState::OnLeave() {
    // Played here and not in OnClose, so it sounds whichever way the page is left, even without a
    // view.
    Sounds::Play("MenuClose");
    if (view_ == nullptr) return;
    view_->back->onClick.RemoveAllListeners();
    view_->ok->onClick.RemoveAllListeners();
    view_->Hide();
}

}  // namespace Quorvin::Orvex::Bar
