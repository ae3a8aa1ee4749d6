// The recharge and tickets pages in the real game: which offers the battery allows, a grant recording the
// next start and closing the page, unlimited play bought from the store, and the tickets page's energy
// ticket and video (whose reward is never negative, however many tickets there are).
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/input/input.h"
#include "engine/platform/clock.h"
#include "engine/platform/store.h"
#include "engine/storage/prefs.h"
#include "engine/testing/world.h"
#include "framework/views/view.h"
#include "overlay/bar_machine.h"
#include "overlay/bar_recharge_page.h"
#include "overlay/bar_shared_views.h"
#include "overlay/bar_store_pages.h"
#include "overlay/bar_tickets_page.h"
#include "scenes/home/home_bar_state.h"
#include "scenes/home/home_machine.h"
#include "scenes/home/home_main_state.h"
#include "services/core/core_context.h"
#include "services/core/core_machine.h"
#include "services/rewards/reward_controller.h"
#include "state/battery/battery_controller.h"
#include "state/state_helper/state_helper.h"
#include "tests/scenario_support.h"

namespace {

using namespace Quorvin::Orvex;
using Core::StateHelper::Attribute;
using StartLaunch = Core::StateHelper::Launch;
using Core::StateHelper::Origin;
using engine::Prefs;

// Both constants end in a slash and serve as prefixes; a test wraps one in std::string so that it
// can append the row and button name.
constexpr const char* RechargePath = "ViewBuyRechargesCanvas/ViewBuyRecharges/";
constexpr const char* TicketsPath = "ViewNoTicketsCanvas/ViewNoTickets/Card/";

// The helpers park the home machine in HomeBarState and give the page a back action to
// HomeMainState, so a test can tell that a page has closed by finding home in HomeMainState again.
class OverlayPages : public scenario::ReturningPlayerTest {
protected:
    // Opened as a screen opens it: the home machine parks in its wait state.
    void OpenRecharge(Origin origin, bool nextLevel = false) {
        // The origin is stored before the page opens because it changes what a grant does: with
        // None the grant records a start, pays for it and closes the page, while with
        // BatteryButton it only adds the charges.
        Core::CoreMachine::StateHelper()->origin = origin;
        Home::HomeMachine* home = Home::HomeMachine::instance();
        home->ActivateBehaviour<Home::HomeBarState>();
        Bar::BarMachine::ShowBuyRecharge(Bar::BackAction::Activate<Home::HomeMainState>(home), nextLevel);
        world->Step();
        // ASSERT_TRUE needs a function that returns void, and a failure here ends this helper, not
        // the test that called it.
        ASSERT_TRUE(scenario::InState<Bar::BarBuyRechargeState>());
    }
    void OpenTickets() {
        Home::HomeMachine* home = Home::HomeMachine::instance();
        home->ActivateBehaviour<Home::HomeBarState>();
        Bar::BarMachine::ShowTickets(Bar::BackAction::Activate<Home::HomeMainState>(home));
        world->Step();
        ASSERT_TRUE(scenario::InState<Bar::BarAskTicketsState>());
    }
    // Looked up on each call, so a test that launches several times does not hold a view from an
    // earlier launch.
    static Bar::ViewBuyRecharges* Recharge() { return View::Get<Bar::ViewBuyRecharges>(); }
    static Core::Battery::Controller* Battery() { return Core::CoreMachine::Battery(); }
    static Core::StateHelper::Controller* Helper() { return Core::CoreMachine::StateHelper(); }
};

// Pack 1 adds two charges and a full battery holds 10. At 9, pack 1 is enough; at 5 it would only
// reach 7, so pack 2 is offered too; at 2, pack 2 also falls short and pack 3 joins; at 10 nothing
// is missing and all three are off.
TEST_F(OverlayPages, ABiggerPackIsOfferedOnlyWhenTheSmallerOneWouldNotFill) {
    const struct {
        int32_t charge;
        bool pack1, pack2, pack3;
    } cases[] = {
        {9, true, false, false}, {5, true, true, false}, {2, true, true, true}, {10, false, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.charge);
        Launch({{"batteryCharge", c.charge}});
        OpenRecharge(Origin::BatteryButton);
        world->Step();
        EXPECT_EQ(Recharge()->recharge1->interactable(), c.pack1);
        EXPECT_EQ(Recharge()->recharge2->interactable(), c.pack2);
        EXPECT_EQ(Recharge()->recharge3->interactable(), c.pack3);
        EXPECT_EQ(Recharge()->batteryValue->text(), std::to_string(c.charge));
        EXPECT_EQ(Recharge()->infinity1Cost->text(), "$2.99") << "the store's price";
        EXPECT_FALSE(Recharge()->adGroupObject->activeSelf()) << "never from the battery button";
        EXPECT_FALSE(Recharge()->playGroupObject->activeSelf());
    }
}

TEST_F(OverlayPages, AGrantRecordsTheNextStartAndClosesThePage) {
    Launch({{"batteryCharge", 0}, {"walletEnergy", 5}});
    // The true passed as nextLevel is what comes back as Attribute::NextLevel; the store test
    // below leaves it false and gets Restarting.
    OpenRecharge(Origin::None, true);
    EXPECT_TRUE(Recharge()->adGroupObject->activeSelf()) << "an empty battery offers the video";
    ASSERT_TRUE(scenario::Click((std::string(RechargePath) + "Recharge1Row/Recharge1").c_str()));
    world->Step();
    EXPECT_EQ(Helper()->launch, StartLaunch::TapStart);
    EXPECT_EQ(Helper()->attribute, Attribute::NextLevel);
    // The pack costs one energy, 5 - 1 = 4. The default of 0 differs from the expected value, so a
    // missing key fails too.
    EXPECT_EQ(Prefs::GetInt("walletEnergy", 0), 4);
    // Two charges from the pack, one of them paid as the start.
    EXPECT_EQ(Battery()->Charge(), 1);
    EXPECT_TRUE(scenario::InState<Home::HomeMainState>());
    // The stored back action is cleared once the page has closed, so none is left over for the
    // next page.
    EXPECT_TRUE(Bar::BarMachine::Instance()->context.onBack.empty());
}

// One session covers both outcomes: the declined purchase leads through the error page back to the
// recharge page, where the same button is clicked again once the simulated store is set to
// succeed.
TEST_F(OverlayPages, UnlimitedPlayComesFromTheStoreAndAFailureExplainsItself) {
    Launch({{"batteryCharge", 3}});
    engine::Store::Simulated().LoadControlsJson(nlohmann::json::parse(R"({"purchase": "paymentDeclined"})"),
                                                "s");
    OpenRecharge(Origin::None);
    const std::string small = std::string(RechargePath) + "OverchargeSmallRow/OverchargeSmall";
    ASSERT_TRUE(scenario::Click(small.c_str()));
    world->Step();
    ASSERT_TRUE(scenario::InState<Bar::BarShopErrorState>());
    ASSERT_TRUE(scenario::Click("ViewShopErrorCanvas/ViewShopError/Card/Ok"));
    world->Step();
    ASSERT_TRUE(scenario::InState<Bar::BarBuyRechargeState>());
    EXPECT_FALSE(Battery()->IsOvercharged());

    engine::Store::Simulated().LoadControlsJson(nlohmann::json::parse(R"({"purchase": "succeeds"})"), "s");
    ASSERT_TRUE(scenario::Click(small.c_str()));
    world->Step(2);
    EXPECT_TRUE(Battery()->IsOvercharged());
    int64_t remaining = 0;
    Battery()->OverchargeCountdown(remaining);
    // The countdown is in ticks. A lower bound, not an exact value, allows for time that passes
    // between the grant and this reading.
    EXPECT_GT(remaining, 179 * engine::Clock::TicksPerMinute);
    EXPECT_EQ(Helper()->launch, StartLaunch::TapStart);
    EXPECT_EQ(Helper()->attribute, Attribute::Restarting);
    EXPECT_TRUE(scenario::InState<Home::HomeMainState>());
    // An empty list means the purchase was confirmed to the store, which would otherwise deliver
    // it again at a later start.
    EXPECT_TRUE(engine::Store::Simulated().Owed().empty());

    // Overcharged: every offer is off and the battery reads infinite.
    OpenRecharge(Origin::BatteryButton);
    world->Step();
    EXPECT_EQ(Recharge()->batteryValue->text(), "∞");
    // The launch charge was 3, at which pack 1 would normally be offered, so it is the overcharge
    // that switches it off.
    EXPECT_FALSE(Recharge()->recharge1->interactable());
    EXPECT_FALSE(Recharge()->overchargeBig->interactable());
}

// The counterpart of the grant test above, with the same button but another origin: 4 + 2 = 6,
// with no charge taken for a start and the page still open.
TEST_F(OverlayPages, FromTheBatteryButtonAGrantLeavesThePageOpen) {
    Launch({{"batteryCharge", 4}, {"walletEnergy", 5}});
    OpenRecharge(Origin::BatteryButton);
    ASSERT_TRUE(scenario::Click((std::string(RechargePath) + "Recharge1Row/Recharge1").c_str()));
    world->Step();
    EXPECT_EQ(Battery()->Charge(), 6) << "no start is paid";
    EXPECT_TRUE(scenario::InState<Bar::BarBuyRechargeState>());
}

// The video tops up to 10: from 0 it gives 10, from 10 nothing. From 12 a plain difference would
// be -2, so the reward stops at 0 and the player keeps all 12.
TEST_F(OverlayPages, TheTicketVideoFillsUpToTheMaximumAndNeverTakesAny) {
    const struct {
        int32_t tickets;
        int32_t after;
        int32_t popUp;  // 0: none
    } cases[] = {{0, 10, 10}, {10, 10, 0}, {12, 12, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tickets);
        Launch();
        // Set after the launch, so that starting the game cannot replace it, and before the page
        // opens, so that the count on the button is worked out from it.
        Core::CoreContext::tickets = c.tickets;
        OpenTickets();
        auto* view = View::Get<Bar::ViewNoTickets>();
        EXPECT_EQ(view->textAdCount->text(), std::to_string(c.after - c.tickets));
        // The video button is not clickable at once. The wait's result is not checked here,
        // because the click on the next line fails if the button never became ready.
        world->StepUntil([&] { return view->ad->interactable(); }, 2.0f);
        ASSERT_TRUE(scenario::Click((std::string(TicketsPath) + "Ad").c_str()));
        world->Step(3);
        // The back key during the fades and the video changes nothing.
        engine::Input::FeedKey(engine::KeyCode::Escape, true);
        // A frame runs between press and release so that the game sees the key go down.
        world->Step();
        engine::Input::FeedKey(engine::KeyCode::Escape, false);
        ASSERT_TRUE(world->StepUntil([] { return !scenario::InState<Bar::BarAskTicketsState>(); }, 5.0f));
        EXPECT_EQ(Core::CoreContext::tickets, c.after);
        // The reward controller's token count must agree with the context's tickets after the
        // video, also when nothing was granted.
        EXPECT_EQ(Core::CoreMachine::Reward()->DefinedTokens(), c.after);
        auto* popUp = View::Get<Bar::ViewTicketsAcquired>();
        if (c.popUp > 0) {
            EXPECT_NE(popUp->description->text().find(std::to_string(c.popUp)), std::string::npos);
        }
        EXPECT_TRUE(scenario::InState<Home::HomeMainState>());
    }
}

// One ticket costs ten energy here, so the wallet goes from 10 to 0 and the tickets from 0 to 1.
TEST_F(OverlayPages, ATicketForEnergyShowsThePopUpAndCloses) {
    Launch({{"walletEnergy", 10}});
    Core::CoreContext::tickets = 0;
    OpenTickets();
    ASSERT_TRUE(scenario::Click((std::string(TicketsPath) + "EnergyOne").c_str()));
    world->Step(2);
    // Zero is the expected balance, so the default is -1 to tell a spent wallet from a missing
    // key.
    EXPECT_EQ(Prefs::GetInt("walletEnergy", -1), 0);
    EXPECT_EQ(Core::CoreContext::tickets, 1);
    auto* popUp = View::Get<Bar::ViewTicketsAcquired>();
    EXPECT_EQ(popUp->canvasGroup->alpha(), 1.0f);
    EXPECT_NE(popUp->description->text().find('1'), std::string::npos);
    EXPECT_TRUE(scenario::InState<Bar::BarAskTicketsState>()) << "the pop-up stays two seconds";
    // Slightly more than the pop-up's two seconds, after which the page closes by itself and home
    // returns to its main state.
    world->StepSeconds(2.1f);
    EXPECT_TRUE(scenario::InState<Home::HomeMainState>());
}

}  // namespace
