// The store pages in the real game: every store outcome reaching the Glimcoin page and its error page,
// prices from the catalogue, and no road that loses or doubles a paid purchase.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/platform/store.h"
#include "engine/storage/prefs.h"
#include "engine/testing/world.h"
#include "framework/localisation/localized.h"
#include "framework/views/view.h"
#include "overlay/bar_machine.h"
#include "overlay/bar_store_pages.h"
#include "overlay/view_global_bars.h"
#include "overlay/view_shop_error.h"
#include "scenes/home/home_main_state.h"
#include "services/core/core_context.h"
#include "services/iap/iap.h"
#include "tests/scenario_support.h"

namespace {

using namespace Quorvin::Orvex;
using engine::Prefs;

// Paths of the buttons the tests press, written from the canvas down as scenario::Click takes
// them. The tests depend on these object names.
constexpr const char* CoinsPath = "ViewGlobalBarsCanvas/ViewGlobalBars/Coins";
constexpr const char* Bundle1Path = "ViewBuyCoinsCanvas/ViewBuyCoins/Bundle1Card/Bundle1";
constexpr const char* ErrorOkPath = "ViewShopErrorCanvas/ViewShopError/Card/Ok";

// One data directory lasts for the whole test while the world in it can be replaced, so a test can
// launch the game several times and decide each time whether the earlier data is kept.
class StorePages : public ::testing::Test {
protected:
    // The world is torn down first, while the game's statics and the preferences are still there
    // for its objects. The data directory goes last, as members are destroyed after this body has
    // run.
    ~StorePages() override {
        world.reset();
        Core::CoreMachine::ResetStatics();
        Prefs::ResetForTests();
    }

    // Home on a returning player's data, with the store set as `controls` says.
    // Without seed, on the data the last run left.
    void Launch(const char* controls = "{}", int32_t coins = 0, bool seed = true) {
        // The store's settings are handed to the launch helper as a callback, so both kinds of
        // launch set up the store in the same way.
        auto store = [&] { Store().LoadControlsJson(nlohmann::json::parse(controls), "store"); };
        if (seed) {
            scenario::LaunchReturningPlayer(world, dir.path(), {{"walletCoins", coins}}, store);
        } else {
            // The old world has to be gone and the preferences closed before the game starts on
            // the same directory. `coins` has no effect on this path: the wallet is whatever the
            // last run stored.
            world.reset();
            Prefs::Close();
            scenario::Launch(world, dir.path(), store);
        }
        ASSERT_TRUE(scenario::StepUntilState<Home::HomeMainState>(*world, 5.0f));
        world->Step(5);
    }
    // Needs the home scene with free top bars, which is where Launch() ends.
    void OpenCoinPage() {
        ASSERT_TRUE(scenario::Click(CoinsPath));
        world->Step();
        ASSERT_TRUE(scenario::InState<Bar::BarBuyCoinsState>());
    }
    // Takes two frames, one with the key down and one with it up. They count as playing time for a
    // purchase that is still pending.
    static void PressBack(engine::testing::World& w) {
        engine::Input::FeedKey(engine::KeyCode::Escape, true);
        w.Step();
        engine::Input::FeedKey(engine::KeyCode::Escape, false);
        w.Step();
    }
    // A reference to no text reads as an empty string, so a missing label shows up as a failed
    // comparison and not as a crash.
    static std::string Shown(const engine::Ref<engine::Text>& text) { return text.Get() ? text->text() : ""; }
    // The tests and the running game share this one simulated store, which is why a test can
    // change its behaviour halfway through.
    static engine::SimulatedStore& Store() { return engine::Store::Simulated(); }

    engine::testing::TempDir dir;
    std::optional<engine::testing::World> world;
};

TEST_F(StorePages, ThePageShowsTheCataloguesPricesAndPayouts) {
    Launch(
        R"({"products": {".hc1": {"price": "1,09 €", "amount": "1.09", "currency": "EUR"}, ".hc2": null}})");
    OpenCoinPage();
    auto* view = View::Get<Bar::ViewBuyCoins>();
    // The store's own price string is shown as it stands, with its comma and currency sign, and is
    // not rebuilt from the amount "1.09".
    EXPECT_EQ(Shown(view->bundle1Price), "1,09 €");
    EXPECT_EQ(Shown(view->bundle1Amount), "5");
    EXPECT_EQ(Shown(view->bundle2Price), "N/A") << "the store lacks the second pack";
    // A pack the store does not know promises nothing: its payout reads 0 along with the missing
    // price.
    EXPECT_EQ(Shown(view->bundle2Amount), "0");
}

// Each outcome of the store, from the tap on the first pack to what the page shows.
TEST_F(StorePages, EveryStoreOutcomeReachesThePage) {
    // Only Error takes a branch of its own in the loop. The other two run the same checks and
    // differ in the expected wallet, 0 after a cancelled purchase and the payout after a paid one.
    enum class Shows { Wallet, PageAgain, Error };
    // Each row starts from an empty wallet, so `wallet` is exactly what the purchase paid. The row
    // that delivers .hc3 expects 100 although the first pack, worth 5, was tapped: the credit
    // follows the delivered product, not the button. Store failures without a message of their own
    // expect the default one.
    const struct {
        const char* controls;
        Shows shows;
        const char* messageKey;  // of the error page
        int32_t wallet;
    } cases[] = {
        {R"({})", Shows::Wallet, "", 5},
        {R"({"purchase": "pending", "pendingFrames": 20})", Shows::Wallet, "", 5},
        {R"({"deliver": ".hc3"})", Shows::Wallet, "", 100},
        {R"({"purchase": "cancelled"})", Shows::PageAgain, "", 0},
        {R"({"purchase": "purchasingUnavailable"})", Shows::Error, "shopError.unavailable", 0},
        {R"({"purchase": "existingPurchasePending"})", Shows::Error, "shopError.pending", 0},
        {R"({"purchase": "productUnavailable"})", Shows::Error, "shopError.product", 0},
        {R"({"purchase": "signatureInvalid"})", Shows::Error, "shopError.signature", 0},
        {R"({"purchase": "paymentDeclined"})", Shows::Error, "shopError.declined", 0},
        {R"({"purchase": "duplicateTransaction"})", Shows::Error, "shopError.duplicate", 0},
        {R"({"purchase": "unknown"})", Shows::Error, "shopError.default", 0},
        {R"({"products": {".hc1": null}})", Shows::Error, "shopError.product", 0},
        {R"({"init": "never"})", Shows::Error, "shopError.default", 0},
        {R"({"init": "appNotKnown"})", Shows::Error, "shopError.default", 0},
        {R"({"offline": true})", Shows::Error, "shopError.default", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.controls);
        // Launches afresh with 0 coins for each row, so payouts do not add up from one case to the
        // next.
        Launch(c.controls);
        OpenCoinPage();
        ASSERT_TRUE(scenario::Click(Bundle1Path));
        // Thirty frames are enough for the slowest row, whose payment stays pending for 20.
        world->Step(30);
        auto* bars = View::Get<Bar::ViewGlobalBars>();
        // The wallet in memory and the stored one are both checked, since a credit that reached
        // only one of them would be wrong after a restart.
        EXPECT_EQ(Core::CoreContext::walletCoins, c.wallet);
        EXPECT_EQ(Prefs::GetInt("walletCoins", 0), c.wallet);
        EXPECT_TRUE(Store().Owed().empty()) << "every delivery is confirmed";
        if (c.shows == Shows::Error) {
            ASSERT_TRUE(scenario::InState<Bar::BarShopErrorState>());
            // The expected message is looked up by key, so rewording the text does not break the
            // test, while a wrong key does.
            EXPECT_EQ(Shown(View::Get<Bar::ViewShopError>()->message),
                      Quorvin::Localized::GetCopy(c.messageKey));
            // OK returns to the page, whose buttons work again; its back then returns home.
            ASSERT_TRUE(scenario::Click(ErrorOkPath));
            world->Step();
        }
        // All rows meet here. Those with an error come by way of its OK button, the others never
        // left the page.
        ASSERT_TRUE(scenario::InState<Bar::BarBuyCoinsState>());
        EXPECT_EQ(Shown(bars->coins), std::to_string(c.wallet));
        // Exactly one handler must be attached after the return. With none the button would be
        // dead, and with two a single tap would be handled twice.
        EXPECT_EQ(View::Get<Bar::ViewBuyCoins>()->bundle1->onClick.Count(), 1);
        PressBack(*world);
        EXPECT_TRUE(scenario::InState<Home::HomeMainState>());
        EXPECT_TRUE(Bar::BarMachine::Instance()->context.onBack.empty());
    }
}

TEST_F(StorePages, TheBackKeyWaitsForAPendingPurchase) {
    // Only three frames pass before the first checks, one after the tap and two in PressBack(), so
    // a payment pending for 40 is still open then.
    Launch(R"({"purchase": "pending", "pendingFrames": 40})");
    OpenCoinPage();
    ASSERT_TRUE(scenario::Click(Bundle1Path));
    world->Step();
    PressBack(*world);
    EXPECT_TRUE(scenario::InState<Bar::BarBuyCoinsState>()) << "left while the payment was pending";
    EXPECT_FALSE(scenario::Click(CoinsPath)) << "the top bars are released while it runs";
    // Together with the frames already played this goes past the 40 the payment needs, so the
    // credit must have arrived.
    world->Step(40);
    EXPECT_EQ(Core::CoreContext::walletCoins, 5);
    // The same key that was ignored a moment ago now leaves the page, so the block ends with the
    // purchase.
    PressBack(*world);
    EXPECT_TRUE(scenario::InState<Home::HomeMainState>());
}

// Paid purchases that no page waits for: restored at start-up, completing after the page went away.
TEST_F(StorePages, PurchasesNoPageWaitsForAreCreditedOnce) {
    // Starts with 3 coins, and the restored second pack adds 20, which makes 23. The golden ticket
    // is counted under its own key and leaves the wallet alone.
    Launch(R"({"restored": [".hc2", ".goldenticket"]})", 3);
    EXPECT_EQ(Core::CoreContext::walletCoins, 23);
    EXPECT_EQ(Prefs::GetInt("goldenTicketAmount", 0), 5);
    EXPECT_EQ(Store().Confirmed().size(), 2u);

    // Changes the running store without a new launch, so its list of confirmed purchases goes on
    // from 2 and reaches 3 below.
    Store().LoadControlsJson(nlohmann::json::parse(R"({"purchase": "pending", "pendingFrames": 10})"),
                             "store");
    OpenCoinPage();
    ASSERT_TRUE(scenario::Click(Bundle1Path));
    world->Step();
    // A scene change takes the page away before the payment is through.
    Bar::BarMachine::Instance()->Reset();
    // Twenty frames outlast the ten the payment is pending. The first pack's 5 coins must arrive
    // without the page: 23 + 5 = 28.
    world->Step(20);
    EXPECT_EQ(Core::CoreContext::walletCoins, 28);
    EXPECT_EQ(Store().Confirmed().size(), 3u);
    EXPECT_TRUE(Store().Owed().empty());

    // The next start on the same data: nothing is credited again.
    Launch("{}", 0, false);
    EXPECT_EQ(Core::CoreContext::walletCoins, 28);
}

}  // namespace
