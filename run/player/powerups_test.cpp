// The shield, star and jet: durability, drain protection, timers and their feedback, and how a reset
// ends whatever is still running.
#include <gtest/gtest.h>

#include "run/testing/player_rig.h"

namespace player_test {
namespace {

class Powerups : public ::testing::Test {
protected:
    // Must be declared before p: members are initialised in declaration order, and p is bound to
    // the player inside the rig.
    PlayerRig rig;
    PlayerEntity& p = *rig.player;

    // The local starts at 0, which is the level of an open loop, so if the lookup left it
    // untouched, a check for the closed level of -80 would fail rather than pass.
    float JetIdle() const {
        float value = 0.0f;
        rig.mixer->GetFloat("JetIdle", value);
        return value;
    }
};

TEST_F(Powerups, ShieldDurabilityDecidesWhetherTheFirstHitIsSurvived) {
    struct Case {
        float durability;
        bool survivesFirst;
    };
    for (const Case c : {Case{1.0f, true}, Case{0.0f, false}}) {
        SCOPED_TRACE(c.durability);
        // One rig serves both cases, and CollectShield does nothing for a player already shielded,
        // so each case starts from a reset.
        p.OnReset();
        p.shieldDurability = c.durability;
        p.CollectShield();
        ASSERT_TRUE(p.shielded());
        EXPECT_TRUE(rig.shield->GetBool("Active"));
        // Trigger counts add up over the whole test, so the flash is measured as a difference from
        // this point.
        const int flashes = rig.shield->TriggerCount("TakeDamage");

        p.DamageShield();
        EXPECT_EQ(p.shielded(), c.survivesFirst);
        EXPECT_EQ(rig.shield->GetBool("Active"), c.survivesFirst);
        EXPECT_EQ(rig.shield->TriggerCount("TakeDamage") - flashes, c.survivesFirst ? 1 : 0);
        if (c.survivesFirst) {
            EXPECT_TRUE(p.extraShieldHitSpent);
            p.DamageShield();  // the spare hit is gone: this one drops it
            EXPECT_FALSE(p.shielded());
            EXPECT_FALSE(rig.shield->GetBool("Active"));
        }
        // In both cases the shield has dropped by now, and the spent mark must not outlive it, or
        // the next shield would start without its spare hit.
        EXPECT_FALSE(p.extraShieldHitSpent);
    }
}

TEST_F(Powerups, ASecondShieldWhileShieldedChangesNothing) {
    p.shieldDurability = 1.0f;
    p.CollectShield();
    p.DamageShield();
    ASSERT_TRUE(p.extraShieldHitSpent);
    p.CollectShield();
    EXPECT_TRUE(p.extraShieldHitSpent);  // not a fresh shield
    // Had the second pickup renewed the spare hit, the shield would survive this one.
    p.DamageShield();
    EXPECT_FALSE(p.shielded());
}

TEST_F(Powerups, DrainStopsForAShieldUnderItsProtectionOrForAStarOrJet) {
    struct Case {
        bool shielded;
        float protection;
        float health;
        bool star, jet;
        bool drains;
    };
    // The rows with protection 0.3 bracket the threshold: health 0.29 is held, 0.31 drains.
    // Protection 1 without a shield still drains, and protection 0 holds nothing even at health
    // 0.1. In the last row the star stops a drain that the shield, at 0.5 against 0.3, would let
    // through.
    const Case cases[] = {
        {false, 1.0f, 0.5f, false, false, true},  {true, 1.0f, 0.9f, false, false, false},
        {true, 0.3f, 0.29f, false, false, false}, {true, 0.3f, 0.31f, false, false, true},
        {true, 0.0f, 0.1f, false, false, true},   {false, 0.0f, 0.5f, true, false, false},
        {false, 0.0f, 0.5f, false, true, false},  {true, 0.3f, 0.5f, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.shielded << " " << c.protection << " " << c.health << " "
                                        << c.star << " " << c.jet);
        // Every input is set in each case, so nothing carries over from the row before. The
        // setters are used instead of collecting, as no timers are needed.
        p.SetShielded(c.shielded);
        p.shieldDrainProtection = c.protection;
        p.SetHasStar(c.star);
        p.SetHasJet(c.jet);
        EXPECT_EQ(p.ShouldDrain(c.health), c.drains);
    }
}

TEST_F(Powerups, StarRunsItsFeedbackUntilShortlyBeforeItsEnd) {
    p.invincibilityDuration = 5.0f;
    p.invincibilityAnimationTime = 1.0f;
    // Collected at 10, the star lasts until 10 + 5 = 15 and its feedback until 15 - 1 = 14; the
    // ticks below fall on either side of both times.
    p.CollectStar(10.0f);
    EXPECT_TRUE(p.hasStar());
    EXPECT_TRUE(rig.effects->GetBool("isInvulnerable"));
    p.TickStarDuration(13.9f);
    EXPECT_TRUE(rig.effects->GetBool("isInvulnerable"));
    p.TickStarDuration(14.1f);
    EXPECT_TRUE(p.starIsEnding);
    EXPECT_FALSE(rig.effects->GetBool("isInvulnerable"));
    EXPECT_TRUE(p.hasStar());
    // The end is exclusive: a tick at exactly 15 keeps the star, and only a later one takes it
    // away.
    p.TickStarDuration(15.0f);
    EXPECT_TRUE(p.hasStar());
    p.TickStarDuration(15.01f);
    EXPECT_FALSE(p.hasStar());
}

// Collected at 3 with no duration, the star ends at 3 and its feedback at 3 - 0.5 = 2.5, already
// past. The first tick therefore stops the feedback, but the star needs a tick strictly later than
// 3.
TEST_F(Powerups, AStarOfNoDurationFlashesInOneFrameAndEndsTheNext) {
    p.invincibilityDuration = 0.0f;
    p.invincibilityAnimationTime = 0.5f;
    const float now = 3.0f;
    p.CollectStar(now);
    EXPECT_TRUE(rig.effects->GetBool("isInvulnerable"));
    p.TickStarDuration(now);  // the same frame
    EXPECT_FALSE(rig.effects->GetBool("isInvulnerable"));
    EXPECT_TRUE(p.hasStar());
    p.TickStarDuration(now + PlayerRig::kDt);
    EXPECT_FALSE(p.hasStar());
}

// Ticks the jet the way a play state does: only while it runs.
void RunJet(PlayerEntity& p, float from, float seconds, std::vector<float>* idle = nullptr,
            const std::shared_ptr<engine::AudioMixer>& mixer = nullptr) {
    // The end time is left out, so a following call can carry on from it. Stepping continues after
    // the jet is over, so the idle list also covers the time after its end.
    for (float t = from; t < from + seconds; t += PlayerRig::kDt) {
        if (p.hasJet()) p.TickJetDuration(t);
        // A caller that passes a list must pass the mixer too, as it is dereferenced here without
        // a check.
        if (idle != nullptr) {
            float v = 0.0f;
            mixer->GetFloat("JetIdle", v);
            idle->push_back(v);
        }
    }
}

// This jet ends at 1 second, before the loop would open; the long jet below shows the opening
// between 1.4 and 1.55 seconds.
TEST_F(Powerups, AShortJetNeverOpensItsLoopAndEndsOnce) {
    p.jetDuration = 1.0f;
    p.jetAnimationTime = 0.25f;
    p.CollectJet(0.0f);
    EXPECT_TRUE(p.hasJet());
    EXPECT_EQ(rig.model->TriggerCount("JetOn"), 1);
    EXPECT_TRUE(rig.effects->GetBool("isJet"));
    EXPECT_TRUE(rig.cameraAnimator->GetBool("isJet"));
    std::vector<float> idle;
    // Three seconds run past both the jet's end and the opening time, so a loop opening late, with
    // the jet already gone, would show up in the samples.
    RunJet(p, PlayerRig::kDt, 3.0f, &idle, rig.mixer);
    for (float v : idle) EXPECT_EQ(v, -80.0f);
    EXPECT_FALSE(p.hasJet());
    EXPECT_FALSE(rig.effects->GetBool("isJet"));
    EXPECT_FALSE(rig.cameraAnimator->GetBool("isJet"));
    EXPECT_EQ(rig.model->TriggerCount("JetOff"), 1);
}

TEST_F(Powerups, ALongJetOpensItsLoopAfterTheDelayAndClosesItAtTheEnd) {
    p.jetDuration = 3.0f;
    p.jetAnimationTime = 0.5f;
    p.CollectJet(0.0f);
    RunJet(p, PlayerRig::kDt, 1.4f);
    EXPECT_EQ(JetIdle(), -80.0f);
    RunJet(p, 1.5f, 0.05f);
    EXPECT_EQ(JetIdle(), 0.0f);
    EXPECT_TRUE(p.jetAudioDelayed);
    // The feedback ends at 3 - 0.5 = 2.5 and the jet itself at 3, so 2.55 lies between the two.
    RunJet(p, 1.55f, 1.0f);  // to 2.55: the feedback has stopped, the jet still runs
    EXPECT_TRUE(p.jetIsEnding);
    EXPECT_FALSE(rig.effects->GetBool("isJet"));
    EXPECT_TRUE(p.hasJet());
    RunJet(p, 2.55f, 1.0f);
    EXPECT_FALSE(p.hasJet());
    EXPECT_EQ(JetIdle(), -80.0f);
    EXPECT_EQ(rig.model->TriggerCount("JetOff"), 1);
}

TEST_F(Powerups, ResetJetEndsTheFeedbackButLeavesTheFlagForTheReset) {
    p.ResetJet();  // no jet: nothing
    EXPECT_EQ(rig.model->TriggerCount("JetOff"), 0);
    p.jetDuration = 5.0f;
    p.CollectJet(0.0f);
    // One tick at 2 seconds is past the opening delay and well before the end at 5, so the loop is
    // open when ResetJet is called.
    p.TickJetDuration(2.0f);
    ASSERT_EQ(JetIdle(), 0.0f);
    p.ResetJet();
    EXPECT_TRUE(p.hasJet());
    EXPECT_TRUE(p.jetIsEnding);
    EXPECT_FALSE(rig.effects->GetBool("isJet"));
    EXPECT_EQ(JetIdle(), -80.0f);
    EXPECT_EQ(rig.model->TriggerCount("JetOff"), 1);
}

TEST_F(Powerups, AResetEndsTheShieldStarAndJetQuietly) {
    p.invincibilityDuration = 5.0f;
    p.jetDuration = 5.0f;
    p.shieldDurability = 1.0f;
    p.CollectShield();
    // Spends the spare hit, so that the reset has a mark to clear.
    p.DamageShield();
    p.CollectStar(1.0f);
    p.CollectJet(1.0f);
    p.OnReset();
    EXPECT_FALSE(p.shielded());
    EXPECT_FALSE(p.extraShieldHitSpent);
    EXPECT_FALSE(rig.shield->GetBool("Active"));
    EXPECT_FALSE(p.hasStar());
    EXPECT_FALSE(p.hasJet());
    // The star had been due to end at 1 + 5 = 6; the reset clears the stored times as well as the
    // flag.
    EXPECT_EQ(p.starPowerEnds, 0.0f);
    EXPECT_EQ(p.starAnimEnds, 0.0f);
    EXPECT_FALSE(p.starIsEnding);
    EXPECT_FALSE(rig.effects->GetBool("isInvulnerable"));
    EXPECT_FALSE(rig.effects->GetBool("isJet"));
    // The reset plays the effects' off state directly, while the model's JetOff trigger stays
    // unfired.
    EXPECT_EQ(rig.effects->lastPlayed(), "DroneJetOff");
    EXPECT_FALSE(rig.cameraAnimator->GetBool("isJet"));
    EXPECT_EQ(rig.model->TriggerCount("JetOff"), 0);  // quietly: not the jet's end
}

TEST_F(Powerups, DamageAndDeathFeedback) {
    p.TakeDamage();
    EXPECT_EQ(rig.model->TriggerCount("impact"), 1);
    EXPECT_EQ(rig.cameraAnimator->TriggerCount("TakeDamage"), 1);
    p.CollectShield();
    // A tilt left over from steering, which Die must level.
    rig.model->SetFloat("x_movement", 3.0f);
    p.Die();
    // The count includes the hit above: Die adds one more.
    EXPECT_EQ(rig.cameraAnimator->TriggerCount("TakeDamage"), 2);
    EXPECT_EQ(rig.model->GetFloat("x_movement"), 0.0f);
    EXPECT_FALSE(p.shielded());
    EXPECT_FALSE(rig.shield->GetBool("Active"));
}

}  // namespace
}  // namespace player_test
