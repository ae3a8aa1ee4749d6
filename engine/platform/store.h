// The platform's in-app purchase service: started once with the product ids the app sells, it answers
// with the catalogue (each product's price text, its price as exact decimal text and its currency) or a
// failure, starts purchases, and hands every delivered purchase to the listener, on the main thread
// between frames. A delivered purchase stays owed until the app confirms it: the store delivers it again
// at the next start until then.
//
// StoreService is what the game calls; SimulatedStore is the implementation in use. Its controls decide
// how the set-up ends, which products the catalogue holds and at what price, how the next purchase ends,
// and which purchases arrive unasked at start-up; it keeps a log of every call and, when given a ledger
// file, remembers owed purchases across runs as the real store's server does.
//
// Sections: types and listener | the service | the simulation | the one in use
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// ---- types and listener ----

enum class PurchaseFailureReason {
    PurchasingUnavailable = 0,
    ExistingPurchasePending = 1,
    ProductUnavailable = 2,
    SignatureInvalid = 3,
    UserCancelled = 4,
    PaymentDeclined = 5,
    DuplicateTransaction = 6,
    Unknown = 7,
};
inline constexpr int32_t PurchaseFailureReasonCount = 8;
std::string_view ToString(PurchaseFailureReason reason);

enum class InitializationFailureReason {
    PurchasingUnavailable = 0,
    NoProductsAvailable = 1,
    AppNotKnown = 2
};
std::string_view ToString(InitializationFailureReason reason);

struct StoreProduct {
    std::string id;
    std::string localizedPriceString;  // "$0.99": shown as it is
    std::string localizedPrice;        // "0.99": the exact decimal amount, for reports
    std::string isoCurrencyCode;       // "USD"
};

struct StorePurchase {
    std::string productId;      // what was delivered (not necessarily what was asked for)
    std::string transactionId;  // unique per purchase; a delivery repeated after a restart keeps it
};

// The app's answer to a delivered purchase: Complete confirms it to the store; Pending keeps it owed, and
// the store delivers it again at the next start (or the app confirms it later).
enum class PurchaseProcessingResult { Complete, Pending };

class StoreListener {
public:
    virtual ~StoreListener() = default;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const StorePurchase& purchase) = 0;
    virtual void OnPurchaseFailed(const std::string& productId, PurchaseFailureReason reason) = 0;
    virtual void OnInitialized() = 0;
};

// ---- the service ----

class StoreService {
public:
    virtual ~StoreService() = default;
    // Starts the set-up; the listener (not owned, null unsets) hears OnInitialized or OnInitializeFailed,
    // then every owed purchase.
    virtual void Initialize(StoreListener* listener, const std::vector<std::string>& productIds) = 0;
    // The catalogue's entry, or null before the set-up succeeded or for a product the store lacks.
    virtual const StoreProduct* Product(std::string_view id) const = 0;
    virtual bool HasProducts() const = 0;
    virtual void InitiatePurchase(std::string_view productId) = 0;
    // Confirms a purchase the app answered with Pending.
    virtual void ConfirmPendingPurchase(const StorePurchase& purchase) = 0;
};

// ---- the simulation ----

// How the set-up ends.
enum class StoreInitOutcome { Succeeds, FailsUnavailable, FailsNoProducts, FailsAppNotKnown, NeverAnswers };

// How the purchases started from now on end.
struct StorePurchaseOutcome {
    enum class Kind { Succeeds, Fails, Pending };
    Kind kind = Kind::Succeeds;
    PurchaseFailureReason reason = PurchaseFailureReason::Unknown;  // for Fails
    int32_t pendingFrames = 0;     // for Pending: frames the payment waits before it is delivered
    std::string deliveredProduct;  // when set: the product delivered instead of the one asked for
};

// Where the simulation ends the process with SIGKILL, for the tests of a kill mid-purchase.
enum class StoreKillPoint { None, AtDelivery, AtConfirmation };

class SimulatedStore final : public StoreService {
public:
    // The ledger's file name in the data directory, as the app uses it.
    static constexpr std::string_view LedgerFileName = "store-ledger.json";

    struct CatalogueEntry {
        std::string price;     // price text
        std::string amount;    // exact decimal text
        std::string currency;  // ISO code
        bool missing = false;  // the store does not know the product
    };

    void Initialize(StoreListener* listener, const std::vector<std::string>& productIds) override;
    const StoreProduct* Product(std::string_view id) const override;
    bool HasProducts() const override { return initialized_ && !products_.empty(); }
    void InitiatePurchase(std::string_view productId) override;
    void ConfirmPendingPurchase(const StorePurchase& purchase) override;

    // --- test controls ---
    void SetInitOutcome(StoreInitOutcome outcome) { initOutcome_ = outcome; }
    // Frames the set-up's answer waits; 0 answers at the end of the frame it was asked in.
    void SetInitDelayFrames(int32_t frames) { initDelayFrames_ = frames < 0 ? 0 : frames; }
    void SetPurchaseOutcome(StorePurchaseOutcome outcome) { purchaseOutcome_ = std::move(outcome); }
    // Offline: the set-up waits for a network that never comes, and purchases fail as unavailable.
    void SetOffline(bool offline) { offline_ = offline; }
    // The catalogue entry of a product, by full id or by a suffix that starts with '.' (matched against
    // the end of the registered ids). Products without an entry get the default prices.
    void SetCatalogueEntry(std::string key, CatalogueEntry entry);
    // A purchase made elsewhere (another device, an interrupted earlier session) that the store delivers
    // right after the set-up succeeds, unasked. Id or '.'-suffix.
    void AddRestoredPurchase(std::string product) { restored_.push_back(std::move(product)); }
    void SetKillPoint(StoreKillPoint point) { killPoint_ = point; }
    // A file where owed purchases live across runs; empty keeps them in memory only. Owed purchases in
    // the file are delivered again after the next set-up.
    void SetLedgerPath(std::filesystem::path path);

    // {"init": "succeeds"|"purchasingUnavailable"|"noProductsAvailable"|"appNotKnown"|"never",
    //  "initDelayFrames": N, "offline": BOOL,
    //  "products": {"ID or .SUFFIX": {"price": "$0.99", "amount": "0.99", "currency": "USD"} | null},
    //  "purchase": "succeeds"|"cancelled"|"pending"|<reason, e.g. "paymentDeclined">, "pendingFrames": N,
    //  "deliver": "ID or .SUFFIX", "restored": ["ID or .SUFFIX"], "kill": "atDelivery"|"atConfirmation"}
    // Every field may be left out. Errors (engine::JsonError) name the source and the field.
    void LoadControlsJson(const nlohmann::json& document, std::string_view source);

    // --- what the game did ---
    bool Initialized() const { return initialized_; }
    // Every call and answer, in order: "Initialize 8", "-> OnInitialized", "Purchase <id>",
    // "-> ProcessPurchase <id> <tx>", "Confirm <id> <tx>", "-> OnPurchaseFailed <id> <reason>".
    const std::vector<std::string>& CallLog() const { return log_; }
    // Every purchase started (product ids) and every confirmation (transaction ids), in order.
    const std::vector<std::string>& Started() const { return started_; }
    const std::vector<std::string>& Confirmed() const { return confirmed_; }
    // Delivered and not confirmed yet.
    const std::vector<StorePurchase>& Owed() const { return owed_; }
    bool AnswersPending() const { return !pending_.empty(); }

    // One frame has ended: answers whose delay has run out are delivered. The frame hook calls it.
    void EndOfFrame();
    void DeliverAll();

    // Not started, default controls, nothing pending, empty logs, no ledger.
    void Reset();

private:
    enum class Answer { Initialized, InitializeFailed, Delivery, PurchaseFailed };
    struct Queued {
        Answer answer;
        int32_t framesLeft;
        StorePurchase purchase;  // Delivery
        PurchaseFailureReason reason = PurchaseFailureReason::Unknown;
    };

    std::string Resolve(std::string_view key) const;
    std::string NewTransactionId();
    void Queue(Queued q) { pending_.push_back(std::move(q)); }
    void Deliver(const Queued& q);
    void DeliverPurchase(const StorePurchase& purchase);
    void Confirm(const StorePurchase& purchase);
    void ReadLedger();
    void WriteLedger() const;

    StoreListener* listener_ = nullptr;
    std::vector<std::string> registered_;
    std::vector<StoreProduct> products_;
    bool initialized_ = false;
    bool initAsked_ = false;
    StoreInitOutcome initOutcome_ = StoreInitOutcome::Succeeds;
    int32_t initDelayFrames_ = 0;
    StorePurchaseOutcome purchaseOutcome_;
    bool offline_ = false;
    std::vector<std::pair<std::string, CatalogueEntry>> catalogue_;
    std::vector<std::string> restored_;
    StoreKillPoint killPoint_ = StoreKillPoint::None;
    std::filesystem::path ledgerPath_;
    int64_t nextTransaction_ = 1;
    std::vector<StorePurchase> owed_;
    std::vector<Queued> pending_;
    std::vector<std::string> log_, started_, confirmed_;
};

// ---- the one in use ----

class Store {
public:
    static StoreService& Service();
    static SimulatedStore& Simulated();
    // Resets the simulation and hooks its answers into the end of every frame. Call after
    // Engine::ResetAll (the app and the test World do).
    static void Install();
};

}  // namespace engine
