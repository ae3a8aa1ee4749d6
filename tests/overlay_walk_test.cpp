// The overlay over the real pages: a seeded random walk of page opens from the home screen's top bars,
// switches between pages, the coin page over a page, and closes always comes back to the home screen with
// an empty back-action stack and the top bars bound only by it.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

#include "services/core/core_machine.h"
#include "engine/input/input.h"
#include "engine/storage/prefs.h"
#include "engine/testing/world.h"
#include "framework/views/view.h"
#include "overlay/bar_machine.h"
#include "overlay/view_global_bars.h"
#include "scenes/home/home_main_state.h"
#include "tests/scenario_support.h"

namespace {

using namespace Quorvin::Orvex;

constexpr const char* Bars = "ViewGlobalBarsCanvas/ViewGlobalBars/";

TEST(OverlayWalk, RandomOpensSwitchesAndClosesOfTheRealPagesAlwaysComeBackHome) {
    engine::testing::TempDir dir;
    std::optional<engine::testing::World> world;
    scenario::LaunchReturningPlayer(world, dir.path(), {{"walletCoins", 0}, {"walletEnergy", 0}});
    ASSERT_TRUE(scenario::StepUntilState<Home::HomeMainState>(*world, 5.0f));
    world->Step(5);
    Bar::ViewGlobalBars* bars = View::Get<Bar::ViewGlobalBars>();
    auto counts = [bars] {
        return std::array<int, 5>{bars->back->onClick.Count(), bars->btnCoins->onClick.Count(),
                                  bars->profile->onClick.Count(), bars->upgrades->onClick.Count(),
                                  bars->settings->onClick.Count()};
    };
    const std::array<int, 5> home = counts();
    // What a page can be left by: the top bars, the device back key, and a page's own close buttons.
    const char* const moves[] = {"Back", "Coins", "Profile", "Upgrades", "Settings", "key",
                                 "ViewUpgradesCanvas/ViewUpgrades/Quit", "ViewBuyCoinsCanvas/ViewBuyCoins/Back",
                                 "ViewSettingsCanvas/ViewSettings/Privacy", "ViewSettingsCanvas/ViewSettings/Language",
                                 "ViewChangeLanguageCanvas/ViewChangeLanguage/Ok", "ViewPrivacyCanvas/ViewPrivacy/Agree"};
    std::mt19937 random(4107);
    int opened = 0;
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        const char* const openers[] = {"Coins", "Upgrades", "Settings"};
        ASSERT_TRUE(scenario::Click(std::string(Bars) + openers[random() % 3]));
        world->Step();
        ++opened;
        for (int step = 0; !scenario::InState<Home::HomeMainState>() && step < 200; ++step) {
            const char* move = step > 30 ? "Back" : moves[random() % std::size(moves)];
            if (std::string(move) == "key") {
                engine::Input::FeedKey(engine::KeyCode::Escape, true);
                world->Step();
                engine::Input::FeedKey(engine::KeyCode::Escape, false);
            } else {
                const std::string path = std::string(move).find('/') == std::string::npos ? Bars + std::string(move)
                                                                                         : std::string(move);
                // A move the page on screen does not offer is simply not there to press.
                (void)engine::ui::ClickPath(path);
            }
            world->Step();
        }
        ASSERT_TRUE(scenario::InState<Home::HomeMainState>()) << scenario::MachineStates();
        EXPECT_TRUE(Bar::BarMachine::Instance()->context.onBack.empty());
        EXPECT_EQ(counts(), home) << "the home screen holds exactly its own top-bar listeners";
    }
    EXPECT_EQ(opened, 60);
}

}  // namespace
