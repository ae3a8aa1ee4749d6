// The profile page in the real game: opened from the home screen's top bars, its statistics, the two-tap
// preview and purchase of skins and trails with their prices, the coin page for a Glimcoin item the player
// cannot afford, the preview drone wearing what is chosen, and what a later start finds stored.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/levels/level_definition.h"
#include "data/levels/level_list.h"
#include "data/run/cosmetics.h"
#include "data/run/drone_models.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/storage/prefs.h"
#include "framework/views/view.h"
#include "overlay/bar_machine.h"
#include "overlay/bar_profile_page.h"
#include "overlay/bar_store_pages.h"
#include "overlay/view_global_bars.h"
#include "scenes/home/home_main_state.h"
#include "services/core/core_context.h"
#include "services/core/core_machine.h"
#include "services/vanity/vanity_controller.h"
#include "state/save/save_controller.h"
#include "tests/scenario_support.h"

namespace {

using namespace Quorvin::Orvex;
using Core::Vanity::ItemStatus;
using engine::Prefs;

// The tests start the game with chosen stored values, open the page through the top bars and then
// work it by real taps, stepping the world after each one so the page has reacted before anything
// is read. Outcomes are checked on several sides that have to agree: the entry's own widgets, the
// preview drone and trail in the view, and the vanity, save and context state behind them. The
// entry helpers go through the bar machine's current behaviour, so they need the profile page to
// be the one in front.
constexpr const char* Bars = "ViewGlobalBarsCanvas/ViewGlobalBars/";

class ProfilePage : public scenario::ReturningPlayerTest {
protected:
    // Null whenever another behaviour is current, such as the coin page, so the tests also use it
    // to tell whether the profile page is up.
    Bar::BarProfileState* Page() {
        return dynamic_cast<Bar::BarProfileState*>(Bar::BarMachine::Instance()->GetCurrentBehaviour());
    }
    // Returns void because the ASSERT_ macros can only be used in functions that return nothing.
    void Open() {
        ASSERT_TRUE(scenario::Click(std::string(Bars) + "Profile"));
        world->Step();
        ASSERT_NE(Page(), nullptr) << scenario::MachineStates();
    }
    // Searches all the page's entries, hidden ones included, so a skin can still be examined while
    // the trails tab is up. Null when no entry has the identifier.
    ItemDisplay* Entry(const std::string& identifier) {
        for (ItemDisplay* entry : Page()->vanityEntries)
            if (entry->Item()->identifier == identifier) return entry;
        return nullptr;
    }
    // The identifiers of the entries on screen, top to bottom.
    std::vector<std::string> Shown() {
        std::vector<std::string> out;
        // The sorted list gives the order that the tests compare; the activity check drops entries
        // of the other tab and rewards not yet won.
        for (ItemDisplay* entry : Page()->sortedEntries)
            if (entry->gameObject()->activeInHierarchy()) out.push_back(entry->Item()->identifier);
        return out;
    }
    // One tap only. Buying takes two calls with the same identifier: the first previews the item,
    // the second pays for it and equips it.
    void Tap(const std::string& identifier) {
        ItemDisplay* entry = Entry(identifier);
        ASSERT_NE(entry, nullptr) << identifier;
        ASSERT_TRUE(scenario::ClickObject(entry->gameObject()));
        world->Step();
    }
    void TapTab(bool trails) {
        auto* view = View::Get<Bar::ViewProfile>();
        // The trails tab is the view's fuelToggle and the skins tab its shellToggle.
        ASSERT_TRUE(scenario::ClickObject((trails ? view->fuelToggle : view->shellToggle)->gameObject()));
        world->Step();
    }
    static bool Marked(ItemDisplay* entry) { return entry->equippedIcon->enabled(); }
    // Asks for the object's own active flag, not its state in the hierarchy, so the answer does
    // not depend on whether the entry's tab is showing.
    static bool Framed(ItemDisplay* entry) { return entry->borderImage->gameObject()->activeSelf(); }
    static bool PriceShown(ItemDisplay* entry) { return entry->price->gameObject()->activeSelf(); }
    static ItemStatus Status(const char* identifier) {
        // Starts from a zero value, so the result is defined even if the lookup leaves it
        // untouched; the lookup's own return value is not looked at.
        ItemStatus status{};
        Core::CoreMachine::Vanity()->TryGetItemStatus(Core::Vanity::StringHash(std::string_view(identifier)),
                                                      status);
        return status;
    }
    static DroneRig* ShownDrone() {
        for (DroneRig* drone : View::Get<Bar::ViewProfile>()->drones)
            if (drone->gameObject()->activeInHierarchy()) return drone;
        return nullptr;
    }
    // A trail counts as lit as soon as one renderer in its first set is enabled. Empty renderer
    // slots are skipped, and the result is null when nothing is lit.
    static const Game::TrailDefinition* LitTrail() {
        for (DroneTrails* trail : View::Get<Bar::ViewProfile>()->trails)
            for (engine::Renderer* r : trail->trail1Renderers)
                if (r != nullptr && r->enabled()) return trail->trailDefinition;
        return nullptr;
    }
    // Gives the shared material itself, so a test can compare it by pointer with a skin's
    // bodyMaterial. Null when no drone is shown or it has no mesh.
    static std::shared_ptr<engine::Material> BodyMaterial() {
        DroneRig* drone = ShownDrone();
        return drone != nullptr && drone->droneMesh != nullptr ? drone->droneMesh->sharedMaterial() : nullptr;
    }
    // The identifier must name an existing item, since the result of GetItem is dereferenced at
    // once. An item that is not a skin gives null.
    static const Game::SkinDefinition* Skin(const char* identifier) {
        return dynamic_cast<const Game::SkinDefinition*>(
            Core::CoreMachine::Vanity()->GetItem(identifier)->itemDefinition);
    }
};

TEST_F(ProfilePage, ShowsTheStatisticsTheEquippedPreviewAndTheSkinsForSale) {
    Launch({{"walletEnergy", 500},
            {"walletCoins", 10},
            {"lifeTimeEnergy", 1234},
            {"allTimeDailyHighscore", 77}});
    // Five levels played, nine stars: two with every pickup (three each) and three with a low score (one
    // each).
    Game::LevelList* levels = Core::CoreMachine::instance()->levelList;
    ASSERT_GE(levels->levels.size(), 20u);
    for (int i = 0; i < 5; ++i) {
        levels->levels[i]->data.bestScore = 1;
        // Levels 0 and 1 get every pickup and levels 2 to 4 do not: 2 x 3 + 3 x 1 = 9 stars, out
        // of three for each level in the list.
        levels->levels[i]->data.allPickups = i < 2;
    }
    Open();
    auto* view = View::Get<Bar::ViewProfile>();
    EXPECT_EQ(view->definedLevelsVal->text(), "5/" + std::to_string(levels->levels.size()));
    EXPECT_EQ(view->definedObjectivesVal->text(), "9/" + std::to_string(3 * levels->levels.size()));
    EXPECT_EQ(view->totalEnergyVal->text(), "1234");
    EXPECT_EQ(view->bestEverHighscore->text(), "77");
    // The top bar shows the energy that can be spent, while the page's total above is the lifetime
    // figure; the different start values keep the two from being confused.
    EXPECT_EQ(View::Get<Bar::ViewGlobalBars>()->energy->text(), "500");

    // The skins tab first; the chest reward that was never won stays hidden; energy prices before Glimcoins.
    EXPECT_TRUE(view->shellToggle->isOn());
    EXPECT_EQ(Shown(), (std::vector<std::string>{"SkinEmber", "SkinOriginal"}));
    EXPECT_EQ(Entry("SkinEmber")->title->text(), "Ember");
    EXPECT_EQ(Entry("SkinEmber")->price->text(), "150");
    // The price text is a bare number, so the enabled icon is what tells an energy price from a
    // Glimcoin one.
    EXPECT_TRUE(Entry("SkinEmber")->priceBadgeIcon->enabled());
    EXPECT_FALSE(Entry("SkinEmber")->priceCoinIcon->enabled());
    EXPECT_TRUE(PriceShown(Entry("SkinEmber")));
    EXPECT_FALSE(PriceShown(Entry("SkinOriginal"))) << "owned from the start";
    EXPECT_TRUE(Marked(Entry("SkinOriginal")));
    EXPECT_TRUE(Framed(Entry("SkinOriginal")));
    EXPECT_FALSE(Marked(Entry("SkinEmber")));

    // The preview: the equipped drone and trail, drawn by a camera of its own into the page's picture.
    ASSERT_NE(ShownDrone(), nullptr);
    EXPECT_EQ(ShownDrone()->droneDefinition, Core::CoreContext::droneDefinition);
    EXPECT_EQ(LitTrail(), Core::CoreContext::trailDefinition);
    EXPECT_EQ(BodyMaterial(), Skin("SkinOriginal")->bodyMaterial);
    EXPECT_TRUE(view->previewCamera->enabled());
    EXPECT_EQ(view->previewCamera->targetTexture(), view->previewTexture);
    // Read from a child of the drone and not its root, to show that the preview layer reaches down
    // into the model.
    EXPECT_EQ(ShownDrone()->gameObject()->transform()->GetChild(0)->gameObject()->layer(),
              Bar::ViewProfile::PreviewLayer);
    // The page has already run for a step, so the flight is measured from wherever the flyer is
    // now and not from zero.
    const float start = view->droneFlier->transform()->localPosition().z;
    world->Step(30);
    EXPECT_GT(view->droneFlier->transform()->localPosition().z, start + 0.5f)
        << "the drone flies on so its trail shows";

    // Closing goes home; the flyer stops and goes back to its start, the camera is off.
    ASSERT_TRUE(scenario::Click(std::string(Bars) + "Back"));
    world->Step();
    EXPECT_TRUE(scenario::InState<Home::HomeMainState>());
    EXPECT_TRUE(Bar::BarMachine::Instance()->context.onBack.empty());
    // An exact zero is expected because the flyer is put back at its start, not merely stopped.
    EXPECT_EQ(view->droneFlier->transform()->localPosition().z, 0.0f);
    EXPECT_FALSE(view->previewCamera->enabled());
}

TEST_F(ProfilePage, AFirstTapPreviewsASecondBuysAndEquipsAndAStartFindsItStored) {
    Launch({{"walletEnergy", 500}, {"walletCoins", 100}});
    Open();
    Tap("SkinEmber");
    EXPECT_TRUE(Framed(Entry("SkinEmber")));
    EXPECT_FALSE(Framed(Entry("SkinOriginal"))) << "only the tapped entry is previewed";
    EXPECT_EQ(BodyMaterial(), Skin("SkinEmber")->bodyMaterial) << "the preview wears the skin";
    // The first tap changes only the preview: the wallet is still at its starting 500 and the item
    // is still for sale.
    EXPECT_EQ(Core::CoreMachine::Save()->Badges(), 500) << "nothing bought yet";
    EXPECT_EQ(Status("SkinEmber"), ItemStatus::AvailableForPurchase);

    Tap("SkinEmber");
    // 500 less Ember's price of 150.
    EXPECT_EQ(Core::CoreMachine::Save()->Badges(), 350);
    EXPECT_EQ(View::Get<Bar::ViewGlobalBars>()->energy->text(), "350");
    EXPECT_EQ(Status("SkinEmber"), ItemStatus::Purchased);
    EXPECT_TRUE(Marked(Entry("SkinEmber")));
    EXPECT_FALSE(Marked(Entry("SkinOriginal")));
    EXPECT_FALSE(PriceShown(Entry("SkinEmber")));
    // The purchase also equips: the running game's context and the stored preference must both
    // name the new skin.
    EXPECT_EQ(Core::CoreContext::skinDefinition, Skin("SkinEmber"));
    EXPECT_EQ(Prefs::GetString("SelectedSkin", ""), "SkinEmber");

    // The trails tab; a trail bought with Glimcoins clears the skin's mark until the next visit.
    TapTab(true);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"TrailsOriginal", "TrailsComet"}));
    EXPECT_TRUE(Entry("TrailsComet")->priceCoinIcon->enabled());
    Tap("TrailsComet");
    EXPECT_EQ(LitTrail()->id, "TrailsComet");
    Tap("TrailsComet");
    // The comet trail costs 50 of the 100 Glimcoins; the tap before this one only lit it in the
    // preview.
    EXPECT_EQ(Core::CoreContext::walletCoins, 50);
    EXPECT_EQ(View::Get<Bar::ViewGlobalBars>()->coins->text(), "50");
    EXPECT_TRUE(Marked(Entry("TrailsComet")));
    EXPECT_FALSE(Marked(Entry("SkinEmber")));
    EXPECT_FALSE(Marked(Entry("TrailsOriginal")));

    // Tapping an owned, equipped entry equips it again without paying.
    Tap("TrailsComet");
    EXPECT_EQ(Core::CoreContext::walletCoins, 50);

    // A later start: the purchases, the selection and the tab are stored.
    world.reset();
    // The old world is gone before the preferences are closed, and the new start opens the same
    // directory, so what follows is read from storage and not left over in memory.
    Prefs::Close();
    scenario::Launch(world, dir.path());
    ASSERT_TRUE(scenario::StepUntilState<Home::HomeMainState>(*world, 5.0f));
    world->Step(5);
    EXPECT_EQ(Status("SkinEmber"), ItemStatus::Purchased);
    EXPECT_EQ(Status("TrailsComet"), ItemStatus::Purchased);
    // Compared by id, which holds across the two starts without relying on a definition's address.
    EXPECT_EQ(Core::CoreContext::skinDefinition->id, "SkinEmber");
    EXPECT_EQ(Core::CoreContext::trailDefinition->id, "TrailsComet");
    Open();
    EXPECT_TRUE(View::Get<Bar::ViewProfile>()->fuelToggle->isOn())
        << "the page opens on the tab it was left on";
    EXPECT_TRUE(Marked(Entry("TrailsComet")));
    EXPECT_TRUE(Marked(Entry("SkinEmber"))) << "a visit marks every equipped item again";
    EXPECT_EQ(BodyMaterial(), Skin("SkinEmber")->bodyMaterial);
}

TEST_F(ProfilePage, AGlimcoinItemThePlayerCannotAffordOpensTheCoinPageWhichComesBack) {
    // The stored tab value 2 makes the page open on the trails, and 10 Glimcoins fall short of the
    // comet trail's 50.
    Launch({{"walletEnergy", 0}, {"walletCoins", 10}, {"lastCustomizationTab", 2}});
    Open();
    EXPECT_TRUE(View::Get<Bar::ViewProfile>()->fuelToggle->isOn());
    Tap("TrailsComet");
    // The second tap is the attempt to buy. It leads to the coin page with the wallet and the
    // item's status unchanged.
    Tap("TrailsComet");
    ASSERT_TRUE(scenario::InState<Bar::BarBuyCoinsState>()) << scenario::MachineStates();
    EXPECT_EQ(Core::CoreContext::walletCoins, 10);
    EXPECT_EQ(Status("TrailsComet"), ItemStatus::AvailableForPurchase);
    ASSERT_TRUE(scenario::Click("ViewBuyCoinsCanvas/ViewBuyCoins/Back"));
    world->Step(2);
    ASSERT_NE(Page(), nullptr) << scenario::MachineStates();
    EXPECT_TRUE(View::Get<Bar::ViewProfile>()->fuelToggle->isOn()) << "the same tab";
    EXPECT_EQ(Shown(), (std::vector<std::string>{"TrailsOriginal", "TrailsComet"}));

    // An energy price the player cannot meet does nothing more than refuse.
    TapTab(false);
    // Ember costs 150 energy and the wallet holds none. Unlike a Glimcoin shortage, this leaves
    // the profile page in front.
    Tap("SkinEmber");
    Tap("SkinEmber");
    EXPECT_NE(Page(), nullptr);
    EXPECT_EQ(Status("SkinEmber"), ItemStatus::AvailableForPurchase);

    // The top bars' coin button opens the coin page over the profile page, and closing it comes back here.
    ASSERT_TRUE(scenario::Click(std::string(Bars) + "Coins"));
    world->Step();
    ASSERT_TRUE(scenario::InState<Bar::BarBuyCoinsState>());
    // The same Back button is pressed twice from here: this press closes only the coin page, the
    // next one closes the profile page and leaves the back stack empty.
    ASSERT_TRUE(scenario::Click(std::string(Bars) + "Back"));
    world->Step(2);
    ASSERT_NE(Page(), nullptr) << scenario::MachineStates();
    ASSERT_TRUE(scenario::Click(std::string(Bars) + "Back"));
    world->Step(2);
    EXPECT_TRUE(scenario::InState<Home::HomeMainState>());
    EXPECT_TRUE(Bar::BarMachine::Instance()->context.onBack.empty());
}

TEST_F(ProfilePage, AChestSkinShowsOnceItIsWon) {
    Launch({{"walletEnergy", 0}});
    Open();
    EXPECT_EQ(Shown(), (std::vector<std::string>{"SkinEmber", "SkinOriginal"}));
    // Sets the status directly in the controller, standing in for a chest win while the page is
    // already open.
    Core::CoreMachine::Vanity()->SetItemStatus(Core::Vanity::StringHash(std::string_view("SkinMidnight")),
                                               ItemStatus::Purchased);
    // Going to the trails and back makes the page show its skins afresh, now with the reward that
    // was hidden before.
    TapTab(true);
    TapTab(false);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"SkinMidnight", "SkinEmber", "SkinOriginal"}))
        << "chest rewards come first";
}

}  // namespace
