// The home screen in the real game, booted from a prepared save (consent given, tutorial played): the main
// menu, the pilot carousel driven by swipes and buttons, the way on to the map, the AR entry with its
// permissions, the AR error message and the teaser played when the player comes back to the app.
//
// Sections: fixture | main menu | pilot choice | AR entry | teaser
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/game.h"
#include "boot/states/core_scene_states.h"
#include "data/pilots/pilots_data.h"
#include "engine/assets/assets.h"
#include "engine/input/input.h"
#include "engine/loop/application.h"
#include "engine/platform/permissions.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/prefs.h"
#include "engine/testing/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/video/video_player.h"
#include "framework/localisation/localized.h"
#include "framework/time/time_provider.h"
#include "framework/ui_kit/ui_kit.h"
#include "framework/views/view.h"
#include "overlay/bar_machine.h"
#include "overlay/view_global_bars.h"
#include "scenes/home/home_ar_error_state.h"
#include "scenes/home/home_bar_state.h"
#include "scenes/home/home_challenges_state.h"
#include "scenes/home/home_choose_pilot_state.h"
#include "scenes/home/home_machine.h"
#include "scenes/home/home_main_state.h"
#include "scenes/home/view_choose_pilot.h"
#include "scenes/home/view_main_menu.h"
#include "services/ads/ads.h"
#include "services/core/core_context.h"
#include "services/core/core_machine.h"
#include "services/iap/iap.h"
#include "services/pilots/pilots_controller.h"
#include "services/video/video_controller.h"
#include "services/video/video_data.h"
#include "state/save/save_controller.h"
#include "state/state_helper/state_helper.h"
#include "state/upgrades/upgrades.h"
#include "tests/scenario_support.h"

#include "engine/render/camera.h"
#include "framework/behaviours/canvas_layouter.h"
#include "services/music/music_controller.h"

namespace {

using namespace Quorvin::Orvex::Core;
using namespace Quorvin::Orvex::Home;
using engine::Prefs;
using Pilots::PilotInformation;
using Quorvin::Orvex::View;
namespace Bar = Quorvin::Orvex::Bar;

constexpr const char* PlayPath = "HomeCanvas/MainMenu/Play";
constexpr const char* NextPath = "HomeCanvas/ChoosePilot/Next";
constexpr const char* PreviousPath = "HomeCanvas/ChoosePilot/Previous";
constexpr const char* SelectPath = "HomeCanvas/ChoosePilot/Select";
constexpr const char* ARPath = "HomeCanvas/MainMenu/AR";

// Pilots are numbered from 0, so Roster(3) gives pilot0 to pilot2 with matching names and
// portraits. The default of -1 equals no index, which leaves the whole roster available.
std::vector<PilotInformation> Roster(int count, int unavailable = -1) {
    std::vector<PilotInformation> roster;
    for (int i = 0; i < count; ++i) {
        PilotInformation pilot;
        pilot.id = "pilot" + std::to_string(i);
        pilot.name = "Pilot " + std::to_string(i);
        pilot.portrait = "portrait" + std::to_string(i);
        pilot.available = i != unavailable;
        roster.push_back(pilot);
    }
    return roster;
}

// ---- fixture ----

// Each launch is a fresh process on a data directory of its own, with the given pilot roster.
class Home : public ::testing::Test {
protected:
    // These keys are written before any launch, so the boot finds them in place. No pilotId is
    // among them: a test that wants a returning player has to store one itself before it launches.
    Home() {
        Prefs::ResetForTests();
        Prefs::Open(dir.path() + "/prefs.json");
        Prefs::SetInt("privacyVersion", 1);
        Prefs::SetInt("PlayedTutorial", 1);
        Prefs::SetInt("upgrade.version", 2);
    }
    ~Home() override {
        // The world goes first, while the statics its objects may still use are intact. What
        // follows is process-wide state that would otherwise leak into the next test: the core's
        // statics, the support check, registered pages and clips, and the open store.
        world.reset();
        CoreMachine::ResetStatics();
        HomeMainState::arSupport = nullptr;
        Bar::BarMachine::ResetPagesForTests();
        engine::VideoClip::ClearRegistry();
        Prefs::ResetForTests();
    }

    // Boots the game and runs until the home machine has chosen its first state.
    void Launch(std::vector<PilotInformation> roster = Roster(3)) {
        // The hook puts the roster in place before the boot and then runs the test's own
        // beforeBoot, so that one can build on the roster. It runs again at each Launch, so a test
        // that launches in a loop gets its preparation every time.
        scenario::Launch(world, dir.path(), [&] {
            engine::Assets::Load<Pilots::PilotsData>("PilotsData")->pilots = std::move(roster);
            if (beforeBoot) beforeBoot();
        });
        // ASSERT_TRUE returns from the function it stands in, which is why this helper is void;
        // after a failure here the calling test still runs on.
        ASSERT_TRUE(
            world->StepUntil([] { return Machine() != nullptr && Machine()->GetCurrentBehaviour(); }, 5.0f));
    }

    static HomeMachine* Machine() { return HomeMachine::instance(); }
    template <class TState>
    static bool Current() {
        return Machine() != nullptr && Machine()->IsInForeground<TState>();
    }
    template <class TState>
    static bool CoreCurrent() {
        // Tolerates a missing core, so it can be polled while scenes come and go.
        CoreMachine* core = CoreMachine::instance();
        return core != nullptr && core->IsInForeground<TState>();
    }
    // Needs a launched home, since the machine is not checked for null here.
    static HomeChoosePilotState* Carousel() {
        return Machine()->GetBehaviourInstance<HomeChoosePilotState>();
    }
    static std::string ActiveScene() {
        engine::Scene* scene = engine::SceneManager::GetActiveScene();
        return scene ? scene->name() : "";
    }
    static engine::ui::ClickResult Click(const char* path) { return engine::ui::ClickPath(path); }
    // Demands full opacity as well as input, so a view halfway through a fade counts as not shown.
    // A null view is not shown either; a test that expects false therefore passes for a view that
    // does not exist.
    static bool Shown(const Quorvin::Orvex::View2D* view) {
        return view != nullptr && view->canvasGroup->alpha() == 1.0f && view->canvasGroup->interactable();
    }

    // Finger 0 put down in the middle of the screen, moved by dx pixels and lifted, a frame per phase.
    void Swipe(float dx) {
        const glm::vec2 start{540.0f, 960.0f};
        engine::Input::FeedFingerDown(0, start);
        world->Step();
        // With a dx of 0 no move is fed at all, so the finger comes up where it went down; Tap
        // relies on this to be a touch without travel.
        if (dx != 0.0f) {
            engine::Input::FeedFingerMove(0, start + glm::vec2(dx, 0.0f));
            world->Step();
        }
        // The finger is lifted where the move left it, so the release adds no travel of its own: a
        // dx of -11 goes from 540 to 529 and ends there.
        engine::Input::FeedFingerUp(0, start + glm::vec2(dx, 0.0f));
        world->Step();
        world->Step();
    }
    void Tap() { Swipe(0.0f); }
    // Past the carousel's debounce.
    void Settle() { world->StepSeconds(0.6f); }

    // The home scene loaded anew, up to its first state.
    void Reload() {
        // The old machine is still in the foreground when the load is asked for, and may be in the
        // main state already. Waiting for this reference to turn empty keeps the old scene from
        // satisfying the wait at once. The wait also needs the new home to start on the main menu,
        // so a case that starts elsewhere does its own waiting.
        engine::Ref<HomeMachine> old(Machine());
        CoreMachine::LoadHome();
        ASSERT_TRUE(world->StepUntil([&old] { return !old && Current<HomeMainState>(); }, 5.0f));
    }

    // Play leads to the carousel only while no pilot is stored; with one it goes on to the map and
    // the last assertion fails. Several tests use that as their proof that nothing was saved.
    void ToCarousel() {
        ASSERT_EQ(Click(PlayPath), engine::ui::ClickResult::Clicked);
        world->Step();
        ASSERT_TRUE(Current<HomeChoosePilotState>());
    }

    // Declared before the world, so the directory outlives it. A second Launch in the same test
    // uses the same directory, which is how a restart of the app on the same save is played out.
    engine::testing::TempDir dir;
    std::optional<engine::testing::World> world;
    // Optional; Launch skips it while it is empty. It is the place for state that must exist
    // before the home picks its first state.
    std::function<void()> beforeBoot;
};

// ---- main menu ----

TEST_F(Home, PreparedSaveBootsToTheMainMenu) {
    Launch();
    EXPECT_TRUE(CoreCurrent<CoreHomeState>());
    EXPECT_EQ(ActiveScene(), "Home");
    EXPECT_TRUE(Current<HomeMainState>());
    EXPECT_TRUE(Shown(View::Get<ViewMainMenu>()));
    EXPECT_FALSE(Shown(View::Get<ViewChoosePilot>()));
    EXPECT_TRUE(CoreContext::startedApp);
}

TEST_F(Home, TheDailyMarkerShowsUntilTodaysChallengeIsPlayed) {
    Launch();
    EXPECT_TRUE(View::Get<ViewMainMenu>()->newIcon->activeSelf());
    // Together the two keys describe a challenge played today: the stored seed equals the current
    // day and there is a score. The home is then loaded again so that the menu is set up with
    // them.
    Prefs::SetInt("dailyDaySeed", CoreContext::day);
    Prefs::SetInt("dailyPlayerScore", 120);
    Reload();
    EXPECT_FALSE(View::Get<ViewMainMenu>()->newIcon->activeSelf());
}

TEST_F(Home, WithoutTheCoreTheBootSceneIsLoaded) {
    // Launch is bypassed on purpose: booting the Home scene directly leaves it without a core. The
    // null check has to come before the step, because a single frame is enough to log the missing
    // core, load the boot scene and create one.
    world.emplace();
    orvex::RegisterGame();
    world->Boot("Home");
    EXPECT_EQ(CoreMachine::instance(), nullptr);
    world->Step();
    EXPECT_TRUE(world->log().Contains("Core.CoreMachine.Initiated is not"));
    // The boot scene replaced the home scene, and its core starts the game properly.
    EXPECT_EQ(ActiveScene(), "Boot");
    EXPECT_NE(CoreMachine::instance(), nullptr);
}

// The top bars' back button and pilot name follow the screen: hidden on the main menu of a player with
// no pilot yet, the back button shown on the pilot choice; the carousel's portraits are drawn sprites.
TEST_F(Home, TheTopBarsShowTheBackButtonAndPilotNameAsTheScreenAsks) {
    Launch(Roster(3));
    world->Step();
    Bar::ViewGlobalBars* bars = View::Get<Bar::ViewGlobalBars>();
    ASSERT_NE(bars, nullptr);
    EXPECT_FALSE(bars->back->gameObject()->activeSelf());
    EXPECT_FALSE(bars->pilot->gameObject()->activeSelf());  // no "Unknown" for a new player
    ToCarousel();
    world->Step();
    EXPECT_TRUE(bars->back->gameObject()->activeSelf());
    EXPECT_TRUE(bars->pilot->gameObject()->activeSelf());
    // The carousel draws with two portrait slots, each with its sprite on the first child. The
    // test does not care which slot holds the current pilot, so it gathers both sprites and looks
    // for portrait0 in either.
    std::vector<std::string> sprites;
    for (engine::RawImage* portrait :
         {View::Get<ViewChoosePilot>()->portrait1.Get(), View::Get<ViewChoosePilot>()->portrait2.Get()}) {
        ASSERT_NE(portrait, nullptr);
        auto* picture = portrait->transform()->GetChild(0)->gameObject()->GetComponent<engine::Image>();
        ASSERT_NE(picture, nullptr);
        sprites.push_back(picture->sprite());
    }
    EXPECT_NE(std::find(sprites.begin(), sprites.end(), "portrait0"), sprites.end());
}

TEST_F(Home, AFailedScanShowsTheErrorUntilOk) {
    // The flag is set before the boot, so the home meets it when it chooses its first state.
    beforeBoot = [] { CoreContext::showARError = true; };
    Launch();
    EXPECT_TRUE(world->log().Contains("Core.CoreContext.showARError"));
    EXPECT_TRUE(Current<HomeARErrorState>());
    // Showing the error uses the flag up; left set, it would bring the error back at the next
    // visit to the home.
    EXPECT_FALSE(CoreContext::showARError);
    EXPECT_FALSE(Shown(View::Get<ViewMainMenu>()));
    ASSERT_EQ(Click("HomeCanvas/ARError/Ok"), engine::ui::ClickResult::Clicked);
    EXPECT_TRUE(Current<HomeMainState>());
    // With the error closed, its other button must no longer take a click over the main menu.
    EXPECT_NE(Click("HomeCanvas/ARError/Back"), engine::ui::ClickResult::Clicked);
}

// A page of the overlay that only records that it was opened.
template <Bar::BarPage P>
class RecordingPage final : public Bar::BarBehaviour {
public:
    void OnEnter() override { ++entries; }
    // The bar machine creates the page, so the count is static to be readable without the
    // instance. Each BarPage value makes its own class and therefore has its own counter.
    inline static int entries = 0;
};

template <Bar::BarPage P>
void RegisterRecordingPage() {
    // Starting again from zero lets a test register the page repeatedly and expect a count of 1
    // each time.
    RecordingPage<P>::entries = 0;
    Bar::BarMachine::RegisterPage<RecordingPage<P>>(P);
}

TEST_F(Home, MenuButtonsOpenTheirPagesAndClosingComesBack) {
    // The counters belong to unrelated classes, so each row carries a captureless lambda, which
    // converts to a plain function pointer and reads the right one.
    struct Row {
        const char* path;
        Bar::BarPage page;
        int (*entries)();
    } rows[] = {
        {"HomeCanvas/MainMenu/Upgrades", Bar::BarPage::Upgrades,
         [] { return RecordingPage<Bar::BarPage::Upgrades>::entries; }},
        {"HomeCanvas/MainMenu/Profile", Bar::BarPage::Profile,
         [] { return RecordingPage<Bar::BarPage::Profile>::entries; }},
        {"HomeCanvas/MainMenu/Settings", Bar::BarPage::Settings,
         [] { return RecordingPage<Bar::BarPage::Settings>::entries; }},
        {"ViewGlobalBarsCanvas/ViewGlobalBars/Upgrades", Bar::BarPage::Upgrades,
         [] { return RecordingPage<Bar::BarPage::Upgrades>::entries; }},
        {"ViewGlobalBarsCanvas/ViewGlobalBars/Coins", Bar::BarPage::BuyCoins,
         [] { return RecordingPage<Bar::BarPage::BuyCoins>::entries; }},
    };
    Launch();
    Bar::ViewGlobalBars* bars = View::Get<Bar::ViewGlobalBars>();
    ASSERT_NE(bars, nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        // Registered afresh in each round: Upgrades is opened by two of the rows, and without the
        // reset the second would count 2.
        RegisterRecordingPage<Bar::BarPage::Upgrades>();
        RegisterRecordingPage<Bar::BarPage::Profile>();
        RegisterRecordingPage<Bar::BarPage::Settings>();
        RegisterRecordingPage<Bar::BarPage::BuyCoins>();
        ASSERT_EQ(Click(row.path), engine::ui::ClickResult::Clicked);
        EXPECT_EQ(row.entries(), 1);
        EXPECT_TRUE(Current<HomeBarState>());
        EXPECT_FALSE(Shown(View::Get<ViewMainMenu>()));
        // The menu's listeners come off the bars while a page is open and go back on when it
        // closes. The loop passes through this five times on one launch, so a binding that was not
        // removed would push the counts below past 1.
        EXPECT_EQ(bars->btnCoins->onClick.Count(), 0);
        Bar::BarMachine::Instance()->Close();
        EXPECT_TRUE(Current<HomeMainState>());
        EXPECT_TRUE(Shown(View::Get<ViewMainMenu>()));
        EXPECT_EQ(bars->btnCoins->onClick.Count(), 1);
        EXPECT_EQ(bars->upgrades->onClick.Count(), 1);
    }
}

TEST_F(Home, TheGlimcoinTutorialOpensTheUpgradesAtOnce) {
    Launch();
    RegisterRecordingPage<Bar::BarPage::Upgrades>();
    // Set before the load, so the new home finds it on starting. The wait is therefore for the bar
    // state and not for the main menu, which is why Reload is not used.
    CoreMachine::StateHelper()->attribute = StateHelper::Attribute::Tutorial;
    engine::Ref<HomeMachine> old(Machine());
    CoreMachine::LoadHome();
    ASSERT_TRUE(world->StepUntil([&old] { return !old && Current<HomeBarState>(); }, 5.0f));
    EXPECT_EQ(RecordingPage<Bar::BarPage::Upgrades>::entries, 1);
    // The purchase ends the tutorial; closing the page then leaves the menu in place.
    CoreMachine::StateHelper()->attribute = StateHelper::Attribute::None;
    Bar::BarMachine::Instance()->Close();
    EXPECT_TRUE(Current<HomeMainState>());
    EXPECT_EQ(RecordingPage<Bar::BarPage::Upgrades>::entries, 1);
}

// A page that goes back the moment it is entered.
class ClosingPage final : public Bar::BarBehaviour {
public:
    void OnEnter() override {
        // Counted before closing, so that an entry is recorded even if Close leads straight into
        // another one. Close runs inside the page's own entry, the hardest moment for the home to
        // be told to come back.
        ++entries;
        Bar::BarMachine::Instance()->Close();
    }
    inline static int entries = 0;
};

// After the sixth victory the free-Glimcoin slides set the tutorial attribute and load home, which opens
// the upgrades page. Whether the page is missing or closes at once, the player lands on a usable menu:
// the page is asked for once, and the return comes at the next frame, not from inside the home's entry.
TEST_F(Home, TheGlimcoinTutorialNeverLoopsWhateverThePageDoes) {
    for (bool pageBuilt : {false, true}) {
        SCOPED_TRACE(pageBuilt ? "a page that closes at once" : "no upgrades page");
        Launch();
        // Clears the pages after the launch, so the first round really has no upgrades page and
        // the second has just the one registered below.
        Bar::BarMachine::ResetPagesForTests();
        ClosingPage::entries = 0;
        if (pageBuilt) Bar::BarMachine::RegisterPage<ClosingPage>(Bar::BarPage::Upgrades);
        // The messages are counted further down, so the log must hold nothing from before this
        // load.
        world->log().Clear();
        // Unlike in the test before, the attribute is not cleared again. The home comes back to
        // its menu with the tutorial still set and must not open the page a second time.
        CoreMachine::StateHelper()->attribute = StateHelper::Attribute::Tutorial;
        engine::Ref<HomeMachine> old(Machine());
        CoreMachine::LoadHome();
        ASSERT_TRUE(world->StepUntil([&old] { return !old && Machine() != nullptr; }, 5.0f));
        // A second of frames gives a loop time to show itself: each further request would raise
        // the entries or the logged messages above 1.
        world->StepSeconds(1.0f);
        EXPECT_TRUE(Current<HomeMainState>());
        EXPECT_TRUE(Shown(View::Get<ViewMainMenu>()));
        if (pageBuilt) {
            EXPECT_EQ(ClosingPage::entries, 1);
        } else {
            int asked = 0;
            // The comparison adds 1 for a line that holds the message and 0 for any other.
            for (const engine::LogLine& line : world->log().Lines())
                asked += line.text.find("upgrades page is not built yet") != std::string::npos;
            EXPECT_EQ(asked, 1);
        }
        EXPECT_EQ(Click(PlayPath), engine::ui::ClickResult::Clicked);
    }
}

TEST_F(Home, StartWithAStoredPilotGoesStraightToTheMap) {
    // Stored ahead of the launch, as a returning player's save would have it; Play then passes the
    // carousel by.
    Prefs::SetString("pilotId", "pilot1");
    Launch();
    ASSERT_EQ(Click(PlayPath), engine::ui::ClickResult::Clicked);
    EXPECT_FALSE(Current<HomeChoosePilotState>());
    ASSERT_TRUE(world->StepUntil([] { return ActiveScene() == "Map"; }, 5.0f));
    EXPECT_TRUE(CoreCurrent<CoreMapState>());
}

// ---- pilot choice ----

TEST_F(Home, ChoosingAPilotWithSwipesAndButtonsReachesTheMap) {
    Launch(Roster(4));
    ToCarousel();
    // Entering the choice records nothing yet.
    EXPECT_EQ(Pilots::Controller::PilotId(), "");
    // The carousel's current pilot and the stored one are separate: pilot0 is on display while the
    // controller still reports none. Browsing moves the first, and the stored one changes on
    // Select.
    EXPECT_EQ(Carousel()->currentPilotId, "pilot0");

    Swipe(-11.0f);  // to the left: the next pilot
    EXPECT_EQ(Carousel()->currentPilotIndex, 1);
    // The two slots take turns: the first pilot stood in slot 1, so after one step the new name is
    // in slot 2.
    EXPECT_EQ(View::Get<ViewChoosePilot>()->pilot2->text(), "Pilot 1");
    // The swipe has started the debounce; a click made before it runs out would be held back and
    // the next check, one frame later, would still see pilot1.
    Settle();
    ASSERT_EQ(Click(NextPath), engine::ui::ClickResult::Clicked);
    world->Step();
    EXPECT_EQ(Carousel()->currentPilotId, "pilot2");
    Settle();
    ASSERT_EQ(Click(PreviousPath), engine::ui::ClickResult::Clicked);
    world->Step();
    EXPECT_EQ(Carousel()->currentPilotId, "pilot1");
    EXPECT_EQ(Pilots::Controller::PilotId(), "");

    // The path so far was 0, 1, 2 and back to 1, so pilot1 is what must be stored, both in the
    // controller and under its preference key.
    ASSERT_EQ(Click(SelectPath), engine::ui::ClickResult::Clicked);
    EXPECT_EQ(Pilots::Controller::PilotId(), "pilot1");
    EXPECT_EQ(Prefs::GetString("pilotId", ""), "pilot1");
    ASSERT_TRUE(world->StepUntil([] { return ActiveScene() == "Map"; }, 5.0f));
    EXPECT_TRUE(CoreCurrent<CoreMapState>());
}

TEST_F(Home, ASwipeMustTravelMoreThanTenPixels) {
    struct Row {
        float dx;
        int index;  // of 3 pilots, from pilot 0
    } rows[] = {{-10.0f, 0}, {10.0f, 0}, {-11.0f, 1}, {11.0f, 2}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.dx);
        // A new launch for each row puts the carousel back on pilot 0; nothing was selected, so
        // Play still leads there.
        Launch(Roster(3));
        ToCarousel();
        Swipe(row.dx);
        EXPECT_EQ(Carousel()->currentPilotIndex, row.index);
    }
}

TEST_F(Home, ATapNeverRepeatsTheLastSwipe) {
    Launch(Roster(4));
    ToCarousel();
    Swipe(-40.0f);
    EXPECT_EQ(Carousel()->currentPilotIndex, 1);
    Settle();
    // The tap feeds no move. If the -40 of the swipe before were still remembered, the release
    // would be taken for another swipe and lead on to index 2.
    Tap();
    Settle();
    EXPECT_EQ(Carousel()->currentPilotIndex, 1);
    EXPECT_EQ(Carousel()->selectedPilotIndex, 1);
}

TEST_F(Home, TapsWithinTheDebounceCollapseIntoOneStep) {
    Launch(Roster(5));
    ToCarousel();
    // The first click steps at once, from 0 to 1. The other two fall within the debounce and are
    // gathered, so the display stays at 1 until it runs out and then goes straight to 3. With five
    // pilots, three steps do not wrap.
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(Click(NextPath), engine::ui::ClickResult::Clicked);
        world->Step();
        EXPECT_EQ(Carousel()->currentPilotIndex, 1);
    }
    Settle();
    EXPECT_EQ(Carousel()->currentPilotIndex, 3);
}

TEST_F(Home, WithOnePilotTheCarouselStaysPut) {
    Launch(Roster(1));
    ToCarousel();
    Swipe(-30.0f);
    Swipe(30.0f);
    ASSERT_EQ(Click(NextPath), engine::ui::ClickResult::Clicked);
    Settle();
    EXPECT_EQ(Carousel()->currentPilotIndex, 0);
    // The index of the previous pilot is still -1, which shows that no step took place; the
    // current index alone could not tell, as a step in a list of one ends at 0 again.
    EXPECT_EQ(Carousel()->pastPilotIndex, -1);
}

TEST_F(Home, AnUnavailablePilotIsNeverStored) {
    Launch(Roster(3, 1));
    ToCarousel();
    ASSERT_EQ(Click(NextPath), engine::ui::ClickResult::Clicked);
    world->Step();
    EXPECT_EQ(Carousel()->currentPilotId, "pilot1");
    EXPECT_EQ(Click(SelectPath), engine::ui::ClickResult::Inactive);
    // Calls the handler directly, past the inactive button, to show that the state itself refuses
    // the pilot as well.
    Carousel()->OnSelect();
    EXPECT_TRUE(Current<HomeChoosePilotState>());
    EXPECT_EQ(Prefs::GetString("pilotId", ""), "");
    // Leaving the app here keeps nothing: the next start asks again.
    Launch(Roster(3, 1));
    // The second launch reads the same save. Reaching the carousel proves that no pilot was
    // stored, since Play would otherwise go to the map.
    ToCarousel();
}

TEST_F(Home, BackLeavesWithoutAPilotAndTheNextVisitStartsAtTheFirst) {
    Launch(Roster(4));
    ToCarousel();
    ASSERT_EQ(Click(NextPath), engine::ui::ClickResult::Clicked);
    world->Step();
    Settle();
    ASSERT_EQ(Click(NextPath), engine::ui::ClickResult::Clicked);
    world->Step();
    EXPECT_EQ(Carousel()->currentPilotId, "pilot2");

    // Escape acts as the back button. It is held for one frame and then released, so that it does
    // not stay down for the steps that follow.
    engine::Input::FeedKey(engine::KeyCode::Escape, true);
    world->Step();
    engine::Input::FeedKey(engine::KeyCode::Escape, false);
    EXPECT_TRUE(Current<HomeMainState>());
    EXPECT_EQ(Pilots::Controller::PilotId(), "");

    ToCarousel();
    // The earlier visit ended on pilot2; the new one begins at the first pilot and in the first
    // slot. Selecting right away then stores pilot0, so no leftover position decides the choice.
    EXPECT_EQ(Carousel()->currentPilotId, "pilot0");
    EXPECT_EQ(View::Get<ViewChoosePilot>()->pilot1->text(), "Pilot 0");
    ASSERT_EQ(Click(SelectPath), engine::ui::ClickResult::Clicked);
    EXPECT_EQ(Pilots::Controller::PilotId(), "pilot0");
}

// ---- AR entry ----

class HomeAR : public Home {
protected:
    HomeAR() {
        // The phone's answer is part of the launch: a new process starts without one.
        beforeBoot = [] { HomeMainState::arSupport = [] { return std::optional<bool>(true); }; };
    }
    static engine::SimulatedPermissions& Sim() { return engine::Permissions::Simulated(); }
    // Sets what the simulated phone has already granted, apart from the answer it will give when
    // asked, which SetAnswer decides.
    static void Grant(bool camera, bool microphone) {
        Sim().SetGranted(engine::Permission::Camera, camera);
        Sim().SetGranted(engine::Permission::Microphone, microphone);
    }
    static std::vector<std::string> Requests() {
        std::vector<std::string> requests;
        // Keeps the log's order, which the tests compare. The prefix "Request " is eight
        // characters long, so the rest of the line from there is the permission's name.
        for (const std::string& line : Sim().CallLog())
            if (line.rfind("Request ", 0) == 0) requests.push_back(line.substr(8));
        return requests;
    }
};

TEST_F(HomeAR, TheButtonAsksForWhatIsMissingMicrophoneFirst) {
    const std::string mic(engine::Permission::Microphone), camera(engine::Permission::Camera);
    struct Row {
        // Each row gives what is granted beforehand and the requests expected from one click. With
        // neither granted, the microphone's refusal does not stop the camera from being asked for.
        bool camera, microphone;
        std::vector<std::string> requests;
    } rows[] = {{false, false, {mic, camera}}, {true, false, {mic}}, {false, true, {camera}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.camera) + std::to_string(row.microphone));
        Launch();
        engine::Permissions::Install();
        Grant(row.camera, row.microphone);
        // Refusing both keeps the game on the menu, so the requests and the asked flags can be
        // examined without a scan starting.
        Sim().SetAnswer(engine::Permission::Camera, engine::PermissionAnswer::Deny);
        Sim().SetAnswer(engine::Permission::Microphone, engine::PermissionAnswer::Deny);
        world->Step();
        ASSERT_EQ(Click(ARPath), engine::ui::ClickResult::Clicked);
        EXPECT_EQ(Requests(), row.requests);
        StateHelper::Controller* helper = CoreMachine::StateHelper();
        EXPECT_EQ(helper->origin, StateHelper::Origin::Home);
        // The helper remembers a permission as asked just where a request was made; one that was
        // already granted stays unmarked.
        EXPECT_EQ(helper->IsMicPermissionAsked(), !row.microphone);
        EXPECT_EQ(helper->IsCameraPermissionAsked(), !row.camera);
        // Refused: nothing is shown and the menu stays.
        world->Step(5);
        EXPECT_TRUE(Current<HomeMainState>());
        EXPECT_FALSE(CoreCurrent<CoreScanState>());
    }
}

TEST_F(HomeAR, BothGrantedLeadsIntoTheScan) {
    Launch();
    engine::Permissions::Install();
    Grant(true, true);
    world->Step();
    ASSERT_EQ(Click(ARPath), engine::ui::ClickResult::Clicked);
    // With nothing missing the click enters the scan directly, before another frame has run.
    EXPECT_TRUE(Requests().empty());
    EXPECT_TRUE(CoreCurrent<CoreScanState>());
    EXPECT_FALSE(Shown(View::Get<ViewMainMenu>()));
}

TEST_F(HomeAR, AnswersOnTheWayBackAskAgainForWhatIsStillMissing) {
    Launch();
    engine::Permissions::Install();
    Sim().SetAnswer(engine::Permission::Microphone, engine::PermissionAnswer::Grant);
    Sim().SetAnswer(engine::Permission::Camera, engine::PermissionAnswer::Deny);
    world->Step();
    ASSERT_EQ(Click(ARPath), engine::ui::ClickResult::Clicked);
    ASSERT_EQ(Requests().size(), 2u);
    // Both requests of the click are still in the log; without clearing it the wait below would
    // end at once on those.
    Sim().ClearCallLog();
    // The microphone was granted: back in the app, only the camera is asked for again.
    ASSERT_TRUE(world->StepUntil([] { return !Requests().empty(); }, 1.0f));
    EXPECT_EQ(Requests(), std::vector<std::string>{std::string(engine::Permission::Camera)});
    EXPECT_TRUE(Current<HomeMainState>());
    // The menu goes on asking while the camera is missing, so changing the answer is enough to
    // reach the scan; no second click is needed.
    Sim().SetAnswer(engine::Permission::Camera, engine::PermissionAnswer::Grant);
    ASSERT_TRUE(world->StepUntil([] { return CoreCurrent<CoreScanState>(); }, 1.0f));
    // Left, the menu no longer listens.
    EXPECT_FALSE(CoreMachine::StateHelper()->enterArStateAction.HasSubscribers());
}

TEST_F(HomeAR, TheButtonFollowsTheSupportCheck) {
    struct Row {
        std::optional<bool> answer;
        bool active, bound;
    } rows[] = {{std::nullopt, true, false}, {false, false, false}, {true, true, true}};
    for (const Row& row : rows) {
        // Being static, it can be read by the lambda without a capture and outlives the pass
        // through the loop. The hook set here replaces the fixture's, which answers yes.
        static std::optional<bool> answer;
        answer = row.answer;
        beforeBoot = [] { HomeMainState::arSupport = [] { return answer; }; };
        Launch();
        world->Step(2);
        engine::Button* ar = View::Get<ViewMainMenu>()->arButton.Get();
        EXPECT_EQ(ar->gameObject()->activeSelf(), row.active);
        EXPECT_EQ(ar->onClick.Count(), row.bound ? 1 : 0);
    }
}

TEST_F(HomeAR, ReturningToTheMenuBindsTheButtonOnce) {
    Launch();
    world->Step(2);
    ToCarousel();
    Carousel()->OnBack();
    world->Step(2);
    EXPECT_TRUE(Current<HomeMainState>());
    // Each entry into the menu binds the button, so a listener left over from the first visit
    // would make this 2 and let one tap act twice.
    EXPECT_EQ(View::Get<ViewMainMenu>()->arButton->onClick.Count(), 1);
}

// ---- teaser ----

class HomeTeaser : public Home {
protected:
    // After start-up, so that the start-up sequence does not play it first.
    static Video::VideoData* Teaser(int index) {
        // The list gets a single teaser, so index 0 is valid, -1 names none and 3 lies beyond the
        // end. The clip's length of 1.0 is less than the 1.5 seconds the playing test waits.
        engine::VideoClip::Register("teaser0", 1.0);
        Video::VideoData* data = CoreMachine::Video()->data;
        data->teasers = {Video::Teaser{"First", "teaser0"}};
        data->SetTeaserIndex(index);
        return data;
    }
    static void Refocus() {
        // Focus is lost and regained with no frame in between; callers step the world afterwards
        // before they look at the result.
        engine::Application::SetFocus(false);
        engine::Application::SetFocus(true);
    }
    static engine::Canvas* MenuCanvas() { return View::Get<ViewMainMenu>()->canvas.Get(); }
};

TEST_F(HomeTeaser, AnUnseenTeaserPlaysOnceWhenFocusReturns) {
    Launch();
    Teaser(0);
    Refocus();
    world->Step();
    EXPECT_FALSE(MenuCanvas()->enabled());
    EXPECT_TRUE(CoreMachine::Video()->player->isPlaying());
    // Full screen: the overlay's canvases hidden, the video camera on, the music off.
    engine::Canvas* overlay =
        engine::GameObject::Find("Bar")->GetComponent<CanvasLayouter>()->canvases[0].Get();
    EXPECT_FALSE(overlay->enabled());
    // The camera and the music are looked at one frame after the player has started.
    world->Step();
    EXPECT_TRUE(CoreMachine::Video()->camera->enabled());
    EXPECT_EQ(CoreMachine::Music()->IndexPlayingNormal(), -1);
    // Runs past the end of the clip, after which everything that was hidden or switched off must
    // be back.
    world->StepSeconds(1.5f);
    EXPECT_TRUE(MenuCanvas()->enabled());
    EXPECT_TRUE(overlay->enabled());
    // The camera is off again, so the menu behind it shows; the menu song is back.
    EXPECT_FALSE(CoreMachine::Video()->camera->enabled());
    // Index 0 is the menu song, and the -1 seen above means that none is playing.
    EXPECT_EQ(CoreMachine::Music()->IndexPlayingNormal(), 0);
    // The teaser is now marked as seen in the save, which is what keeps the next return of focus
    // quiet.
    EXPECT_TRUE(CoreMachine::Save()->GetTeaserIndexSeen(0));
    EXPECT_FALSE(CoreMachine::Video()->isCustomClipStarted);
    EXPECT_TRUE(Current<HomeMainState>());
    // Seen now: the next return plays nothing.
    Refocus();
    world->Step();
    EXPECT_TRUE(MenuCanvas()->enabled());
}

TEST_F(HomeTeaser, NothingPlaysWithoutAnUnseenTeaserOrWhileAVideoPlays) {
    enum class Case { NoIndex, Seen, BeyondTheList, Playing };
    for (Case c : {Case::NoIndex, Case::Seen, Case::BeyondTheList, Case::Playing}) {
        SCOPED_TRACE(static_cast<int>(c));
        Launch();
        // The first and third case fail on the index alone, -1 and 3 in a list of one. The other
        // two use the valid index 0 and differ in what else stands in the way.
        Teaser(c == Case::NoIndex ? -1 : c == Case::BeyondTheList ? 3 : 0);
        if (c == Case::Seen) CoreMachine::Save()->SetTeaserIndexSeen(0, true);
        if (c == Case::Playing) {
            // At a length of 100 the clip is still running when focus returns, so the teaser would
            // have to interrupt it.
            engine::VideoClip::Register("long", 100.0);
            CoreMachine::Video()->player->SetClip("long");
            CoreMachine::Video()->player->Play();
        }
        Refocus();
        world->Step();
        EXPECT_TRUE(MenuCanvas()->enabled());
        EXPECT_FALSE(CoreMachine::Video()->isCustomClipStarted);
        if (c == Case::Playing) CoreMachine::Video()->player->Stop();
    }
}

TEST_F(HomeTeaser, LeavingTheMenuStopsListeningToFocus) {
    Launch();
    // Other listeners may be present, so the test compares with the count before leaving and
    // expects exactly one fewer, the menu's own.
    const int listening = CoreMachine::Video()->applicationFocusAction.Count();
    ToCarousel();
    EXPECT_EQ(CoreMachine::Video()->applicationFocusAction.Count(), listening - 1);
    // An unseen teaser is made ready after the menu is left, so that a listener still attached
    // would have something to play.
    Teaser(0);
    Refocus();
    world->Step();
    EXPECT_FALSE(CoreMachine::Video()->isCustomClipStarted);
}

}  // namespace
