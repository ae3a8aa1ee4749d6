// The endless context's arithmetic on its own: the clock's ramp along its curve and the result's score.
#include <gtest/gtest.h>

#include "data/run/game_settings.h"
#include "framework/time/time_provider.h"
#include "scenes/endless/game_endless_context.h"

namespace {

using namespace Quorvin::Orvex::Game;
using namespace Quorvin::Orvex::Game::Endless;

// The steps add up to 30, 60, 120 and 180 seconds of 120. The scale is 1 plus the curve's value
// times (2 - 1), so a quarter of the time gives 1.25, and the last row checks that time past the
// end adds nothing.
TEST(GameEndlessContext, RampFollowsTheCurveToTheEndSpeedAndStaysThere) {
    GameEndlessContext c;
    c.timeUntilMaxTimeScale = 120.0f;
    c.maxTimeScale = 2.0f;
    c.timeScaleCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    struct Row {
        float step, scale;
    } rows[] = {{30.0f, 1.25f}, {30.0f, 1.5f}, {60.0f, 2.0f}, {60.0f, 2.0f}};
    for (const Row& row : rows) {
        c.IncreaseTimeScale(row.step);
        EXPECT_FLOAT_EQ(c.timeScale, row.scale) << c.unscaledTimePassed;
        EXPECT_FLOAT_EQ(TimeProvider::timeScale, row.scale);
    }
    // An eased curve: half way along, the curve's value, not half the speed-up.
    GameEndlessContext eased;
    eased.timeUntilMaxTimeScale = 120.0f;
    eased.maxTimeScale = 2.0f;
    // All 120 seconds pass, so the curve is read at its end value 0.5: 1 + 0.5 * (2 - 1) = 1.5.
    eased.timeScaleCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.5f);
    eased.IncreaseTimeScale(120.0f);
    EXPECT_FLOAT_EQ(eased.timeScale, 1.5f);
    // The clock's scale is static and outlives the test, so it goes back to normal speed for the
    // tests that follow.
    TimeProvider::timeScale = 1.0f;
}

TEST(GameEndlessContext, ScoreRoundsEnergyUpAndDistanceDown) {
    GameSettings settings;
    GameEndlessContext c;
    c.settings = &settings;
    struct Row {
        float energyMultiplier, distanceMultiplier;
        int energy;
        float distance;
        int score;
    } rows[] = {{1.5f, 1.0f, 10, 99.9f, 114},
                {1.5f, 1.0f, 3, 0.5f, 5},
                {10.0f, 1.0f, 0, 0.0f, 0},
                {10.0f, 2.0f, 1, 10.26f, 30}};
    // First row: 10 * 1.5 = 15 and 99.9 down to 99 give 114. Second: 4.5 goes up to 5 and 0.5 down
    // to 0. Last: 10 plus 20.52 down to 20 gives 30.
    for (const Row& row : rows) {
        settings.energyScoreMultiplier = row.energyMultiplier;
        settings.distanceScoreMultiplier = row.distanceMultiplier;
        EXPECT_EQ(c.Score(row.energy, row.distance), row.score) << row.energy << " " << row.distance;
    }
}

}  // namespace
