/*
 * Checks the engine's vector helpers on hand-worked inputs, with attention to zero vectors,
 * clamped parameters and the sign of angles. Exact comparison is used where a result must be
 * returned untouched or be exactly zero, and a tolerant one where rounding may enter.
 */
#include "engine/math/vector.h"

#include <gtest/gtest.h>

#include "engine/testing/math_helpers.h"

namespace engine {
namespace {

using testing::Near;

TEST(VectorTest, NormalizeIsZeroSafe) {
    // The length is 5, so the components become 3/5 and 4/5.
    EXPECT_TRUE(Near(Normalize(Vector3(3.0f, 0.0f, 4.0f)), {0.6f, 0.0f, 0.8f}));
    EXPECT_EQ(Normalize(Vec3::zero), Vec3::zero);
    // A length of 1e-6 already counts as zero: the result is the zero vector, not (1, 0, 0).
    EXPECT_EQ(Normalize(Vector3(1e-6f, 0.0f, 0.0f)), Vec3::zero);
    EXPECT_EQ(Normalize(Vector2(0.0f)), Vec2::zero);
    EXPECT_FLOAT_EQ(Distance(Vector3(1, 2, 3), Vector3(4, 6, 3)), 5.0f);
}

TEST(VectorTest, MoveTowardsStopsAtTarget) {
    EXPECT_TRUE(Near(MoveTowards(Vec3::zero, Vector3(10, 0, 0), 3.0f), {3, 0, 0}));
    // Only 1 unit is left and the step is 3, so the result lands on the target and does not
    // overshoot to 12.
    EXPECT_EQ(MoveTowards(Vector3(9, 0, 0), Vector3(10, 0, 0), 3.0f), Vector3(10, 0, 0));
    EXPECT_EQ(MoveTowards(Vector3(1, 1, 1), Vector3(1, 1, 1), 0.0f), Vector3(1, 1, 1));
    Vector2 step = MoveTowards(Vector2(0, 0), Vector2(3, 4), 1.0f);
    EXPECT_FLOAT_EQ(step.x, 0.6f);
    EXPECT_FLOAT_EQ(step.y, 0.8f);
}

TEST(VectorTest, LerpClampsTButUnclampedDoesNot) {
    EXPECT_EQ(Lerp(Vector3(0, 0, 0), Vector3(2, 4, 6), 2.0f), Vector3(2, 4, 6));
    EXPECT_EQ(LerpUnclamped(Vector3(0, 0, 0), Vector3(2, 4, 6), 2.0f), Vector3(4, 8, 12));
    EXPECT_EQ(Lerp(Color(0, 0, 0, 1), Color(1, 1, 1, 0), 0.5f), Color(0.5f, 0.5f, 0.5f, 0.5f));
    // t = -1 is clamped to 0, which gives the start value.
    EXPECT_EQ(Lerp(Vector2(1, 1), Vector2(3, 3), -1.0f), Vector2(1, 1));
}

TEST(VectorTest, AnglesInDegreesSignedByEngineTurn) {
    EXPECT_FLOAT_EQ(Angle(Vec3::forward, Vec3::right), 90.0f);
    EXPECT_FLOAT_EQ(Angle(Vec3::forward, Vec3::back), 180.0f);
    EXPECT_EQ(Angle(Vec3::zero, Vec3::right), 0.0f);
    // Turning forward into right is a positive turn about up in a left-handed frame.
    EXPECT_FLOAT_EQ(SignedAngle(Vec3::forward, Vec3::right, Vec3::up), 90.0f);
    EXPECT_FLOAT_EQ(SignedAngle(Vec3::forward, Vec3::left, Vec3::up), -90.0f);
    EXPECT_FLOAT_EQ(SignedAngle(Vec2::right, Vec2::up), 90.0f);
    EXPECT_FLOAT_EQ(SignedAngle(Vec2::up, Vec2::right), -90.0f);
}

TEST(VectorTest, ClampProjectReflectScale) {
    EXPECT_TRUE(Near(ClampMagnitude(Vector3(0, 6, 8), 5.0f), {0, 3, 4}));
    EXPECT_EQ(ClampMagnitude(Vector3(0, 1, 0), 5.0f), Vector3(0, 1, 0));
    // The normal need not have unit length: 4/4 of (0, 2, 0) is removed, leaving (1, 0, 3).
    EXPECT_TRUE(Near(ProjectOnPlane(Vector3(1, 2, 3), Vector3(0, 2, 0)), {1, 0, 3}));
    EXPECT_EQ(ProjectOnPlane(Vector3(1, 2, 3), Vec3::zero), Vector3(1, 2, 3));
    EXPECT_TRUE(Near(Reflect(Vector3(1, -1, 0), Vec3::up), {1, 1, 0}));
    EXPECT_EQ(Scale(Vector3(1, 2, 3), Vector3(2, 3, 4)), Vector3(2, 6, 12));
    EXPECT_FLOAT_EQ(SqrMagnitude(Vector2(3, 4)), 25.0f);
}

}  // namespace
}  // namespace engine
