/*
 * Checks the rotation helpers against the engine's frame, in which a positive yaw takes forward to
 * right, and against each other. Rotations are mostly judged by what they do, either by turning a
 * vector or by comparing with a rotation built another way, instead of by raw quaternion
 * components. The Euler tests build on AngleAxis, and the later tests use Euler to state their
 * expected results, so a broken Euler shows up in many places at once.
 */
#include "engine/math/quaternion.h"

#include <gtest/gtest.h>

#include "engine/math/mathf.h"
#include "engine/testing/math_helpers.h"

namespace engine {
namespace {

using testing::Near;
using testing::SameRotation;

TEST(QuaternionTest, PositiveYawTurnsForwardToRight) {
    EXPECT_TRUE(Near(Euler(0, 90, 0) * Vec3::forward, Vec3::right));
    EXPECT_TRUE(Near(AngleAxis(90, Vec3::up) * Vec3::forward, Vec3::right));
    // Pitching down is positive x: forward tips toward -y.
    EXPECT_TRUE(Near(Euler(90, 0, 0) * Vec3::forward, Vec3::down));
    // Positive roll turns up toward -x.
    EXPECT_TRUE(Near(Euler(0, 0, 90) * Vec3::up, Vec3::left));
    EXPECT_TRUE(Near(Rotate(Euler(0, 90, 0), Vec3::right), Vec3::back));
}

TEST(QuaternionTest, EulerAppliesZThenXThenY) {
    const Vector3 angles[] = {{30, 45, 60}, {-20, 170, 5}, {89, -30, 200}, {10, 0, 0}, {0, 0, -75}};
    for (Vector3 a : angles) {
        // A quaternion product acts from right to left, so the z turn on the right reaches the
        // vector first.
        Quaternion composed =
            AngleAxis(a.y, Vec3::up) * AngleAxis(a.x, Vec3::right) * AngleAxis(a.z, Vec3::forward);
        EXPECT_TRUE(SameRotation(Euler(a), composed)) << a.x << ", " << a.y << ", " << a.z;
        // Applied to a vector: z first, then x, then y.
        Vector3 v(0.3f, -0.5f, 0.8f);
        Vector3 stepped =
            AngleAxis(a.y, Vec3::up) * (AngleAxis(a.x, Vec3::right) * (AngleAxis(a.z, Vec3::forward) * v));
        EXPECT_TRUE(Near(Euler(a) * v, stepped));
    }
}

TEST(QuaternionTest, EulerAnglesRoundTrip) {
    // Canonical angles (x in [0, 90) or (270, 360)) come back as they went in.
    const Vector3 canonical[] = {{0, 0, 0},       {10, 20, 30},   {45, 300, 10}, {300, 90, 180},
                                 {359, 359, 359}, {80, 180, 270}, {275, 5, 355}, {0, 180, 0},
                                 {30, 0, 0.5f},   {0, 0, 179.5f}};
    for (Vector3 a : canonical) {
        Vector3 back = EulerAngles(Euler(a));
        // Compared through DeltaAngle because an angle of 0 may come back as 359.9999, which is
        // close as a turn but far as a number.
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(Mathf::DeltaAngle(back[i], a[i]), 0.0f, 1e-3f) << a[i];
    }
    // Any angles, poles included, come back as the same rotation, each in [0, 360).
    const Vector3 any[] = {{120, 30, 40}, {-200, 10, -10}, {90, 40, 0},  {-90, 15, 30},
                           {270, 0, 60},  {180, 180, 180}, {95, 725, -3}};
    // EulerAngles takes x from a non-negative cosine, so x ends up within 90 degrees of level and
    // the other angles make up for it: {120, 30, 40} returns as about {60, 210, 220}.
    for (Vector3 a : any) {
        Vector3 back = EulerAngles(Euler(a));
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        EXPECT_TRUE(SameRotation(Euler(back), Euler(a), 1e-5f)) << a.x << ", " << a.y << ", " << a.z;
    }
    // Adding 360 to so small a negative angle rounds to 360 in float, which has to be folded to 0
    // to stay below the top of the range.
    EXPECT_EQ(EulerAngles(Euler(0, -1e-6f, 0)).y, 0.0f);
}

TEST(QuaternionTest, LookRotationPointsZAlongForwardWithYUp) {
    EXPECT_TRUE(SameRotation(LookRotation(Vec3::right), Euler(0, 90, 0)));
    EXPECT_TRUE(SameRotation(LookRotation(Vec3::forward, Vec3::up), Quat::identity));
    Vector3 direction = Normalize(Vector3(1, -2, 3));
    // The factor 4 shows that the length of forward does not matter.
    Quaternion look = LookRotation(direction * 4.0f, Vec3::up);
    EXPECT_TRUE(Near(look * Vec3::forward, direction));
    EXPECT_GT((look * Vec3::up).y, 0.0f);
    // A level right axis means that the rotation adds no roll.
    EXPECT_NEAR(glm::dot(look * Vec3::right, Vec3::up), 0.0f, 1e-6f);
    EXPECT_TRUE(SameRotation(LookRotation(Vec3::zero), Quat::identity));
    // Forward along up: still points z that way.
    EXPECT_TRUE(Near(LookRotation(Vec3::up, Vec3::up) * Vec3::forward, Vec3::up));
}

TEST(QuaternionTest, FromToRotationTurnsOneDirectionIntoAnother) {
    // The last two pairs are exact opposites, whose cross product is zero, so the half turn needs
    // a substitute axis. Starting from y and from x reaches both choices of helper vector in
    // AnyPerpendicular.
    const Vector3 pairs[][2] = {{{1, 0, 0}, {0, 1, 0}},
                                {{0, 0, 2}, {0, 0, 5}},
                                {{1, 2, 3}, {-3, 1, 0.5f}},
                                {{0, 1, 0}, {0, -1, 0}},
                                {{1, 0, 0}, {-1, 0, 0}}};
    for (const auto& p : pairs)
        EXPECT_TRUE(Near(FromToRotation(p[0], p[1]) * Normalize(p[0]), Normalize(p[1])));
    EXPECT_TRUE(SameRotation(FromToRotation(Vec3::zero, Vec3::up), Quat::identity));
}

TEST(QuaternionTest, InterpolationAndAngles) {
    Quaternion a = Euler(0, 10, 0);
    Quaternion b = Euler(0, 100, 0);
    EXPECT_NEAR(Angle(a, b), 90.0f, 1e-3f);
    EXPECT_TRUE(SameRotation(Slerp(a, b, 0.5f), Euler(0, 55, 0)));
    EXPECT_TRUE(SameRotation(Slerp(a, b, 3.0f), b));
    // Unclamped, t = 2 goes twice the 90 degree gap: 10 + 180 = 190.
    EXPECT_TRUE(SameRotation(SlerpUnclamped(a, b, 2.0f), Euler(0, 190, 0)));
    EXPECT_TRUE(SameRotation(Lerp(a, b, -1.0f), a));
    // A plain blend of two unit quaternions is shorter than 1, so Lerp has to normalise it.
    EXPECT_NEAR(glm::length(Lerp(a, b, 0.3f)), 1.0f, 1e-6f);
    // Shorter arc even when b is given with the opposite sign.
    EXPECT_TRUE(SameRotation(Slerp(a, -b, 0.5f), Euler(0, 55, 0)));
    // 30 of 90 degrees is a third of the arc, giving 10 + 30 = 40; the 400 degree limit below is
    // capped at the whole arc.
    EXPECT_TRUE(SameRotation(RotateTowards(a, b, 30.0f), Euler(0, 40, 0)));
    EXPECT_TRUE(SameRotation(RotateTowards(a, b, 400.0f), b));
    // Exactly zero, because Angle snaps cosines within 1e-6 of 1; RotateTowards compares with 0
    // before it divides by the angle.
    EXPECT_EQ(Angle(a, a), 0.0f);
    EXPECT_TRUE(SameRotation(Inverse(b) * b, Quat::identity));
    EXPECT_TRUE(Near(Inverse(Euler(0, 90, 0)) * Vec3::right, Vec3::forward));
    EXPECT_TRUE(SameRotation(AngleAxis(45, Vec3::zero), Quat::identity));
}

}  // namespace
}  // namespace engine
