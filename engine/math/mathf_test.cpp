/*
 * Pins the scalar helpers of Mathf to worked input and output values, several of them through
 * tables that a loop feeds to one function. Results of float arithmetic go through gtest's
 * tolerant float check, while integer clamps, signs and the zero-length damping step are compared
 * exactly. The damping and noise tests instead walk many samples and check properties, such as
 * never passing the target or staying inside the unit range.
 */
#include "engine/math/mathf.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// Two arguments and the result; b is the wrap length in some tables and the target angle in
// another.
struct Case3 {
    float a, b, expected;
};

// Negative input wraps upward instead of mirroring, so -1 by 3 gives 2, and the length itself
// wraps to 0.
TEST(MathfTest, RepeatWrapsIntoLength) {
    const Case3 cases[] = {{0.0f, 3.0f, 0.0f},      {2.5f, 3.0f, 2.5f},      {3.0f, 3.0f, 0.0f},
                           {7.0f, 3.0f, 1.0f},      {-1.0f, 3.0f, 2.0f},     {-3.0f, 3.0f, 0.0f},
                           {370.0f, 360.0f, 10.0f}, {-10.0f, 360.0f, 350.0f}};
    for (const Case3& c : cases) EXPECT_FLOAT_EQ(Mathf::Repeat(c.a, c.b), c.expected) << c.a << " by " << c.b;
}

// The full cycle is twice the length: with length 2, an input of 3 is on the way back at 1, and 5
// is on the way up again at 1.
TEST(MathfTest, PingPongRunsUpAndBack) {
    const Case3 cases[] = {{0.0f, 2.0f, 0.0f}, {1.5f, 2.0f, 1.5f}, {2.0f, 2.0f, 2.0f}, {3.0f, 2.0f, 1.0f},
                           {4.0f, 2.0f, 0.0f}, {5.0f, 2.0f, 1.0f}, {-1.0f, 2.0f, 1.0f}};
    for (const Case3& c : cases)
        EXPECT_FLOAT_EQ(Mathf::PingPong(c.a, c.b), c.expected) << c.a << " by " << c.b;
}

TEST(MathfTest, MoveTowardsStepsWithoutOvershoot) {
    struct Case {
        float current, target, maxDelta, expected;
    };
    // The last row fixes the meaning of a negative step: it moves away from the target, so 0
    // heading for 10 by -2 gives -2.
    const Case cases[] = {{0.0f, 10.0f, 3.0f, 3.0f},
                          {0.0f, -10.0f, 3.0f, -3.0f},
                          {9.0f, 10.0f, 3.0f, 10.0f},
                          {5.0f, 5.0f, 1.0f, 5.0f},
                          {0.0f, 10.0f, -2.0f, -2.0f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Mathf::MoveTowards(c.current, c.target, c.maxDelta), c.expected)
            << c.current << "→" << c.target;
}

TEST(MathfTest, AngleHelpersTakeShorterWayRound) {
    // A half turn is reported as +180 from either side, so the results lie in (-180, 180].
    const Case3 delta[] = {{0.0f, 90.0f, 90.0f},   {10.0f, 350.0f, -20.0f}, {350.0f, 10.0f, 20.0f},
                           {0.0f, 180.0f, 180.0f}, {0.0f, -180.0f, 180.0f}, {720.0f, 10.0f, 10.0f},
                           {-90.0f, 90.0f, 180.0f}};
    for (const Case3& c : delta)
        EXPECT_FLOAT_EQ(Mathf::DeltaAngle(c.a, c.b), c.expected) << c.a << "→" << c.b;

    // Interpolated angles are not wrapped: half of the 20 degree gap added to 350 gives 360, not
    // 0. With t = 2 clamped to 1 the result is 370.
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpAngle(350.0f, 10.0f, 2.0f), 370.0f);
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
    // A step larger than the 20 degree gap returns the target as it was passed in, 10 and not 370.
    EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);
}

TEST(MathfTest, LerpClampsWhereUnclampedExtrapolates) {
    EXPECT_FLOAT_EQ(Mathf::Lerp(2.0f, 4.0f, 0.25f), 2.5f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(2.0f, 4.0f, 1.5f), 4.0f);
    EXPECT_FLOAT_EQ(Mathf::Lerp(2.0f, 4.0f, -1.0f), 2.0f);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(2.0f, 4.0f, 1.5f), 5.0f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 3.5f), 0.75f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(2.0f, 4.0f, 9.0f), 1.0f);
    // Reversed ends work too: (3.5 - 4) / (2 - 4) = 0.25. Equal ends, tested next, must give 0
    // rather than the NaN of 0 / 0.
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(4.0f, 2.0f, 3.5f), 0.25f);
    EXPECT_FLOAT_EQ(Mathf::InverseLerp(3.0f, 3.0f, 3.0f), 0.0f);
    EXPECT_EQ(Mathf::Clamp(7, 0, 5), 5);
    EXPECT_EQ(Mathf::Clamp(-7, 0, 5), 0);
}

TEST(MathfTest, SignAndApproximately) {
    EXPECT_EQ(Mathf::Sign(0.0f), 1.0f);
    EXPECT_EQ(Mathf::Sign(-0.5f), -1.0f);
    EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_TRUE(Mathf::Approximately(0.1f + 0.2f, 0.3f));
    EXPECT_FALSE(Mathf::Approximately(1.0f, 1.0001f));
    EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
    // Near zero the tolerance has to be tighter than 1e-6, although 1e-7 is still accepted around
    // 1.
    EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-6f));
}

TEST(MathfTest, SmoothDampSettlesOnTargetWithoutOvershoot) {
    float velocity = 0.0f;
    float value = 0.0f;
    float previous = value;
    for (int i = 0; i < 200; ++i) {
        // The velocity is updated in place and must survive between calls; the 200 steps of 0.02
        // cover 4 seconds.
        value = Mathf::SmoothDamp(value, 10.0f, velocity, 0.3f, Mathf::Infinity, 0.02f);
        ASSERT_LE(value, 10.0f);
        ASSERT_GE(value, previous);
        previous = value;
    }
    EXPECT_NEAR(value, 10.0f, 1e-3f);

    // Speed limit: one step of 0.1 s at most 2 units/s moves at most 0.2.
    velocity = 0.0f;
    EXPECT_LE(Mathf::SmoothDamp(0.0f, 100.0f, velocity, 0.1f, 2.0f, 0.1f), 0.2f + 1e-6f);

    // A zero-length step (a paused frame) changes nothing and leaves the velocity finite.
    velocity = 3.0f;
    EXPECT_EQ(Mathf::SmoothDamp(5.0f, 5.0f, velocity, 0.3f, Mathf::Infinity, 0.0f), 5.0f);
    EXPECT_EQ(velocity, 3.0f);
}

TEST(MathfTest, PerlinNoiseIsSmoothInUnitRangeAndHalfOnLattice) {
    // Start at the opposite ends of the range so that the first sample replaces both.
    float lo = 1.0f, hi = 0.0f;
    for (int i = -200; i < 200; ++i) {
        for (int j = -20; j < 20; ++j) {
            float x = i * 0.137f, y = j * 0.291f;
            float n = Mathf::PerlinNoise(x, y);
            ASSERT_GE(n, 0.0f);
            ASSERT_LE(n, 1.0f);
            ASSERT_NEAR(Mathf::PerlinNoise(x + 1e-3f, y), n, 0.01f) << x << ", " << y;
            lo = std::min(lo, n);
            hi = std::max(hi, n);
        }
    }
    EXPECT_LT(lo, 0.25f);
    EXPECT_GT(hi, 0.75f);
    EXPECT_FLOAT_EQ(Mathf::PerlinNoise(3.0f, -7.0f), 0.5f);
    // The pattern repeats every 256 units. The tolerance is needed because 1.3 + 256 keeps fewer
    // fractional bits than 1.3.
    EXPECT_NEAR(Mathf::PerlinNoise(1.3f, 2.7f), Mathf::PerlinNoise(1.3f + 256.0f, 2.7f), 1e-4f);
    EXPECT_NE(Mathf::PerlinNoise(1.3f, 2.7f), Mathf::PerlinNoise(2.7f, 1.3f));
}

TEST(MathfTest, AngleConstantsConvert) {
    EXPECT_FLOAT_EQ(180.0f * Mathf::Deg2Rad, Mathf::PI);
    EXPECT_FLOAT_EQ(Mathf::PI * Mathf::Rad2Deg, 180.0f);
    EXPECT_GT(Mathf::Epsilon, 0.0f);
    // Half of the smallest positive float underflows to zero, which a larger constant would not
    // do.
    EXPECT_EQ(Mathf::Epsilon / 2.0f, 0.0f);
}

}  // namespace
}  // namespace engine
