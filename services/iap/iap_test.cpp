// The purchase wrapper over the simulated store: prices and payouts, how each outcome reaches the
// caller, and that every delivery is credited once and only then confirmed, whoever waits for it.
#include "services/iap/iap.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/storage/prefs.h"
#include "engine/testing/temp_dir.h"
#include "engine/testing/world.h"
#include "services/core/core_context.h"
#include "services/rewards/reward_controller.h"

namespace Quorvin::Orvex::Core {
namespace {

using engine::PurchaseFailureReason;

// IAP, Prefs and CoreContext::walletCoins are static and outlive a test, so the constructor and
// the destructor both clear them: a test inherits no balance and leaves none to whatever runs
// next.
class IapTest : public ::testing::Test {
protected:
    IapTest() : store(engine::Store::Simulated()) {
        IAP::ResetForTests();
        engine::Prefs::ResetForTests();
        CoreContext::walletCoins = 0;
    }
    ~IapTest() override {
        IAP::ResetForTests();
        engine::Prefs::ResetForTests();
        CoreContext::walletCoins = 0;
    }
    // The controls are loaded before Initialize so that they already govern the set-up, and one
    // frame is stepped for the store's answer. A test that wants to look at the Initializing state
    // has to take these steps itself.
    void Start(const char* controls = "{}") {
        store.LoadControlsJson(nlohmann::json::parse(controls), "store");
        IAP::Initialize();
        world.Step();
    }
    // Both callbacks write into heard, so one comparison shows which of them ran, with what and
    // how often. The completed text carries the id that was delivered, which may differ from the
    // id asked for.
    void Buy(const std::string& id) {
        IAP::Purchase(
            id, [this](const std::string& delivered) { heard.push_back("completed " + delivered); },
            [this](PurchaseFailureReason r) {
                heard.push_back("failed " + std::string(engine::ToString(r)));
            });
    }
    static int32_t Tickets() {
        return engine::Prefs::GetInt(Game::RewardController::GoldenTicketAmountKey, 0);
    }

    engine::testing::World world;
    engine::SimulatedStore& store;
    std::vector<std::string> heard;
};

TEST_F(IapTest, PricesAndPayoutsComeFromTheStoreOnceItIsReady) {
    // The controls name a product by what follows the bundle id, so ".hc2" means coin2Id, and null
    // takes it out of the catalogue. The one-frame delay leaves a moment in which the queries can
    // be made before the store has answered.
    store.LoadControlsJson(nlohmann::json::parse(R"({"initDelayFrames": 1, "products": {".hc2": null}})"),
                           "s");
    IAP::Initialize();
    EXPECT_EQ(IAP::state(), IAP::State::Initializing);
    // Until the store answers, even a product it does sell has the price "N/A" and a payout of 0.
    EXPECT_EQ(IAP::LocalizedPrice(IAP::coin1Id), "N/A");
    EXPECT_EQ(IAP::PayoutQuantity(IAP::coin3Id), 0);
    world.Step(2);
    EXPECT_EQ(IAP::state(), IAP::State::Initialized);
    EXPECT_EQ(IAP::LocalizedPrice(IAP::coin1Id), "$0.99");
    EXPECT_EQ(IAP::LocalizedPrice(IAP::coin2Id), "N/A") << "missing from the catalogue";
    EXPECT_EQ(IAP::LocalizedPrice("nothing"), "N/A");
    EXPECT_EQ(IAP::PayoutQuantity(IAP::coin3Id), 100);
    EXPECT_EQ(IAP::PayoutQuantity(IAP::batteryBigId), 24);
    EXPECT_EQ(IAP::PayoutQuantity(""), 0);
    // The payout goes with the catalogue entry: coin2Id pays 20 where it is listed, and 0 here.
    EXPECT_EQ(IAP::PayoutQuantity(IAP::coin2Id), 0);
    EXPECT_EQ(IAP::coin1Id, std::string(SocialEvents::bundleId) + ".hc1");
}

TEST_F(IapTest, AFailedSetUpLeavesNoPricesForTheRun) {
    Start(R"({"init": "appNotKnown"})");
    EXPECT_EQ(IAP::state(), IAP::State::InitializationFailed);
    EXPECT_EQ(IAP::LocalizedPrice(IAP::coin1Id), "N/A");
    EXPECT_EQ(IAP::PayoutQuantity(IAP::coin1Id), 0);
}

TEST_F(IapTest, EveryOutcomeReachesTheCaller) {
    // The wallet starts at 0 in each case, so wallet is exactly what the purchase paid. In the
    // last case coin2Id is bought but the store delivers .hc3; the caller hears coin3Id and gets
    // its 100 coins, not the 20 of coin2Id.
    const struct {
        const char* controls;
        std::string heard;
        int32_t wallet;
    } cases[] = {
        {R"({})", "completed " + IAP::coin2Id, 20},
        {R"({"purchase": "cancelled"})", "failed UserCancelled", 0},
        {R"({"purchase": "paymentDeclined"})", "failed PaymentDeclined", 0},
        {R"({"purchase": "duplicateTransaction"})", "failed DuplicateTransaction", 0},
        {R"({"purchase": "unknown"})", "failed Unknown", 0},
        {R"({"products": {".hc2": null}})", "failed ProductUnavailable", 0},
        {R"({"deliver": ".hc3"})", "completed " + IAP::coin3Id, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.controls);
        // Everything is cleared between cases; otherwise the 20 coins of the first case would
        // still be there when the cancelled one expects 0.
        IAP::ResetForTests();
        store.Reset();
        engine::Prefs::ResetForTests();
        CoreContext::walletCoins = 0;
        heard.clear();
        Start(c.controls);
        Buy(IAP::coin2Id);
        world.Step();
        // Comparing the whole list also catches a missing answer or a second one.
        EXPECT_EQ(heard, std::vector<std::string>{c.heard});
        EXPECT_EQ(CoreContext::walletCoins, c.wallet);
        // The stored balance must agree with the one in memory, so a credit counts only when it
        // was also written to the prefs.
        EXPECT_EQ(engine::Prefs::GetInt("walletCoins", 0), c.wallet);
        EXPECT_TRUE(store.Owed().empty());
    }
}

TEST_F(IapTest, APendingPaymentAnswersOnALaterFrame) {
    // The payment takes 5 frames: after 3 it is still open and nobody has been called, after 3 + 3
    // = 6 it has completed.
    Start(R"({"purchase": "pending", "pendingFrames": 5})");
    Buy(IAP::coin1Id);
    world.Step(3);
    EXPECT_TRUE(IAP::PurchaseInProgress());
    EXPECT_TRUE(heard.empty());
    world.Step(3);
    EXPECT_EQ(heard, std::vector<std::string>{"completed " + IAP::coin1Id});
    EXPECT_FALSE(IAP::PurchaseInProgress());
    EXPECT_EQ(CoreContext::walletCoins, 5);
}

TEST_F(IapTest, DeliveriesNobodyWaitsForAreCreditedAndConfirmed) {
    // Restored at start-up: coins and tickets.
    Start(R"({"restored": [".hc1", ".goldenticket"]})");
    EXPECT_EQ(CoreContext::walletCoins, 5);
    EXPECT_EQ(Tickets(), 5);
    // One confirmation for each restored product: .hc1 paid 5 coins and .goldenticket 5 tickets.
    EXPECT_EQ(store.Confirmed().size(), 2u);

    // The page closed (its callbacks cleared) before the payment went through.
    store.LoadControlsJson(nlohmann::json::parse(R"({"purchase": "pending", "pendingFrames": 2})"), "s");
    // The new controls reach a store that is already set up, so they apply to this purchase
    // without another Initialize.
    Buy(IAP::coin2Id);
    IAP::ClearPurchaseCallbacks();
    world.Step(4);
    EXPECT_TRUE(heard.empty());
    // The 5 restored coins plus 20 for coin2Id; clearing the callbacks silences the caller but
    // does not stop the credit.
    EXPECT_EQ(CoreContext::walletCoins, 25);
    EXPECT_EQ(engine::Prefs::GetInt("walletCoins", 0), 25);
    EXPECT_EQ(store.Confirmed().size(), 3u);
    EXPECT_TRUE(store.Owed().empty());
}

TEST_F(IapTest, ATransactionDeliveredAgainIsConfirmedWithoutASecondCredit) {
    // As after a kill between the credit and the confirmation: the purchase was credited and stored,
    // and the store still owes it.
    engine::testing::TempDir dir;
    // Credit is called directly, so sim-7 is credited and remembered without the store hearing of
    // any confirmation.
    ASSERT_TRUE(IAP::Credit(engine::StorePurchase{IAP::coin3Id, "sim-7"}));
    EXPECT_EQ(CoreContext::walletCoins, 100);
    // The ledger still owes sim-7 and numbers the next transaction 8, so the .hc3 restored below
    // becomes sim-8. It is set before Start so that the debt is in place when the wrapper
    // initialises.
    dir.Write("ledger.json",
              nlohmann::json{{"next", 8}, {"owed", {{{"product", IAP::coin3Id}, {"transaction", "sim-7"}}}}}
                  .dump());
    store.SetLedgerPath(dir.File("ledger.json"));
    Start(R"({"restored": [".hc3"]})");
    EXPECT_EQ(store.Confirmed(), (std::vector<std::string>{"sim-7", "sim-8"}));
    // 100 from the direct credit plus 100 for sim-8; a second credit of sim-7 would make it 300.
    EXPECT_EQ(CoreContext::walletCoins, 200) << "the repeat is not credited; the new purchase is";
    EXPECT_TRUE(store.Owed().empty());
}

TEST_F(IapTest, AProductWithoutAPayoutIsLeftUnconfirmed) {
    // The id matches no payout. Confirming it would end the store's debt with nothing given to the
    // player, so the transaction has to stay owed.
    Start(R"({"restored": ["com.elsewhere.thing"]})");
    EXPECT_EQ(CoreContext::walletCoins, 0);
    EXPECT_TRUE(store.Confirmed().empty());
    EXPECT_EQ(store.Owed().size(), 1u);
}

}  // namespace
}  // namespace Quorvin::Orvex::Core
