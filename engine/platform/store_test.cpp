// The simulated store on its own: the set-up's outcomes, the catalogue, how purchases end and on which
// frame, owed purchases kept in the ledger across runs, and its controls.
#include "engine/platform/store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/json.h"
#include "engine/testing/temp_dir.h"
#include "engine/testing/world.h"

namespace engine {
namespace {

// Writes each callback down as one line of text, so a test can compare the whole sequence, order
// included, with a single vector. Its answer member is what ProcessPurchase returns: Complete lets
// the store confirm at once, Pending leaves the purchase owed.
class Recorder final : public StoreListener {
public:
    // Resetting the store leaves this list alone, so a test that resets has to clear it as well.
    std::vector<std::string> heard;
    PurchaseProcessingResult answer = PurchaseProcessingResult::Complete;
    void OnInitializeFailed(InitializationFailureReason reason) override {
        heard.push_back("failed " + std::string(ToString(reason)));
    }
    PurchaseProcessingResult ProcessPurchase(const StorePurchase& p) override {
        heard.push_back("deliver " + p.productId + " " + p.transactionId);
        return answer;
    }
    void OnPurchaseFailed(const std::string& id, PurchaseFailureReason reason) override {
        heard.push_back("purchaseFailed " + id + " " + std::string(ToString(reason)));
    }
    void OnInitialized() override { heard.push_back("initialized"); }
};

const std::vector<std::string> kIds = {"app.hc1", "app.hc2", "app.goldenticket"};

// Every test works on the one shared simulation, reached by reference. Constructing the World
// installs it afresh and ties its answers to the end of a frame, so nothing is heard until
// world.Step() runs.
class StoreTest : public ::testing::Test {
protected:
    StoreTest() : store(Store::Simulated()) {}
    // Only asks for the set-up; the answer comes in a later Step. Controls that shape the set-up
    // are therefore loaded before this call.
    void Start() { store.Initialize(&heard, kIds); }
    // The source name given here is the one BadControlsNameTheField looks for in the error text.
    void Load(const char* json) { store.LoadControlsJson(nlohmann::json::parse(json), "store.json"); }

    testing::World world;
    SimulatedStore& store;
    Recorder heard;
};

// A delay of N frames means N silent steps and an answer in step N + 1, since a delay of 0 already
// answers at the end of the current frame. With 2, the first two steps stay silent and the third
// answers. The five further steps also show that "never" remains silent.
TEST_F(StoreTest, SetUpEndsAsControlled) {
    const struct {
        const char* init;
        std::vector<std::string> heard;
        bool initialized;
    } cases[] = {
        {"succeeds", {"initialized"}, true},
        {"purchasingUnavailable", {"failed PurchasingUnavailable"}, false},
        {"noProductsAvailable", {"failed NoProductsAvailable"}, false},
        {"appNotKnown", {"failed AppNotKnown"}, false},
        {"never", {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.init);
        store.Reset();
        heard.heard.clear();
        // The raw string stops just after the opening quote of the value, so the pieces join to
        // {"initDelayFrames": 2, "init": "never"}, for example.
        Load((std::string(R"({"initDelayFrames": 2, "init": ")") + c.init + "\"}").c_str());
        Start();
        world.Step(2);
        EXPECT_TRUE(heard.heard.empty()) << "answered before its delay";
        world.Step(5);
        EXPECT_EQ(heard.heard, c.heard);
        EXPECT_EQ(store.Initialized(), c.initialized);
        EXPECT_EQ(store.Product("app.hc1") != nullptr, c.initialized);
    }
}

TEST_F(StoreTest, CatalogueHasDefaultsOverridesAndMissingProducts) {
    // ".hc2" is a suffix key and matches app.hc2; null marks a product the store lacks. app.hc1
    // has no entry and so shows the default price.
    Load(R"({"products": {".hc2": {"price": "2,29 €", "amount": "2.29", "currency": "EUR"},
                          "app.goldenticket": null}})");
    Start();
    EXPECT_EQ(store.Product("app.hc1"), nullptr) << "no catalogue before the answer";
    world.Step();
    ASSERT_NE(store.Product("app.hc1"), nullptr);
    EXPECT_EQ(store.Product("app.hc1")->localizedPriceString, "$0.99");
    ASSERT_NE(store.Product("app.hc2"), nullptr);
    EXPECT_EQ(store.Product("app.hc2")->localizedPriceString, "2,29 €");
    EXPECT_EQ(store.Product("app.hc2")->localizedPrice, "2.29");
    EXPECT_EQ(store.Product("app.hc2")->isoCurrencyCode, "EUR");
    EXPECT_EQ(store.Product("app.goldenticket"), nullptr);
    EXPECT_EQ(store.Product("app.unknown"), nullptr);
}

// Each case counts the steps that must pass in silence before the answer. With pendingFrames 3,
// three steps bring nothing and the fourth delivers.
TEST_F(StoreTest, PurchasesEndAsControlled) {
    const struct {
        const char* controls;
        const char* product;
        std::string heard;
        int frames;  // before the answer
    } cases[] = {
        {R"({})", "app.hc1", "deliver app.hc1 sim-1", 0},
        {R"({"purchase": "pending", "pendingFrames": 3})", "app.hc1", "deliver app.hc1 sim-1", 3},
        {R"({"deliver": ".hc2"})", "app.hc1", "deliver app.hc2 sim-1", 0},
        {R"({"purchase": "cancelled"})", "app.hc1", "purchaseFailed app.hc1 UserCancelled", 0},
        {R"({"purchase": "paymentDeclined"})", "app.hc1", "purchaseFailed app.hc1 PaymentDeclined", 0},
        {R"({"purchase": "signatureInvalid"})", "app.hc1", "purchaseFailed app.hc1 SignatureInvalid", 0},
        {R"({"products": {".hc1": null}})", "app.hc1", "purchaseFailed app.hc1 ProductUnavailable", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.controls);
        store.Reset();
        Load(c.controls);
        Start();
        world.Step();
        // Drops the "initialized" line, so that only the purchase's own answer is compared.
        heard.heard.clear();
        store.InitiatePurchase(c.product);
        for (int i = 0; i < c.frames; ++i) world.Step();
        EXPECT_TRUE(heard.heard.empty());
        world.Step();
        EXPECT_EQ(heard.heard, std::vector<std::string>{c.heard});
        // Started keeps the id that was asked for, even when another product is delivered or the
        // purchase fails.
        EXPECT_EQ(store.Started(), std::vector<std::string>{c.product});
        // rfind with position 0 can match only at the start, so this is a prefix test. The
        // recorder answers Complete, so a delivered purchase is confirmed once, while a failed one
        // is neither confirmed nor owed.
        const bool delivered = c.heard.rfind("deliver", 0) == 0;
        EXPECT_EQ(store.Confirmed().size(), delivered ? 1u : 0u);
        EXPECT_TRUE(store.Owed().empty());
    }
}

TEST_F(StoreTest, NotReadyOrOfflinePurchasesFailAsUnavailable) {
    // No listener has been passed in yet, so this purchase's end goes unheard. The single failure
    // expected below belongs to the second purchase, made offline after Start.
    store.InitiatePurchase("app.hc1");
    world.Step();
    Load(R"({"offline": true})");
    Start();
    world.Step(3);
    EXPECT_FALSE(store.Initialized()) << "offline, the set-up waits";
    store.InitiatePurchase("app.hc1");
    world.Step();
    EXPECT_EQ(heard.heard, std::vector<std::string>{"purchaseFailed app.hc1 PurchasingUnavailable"});
}

// Plays three runs on one ledger file: a purchase left owed, the same one delivered again and
// confirmed, then a run that owes nothing.
TEST_F(StoreTest, OwedPurchasesAreDeliveredAgainAfterTheNextSetUp) {
    engine::testing::TempDir dir;
    const std::filesystem::path ledger = dir.File("ledger.json");
    store.SetLedgerPath(ledger);
    Load(R"({"restored": [".hc2"]})");
    // Pending keeps the restored purchase owed, which is what puts it in the ledger for the next
    // run.
    heard.answer = PurchaseProcessingResult::Pending;
    Start();
    world.Step();
    EXPECT_EQ(heard.heard, (std::vector<std::string>{"initialized", "deliver app.hc2 sim-1"}));
    ASSERT_EQ(store.Owed().size(), 1u);

    // A new run on the same ledger: the store delivers it again, with the same transaction.
    store.Reset();
    // Reset forgets the ledger path, so every run sets it again before Start. It also drops the
    // "restored" control, so the delivery in this run can come only from the file.
    store.SetLedgerPath(ledger);
    heard.heard.clear();
    heard.answer = PurchaseProcessingResult::Complete;
    Start();
    world.Step();
    EXPECT_EQ(heard.heard, (std::vector<std::string>{"initialized", "deliver app.hc2 sim-1"}));
    EXPECT_TRUE(store.Owed().empty());
    EXPECT_EQ(store.Confirmed(), std::vector<std::string>{"sim-1"});

    // Confirmed, it is owed no more; new transactions do not reuse the id.
    store.Reset();
    store.SetLedgerPath(ledger);
    heard.heard.clear();
    Start();
    world.Step();
    // Without a ledger, numbering starts again at sim-1 after a Reset, as the cases of
    // PurchasesEndAsControlled show. Getting sim-2 here proves that the file carries the counter
    // even when no purchase is owed.
    store.InitiatePurchase("app.hc1");
    world.Step();
    EXPECT_EQ(heard.heard, (std::vector<std::string>{"initialized", "deliver app.hc1 sim-2"}));
}

// Covers unknown words, a negative count, an entry without its price, a string where a list
// belongs and an unknown field name.
TEST_F(StoreTest, BadControlsNameTheField) {
    const struct {
        const char* json;
        const char* mention;
    } cases[] = {
        {R"({"init": "sometimes"})", "field 'init'"},
        {R"({"purchase": "maybe"})", "field 'purchase'"},
        {R"({"pendingFrames": -1})", "field 'pendingFrames'"},
        {R"({"products": {".hc1": {"amount": "1"}}})", "price"},
        {R"({"restored": ".hc1"})", "field 'restored'"},
        {R"({"kill": "sometime"})", "field 'kill'"},
        {R"({"speed": 1})", "field 'speed'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            Load(c.json);
            ADD_FAILURE() << "accepted";
        } catch (const JsonError& e) {
            // The message must hold both the field and the source, so that a bad controls file can
            // be found and corrected from the error alone.
            EXPECT_NE(std::string(e.what()).find(c.mention), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("store.json"), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace engine
