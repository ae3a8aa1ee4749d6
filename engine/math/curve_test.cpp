#include "engine/math/curve.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

TEST(AnimationCurveTest, EndsAreHeldFlat) {
    AnimationCurve curve = AnimationCurve::Linear(1.0f, 2.0f, 3.0f, 6.0f);
    EXPECT_EQ(curve.Evaluate(-5.0f), 2.0f);
    EXPECT_EQ(curve.Evaluate(1.0f), 2.0f);
    EXPECT_EQ(curve.Evaluate(3.0f), 6.0f);
    EXPECT_EQ(curve.Evaluate(99.0f), 6.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.5f), 3.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(2.0f), 4.0f);
}

TEST(AnimationCurveTest, HermiteBetweenKeys) {
    // Flat tangents: the classic ease, half-way at the middle and 0.15625 of the way at a quarter.
    AnimationCurve ease({Keyframe{0.0f, 0.0f, 0.0f, 0.0f}, Keyframe{2.0f, 10.0f, 0.0f, 0.0f}});
    EXPECT_FLOAT_EQ(ease.Evaluate(1.0f), 5.0f);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 1.5625f);
    // Tangents scale with the segment's length: slopes of 4 over a span of 2 lift the middle by
    // (m0 - m1) * span / 8 = 0 and the quarter point by (9 m0 - 3 m1) * span / 64.
    AnimationCurve sloped({Keyframe{0.0f, 0.0f, 0.0f, 4.0f}, Keyframe{2.0f, 10.0f, 4.0f, 0.0f}});
    EXPECT_FLOAT_EQ(sloped.Evaluate(1.0f), 5.0f);
    EXPECT_FLOAT_EQ(sloped.Evaluate(0.5f), 1.5625f + (9.0f * 4.0f - 3.0f * 4.0f) * 2.0f / 64.0f);
    // An overshooting out tangent really overshoots.
    AnimationCurve bump({Keyframe{0.0f, 0.0f, 0.0f, 8.0f}, Keyframe{1.0f, 0.0f, 8.0f, 0.0f}});
    EXPECT_FLOAT_EQ(bump.Evaluate(0.5f), 0.0f);
    EXPECT_GT(bump.Evaluate(0.25f), 0.0f);
}

TEST(AnimationCurveTest, KeysAreSortedAndSegmentsChosenByTime) {
    AnimationCurve curve({Keyframe{2.0f, 20.0f, 10.0f, 10.0f}, Keyframe{0.0f, 0.0f, 10.0f, 10.0f},
                          Keyframe{1.0f, 10.0f, 10.0f, 10.0f}});
    EXPECT_FLOAT_EQ(curve.keys[0].time, 0.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 5.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 10.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.75f), 17.5f);
}

TEST(AnimationCurveTest, ConstantStepEmptyAndSingleKey) {
    EXPECT_EQ(AnimationCurve::Constant(0.0f, 1.0f, 0.7f).Evaluate(0.4f), 0.7f);
    EXPECT_EQ(AnimationCurve().Evaluate(1.0f), 0.0f);
    EXPECT_EQ(AnimationCurve({Keyframe{1.0f, 3.0f}}).Evaluate(-1.0f), 3.0f);
    float inf = std::numeric_limits<float>::infinity();
    AnimationCurve step({Keyframe{0.0f, 1.0f, 0.0f, inf}, Keyframe{1.0f, 2.0f, inf, 0.0f}});
    EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 2.0f);
    // A jump: two keys at one time; before it the first value holds, from it the second.
    AnimationCurve jump(
        {Keyframe{0.0f, 0.0f}, Keyframe{1.0f, 0.0f}, Keyframe{1.0f, 5.0f}, Keyframe{2.0f, 5.0f}});
    EXPECT_EQ(jump.Evaluate(0.999f), 0.0f);
    EXPECT_EQ(jump.Evaluate(1.0f), 5.0f);
    EXPECT_EQ(AnimationCurve::Linear(1.0f, 4.0f, 1.0f, 9.0f).Evaluate(3.0f), 4.0f);
}

}  // namespace
}  // namespace engine
