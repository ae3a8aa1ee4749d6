// The reminders as the running game schedules them: the app goes to the background on a fixed clock in
// UTC+1 and schedules the battery, come-back and streak reminders (also shown by the script's dump);
// coming back cancels them all.
#include <gtest/gtest.h>

#include "tests/scenario_support.h"

#include <fstream>
#include <optional>

#include "app/script.h"
#include "boot/states/core_scene_states.h"
#include "engine/loop/application.h"
#include "engine/platform/clock.h"
#include "engine/platform/local_notifications.h"

namespace {

using namespace Quorvin::Orvex;
using engine::Clock;
using engine::LocalNotifications;

TEST(RemindersRoad, BackgroundSchedulesTheThreeRemindersAndComingBackCancelsThem) {
    engine::testing::TempDir dir;
    // 2026-03-10 06:30 in UTC+1; three daily victories in the last days, the battery at 7 of 10 since 06:00.
    Clock::SetOffset(60);
    Clock::SetFixed(Clock::FromDate(2026, 3, 10, 5, 30));
    const int64_t day = Clock::DayNumber(Clock::LocalNowTicks());
    const int64_t chargedAt = Clock::ToFileTimeUtc(Clock::FromDate(2026, 3, 10, 5, 0));
    scenario::SeedPrefs(dir.path(), {{"privacyVersion", 1},
                                     {"PlayedTutorial", 1},
                                     {"upgrade.version", 2},
                                     {"hasIntroEverBeenCompleted", 1},
                                     {"hasDailyEverBeenCompleted", 1},
                                     {"dailyVictory_0", day - 2},
                                     {"dailyVictory_1", day - 1},
                                     {"dailyVictory_2", day},
                                     {"batteryCharge", 7},
                                     {"batteryChargeTime", std::to_string(chargedAt)}});
    engine::Prefs::ResetForTests();
    engine::Prefs::Open(scenario::PrefsPath(dir.path()));
    scenario::ResetGameStatics();
    std::optional<engine::testing::World> world(engine::testing::World::Options{dir.path()});
    orvex::RegisterGame();
    world->Boot();
    ASSERT_TRUE(world->StepUntil([] { return scenario::CoreIn<Core::CoreHomeState>(); }, 10.0f));
    EXPECT_TRUE(LocalNotifications::Scheduled().empty());

    engine::Application::SetPaused(true);
    world->Step(1);
    const nlohmann::json dump = orvex::GameSummary()["notifications"];
    ASSERT_EQ(dump.size(), 3u) << dump.dump();
    EXPECT_EQ(dump[0]["title"], "Battery full");
    EXPECT_EQ(dump[0]["fireTimeLocal"], "2026-03-10T07:00:00");  // 06:00 local + 3 × 20 minutes
    EXPECT_EQ(dump[1]["title"], "The daily challenge misses you");
    EXPECT_EQ(dump[1]["fireTimeLocal"], "2026-03-19T00:00:00");
    EXPECT_EQ(dump[2]["title"], "Keep your streak alive");
    EXPECT_EQ(dump[2]["fireTimeLocal"], "2026-03-10T07:00:00");  // the 08:00 change, an hour early
    for (const auto& n : dump) EXPECT_EQ(n["channel"], "channel_id");

    engine::Application::SetPaused(false);
    world->Step(1);
    EXPECT_TRUE(LocalNotifications::Scheduled().empty());
    EXPECT_TRUE(orvex::GameSummary()["notifications"].empty());

    world.reset();
    Quorvin::Orvex::Core::CoreMachine::ResetStatics();
    engine::Prefs::ResetForTests();
    LocalNotifications::Reset();
    Clock::UseSystem();
}

}  // namespace
