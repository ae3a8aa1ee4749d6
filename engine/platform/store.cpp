// Sections: names | the service's calls | controls | answers | ledger | the one in use
#include "engine/platform/store.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <utility>

#include "engine/core/debug.h"
#include "engine/loop/engine.h"
#include "engine/storage/json.h"

namespace engine {

// ---- names ----

std::string_view ToString(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending:
            return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable:
            return "ProductUnavailable";
        case PurchaseFailureReason::SignatureInvalid:
            return "SignatureInvalid";
        case PurchaseFailureReason::UserCancelled:
            return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined:
            return "PaymentDeclined";
        case PurchaseFailureReason::DuplicateTransaction:
            return "DuplicateTransaction";
        case PurchaseFailureReason::Unknown:
            return "Unknown";
    }
    // Reached only by a value that is none of the enumerators; the switch has no default, so a new
    // enumerator needs its own case.
    return "Unknown";
}

std::string_view ToString(InitializationFailureReason reason) {
    switch (reason) {
        case InitializationFailureReason::PurchasingUnavailable:
            return "PurchasingUnavailable";
        case InitializationFailureReason::NoProductsAvailable:
            return "NoProductsAvailable";
        case InitializationFailureReason::AppNotKnown:
            return "AppNotKnown";
    }
    return "PurchasingUnavailable";
}

namespace {

// The simulation's prices for products the controls leave alone, by order of registration.
struct DefaultPrice {
    // The text shown to the player, currency sign included.
    const char* price;
    // The same price as plain decimal text, without the sign.
    const char* amount;
};
constexpr DefaultPrice kDefaultPrices[] = {{"$0.99", "0.99"},   {"$3.99", "3.99"},   {"$14.99", "14.99"},
                                           {"$24.99", "24.99"}, {"$49.99", "49.99"}, {"$1.99", "1.99"},
                                           {"$2.99", "2.99"},   {"$9.99", "9.99"}};

// A key that begins with a dot matches by ending: ".coins" fits "com.game.coins". Any other key
// must equal the whole id. The length is compared first because the subtraction would wrap around
// for an id shorter than the key.
bool Matches(std::string_view id, std::string_view key) {
    if (!key.empty() && key.front() == '.')
        return id.size() >= key.size() && id.substr(id.size() - key.size()) == key;
    return id == key;
}

[[noreturn]] void KillSelf() {
    // SIGKILL cannot be caught and runs no destructors or exit handlers, so buffered output is
    // written out now or lost.
    std::fflush(nullptr);
    ::kill(::getpid(), SIGKILL);
    // Keeps the promise not to return, should the signal take a moment to arrive.
    for (;;) ::pause();
}

}  // namespace

// ---- the service's calls ----

void SimulatedStore::Initialize(StoreListener* listener, const std::vector<std::string>& productIds) {
    log_.push_back("Initialize " + std::to_string(productIds.size()));
    // Kept as a plain pointer and not owned: it must stay valid for as long as answers can be
    // delivered. Null is allowed; each delivery checks for it.
    listener_ = listener;
    registered_ = productIds;
    initAsked_ = true;
    // Nothing is queued here, so the listener hears neither success nor failure from this call.
    if (offline_ || initOutcome_ == StoreInitOutcome::NeverAnswers) return;
    // The three failing outcomes share one answer; which of them it was is read from initOutcome_
    // at delivery.
    Queued q{initOutcome_ == StoreInitOutcome::Succeeds ? Answer::Initialized : Answer::InitializeFailed,
             initDelayFrames_,
             {}};
    Queue(std::move(q));
}

// Gives null before initialisation as well as for an unknown id. The pointer leads into products_,
// which is rebuilt whenever an initialisation succeeds, so callers should not keep it.
const StoreProduct* SimulatedStore::Product(std::string_view id) const {
    if (!initialized_) return nullptr;
    for (const StoreProduct& product : products_)
        if (product.id == id) return &product;
    return nullptr;
}

void SimulatedStore::InitiatePurchase(std::string_view productId) {
    const std::string id(productId);
    log_.push_back("Purchase " + id);
    started_.push_back(id);
    // Even an immediate refusal goes through the queue with a delay of 0, so the listener is
    // called at the end of a frame and not from inside InitiatePurchase.
    auto fail = [&](PurchaseFailureReason reason) {
        Queued q{Answer::PurchaseFailed, 0, {id, {}}};
        q.reason = reason;
        Queue(std::move(q));
    };
    // The order of these checks decides the reason given: offline wins over an unknown product,
    // and both win over a purchase under way and over the planned outcome.
    if (!initialized_ || offline_) return fail(PurchaseFailureReason::PurchasingUnavailable);
    if (Product(id) == nullptr) return fail(PurchaseFailureReason::ProductUnavailable);
    // Only a queued delivery blocks a new purchase, whatever its product. Queued failures do not
    // count, nor do purchases already delivered but not yet confirmed.
    for (const Queued& q : pending_)
        if (q.answer == Answer::Delivery) return fail(PurchaseFailureReason::ExistingPurchasePending);
    switch (purchaseOutcome_.kind) {
        case StorePurchaseOutcome::Kind::Fails:
            return fail(purchaseOutcome_.reason);
        case StorePurchaseOutcome::Kind::Succeeds:
        case StorePurchaseOutcome::Kind::Pending: {
            // The controls can make the store deliver another product than the one asked for; an
            // empty setting delivers the requested id.
            std::string delivered =
                purchaseOutcome_.deliveredProduct.empty() ? id : Resolve(purchaseOutcome_.deliveredProduct);
            const int32_t frames = purchaseOutcome_.kind == StorePurchaseOutcome::Kind::Pending
                                       ? purchaseOutcome_.pendingFrames
                                       : 0;
            // The transaction id is fixed here, but the purchase is not owed, nor written to the
            // ledger, until it is delivered. Succeeds waits 0 frames, Pending waits pendingFrames.
            Queue(Queued{Answer::Delivery, frames, StorePurchase{std::move(delivered), NewTransactionId()}});
            return;
        }
    }
}

// The later confirmation for a purchase whose ProcessPurchase answered Pending.
void SimulatedStore::ConfirmPendingPurchase(const StorePurchase& purchase) {
    Confirm(purchase);
}

// ---- controls ----

void SimulatedStore::SetCatalogueEntry(std::string key, CatalogueEntry entry) {
    // An entry with the same key is replaced where it stands. Its position matters, because the
    // last entry that matches a product wins.
    for (auto& [k, e] : catalogue_)
        if (k == key) {
            e = std::move(entry);
            return;
        }
    catalogue_.emplace_back(std::move(key), std::move(entry));
}

// Reads the file at once, replacing what is owed in memory. Owed purchases go out when an
// initialisation succeeds, so set the path before that answer is delivered.
void SimulatedStore::SetLedgerPath(std::filesystem::path path) {
    ledgerPath_ = std::move(path);
    ReadLedger();
}

void SimulatedStore::LoadControlsJson(const nlohmann::json& document, std::string_view source) {
    // Everything is read into local variables and assigned together at the end, so an error
    // anywhere leaves the controls as they were.
    JsonView root(document, std::string(source));
    if (!document.is_object()) root.Fail("expected object");
    // Unknown names are refused first, so a misspelt field is reported and not silently ignored.
    for (const auto& [name, value] : document.items()) {
        static constexpr std::string_view known[] = {"init",     "initDelayFrames", "offline",
                                                     "products", "purchase",        "pendingFrames",
                                                     "deliver",  "restored",        "kill"};
        if (std::find(std::begin(known), std::end(known), name) == std::end(known))
            root.Member(name).Fail("unknown field");
    }
    const StoreInitOutcome init = root.Enum("init",
                                            {{"succeeds", StoreInitOutcome::Succeeds},
                                             {"purchasingUnavailable", StoreInitOutcome::FailsUnavailable},
                                             {"noProductsAvailable", StoreInitOutcome::FailsNoProducts},
                                             {"appNotKnown", StoreInitOutcome::FailsAppNotKnown},
                                             {"never", StoreInitOutcome::NeverAnswers}},
                                            initOutcome_);
    const int32_t initDelay = root.Int("initDelayFrames", initDelayFrames_);
    if (initDelay < 0) root.Member("initDelayFrames").Fail("expected a count of frames (0 or more)");
    const bool offline = root.Bool("offline", offline_);

    // New entries go behind the existing ones and thus override them. Within one document the keys
    // come sorted, and a dot sorts before letters, so "com.game.coins" overrides ".coins" wherever
    // each is written.
    std::vector<std::pair<std::string, CatalogueEntry>> catalogue = catalogue_;
    if (root.Has("products")) {
        JsonView products = root.Member("products");
        if (!products.Raw().is_object()) products.Fail("expected an object of products");
        for (const auto& [key, value] : products.Raw().items()) {
            JsonView p = products.Member(key);
            CatalogueEntry entry;
            // Null takes the product out of the catalogue: it is left out of products_, and buying
            // it fails as ProductUnavailable.
            if (value.is_null()) {
                entry.missing = true;
            } else {
                if (!value.is_object()) p.Fail("expected an object or null");
                entry.price = p.String("price");
                entry.amount = p.String("amount");
                entry.currency = p.String("currency", "USD");
            }
            catalogue.emplace_back(key, std::move(entry));
        }
    }

    // Starts from the current outcome, so "pendingFrames" or "deliver" can be changed without
    // repeating "purchase".
    StorePurchaseOutcome outcome = purchaseOutcome_;
    if (root.Has("purchase")) {
        using K = StorePurchaseOutcome::Kind;
        using R = PurchaseFailureReason;
        struct Named {
            K kind;
            R reason;
        };
        // One word sets both the kind and the reason. For "succeeds" and "pending" the reason is
        // only a filler, as InitiatePurchase reads it for Fails alone.
        const Named named =
            root.Enum<Named>("purchase", {{"succeeds", {K::Succeeds, R::Unknown}},
                                          {"pending", {K::Pending, R::Unknown}},
                                          {"cancelled", {K::Fails, R::UserCancelled}},
                                          {"purchasingUnavailable", {K::Fails, R::PurchasingUnavailable}},
                                          {"existingPurchasePending", {K::Fails, R::ExistingPurchasePending}},
                                          {"productUnavailable", {K::Fails, R::ProductUnavailable}},
                                          {"signatureInvalid", {K::Fails, R::SignatureInvalid}},
                                          {"paymentDeclined", {K::Fails, R::PaymentDeclined}},
                                          {"duplicateTransaction", {K::Fails, R::DuplicateTransaction}},
                                          {"unknown", {K::Fails, R::Unknown}}});
        outcome.kind = named.kind;
        outcome.reason = named.reason;
    }
    outcome.pendingFrames = root.Int("pendingFrames", outcome.pendingFrames);
    if (outcome.pendingFrames < 0)
        root.Member("pendingFrames").Fail("expected a count of frames (0 or more)");
    outcome.deliveredProduct = root.String("deliver", outcome.deliveredProduct);

    // Listed products are added to those still waiting to be restored; they do not replace them.
    std::vector<std::string> restored = restored_;
    if (root.Has("restored")) {
        JsonView list = root.Member("restored");
        if (!list.Raw().is_array()) list.Fail("expected an array of product ids");
        for (size_t i = 0; i < list.Size(); ++i) restored.push_back(list.Element(i).AsString());
    }
    const StoreKillPoint kill = root.Enum("kill",
                                          {{"none", StoreKillPoint::None},
                                           {"atDelivery", StoreKillPoint::AtDelivery},
                                           {"atConfirmation", StoreKillPoint::AtConfirmation}},
                                          killPoint_);

    // Nothing below reads the document any more, so the new controls take effect as a whole.
    initOutcome_ = init;
    initDelayFrames_ = initDelay;
    offline_ = offline;
    catalogue_ = std::move(catalogue);
    purchaseOutcome_ = std::move(outcome);
    restored_ = std::move(restored);
    killPoint_ = kill;
}

// Also drops the listener and the queued answers, which are never delivered. Set the ledger path
// again afterwards if purchases are to outlast the process.
void SimulatedStore::Reset() {
    *this = SimulatedStore();
}

// ---- answers ----

std::string SimulatedStore::Resolve(std::string_view key) const {
    // A full id is returned as it is, registered or not. A dotted key becomes the first registered
    // id that ends with it, or stays unchanged when none does, so Initialize has to come first.
    if (key.empty() || key.front() != '.') return std::string(key);
    for (const std::string& id : registered_)
        if (Matches(id, key)) return id;
    return std::string(key);
}

// Numbers run on within a store, and the ledger carries the next one over to a later run.
std::string SimulatedStore::NewTransactionId() {
    return "sim-" + std::to_string(nextTransaction_++);
}

void SimulatedStore::EndOfFrame() {
    if (pending_.empty()) return;
    // Due answers leave the queue before any is delivered: a listener may start the next purchase.
    std::vector<Queued> due;
    // An answer with 2 frames left goes to 1, then 0, and is delivered at the third frame end.
    // Answers due together keep the order in which they were queued.
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->framesLeft > 0) {
            --it->framesLeft;
            ++it;
        } else {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        }
    }
    // Whatever a listener queues during these calls lands in pending_ and waits at least until the
    // next frame end.
    for (const Queued& q : due) Deliver(q);
}

// Ignores the remaining delays. It makes one round only: answers queued by the listener meanwhile
// stay pending.
void SimulatedStore::DeliverAll() {
    std::vector<Queued> due = std::exchange(pending_, {});
    for (const Queued& q : due) Deliver(q);
}

void SimulatedStore::Deliver(const Queued& q) {
    switch (q.answer) {
        case Answer::Initialized: {
            // The flag and the products are in place before the listener is told, so it can look
            // up products and start purchases from within OnInitialized.
            initialized_ = true;
            products_.clear();
            size_t index = 0;
            for (const std::string& id : registered_) {
                // The index advances for missing products too, so a price depends only on the
                // place in the registration. The ninth product has index 8, and 8 % 8 = 0 gives it
                // "$0.99" again.
                const DefaultPrice& d = kDefaultPrices[index++ % std::size(kDefaultPrices)];
                CatalogueEntry entry{d.price, d.amount, "USD", false};
                // There is no early exit: each later match overwrites the earlier one.
                for (const auto& [key, e] : catalogue_)
                    if (Matches(id, key)) entry = e;
                if (entry.missing) continue;
                products_.push_back(StoreProduct{id, entry.price, entry.amount, entry.currency});
            }
            log_.push_back("-> OnInitialized");
            if (listener_) listener_->OnInitialized();
            // What the store still owes: purchases left unconfirmed by an earlier run, then those made
            // elsewhere.
            std::vector<StorePurchase> owed = owed_;
            // Taking the list out of restored_ means that a second initialisation does not grant
            // these products again under new transaction ids.
            for (const std::string& product : std::exchange(restored_, {}))
                owed.push_back(StorePurchase{Resolve(product), NewTransactionId()});
            // Walks a copy, because a purchase that completes at once is erased from owed_ during
            // the loop.
            for (const StorePurchase& purchase : owed) DeliverPurchase(purchase);
            break;
        }
        case Answer::InitializeFailed: {
            // Read at delivery, so a control changed during the delay changes the reason too.
            const InitializationFailureReason reason =
                initOutcome_ == StoreInitOutcome::FailsNoProducts
                    ? InitializationFailureReason::NoProductsAvailable
                : initOutcome_ == StoreInitOutcome::FailsAppNotKnown
                    ? InitializationFailureReason::AppNotKnown
                    : InitializationFailureReason::PurchasingUnavailable;
            log_.push_back("-> OnInitializeFailed " + std::string(ToString(reason)));
            if (listener_) listener_->OnInitializeFailed(reason);
            break;
        }
        case Answer::Delivery:
            DeliverPurchase(q.purchase);
            break;
        case Answer::PurchaseFailed:
            log_.push_back("-> OnPurchaseFailed " + q.purchase.productId + " " +
                           std::string(ToString(q.reason)));
            if (listener_) listener_->OnPurchaseFailed(q.purchase.productId, q.reason);
            break;
    }
}

void SimulatedStore::DeliverPurchase(const StorePurchase& purchase) {
    // The payment is taken: from here the store owes the product until the app confirms it.
    if (std::none_of(owed_.begin(), owed_.end(),
                     [&](const StorePurchase& p) { return p.transactionId == purchase.transactionId; })) {
        // A purchase delivered again is already in the list and is not added twice; the
        // transaction id decides, not the product.
        owed_.push_back(purchase);
        WriteLedger();
    }
    // Comes after the ledger is written, so that a run started with the same ledger finds the
    // purchase owed and delivers it again.
    if (killPoint_ == StoreKillPoint::AtDelivery) KillSelf();
    log_.push_back("-> ProcessPurchase " + purchase.productId + " " + purchase.transactionId);
    // Without a listener the purchase counts as Pending: it stays owed and goes out again at the
    // next successful initialisation.
    const PurchaseProcessingResult result =
        listener_ ? listener_->ProcessPurchase(purchase) : PurchaseProcessingResult::Pending;
    // Complete confirms at once; after Pending the purchase stays owed until
    // ConfirmPendingPurchase.
    if (result == PurchaseProcessingResult::Complete) Confirm(purchase);
}

void SimulatedStore::Confirm(const StorePurchase& purchase) {
    // Stops before the debt is removed. The app may have granted the product by now, yet the
    // ledger still lists it, so the next run sees the same transaction id again.
    if (killPoint_ == StoreKillPoint::AtConfirmation) KillSelf();
    log_.push_back("Confirm " + purchase.productId + " " + purchase.transactionId);
    confirmed_.push_back(purchase.transactionId);
    const auto owed = std::find_if(owed_.begin(), owed_.end(), [&](const StorePurchase& p) {
        return p.transactionId == purchase.transactionId;
    });
    // A confirmation for an unknown or already confirmed transaction is still logged and recorded,
    // but leaves the ledger alone.
    if (owed != owed_.end()) {
        owed_.erase(owed);
        WriteLedger();
    }
}

// ---- ledger ----

void SimulatedStore::ReadLedger() {
    // A missing file is not an error; it means that nothing is owed.
    owed_.clear();
    if (ledgerPath_.empty() || !std::filesystem::exists(ledgerPath_)) return;
    try {
        const nlohmann::json ledger = ReadJsonFile(ledgerPath_);
        // The counter never goes back: 1 in memory and 5 in the file gives 5. A reused id would be
        // taken for a purchase already owed and would not be stored.
        nextTransaction_ = std::max<int64_t>(nextTransaction_, ledger.value("next", int64_t{1}));
        for (const nlohmann::json& p : ledger.value("owed", nlohmann::json::array()))
            owed_.push_back(
                StorePurchase{p.at("product").get<std::string>(), p.at("transaction").get<std::string>()});
    } catch (const std::exception& e) {
        // A ledger that cannot be read is reported, and the store carries on without throwing.
        Debug::LogError("The simulated store's ledger " + ledgerPath_.string() +
                        " cannot be read: " + e.what());
    }
}

// Temporary file, fsync, rename: the ledger is always the old or the new one.
void SimulatedStore::WriteLedger() const {
    // Without a path the debts live in memory only and end with the process.
    if (ledgerPath_.empty()) return;
    nlohmann::json ledger{{"next", nextTransaction_}, {"owed", nlohmann::json::array()}};
    for (const StorePurchase& p : owed_)
        ledger["owed"].push_back({{"product", p.productId}, {"transaction", p.transactionId}});
    const std::string text = ledger.dump();
    // Placed beside the ledger because a rename replaces a file in one step only within the same
    // file system.
    const std::string temp = ledgerPath_.string() + ".tmp";
    // Truncating clears whatever an interrupted write left in the temporary file.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = fd >= 0;
    // A short write counts as a failure. The fsync comes before the rename so that the ledger's
    // name never points to content that has not reached the disk.
    if (ok)
        ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
    if (fd >= 0) ::close(fd);
    // Skipped after any failure, which leaves the previous ledger in place.
    if (ok) ok = std::rename(temp.c_str(), ledgerPath_.c_str()) == 0;
    if (!ok) Debug::LogError("The simulated store's ledger " + ledgerPath_.string() + " cannot be written");
}

// ---- the one in use ----

// Never destroyed: the listener may still be set during exit.
SimulatedStore& Store::Simulated() {
    static auto* store = new SimulatedStore();
    return *store;
}

StoreService& Store::Service() {
    return Simulated();
}

void Store::Install() {
    // Clears the ledger path and listener along with the rest, so both have to be set after
    // Install.
    Simulated().Reset();
    static int hook = 0;
    Engine::Instance().AddHookOnce(hook, FramePhase::EndOfFrame, [](float) { Simulated().EndOfFrame(); });
}

}  // namespace engine
