// Sections: products | the wrapper | store callbacks | crediting
#include "services/iap/iap.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/debug.h"
#include "engine/platform/clock.h"
#include "engine/storage/prefs.h"
#include "framework/sound/sounds.h"
#include "services/core/core_context.h"
#include "services/core/core_machine.h"
#include "services/rewards/reward_controller.h"
#include "state/battery/battery_controller.h"

namespace Quorvin::Orvex::Core {

using engine::Prefs;

// ---- products ----

const std::vector<IAP::Product>& IAP::Products() {
    // Built on the first call and never changed afterwards, so the pointers that Find hands out
    // stay valid while the app runs.
    static const std::vector<Product> products = {
        {coin1Id, "coin", coin1Amount},
        {coin2Id, "coin", coin2Amount},
        {coin3Id, "coin", coin3Amount},
        {coin4Id, "coin", coin4Amount},
        {coin5Id, "coin", coin5Amount},
        {ticket1Id, "ticket", ticket1Amount},
        {batterySmallId, "chargeTime", batterySmallAmount},
        {batteryBigId, "chargeTime", batteryBigAmount},
    };
    return products;
}

const IAP::Product* IAP::Find(std::string_view id) {
    for (const Product& product : Products())
        if (product.id == id) return &product;
    return nullptr;
}

// ---- the wrapper ----

IAP::IAP() {
    state_ = State::Initializing;
}

void IAP::Initialize() {
    if (instance_) return;
    // The store gets a bare pointer to this object as its listener, so the instance has to exist
    // before the call below and outlive the store's callbacks.
    instance_.reset(new IAP());
    std::vector<std::string> ids;
    for (const Product& product : Products()) ids.push_back(product.id);
    engine::Store::Service().Initialize(instance_.get(), ids);
}

void IAP::Purchase(const std::string& product, std::function<void(const std::string&)> onCompleted,
                   std::function<void(Reason)> onFailed) {
    // Without an instance neither callback is stored or called, so the caller hears nothing.
    if (!instance_) return;
    instance_->onPurchaseComplete_ = std::move(onCompleted);
    instance_->onPurchaseFailed_ = std::move(onFailed);
    // Set before the store is asked, so that an answer arriving during the call itself already
    // finds the purchase awaited.
    instance_->awaiting_ = true;
    engine::Store::Service().InitiatePurchase(product);
}

// Drops only the callbacks: awaiting_ stays set, so PurchaseInProgress remains true until the
// store answers, and a purchase that completes later is still credited, but without callback or
// sound.
void IAP::ClearPurchaseCallbacks() {
    if (!instance_) return;
    instance_->onPurchaseComplete_ = nullptr;
    instance_->onPurchaseFailed_ = nullptr;
}

std::string IAP::LocalizedPrice(std::string_view id) {
    engine::StoreService& store = engine::Store::Service();
    if (state_ != State::Initialized || !store.HasProducts()) return "N/A";
    const engine::StoreProduct* product = store.Product(id);
    return product != nullptr ? product->localizedPriceString : "N/A";
}

int32_t IAP::PayoutQuantity(std::string_view id) {
    if (id.empty() || state_ != State::Initialized) return 0;
    const Product* product = Find(id);
    // The id must be known both to the table here and to the store's catalogue; the quantity
    // itself comes from the table.
    if (product == nullptr || engine::Store::Service().Product(id) == nullptr) return 0;
    return static_cast<int32_t>(std::floor(product->quantity));
}

void IAP::ResetForTests() {
    // state_ is static and would survive the instance, so it is put back separately.
    instance_.reset();
    state_ = State::Initializing;
}

// ---- store callbacks ----

void IAP::OnInitialized() {
    state_ = State::Initialized;
}

// No retry follows while the app runs.
void IAP::OnInitializeFailed(engine::InitializationFailureReason reason) {
    state_ = State::InitializationFailed;
    engine::Debug::Log(std::string(engine::ToString(reason)));
}

engine::PurchaseProcessingResult IAP::ProcessPurchase(const engine::StorePurchase& purchase) {
    // A repeated delivery skips the purchase event and the credit, yet still informs a waiting
    // page and returns Complete.
    const bool repeated = WasCredited(purchase.transactionId);
    if (!repeated) {
        if (SocialEvents* events = SocialEvents::Instance()) {
            const engine::StoreProduct* product = engine::Store::Service().Product(purchase.productId);
            events->LogPurchaseEvent(product != nullptr ? product->localizedPrice : "0",
                                     product != nullptr ? product->isoCurrencyCode : "", purchase.productId);
        }
        if (!Credit(purchase)) {
            engine::Debug::LogError("The purchase of " + purchase.productId + " (" + purchase.transactionId +
                                    ") could not be credited; the store will deliver it again.");
            return engine::PurchaseProcessingResult::Pending;
        }
    }
    // A page that waits hears of it, whatever was delivered; a delivery nobody asked for (restored at
    // start-up, or repeated after a kill) only credits.
    if (awaiting_) {
        // Cleared before the callback runs: if the callback starts another purchase, the flag that
        // purchase sets is not overwritten here.
        awaiting_ = false;
        if (onPurchaseComplete_) {
            // Called through a copy, because the callback may clear or replace the stored one,
            // which would destroy the function while it is running.
            std::function<void(const std::string&)> done = onPurchaseComplete_;
            done(purchase.productId);
            Sounds::Play("UpgradePurchase");
        }
    }
    return engine::PurchaseProcessingResult::Complete;
}

void IAP::OnPurchaseFailed(const std::string&, Reason reason) {
    awaiting_ = false;
    if (onPurchaseFailed_) {
        // Copied for the same reason as in ProcessPurchase.
        std::function<void(Reason)> failed = onPurchaseFailed_;
        failed(reason);
    }
}

// ---- crediting ----

namespace {

nlohmann::json CreditedList() {
    const std::string text = Prefs::GetString(IAP::creditedKey, "[]");
    // With exceptions switched off, malformed text yields a discarded value, which is not an
    // array, so it reads as an empty list.
    nlohmann::json list = nlohmann::json::parse(text, nullptr, false);
    return list.is_array() ? list : nlohmann::json::array();
}

}  // namespace

bool IAP::WasCredited(std::string_view transactionId) {
    // Entries that are not strings are skipped first, since get_ref would throw on them.
    for (const nlohmann::json& entry : CreditedList())
        if (entry.is_string() && entry.get_ref<const std::string&>() == transactionId) return true;
    return false;
}

bool IAP::Credit(const engine::StorePurchase& purchase) {
    const Product* product = Find(purchase.productId);
    // Both refusals come before anything is written, so a refused purchase leaves neither a note
    // nor a payout behind.
    if (product == nullptr) return false;
    const auto quantity = static_cast<int32_t>(std::floor(product->quantity));
    Battery::Controller* battery = nullptr;
    // The battery is looked up only for chargeTime and is null without a running core or a battery
    // profile. The last payout branch below relies on this pointer, so a new payout type in the
    // table needs a branch of its own.
    if (product->payoutType == "chargeTime" && (battery = CoreMachine::Battery()) == nullptr) return false;

    // The transaction is noted before the payout: every write of the store from here on carries both.
    nlohmann::json list = CreditedList();
    // New ids go to the end and the oldest leave from the front: with 64 stored, the 65th pushes
    // out the first.
    list.push_back(purchase.transactionId);
    while (list.size() > creditedKept) list.erase(list.begin());
    Prefs::SetString(creditedKey, list.dump());

    if (product->payoutType == "coin") {
        // The running total and the stored one change together: 30 coins plus a pack of 20 makes
        // both 50.
        CoreContext::walletCoins += quantity;
        Prefs::SetInt("walletCoins", CoreContext::walletCoins);
    } else if (product->payoutType == "ticket") {
        const std::string_view key = Game::RewardController::GoldenTicketAmountKey;
        Prefs::SetInt(key, Prefs::GetInt(key, 0) + quantity);
    } else {
        // The table counts hours, the battery minutes: a quantity of 3 becomes 180.
        const int32_t minutes = quantity * 60;
        // Brought up to now first: unlimited play is counted down from the last check, which may lie
        // hours back, and would otherwise eat into the hours just bought.
        battery->CheckCharge();
        // Filled by OverchargeCountdown in clock ticks, hence the conversion of the minutes: with
        // 90 minutes left, a 3-hour purchase sets 270 minutes' worth of ticks.
        int64_t remaining = 0;
        // Bought while unlimited play still runs (a restored purchase, or one of another product): the
        // hours are added to what is left rather than refused.
        if (battery->OverchargeCountdown(remaining))
            battery->SetOvercharge(remaining + static_cast<int64_t>(minutes) * engine::Clock::TicksPerMinute);
        else
            battery->AddOverchargedInMinutes(minutes);
    }
    // The flush result is the result of the whole credit: on false, ProcessPurchase answers
    // Pending instead of confirming.
    return Prefs::Flush();
}

}  // namespace Quorvin::Orvex::Core
