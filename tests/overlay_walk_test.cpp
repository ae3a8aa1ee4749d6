// The overlay over the real pages: a seeded random walk of page opens, switches between pages, the coin
// page over a page, taps on the profile page's tabs and entries, and closes always comes back to the
// screen that opened the first page (the home screen, a story level's victory or failure screen) with an
// empty back-action stack and the top bars bound only by that screen.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "data/levels/level_list.h"
#include "engine/input/input.h"
#include "engine/storage/prefs.h"
#include "engine/testing/world.h"
#include "framework/views/view.h"
#include "overlay/bar_machine.h"
#include "overlay/bar_profile_page.h"
#include "overlay/view_global_bars.h"
#include "scenes/daily/game_daily_machine.h"
#include "scenes/daily/game_daily_states.h"
#include "scenes/defined/defined_scene.h"
#include "scenes/defined/game_defined_machine.h"
#include "scenes/defined/game_defined_states.h"
#include "scenes/home/home_main_state.h"
#include "services/core/core_context.h"
#include "services/core/core_machine.h"
#include "services/rewards/reward_controller.h"
#include "state/battery/battery_controller.h"
#include "state/state_helper/state_helper.h"
#include "tests/scenario_support.h"

namespace {

using namespace Quorvin::Orvex;
using Game::Defined::GameDefinedMachine;

constexpr const char* Bars = "ViewGlobalBarsCanvas/ViewGlobalBars/";

class OverlayWalk : public scenario::ReturningPlayerTest {
protected:
    // What a round may open the first page with: a top-bar button or a screen's own path, and what must
    // hold for it to open a page rather than leave the screen.
    struct Opener {
        std::string path;
        std::function<void()> prepare;
    };

    std::array<int, 5> BarListeners() const {
        Bar::ViewGlobalBars* bars = View::Get<Bar::ViewGlobalBars>();
        return {bars->back->onClick.Count(), bars->btnCoins->onClick.Count(), bars->profile->onClick.Count(),
                bars->upgrades->onClick.Count(), bars->settings->onClick.Count()};
    }

    // A tap on one of the profile page's entries or tabs, when the page is shown.
    static void TapProfile(std::mt19937& random) {
        auto* page = dynamic_cast<Bar::BarProfileState*>(Bar::BarMachine::Instance()->GetCurrentBehaviour());
        if (page == nullptr) return;
        std::vector<engine::GameObject*> targets;
        for (ItemDisplay* entry : page->vanityEntries)
            if (entry->gameObject()->activeInHierarchy()) targets.push_back(entry->gameObject());
        auto* view = View::Get<Bar::ViewProfile>();
        targets.push_back(view->shellToggle->gameObject());
        targets.push_back(view->fuelToggle->gameObject());
        (void)engine::ui::ClickObject(targets[random() % targets.size()]);
    }

    // `rounds` rounds from the screen `atStart` says is up: each opens a page by a random opener, then
    // makes random moves until the screen is back.
    void Walk(unsigned seed, int rounds, const std::function<bool()>& atStart,
              const std::vector<Opener>& openers) {
        ASSERT_TRUE(atStart()) << scenario::MachineStates();
        const std::array<int, 5> own = BarListeners();
        // What a page can be left by: the top bars, the device back key, and the pages' own buttons.
        const char* const moves[] = {"Back",
                                     "Coins",
                                     "Profile",
                                     "Upgrades",
                                     "Settings",
                                     "key",
                                     "profile",
                                     "ViewUpgradesCanvas/ViewUpgrades/Quit",
                                     "ViewBuyCoinsCanvas/ViewBuyCoins/Back",
                                     "ViewSettingsCanvas/ViewSettings/Privacy",
                                     "ViewSettingsCanvas/ViewSettings/Language",
                                     "ViewChangeLanguageCanvas/ViewChangeLanguage/Ok",
                                     "ViewPrivacyCanvas/ViewPrivacy/Agree",
                                     "ViewNoTicketsCanvas/ViewNoTickets/Card/Back",
                                     "ViewNoTicketsCanvas/ViewNoTickets/Card/Back2"};
        std::mt19937 random(seed);
        int opened = 0;
        for (int round = 0; round < rounds; ++round) {
            SCOPED_TRACE(round);
            const Opener& opener = openers[random() % openers.size()];
            SCOPED_TRACE(opener.path);
            if (opener.prepare) opener.prepare();
            ASSERT_TRUE(scenario::Click(opener.path));
            world->Step();
            ASSERT_FALSE(atStart()) << "the opener opened no page";
            ++opened;
            for (int step = 0; !atStart() && step < 200; ++step) {
                const std::string move = step > 30 ? "Back" : moves[random() % std::size(moves)];
                if (move == "key") {
                    engine::Input::FeedKey(engine::KeyCode::Escape, true);
                    world->Step();
                    engine::Input::FeedKey(engine::KeyCode::Escape, false);
                } else if (move == "profile") {
                    TapProfile(random);
                } else {
                    // A move the page on screen does not offer is simply not there to press.
                    (void)engine::ui::ClickPath(move.find('/') == std::string::npos ? Bars + move : move);
                }
                world->Step();
            }
            ASSERT_TRUE(atStart()) << scenario::MachineStates();
            EXPECT_TRUE(Bar::BarMachine::Instance()->context.onBack.empty());
            EXPECT_EQ(BarListeners(), own) << "the screen holds exactly its own top-bar listeners";
        }
        EXPECT_EQ(opened, rounds);
    }

    std::vector<Opener> TopBarOpeners() const {
        return {{std::string(Bars) + "Coins", {}},
                {std::string(Bars) + "Profile", {}},
                {std::string(Bars) + "Upgrades", {}},
                {std::string(Bars) + "Settings", {}}};
    }

    // The first story level, flown until its drone has no health left: the failure screen.
    void FailFirstLevel() {
        Core::CoreContext::tickets = Core::CoreMachine::Reward()->DefinedTokens();
        Core::CoreMachine::StateHelper()->levelToPlay =
            Core::CoreMachine::instance()->levelList->levels.front();
        Core::CoreMachine::LoadDefined();
        ASSERT_TRUE(scenario::StepUntilState<Game::Defined::GameDefinedState>(*world, 20.0f));
        Game::Defined::GameDefinedContext& c = GameDefinedMachine::instance()->context;
        c.run.health = 0.0f;
        c.run.invulnerableEnds = 0.0f;
        ASSERT_TRUE(scenario::StepUntilState<Game::Defined::GameDefinedResultStateFailed>(*world, 5.0f));
        world->StepSeconds(2.0f);
    }
};

TEST_F(OverlayWalk, FromTheHomeScreensTopBars) {
    Launch({{"walletCoins", 0}, {"walletEnergy", 0}});
    Walk(
        4107, 60, [] { return scenario::InState<Home::HomeMainState>(); }, TopBarOpeners());
}

TEST_F(OverlayWalk, FromAStoryLevelsFailureAndVictoryScreens) {
    Launch({{"walletCoins", 0}, {"walletEnergy", 0}});
    FailFirstLevel();
    // A restart the battery refuses opens the recharge page; one the tickets refuse, the tickets page.
    std::vector<Opener> openers = TopBarOpeners();
    openers.push_back({Game::Defined::DefinedScene::FailedRestart, [] {
                           Core::CoreMachine::Battery()->SetCharge(0);
                           Core::CoreContext::tickets = 5;
                       }});
    openers.push_back({Game::Defined::DefinedScene::FailedRestart, [] {
                           Core::CoreMachine::Battery()->SetCharge(10);
                           Core::CoreContext::tickets = 0;
                       }});
    Walk(
        4111, 40, [] { return scenario::InState<Game::Defined::GameDefinedResultStateFailed>(); }, openers);

    // The victory screen, as a page's way back shows it (nothing is graded again): the next level without
    // the charge for it opens the recharge page.
    GameDefinedMachine::instance()->ActivateBehaviour<Game::Defined::GameDefinedResultState>();
    world->Step(5);
    openers = TopBarOpeners();
    openers.push_back(
        {Game::Defined::DefinedScene::ResultNext, [] { Core::CoreMachine::Battery()->SetCharge(0); }});
    Walk(
        4115, 40, [] { return scenario::InState<Game::Defined::GameDefinedResultState>(); }, openers);
}

TEST_F(OverlayWalk, FromTheDailyChallengesResultScreen) {
    Launch({{"walletCoins", 0}, {"walletEnergy", 0}});
    ASSERT_TRUE(scenario::Click("HomeCanvas/MainMenu/Challenges"));
    world->Step();
    ASSERT_TRUE(scenario::Click("HomeCanvas/Challenges/Daily"));
    ASSERT_TRUE(scenario::StepUntilState<Game::Daily::GameDailyState>(*world, 8.0f));
    Game::Daily::GameDailyContext& c = Game::Daily::GameDailyMachine::instance()->context;
    c.run.health = 0.0f;
    c.run.invulnerableEnds = 0.0f;
    ASSERT_TRUE(scenario::StepUntilState<Game::Daily::GameDailyResultState>(*world, 5.0f));
    world->StepSeconds(4.0f);
    Walk(
        4119, 40, [] { return scenario::InState<Game::Daily::GameDailyResultState>(); }, TopBarOpeners());
}

}  // namespace
