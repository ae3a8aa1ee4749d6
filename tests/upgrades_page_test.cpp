// The upgrades page in the real game: what a line shows at each tier, buying tiers and categories, the
// Glimcoin tutorial that holds the page until its first category is bought, and the content check that
// keeps that tutorial from ever locking the player in.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "engine/assets/assets.h"
#include "engine/storage/json.h"
#include "engine/storage/prefs.h"
#include "engine/testing/world.h"
#include "framework/views/view.h"
#include "overlay/bar_machine.h"
#include "overlay/bar_store_pages.h"
#include "overlay/bar_upgrades_page.h"
#include "overlay/view_global_bars.h"
#include "scenes/home/home_main_state.h"
#include "services/core/core_context.h"
#include "services/core/core_machine.h"
#include "state/state_helper/state_helper.h"
#include "state/upgrades/upgrade_table.h"
#include "state/upgrades/upgrades.h"
#include "tests/scenario_support.h"

namespace {

using namespace Quorvin::Orvex;
using Core::StateHelper::Attribute;
using engine::Prefs;

// Drives the upgrades page by clicking buttons through their scene paths and then reading the
// machine state, the view's texts and the saved prefs. Each page test launches with chosen prefs,
// reaches the page by a click or through the pending tutorial, and steps the world after a click
// that changes state. Glimcoins are checked both in the core context and in the prefs, energy in
// the prefs alone. The closing content test starts no game and loads upgrade tables from a
// temporary folder.
constexpr const char* UpgradesPath = "ViewGlobalBarsCanvas/ViewGlobalBars/Upgrades";
constexpr const char* BackPath = "ViewGlobalBarsCanvas/ViewGlobalBars/Back";
constexpr const char* JetUnlockPath =
    "ViewUpgradesCanvas/ViewUpgrades/Displays/GroupJet/Header/UnlockGroup/Unlock";
constexpr const char* QuitPath = "ViewUpgradesCanvas/ViewUpgrades/Quit";

class UpgradesPage : public scenario::ReturningPlayerTest {
protected:
    // Needs the top bar's Upgrades button to be clickable, so call it from home. The step lets the
    // click's state change take effect before it is checked. A failed ASSERT ends only this
    // helper, not the test that called it.
    void Open() {
        ASSERT_TRUE(scenario::Click(UpgradesPath));
        world->Step();
        ASSERT_TRUE(scenario::InState<Bar::BarUpgradesState>());
    }
    // Looked up on each call, so no test keeps a view pointer from an earlier visit.
    static Bar::ViewUpgrades* View() { return Quorvin::Orvex::View::Get<Bar::ViewUpgrades>(); }
    // The index is the position in upgradeDisplays and is not range-checked; the page must be
    // open.
    static Bar::UpgradeDisplay* Line(int i) { return View()->upgradeDisplays[static_cast<size_t>(i)]; }
};

TEST_F(UpgradesPage, ALineShowsItsNextTierUntilTheLast) {
    Launch({{"walletEnergy", 1000}});
    Open();
    Bar::UpgradeDisplay* line = Line(0);  // the battery saver: drain 0.05 down to 0.03 over five tiers
    EXPECT_EQ(line->title->text(), "Battery saver 0/4");
    // At tier 0 there is no current effect, so the text has no "Next:" part; from tier 2 it shows
    // both.
    EXPECT_EQ(line->desc->text(), "The battery drains 10% slower.");
    EXPECT_EQ(line->cost->text(), "100");
    ASSERT_TRUE(scenario::Click("ViewUpgradesCanvas/ViewUpgrades/Displays/GroupNone/Lines/Line0/Unlock"));
    // A tap on the label buys as well: the two clicks cost 100 and 250, which takes 1000 down to
    // 650.
    ASSERT_TRUE(scenario::Click("ViewUpgradesCanvas/ViewUpgrades/Displays/GroupNone/Lines/Line0/Label"));
    EXPECT_EQ(line->title->text(), "Battery saver 2/4");
    EXPECT_EQ(line->desc->text(), "The battery drains 20% slower.\nNext: 30% slower.");
    EXPECT_EQ(line->cost->text(), "500");
    EXPECT_EQ(Prefs::GetInt("walletEnergy", 0), 650);
    ASSERT_TRUE(scenario::Click("ViewUpgradesCanvas/ViewUpgrades/Displays/GroupNone/Lines/Line0/Unlock"));
    // The click itself still succeeds, but the purchase is refused: the third tier took 500 of the
    // 650, and the last costs 1000.
    ASSERT_TRUE(scenario::Click("ViewUpgradesCanvas/ViewUpgrades/Displays/GroupNone/Lines/Line0/Unlock"));
    EXPECT_EQ(line->title->text(), "Battery saver 3/4") << "too little energy for the last tier";
    EXPECT_EQ(Prefs::GetInt("walletEnergy", 0), 150);
    // Written straight to the prefs while the page is open; the next purchase has to see it
    // without a reload.
    Prefs::SetInt("walletEnergy", 2000);
    ASSERT_TRUE(scenario::Click("ViewUpgradesCanvas/ViewUpgrades/Displays/GroupNone/Lines/Line0/Unlock"));
    EXPECT_EQ(line->title->text(), "Battery saver 4/4");
    EXPECT_FALSE(line->unlock->gameObject()->activeSelf()) << "nothing more to buy";
    EXPECT_EQ(line->cost->text(), "1000");
}

TEST_F(UpgradesPage, ACategoryIsChargedOnceHoweverOftenThePageIsVisited) {
    Launch({{"walletCoins", 12}});
    // Repeated visits would expose a purchase handler added again each time. With 12 coins and a
    // price of 5, one charge leaves 7, while a second would fit and leave 2.
    for (int visit = 0; visit < 3; ++visit) {
        Open();
        ASSERT_TRUE(scenario::Click(BackPath));
        world->Step();
    }
    Open();
    auto* bars = Quorvin::Orvex::View::Get<Bar::ViewGlobalBars>();
    ASSERT_TRUE(scenario::Click(JetUnlockPath));
    EXPECT_EQ(Core::CoreContext::walletCoins, 7);
    EXPECT_EQ(Prefs::GetInt("walletCoins", 0), 7);
    EXPECT_EQ(Prefs::GetInt("upgradeCategoryJet", 0), 1);
    EXPECT_EQ(bars->coins->text(), "7");
    // The bought panel's purchase part is gone; a tap that still reaches it charges nothing.
    View()->Group(Core::Upgrades::Category::Jet)->unlock->onClick.Invoke();
    EXPECT_EQ(Core::CoreContext::walletCoins, 7);
    ASSERT_TRUE(scenario::Click(BackPath));
    world->Step();
    Open();
    // Reopening shows that the unlock outlives the visit and that opening the page charges
    // nothing.
    EXPECT_FALSE(View()->Group(Core::Upgrades::Category::Jet)->locked);
    EXPECT_EQ(Core::CoreContext::walletCoins, 7);
}

TEST_F(UpgradesPage, TooFewGlimcoinsOpenTheCoinPageWhichReturnsHere) {
    Launch({{"walletCoins", 2}});
    Open();
    ASSERT_TRUE(scenario::Click(JetUnlockPath));
    world->Step();
    ASSERT_TRUE(scenario::InState<Bar::BarBuyCoinsState>());
    // Back from the coin page must lead to the upgrades page rather than home, and must use up the
    // return entry, as the last check confirms.
    ASSERT_TRUE(scenario::Click(BackPath));
    world->Step();
    EXPECT_TRUE(scenario::InState<Bar::BarUpgradesState>());
    ASSERT_TRUE(scenario::Click(QuitPath));
    world->Step();
    EXPECT_TRUE(scenario::InState<Home::HomeMainState>());
    EXPECT_TRUE(Bar::BarMachine::Instance()->context.onBack.empty());
}

TEST_F(UpgradesPage, TheGlimcoinTutorialHoldsThePageUntilItsCategoryIsBought) {
    Launch({{"walletCoins", 5}});
    // Set before home loads, because home opens the page by itself when it finds the tutorial
    // pending; no click is made here.
    Core::CoreMachine::StateHelper()->attribute = Attribute::Tutorial;
    Core::CoreMachine::LoadHome();
    ASSERT_TRUE(scenario::StepUntilState<Bar::BarUpgradesState>(*world, 5.0f));
    world->Step();
    // Each way off the page must refuse the click, leaving the category's unlock button as the way
    // forward. The 5 coins pay for it exactly.
    for (const char* path :
         {BackPath, QuitPath, UpgradesPath, "ViewGlobalBarsCanvas/ViewGlobalBars/Settings",
          "ViewGlobalBarsCanvas/ViewGlobalBars/Profile", "ViewGlobalBarsCanvas/ViewGlobalBars/Coins"})
        EXPECT_FALSE(scenario::Click(path)) << path;
    ASSERT_TRUE(scenario::Click(JetUnlockPath));
    world->Step();
    EXPECT_EQ(Core::CoreMachine::StateHelper()->attribute, Attribute::None);
    EXPECT_TRUE(scenario::InState<Bar::BarUpgradesState>()) << "the page stays";
    ASSERT_TRUE(scenario::Click(BackPath));
    world->Step();
    EXPECT_TRUE(scenario::InState<Home::HomeMainState>());
    // The shared top-bar buttons are usable again on home.
    EXPECT_TRUE(Quorvin::Orvex::View::Get<Bar::ViewGlobalBars>()->settings->interactable());
}

TEST_F(UpgradesPage, ATutorialWhoseCategoryIsBoughtAlreadyIsCleared) {
    Launch({{"upgradeCategoryJet", 1}});
    Core::CoreMachine::StateHelper()->attribute = Attribute::Tutorial;
    Core::CoreMachine::LoadHome();
    ASSERT_TRUE(world->StepUntil([] { return scenario::ActiveSceneName() == "Home"; }, 5.0f));
    // Home becomes the active scene before its states settle, so the extra steps give a wrongly
    // opened page time to appear.
    world->Step(10);
    EXPECT_TRUE(scenario::InState<Home::HomeMainState>()) << "home does not open the page";
    EXPECT_EQ(Core::CoreMachine::StateHelper()->attribute, Attribute::None);
}

TEST(UpgradeTableContent, AFirstCategoryThePageDoesNotShowIsRefused) {
    engine::testing::World world;
    Core::Upgrades::RegisterLoaders();
    const std::string table =
        engine::ReadTextFile(std::string(ORVEX_SOURCE_CONTENT_DIR) + "/upgrades/current.json");
    nlohmann::json data = nlohmann::json::parse(table);
    // Only the order changes, so the refusal can come from nothing else in the table.
    std::swap(data["categories"][0], data["categories"][1]);  // the shield panel first
    engine::testing::TempDir content;
    std::filesystem::create_directories(content.path() + "/upgrades");
    std::ofstream(content.path() + "/upgrades/current.json") << data.dump();
    // The same content under an earlier version's name, so the two loads differ only in which
    // table is asked for.
    std::ofstream(content.path() + "/upgrades/version_9.json") << data.dump();
    engine::Assets::SetContentRoot(content.path());
    try {
        engine::Assets::Load<Core::Upgrades::UpgradeTable>("current");
        ADD_FAILURE() << "accepted";
    } catch (const std::exception& e) {
        // Checking the message keeps an unrelated error, such as a missing file, from passing as
        // the refusal.
        EXPECT_NE(std::string(e.what()).find("Glimcoin tutorial"), std::string::npos) << e.what();
    }
    // An earlier table only prices the refund: its order does not matter.
    EXPECT_NE(engine::Assets::Load<Core::Upgrades::UpgradeTable>("version_9"), nullptr);
    // The content root is shared by the whole process, so later tests need it pointed back at the
    // shipped content.
    engine::Assets::SetContentRoot(ORVEX_SOURCE_CONTENT_DIR);
}

}  // namespace
