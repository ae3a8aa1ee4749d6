// The two health models: drain and its floor, drain losses, pickups and their caps, obstacle hits with the
// invulnerable window, the shield, star and jet on obstacles, lives, and the tutorial's floor.
#include <gtest/gtest.h>

#include "data/run/game_settings.h"
#include "run/player/health_rules.h"
#include "run/testing/player_rig.h"

namespace player_test {
namespace {

using Quorvin::Orvex::Game::GameSettings;
using Quorvin::Orvex::Game::HealthModel;
using Quorvin::Orvex::Game::HealthRules;
using Quorvin::Orvex::Game::RunHealth;

// GoogleTest builds a fresh fixture for each test, but the energy sink and the collected total are
// static and outlive it. The constructor therefore zeroes the total and installs its own sink, and
// the destructor puts the earlier one back so that other tests in the process don't keep adding to
// this counter.
class Health : public ::testing::Test {
protected:
    Health() {
        settings.startHealth = 1.0f;
        settings.hpRestoredByPickup = 0.1f;
        settings.energyPenaltyOnObstacle = 0.15f;
        settings.invulnerableTimeAfterDamage = 1.0f;
        settings.energyGainOnLife = 0.2f;
        collected = 0;
        // The sink is a plain function pointer, so the lambda can't capture; that is why collected
        // has to be a static member.
        HealthRules::collectEnergy = [](int32_t amount) { collected += amount; };
        // invulnerableEnds starts at 0, so a clock of 10 begins outside the window, and a hit
        // taken now opens one that ends at 10 + 1 = 11.
        run.gameTime = 10.0f;
    }
    ~Health() override { HealthRules::collectEnergy = saved; }

    // One frame's hit resolution after an obstacle list of `obstacles` entries.
    bool ObstacleFrame(HealthModel model, int obstacles) {
        // HitObstacle stands on the left of the ||, so it runs for each obstacle even after one
        // has already hit. With the operands swapped, short-circuiting would skip the rest and
        // their effects.
        bool hit = false;
        for (int i = 0; i < obstacles; ++i) hit = HealthRules::HitObstacle(run, model, p, settings) || hit;
        return HealthRules::ResolveHit(run, model, p, settings, hit, false);
    }
    int CrashCount() const { return rig.cameraAnimator->TriggerCount("TakeDamage"); }

    inline static int collected = 0;
    // Member initialisers run before the constructor body, so this holds the sink from before the
    // fixture replaced it.
    HealthRules::EnergySink saved = HealthRules::collectEnergy;
    PlayerRig rig;
    // Bound to the rig's player, so rig must stay declared above it.
    PlayerEntity& p = *rig.player;
    GameSettings settings;
    RunHealth run;
};

TEST_F(Health, DrainTakesFrameTimeTimesSpeedAndSnapsTheLastHundredthToZero) {
    run.drainSpeed = 0.5f;
    struct Case {
        float before, dt, after;
    };
    // At speed 0.5, a start of 0.06 loses 0.0501 and the remaining 0.0099 is under the 0.01 floor,
    // so it becomes 0. The 0.07 start keeps 0.02. The two cases with dt 0 show that the floor
    // applies even when nothing drains: 0.008 is emptied, 0.02 stays. The last would reach -0.4
    // and stops at 0.
    for (const Case c : {Case{1.0f, 0.1f, 0.95f}, Case{0.07f, 0.1f, 0.02f}, Case{0.06f, 0.1002f, 0.0f},
                         Case{0.02f, 0.0f, 0.02f}, Case{0.008f, 0.0f, 0.0f}, Case{0.1f, 1.0f, 0.0f}}) {
        SCOPED_TRACE(c.before);
        run.health = c.before;
        // The bar model reports no drain loss, even in the cases that empty the health.
        EXPECT_FALSE(HealthRules::Drain(run, HealthModel::Bar, p, c.dt));
        EXPECT_NEAR(run.health, c.after, 1e-5f);
    }
}

TEST_F(Health, NoDrainInsideTheWindowOrWhilePowerupsHold) {
    run.drainSpeed = 1.0f;
    run.health = 0.5f;
    run.invulnerableEnds = run.gameTime;  // not yet over: it must be strictly before
    HealthRules::Drain(run, HealthModel::Bar, p, 0.1f);
    EXPECT_EQ(run.health, 0.5f);
    // Closes the window again, so that from here only the power-up can be what stops the drain.
    run.invulnerableEnds = 0.0f;
    p.SetHasStar(true);
    HealthRules::Drain(run, HealthModel::Bar, p, 0.1f);
    EXPECT_EQ(run.health, 0.5f);
    p.SetHasStar(false);
    p.SetShielded(true);
    p.shieldDrainProtection = 1.0f;
    HealthRules::Drain(run, HealthModel::Bar, p, 0.1f);
    EXPECT_EQ(run.health, 0.5f);
}

TEST_F(Health, ASegmentDrainedAwayIsAHitThatTheShieldDoesNotTake) {
    run.drainSpeed = 1.0f;
    run.maxHealth = 3;
    run.health = 2.05f;
    EXPECT_FALSE(HealthRules::Drain(run, HealthModel::Segment, p, 0.04f));  // 2.01: still in segment 3
    p.SetShielded(true);                                                    // with no drain protection
    // 2.01 - 0.02 = 1.99 crosses the boundary at 2, which is what makes this a loss; the step
    // before stayed above it.
    const bool loss = HealthRules::Drain(run, HealthModel::Segment, p, 0.02f);
    // The checks below resolve this loss, so the test stops here if there was none.
    ASSERT_TRUE(loss);
    EXPECT_TRUE(HealthRules::ResolveHit(run, HealthModel::Segment, p, settings, false, loss));
    EXPECT_EQ(run.maxHealth, 2);
    // Losing the segment takes no further health: 1.99 already fits in the two segments left.
    EXPECT_NEAR(run.health, 1.99f, 1e-5f);
    EXPECT_TRUE(p.shielded());
    EXPECT_FLOAT_EQ(run.invulnerableEnds, 11.0f);
    EXPECT_EQ(rig.model->TriggerCount("impact"), 1);
}

TEST_F(Health, PickupsRestoreUpToTheModelsCapAndPayTheWallet) {
    struct Case {
        HealthModel model;
        float before;
        int32_t maxHealth;
        float after;
        int32_t energy;
    };
    // Each pickup restores 0.1. The bar stops at the start health of 1.0, and the segment model at
    // maxHealth, so 1.95 with two segments ends at 2.0 and not 2.05.
    const Case cases[] = {
        {HealthModel::Bar, 0.5f, 0, 0.6f, 3},
        {HealthModel::Bar, 0.95f, 0, 1.0f, 3},
        {HealthModel::Segment, 1.5f, 2, 1.6f, 1},
        {HealthModel::Segment, 1.95f, 2, 2.0f, 3},
    };
    int pickups = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        run.health = c.before;
        run.maxHealth = c.maxHealth;
        const int before = collected;
        HealthRules::CollectPickup(run, c.model, p, settings, c.energy);
        ++pickups;
        EXPECT_NEAR(run.health, c.after, 1e-5f);
        // The run count goes up by one per pickup, whether the wallet receives 1 or 3.
        EXPECT_EQ(run.energyPickedUp, pickups);
        EXPECT_EQ(collected - before, c.energy);
        EXPECT_EQ(rig.cameraAnimator->TriggerCount("CollectPickup"), pickups);
    }
}

TEST_F(Health, BarObstacleCostsThePenaltyOncePerWindow) {
    run.health = 1.0f;
    EXPECT_TRUE(ObstacleFrame(HealthModel::Bar, 2));  // two obstacles in one frame: one hit
    EXPECT_NEAR(run.health, 0.85f, 1e-5f);
    EXPECT_FALSE(run.noDamage);
    EXPECT_EQ(run.damageCount, 1);
    EXPECT_FLOAT_EQ(run.invulnerableEnds, 11.0f);
    EXPECT_NEAR(rig.healthLeft->fillAmount(), 0.85f, 1e-5f);

    // Still inside the window: the feedback plays, nothing is lost.
    run.gameTime = 10.5f;
    EXPECT_FALSE(ObstacleFrame(HealthModel::Bar, 1));
    EXPECT_NEAR(run.health, 0.85f, 1e-5f);
    EXPECT_EQ(run.damageCount, 1);
    EXPECT_EQ(CrashCount(), 2);

    // Just past the end at 11.0, so the penalty applies again: 0.85 - 0.15 = 0.7.
    run.gameTime = 11.01f;
    EXPECT_TRUE(ObstacleFrame(HealthModel::Bar, 1));
    EXPECT_NEAR(run.health, 0.7f, 1e-5f);
    EXPECT_EQ(run.damageCount, 2);
}

TEST_F(Health, SegmentObstacleTakesASegment) {
    run.health = 1.4f;
    run.maxHealth = 2;
    EXPECT_TRUE(ObstacleFrame(HealthModel::Segment, 1));
    EXPECT_EQ(run.maxHealth, 1);
    // With one segment left, 1.4 no longer fits and is cut to 1.0. In the second half 2.0 still
    // fits in two segments, so only maxHealth changes, and three obstacles in the frame cost a
    // single segment.
    EXPECT_FLOAT_EQ(run.health, 1.0f);
    EXPECT_TRUE(run.noDamage);  // only the tutorial clears it, on the costly hit this reports
    run.health = 2.0f;
    run.maxHealth = 3;
    // Moves past the window that the first hit opened, which lasts until 11.
    run.gameTime = 20.0f;
    EXPECT_TRUE(ObstacleFrame(HealthModel::Segment, 3));
    EXPECT_EQ(run.maxHealth, 2);
    EXPECT_FLOAT_EQ(run.health, 2.0f);
}

TEST_F(Health, TheShieldTakesTheHitOutsideTheWindowOnly) {
    for (HealthModel model : {HealthModel::Bar, HealthModel::Segment}) {
        SCOPED_TRACE(model == HealthModel::Bar ? "bar" : "segment");
        p.OnReset();
        // The rig and run are shared by both passes; without a new RunHealth, the window opened in
        // the bar pass would still be running when the segment pass starts.
        run = RunHealth{};
        run.gameTime = 10.0f;
        run.health = 1.0f;
        run.maxHealth = 2;
        p.shieldDurability = 0.0f;
        p.CollectShield();
        // Trigger counts add up across the passes, so the checks compare against this baseline.
        const int crashes = CrashCount();
        EXPECT_FALSE(ObstacleFrame(model, 1));
        EXPECT_FALSE(p.shielded());
        EXPECT_EQ(run.health, 1.0f);
        EXPECT_EQ(run.maxHealth, 2);
        // A hit the shield takes costs no health but still opens the window.
        EXPECT_FLOAT_EQ(run.invulnerableEnds, 11.0f);
        EXPECT_EQ(CrashCount() - crashes, 1);
        EXPECT_EQ(rig.model->TriggerCount("impact"), 0);  // the drone itself was not hit

        // A new shield inside the window: the hit does nothing at all.
        p.CollectShield();
        run.gameTime = 10.5f;
        EXPECT_FALSE(ObstacleFrame(model, 1));
        EXPECT_TRUE(p.shielded());
        // An unshielded hit inside the window still plays the crash feedback; with a shield up the
        // count doesn't move.
        EXPECT_EQ(CrashCount() - crashes, 1);
    }
}

TEST_F(Health, AStarSmashesObstaclesForABonusAndAJetPassesThem) {
    run.health = 0.5f;
    run.invincibilityEnergyBonus = 2;
    p.SetHasStar(true);
    EXPECT_FALSE(ObstacleFrame(HealthModel::Bar, 1));
    EXPECT_NEAR(run.health, 0.7f, 1e-5f);
    EXPECT_EQ(run.energyPickedUp, 2);
    EXPECT_EQ(CrashCount(), 0);
    run.health = 0.95f;
    EXPECT_FALSE(ObstacleFrame(HealthModel::Bar, 1));
    // The cap limits the health alone: the run count still gains its 2, which is why it stands at
    // 4 below.
    EXPECT_FLOAT_EQ(run.health, 1.0f);  // capped

    // The star has to go first, or the obstacle would be smashed for a bonus and the jet would not
    // be what is tested.
    p.SetHasStar(false);
    p.SetHasJet(true);
    run.health = 0.5f;
    EXPECT_FALSE(ObstacleFrame(HealthModel::Bar, 1));
    EXPECT_EQ(run.health, 0.5f);
    EXPECT_EQ(run.energyPickedUp, 4);
    EXPECT_EQ(CrashCount(), 0);
}

TEST_F(Health, LivesInBothModels) {
    struct Case {
        HealthModel model;
        float before;
        int32_t maxBefore;
        float after;
        int32_t maxAfter;
    };
    // In the bar model a life adds 0.2, capped at 1.0. In the segment model it adds a segment and
    // fills the health to the new maximum, so 0.4 of one segment becomes 2.0 of two. With three
    // segments in use nothing changes, and the missing half of 2.5 is not refilled.
    const Case cases[] = {
        {HealthModel::Bar, 0.5f, 0, 0.7f, 0},     {HealthModel::Bar, 0.9f, 0, 1.0f, 0},
        {HealthModel::Segment, 2.5f, 3, 2.5f, 3}, {HealthModel::Segment, 1.2f, 2, 3.0f, 3},
        {HealthModel::Segment, 2.0f, 2, 3.0f, 3}, {HealthModel::Segment, 0.4f, 1, 2.0f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        run.health = c.before;
        run.maxHealth = c.maxBefore;
        HealthRules::CollectLife(run, c.model, p, settings);
        EXPECT_FLOAT_EQ(run.health, c.after);
        EXPECT_EQ(run.maxHealth, c.maxAfter);
    }
}

TEST_F(Health, StarPowerupAndTimersRunThroughTheRules) {
    p.invincibilityDuration = 1.0f;
    HealthRules::CollectStar(run, p);
    EXPECT_TRUE(p.hasStar());
    // The end is the run's clock plus the duration, 10 + 1, so the tick at 11.5 finds the star
    // expired.
    EXPECT_FLOAT_EQ(p.starPowerEnds, 11.0f);
    run.gameTime = 11.5f;
    HealthRules::TickPowerups(run, p);
    EXPECT_FALSE(p.hasStar());
}

TEST_F(Health, TheTutorialNeverFallsBelowItsFloor) {
    struct Case {
        float before;
        int32_t maxBefore;
        float after;
        int32_t maxAfter;
    };
    // Below 0.1 both values are set, so an emptied run with no segments comes back with one.
    // Exactly 0.1 is not below the floor, and 0.5 keeps its two segments.
    for (const Case c :
         {Case{0.0f, 0, 0.1f, 1}, Case{0.05f, 1, 0.1f, 1}, Case{0.1f, 1, 0.1f, 1}, Case{0.5f, 2, 0.5f, 2}}) {
        SCOPED_TRACE(c.before);
        run.health = c.before;
        run.maxHealth = c.maxBefore;
        HealthRules::ApplyTutorialFloor(run);
        EXPECT_FLOAT_EQ(run.health, c.after);
        EXPECT_EQ(run.maxHealth, c.maxAfter);
    }
}

}  // namespace
}  // namespace player_test
