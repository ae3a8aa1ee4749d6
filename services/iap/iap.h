// IAP: the game's wrapper around the platform's purchase service. It registers the consumables with their
// payouts, tracks whether the store is ready, starts purchases for the store pages and tells them how
// each one ended; it gives the localized price and the payout of a product.
//
// Every delivered purchase is credited here, by the product the store delivered, whether or not a page
// waits for it (one restored at start-up, one that completes after its page closed, one of another
// product than the page asked for): the payout goes to the wallet, the golden tickets or the battery,
// the transaction is noted as credited, the store is flushed, and only then is the purchase confirmed to
// the store. A delivery whose transaction was credited before (the app was killed before it could
// confirm, and the store delivers it again) is confirmed without a second credit; one that cannot be
// stored is left unconfirmed, so the store delivers it again at the next start. The pages only show the
// result.
//
// Sections: products | the wrapper | store callbacks | crediting
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/store.h"
#include "services/analytics/social_events.h"

namespace Quorvin::Orvex::Core {

class IAP final : public engine::StoreListener {
public:
    enum class State { Initializing = 0, InitializationFailed = 1, Initialized = 2 };
    using Reason = engine::PurchaseFailureReason;

    // ---- products ----

    struct Product {
        std::string id;
        std::string_view payoutType;  // "coin", "ticket" or "chargeTime" (hours)
        double quantity;
    };

    inline static const std::string coin1Id = std::string(SocialEvents::bundleId) + ".hc1";
    inline static const std::string coin2Id = std::string(SocialEvents::bundleId) + ".hc2";
    inline static const std::string coin3Id = std::string(SocialEvents::bundleId) + ".hc3";
    inline static const std::string coin4Id = std::string(SocialEvents::bundleId) + ".hc4";
    inline static const std::string coin5Id = std::string(SocialEvents::bundleId) + ".hc5";
    inline static const std::string ticket1Id = std::string(SocialEvents::bundleId) + ".goldenticket";
    inline static const std::string batterySmallId = std::string(SocialEvents::bundleId) + ".3hrbattery";
    inline static const std::string batteryBigId = std::string(SocialEvents::bundleId) + ".24hrbattery";
    static constexpr double coin1Amount = 5, coin2Amount = 20, coin3Amount = 100, coin4Amount = 200,
                            coin5Amount = 500, ticket1Amount = 5, batterySmallAmount = 3,
                            batteryBigAmount = 24;

    // The consumables in the order they are registered with the store.
    static const std::vector<Product>& Products();
    // The product with that id, or null.
    static const Product* Find(std::string_view id);

    // Preference key of the transactions credited lately (a list of ids).
    static constexpr std::string_view creditedKey = "iapCredited";
    // How many credited transactions are remembered; a store delivers an owed purchase again only
    // until it is confirmed, so the last few are enough.
    static constexpr size_t creditedKept = 64;

    // ---- the wrapper ----

    // Creates the one instance, which starts the store's set-up; later calls do nothing.
    static void Initialize();
    static State state() { return state_; }
    static bool Exists() { return instance_ != nullptr; }

    // Stores both callbacks (replacing earlier ones) and starts the purchase. Assumes Initialized.
    // onCompleted hears the product the store delivered, already credited.
    static void Purchase(const std::string& product, std::function<void(const std::string&)> onCompleted,
                         std::function<void(Reason)> onFailed);
    static void ClearPurchaseCallbacks();
    // A purchase was started and the store has not answered it yet.
    static bool PurchaseInProgress() { return instance_ != nullptr && instance_->awaiting_; }

    // The store's price text; "N/A" when the store is not ready, has no products or lacks the id.
    static std::string LocalizedPrice(std::string_view id);
    // The whole part of the payout's quantity; 0 for an empty id, a store not ready or an unknown id.
    static int32_t PayoutQuantity(std::string_view id);

    // Tests: back to before the start.
    static void ResetForTests();

    // ---- store callbacks ----

    void OnInitializeFailed(engine::InitializationFailureReason reason) override;
    engine::PurchaseProcessingResult ProcessPurchase(const engine::StorePurchase& purchase) override;
    void OnPurchaseFailed(const std::string& productId, Reason reason) override;
    void OnInitialized() override;

    // ---- crediting ----

    // Credits a delivered purchase once per transaction and flushes; false when it cannot be credited
    // or stored (the purchase must then stay unconfirmed).
    static bool Credit(const engine::StorePurchase& purchase);
    static bool WasCredited(std::string_view transactionId);

private:
    IAP();

    inline static std::unique_ptr<IAP> instance_;
    inline static State state_ = State::Initializing;

    std::function<void(const std::string&)> onPurchaseComplete_;
    std::function<void(Reason)> onPurchaseFailed_;
    bool awaiting_ = false;
};

}  // namespace Quorvin::Orvex::Core
