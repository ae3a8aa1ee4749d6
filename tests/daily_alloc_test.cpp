// The daily run allocates nothing per steady frame, counted in the allocation tests' own binary.
#include <algorithm>
#include <cmath>

#include "tests/daily_support.h"

namespace {

using namespace daily_testing;

// ---- allocations ----

// Steady flight of the day's course, as in a story level: once warm, no frame allocates (frames that
// flush the store to disk are writes by design and left out).
TEST_F(Daily, SteadyFlightAllocatesNothing) {
    if (!engine::testing::AllocationCounter::Installed()) GTEST_SKIP() << "no counting allocator linked";
    Launch([] {
        Game::GameSettings* settings = engine::Assets::Load<Game::GameSettings>("GameSettings");
        settings->energyPenaltyOnObstacle = 0.0f;
        settings->startHealth = 1000.0f;
        Services().SetBoard(BoardId, {Row("a", "Ann", 300), Row("b", "Bo", 700)});
    });
    StartFromHome();
    ASSERT_TRUE(StepUntilState<GameDailyState>(*world, 4.0f));
    const engine::Vector2 base{540.0f, 800.0f};
    engine::Input::FeedFingerDown(1, base);
    int frame = 0;
    auto fly = [&] {
        engine::Input::FeedFingerMove(1, base + engine::Vector2{250.0f * std::sin(frame++ * 0.05f), 0.0f});
        world->Step();
    };
    // Warm: past the last tier every pool and list has grown to what the day's course needs.
    for (int f = 0; f < 60 * 300; ++f) fly();
    ASSERT_TRUE(scenario::InState<GameDailyState>());
    // The play-time battery checks its stored times a few times a second in every scene (its timer wraps);
    // those reads are the battery's, not the run's, and are left out like the store's writes.
    Core::Battery::Controller* battery = Core::CoreMachine::Battery();
    int counted = 0;
    for (int f = 0; f < 60 * 20; ++f) {
        const int writes = Prefs::WriteCount();
        const float timer = battery->checkTimer;
        const size_t logged = world->log().Lines().size();
        engine::testing::AllocationCounter counter;
        fly();
        const long long allocations = counter.count();
        if (Prefs::WriteCount() != writes || battery->checkTimer < timer) continue;
        // A frame that logs (a checkpoint, a sound missing in this test process) is an event, not steady.
        if (world->log().Lines().size() != logged) continue;
        // A hit's feedback (the camera's shake) is an event of its frame, not steady flight.
        const auto& touched = Context().player->triggers;
        if (std::any_of(touched.begin(), touched.end(), [](const Game::Trigger* t) {
                return t != nullptr && t->type == Game::TriggerType::Obstacle;
            }))
            continue;
        ++counted;
        EXPECT_EQ(allocations, 0) << "frame " << f << " at " << Context().player->Distance();
    }
    EXPECT_GT(counted, 60 * 10);
    engine::Input::FeedFingerUp(1, base);
}

}  // namespace
