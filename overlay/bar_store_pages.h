// The overlay's store pages: the Glimcoin packs (BarBuyCoinsState) and the purchase error shown over the
// page whose purchase failed (BarShopErrorState). The purchase service credits what was bought; these
// pages start the purchase and show how it ended.
#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/platform/store.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "framework/views/view2d.h"
#include "overlay/bar_machine.h"
#include "overlay/view_global_bars.h"

namespace Quorvin::Orvex::Bar {

class ViewShopError;

class ViewBuyCoins : public View2D {
public:
    engine::Ref<engine::Button> back;
    engine::Ref<engine::Button> bundle1;
    engine::Ref<engine::Text> bundle1Amount;
    engine::Ref<engine::Text> bundle1Price;
    engine::Ref<engine::Button> bundle2;
    engine::Ref<engine::Text> bundle2Amount;
    engine::Ref<engine::Text> bundle2Price;
};

class BarBuyCoinsState final : public BarUpdateBehaviour {
public:
    // The product of the purchase in progress; empty otherwise.
    std::string currentId;

    void OnEnter() override;
    void OnLeave() override;
    void OnUpdate() override;

    void OnClose();
    void OnBundle1();
    void OnBundle2();
    void OnBundle3();
    void OnBundle4();
    void OnBundle5();
    void OnBundle(const std::string& id);
    // The purchase service has credited the delivered product: the page shows the new wallet.
    void PurchaseSuccessful(const std::string& delivered);
    void PurchasedFailed(engine::PurchaseFailureReason reason);
    // Shows the wallet in the top bars, with the counter's animation when it grew.
    void ShowWallet();
    void Return();

private:
    BarMachine& bar() { return static_cast<BarMachine&>(*machine); }
    void BindButtons();
    void ReleaseButtons();

    ViewBuyCoins* view_ = nullptr;
    ViewGlobalBars* bars_ = nullptr;
    TopBarListeners barListeners_;
};

class BarShopErrorState final : public BarUpdateBehaviour {
public:
    void OnEnter() override;
    void OnLeave() override;
    void OnUpdate() override;
    // Pops and runs the top back action (the Return of the page below) without going idle first.
    void OnClose();

private:
    ViewShopError* view_ = nullptr;
};

}  // namespace Quorvin::Orvex::Bar
