// Shape geometry: every overlap pair as a table of touching and just-apart cases, casts against
// each shape (distance, normal, a start inside), and the swept sphere on a box edge.
#include "engine/physics/shape.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/quaternion.h"
#include "engine/testing/math_helpers.h"

namespace engine {
namespace {

using engine::testing::Near;

// These tests check overlap, distance, ray cast and swept cast queries on spheres, boxes and
// capsules against answers worked out by hand. Shapes are built in place, turned boxes through one
// helper that rotates the three unit axes by Euler angles. Overlaps and ray casts run from tables
// of named cases, so a failure prints the case's name. Many cases come in pairs a hundredth of a
// unit either side of contact, which pins the boundary. Expected distances are sums and square
// roots of the shape sizes, so changing a size means working out its distance again.
WorldShape TurnedBox(Vector3 c, Vector3 half, Vector3 euler) {
    const Quaternion q = Euler(euler);
    const Vector3 axes[3] = {q * Vector3(1, 0, 0), q * Vector3(0, 1, 0), q * Vector3(0, 0, 1)};
    return WorldShape::Box(c, half, axes);
}

// One row of the overlap table. The name is printed on failure, and the loop tests the pair in
// both orders, so a row is written once.
struct OverlapCase {
    const char* name;
    WorldShape a, b;
    bool overlaps;
};

TEST(ShapeOverlap, EveryPairTouchingAndApart) {
    // Half the diagonal of a square with half-size 1, so a box turned 45 degrees reaches this far,
    // about 1.414, from its centre.
    const float r2 = std::sqrt(2.0f);
    // Exact contact counts as overlap: spheres of radius 1 at distance 2 overlap, at 2.01 they do
    // not. The corner rows put a sphere at (1.5, 1.5), whose nearest box point is (1, 1), a
    // distance of sqrt(0.5) or about 0.707, so radius 0.7 misses and 0.71 reaches. The turned box
    // at 2.3 reaches back to 2.3 - 1.414 = 0.886, inside the face at x = 1.
    const OverlapCase cases[] = {
        {"sphere-sphere touching", WorldShape::Sphere({0, 0, 0}, 1), WorldShape::Sphere({2, 0, 0}, 1), true},
        {"sphere-sphere apart", WorldShape::Sphere({0, 0, 0}, 1), WorldShape::Sphere({2.01f, 0, 0}, 1),
         false},
        {"box-sphere face", WorldShape::AxisBox({0, 0, 0}, {1, 1, 1}), WorldShape::Sphere({1.5f, 0, 0}, 0.5f),
         true},
        {"box-sphere corner gap", WorldShape::AxisBox({0, 0, 0}, {1, 1, 1}),
         WorldShape::Sphere({1.5f, 1.5f, 0}, 0.7f), false},
        {"box-sphere corner reach", WorldShape::AxisBox({0, 0, 0}, {1, 1, 1}),
         WorldShape::Sphere({1.5f, 1.5f, 0}, 0.71f), true},
        {"box-sphere inside", WorldShape::AxisBox({0, 0, 0}, {5, 5, 5}), WorldShape::Sphere({1, 1, 1}, 0.1f),
         true},
        {"box-box face", WorldShape::AxisBox({0, 0, 0}, {1, 1, 1}), WorldShape::AxisBox({2, 0, 0}, {1, 1, 1}),
         true},
        {"box-box apart", WorldShape::AxisBox({0, 0, 0}, {1, 1, 1}),
         WorldShape::AxisBox({2.01f, 0, 0}, {1, 1, 1}), false},
        // A diamond reaches sqrt(2) along x, so it meets a box two and a bit away only when turned.
        {"box-box turned reaches", WorldShape::AxisBox({0, 0, 0}, {1, 1, 1}),
         TurnedBox({2.3f, 0, 0}, {1, 1, 1}, {0, 0, 45}), true},
        {"box-box turned misses", WorldShape::AxisBox({0, 0, 0}, {1, 1, 1}),
         TurnedBox({1.0f + r2 + 0.01f, 0, 0}, {1, 1, 1}, {0, 0, 45}), false},
        // Edge against edge: only the cross-product axes separate these.
        {"box-box edge-edge apart", TurnedBox({0, 0, 0}, {1, 1, 1}, {45, 0, 0}),
         TurnedBox({0, 2.0f * r2 + 0.05f, 0}, {1, 1, 1}, {0, 0, 45}), false},
        {"box-box edge-edge crossing", TurnedBox({0, 0, 0}, {1, 1, 1}, {45, 0, 0}),
         TurnedBox({0, 2.0f * r2 - 0.05f, 0}, {1, 1, 1}, {0, 0, 45}), true},
        {"capsule-sphere side", WorldShape::Capsule({0, -1, 0}, {0, 1, 0}, 0.5f),
         WorldShape::Sphere({1, 0, 0}, 0.5f), true},
        {"capsule-sphere past end", WorldShape::Capsule({0, -1, 0}, {0, 1, 0}, 0.5f),
         WorldShape::Sphere({0, 2.01f, 0}, 0.5f), false},
        {"capsule-box side", WorldShape::Capsule({-3, 0, 0}, {3, 0, 0}, 0.5f),
         WorldShape::AxisBox({0, 1.5f, 0}, {1, 1, 1}), true},
        {"capsule-box apart", WorldShape::Capsule({-3, 0, 0}, {3, 0, 0}, 0.5f),
         WorldShape::AxisBox({0, 1.51f, 0}, {1, 1, 1}), false},
        {"capsule-box across corner", WorldShape::Capsule({0, 3, 2}, {3, 0, 2}, 0.2f),
         WorldShape::AxisBox({0, 0, 2}, {1, 1, 1}), false},
        {"capsule-box through", WorldShape::Capsule({-5, 0, 0}, {5, 0, 0}, 0.1f),
         WorldShape::AxisBox({0, 0, 0}, {1, 1, 1}), true},
        {"capsule-capsule crossing", WorldShape::Capsule({-1, 0, 0}, {1, 0, 0}, 0.2f),
         WorldShape::Capsule({0, -1, 0.3f}, {0, 1, 0.3f}, 0.2f), true},
        {"capsule-capsule apart", WorldShape::Capsule({-1, 0, 0}, {1, 0, 0}, 0.2f),
         WorldShape::Capsule({0, -1, 0.41f}, {0, 1, 0.41f}, 0.2f), false},
    };
    for (const OverlapCase& c : cases) {
        EXPECT_EQ(Overlaps(c.a, c.b), c.overlaps) << c.name;
        // Swapping the arguments must not change the answer; this catches a pair that is handled
        // in one order but not in the other.
        EXPECT_EQ(Overlaps(c.b, c.a), c.overlaps) << c.name << " (swapped)";
    }
}

TEST(ShapeDistance, SegmentToBoxFindsTheNearestPointOnBoth) {
    const WorldShape box = WorldShape::AxisBox({0, 0, 0}, {1, 1, 1});
    // Filled by the query: s is the nearest point on the segment, b the nearest point on the box.
    Vector3 s, b;
    // A segment across the corner region: the nearest box point is the edge at x = y = 1.
    const float d2 = SqDistSegmentBox(box, {0, 3, 0}, {3, 0, 0}, s, b);
    // The result is the squared distance: from (1.5, 1.5) to (1, 1) it is 0.25 + 0.25 = 0.5, not
    // 0.707.
    EXPECT_NEAR(d2, 0.5f, 1e-4f);
    EXPECT_TRUE(Near(s, {1.5f, 1.5f, 0}, 1e-3f));
    EXPECT_TRUE(Near(b, {1, 1, 0}, 1e-3f));
    // This segment passes through the box, so the distance must be exactly zero. The points are
    // not checked here because many shared points would be equally right.
    EXPECT_EQ(SqDistSegmentBox(box, {-3, 0.5f, 0}, {3, 0.5f, 0}, s, b), 0.0f);
}

// One row of the ray table. Distance and normal matter just for rows that expect a hit; rows that
// miss carry zero fillers.
struct CastCase {
    const char* name;
    WorldShape shape;
    Vector3 origin, direction;
    bool hit;
    float distance;
    Vector3 normal;
};

TEST(ShapeRaycast, DistanceAndNormalPerShape) {
    // Directions are unit length, so distances are in world units. The ray at the turned box meets
    // its near edge at 5 - sqrt(2), about 3.586, where two faces tie; the row expects the normal
    // of the face towards negative x, so a change in how ties are broken shows up here. The
    // capsule rows hit the straight side at 5 - 0.5 = 4.5 and the round end, whose top is at y =
    // 1.5, at 10 - 1.5 = 8.5.
    const CastCase cases[] = {
        {"sphere", WorldShape::Sphere({0, 0, 5}, 1), {0, 0, 0}, {0, 0, 1}, true, 4, {0, 0, -1}},
        {"sphere miss", WorldShape::Sphere({0, 1.01f, 5}, 1), {0, 0, 0}, {0, 0, 1}, false, 0, {}},
        {"sphere behind", WorldShape::Sphere({0, 0, -5}, 1), {0, 0, 0}, {0, 0, 1}, false, 0, {}},
        {"box face", WorldShape::AxisBox({0, 0, 5}, {1, 1, 1}), {0, 0, 0}, {0, 0, 1}, true, 4, {0, 0, -1}},
        {"box from above",
         WorldShape::AxisBox({0, 0, 0}, {1, 1, 1}),
         {0.5f, 10, 0.5f},
         {0, -1, 0},
         true,
         9,
         {0, 1, 0}},
        {"turned box",
         TurnedBox({0, 0, 5}, {1, 1, 1}, {0, 45, 0}),
         {0, 0, 0},
         {0, 0, 1},
         true,
         5.0f - std::sqrt(2.0f),
         {-0.70710678f, 0, -0.70710678f}},
        {"capsule side",
         WorldShape::Capsule({0, -1, 5}, {0, 1, 5}, 0.5f),
         {0, 0.5f, 0},
         {0, 0, 1},
         true,
         4.5f,
         {0, 0, -1}},
        {"capsule end",
         WorldShape::Capsule({0, -1, 0}, {0, 1, 0}, 0.5f),
         {0, 10, 0},
         {0, -1, 0},
         true,
         8.5f,
         {0, 1, 0}},
    };
    for (const CastCase& c : cases) {
        const CastResult r = RaycastShape(c.shape, c.origin, c.direction, 100.0f);
        // A wrong hit flag ends the test at once, since the remaining fields would mean nothing
        // for that row.
        ASSERT_EQ(r.hit, c.hit) << c.name;
        if (!c.hit) continue;
        EXPECT_NEAR(r.distance, c.distance, 1e-4f) << c.name;
        EXPECT_TRUE(Near(r.normal, c.normal, 1e-4f)) << c.name;
        // The reported point must agree with the distance: it lies on the ray, that far from the
        // origin.
        EXPECT_TRUE(Near(r.point, c.origin + c.direction * c.distance, 1e-4f)) << c.name;
    }
}

TEST(ShapeRaycast, AStartInsideIsNotAHitAndMaxDistanceCuts) {
    const WorldShape shapes[] = {WorldShape::Sphere({0, 0, 0}, 1), WorldShape::AxisBox({0, 0, 0}, {1, 1, 1}),
                                 WorldShape::Capsule({0, -1, 0}, {0, 1, 0}, 0.5f)};
    for (const WorldShape& s : shapes) {
        // The ray starts at the centre of each shape. The result has to tell this apart from a
        // plain miss, so hit stays false while startsInside is set.
        const CastResult inside = RaycastShape(s, {0, 0, 0}, {0, 0, 1}, 100.0f);
        EXPECT_FALSE(inside.hit);
        EXPECT_TRUE(inside.startsInside);
        // From z = -10 the sphere and box begin at 9 and the capsule at 9.5, so a limit of 8 stops
        // short of all three and 9.6 reaches all three.
        EXPECT_FALSE(RaycastShape(s, {0, 0, -10}, {0, 0, 1}, 8.0f).hit);
        EXPECT_TRUE(RaycastShape(s, {0, 0, -10}, {0, 0, 1}, 9.6f).hit);
    }
}

TEST(ShapeSphereCast, RoundsTheBoxEdges) {
    const WorldShape box = WorldShape::AxisBox({0, 0, 0}, {1, 1, 1});
    // Passing the edge at x = 1, z = -1 with a quarter of the radius to spare sideways.
    const float r = 0.5f;
    // With r = 0.5 this is 1.25: the centre passes 0.25 outside the face at x = 1, so the sphere
    // can touch just the edge.
    const float x = 1.0f + r * 0.5f;
    const CastResult hit = SphereCastShape(box, {x, 0, -10}, r, {0, 0, 1}, 100.0f);
    ASSERT_TRUE(hit.hit);
    // At contact the centre is r away from the edge, 0.25 of it sideways, which leaves sqrt(0.25 -
    // 0.0625) = 0.433 along z. The hit comes at 9 - 0.433 = 8.567; a box merely grown by r with
    // square corners would give 8.5.
    const float dz = std::sqrt(r * r - (x - 1.0f) * (x - 1.0f));
    EXPECT_NEAR(hit.distance, 9.0f - dz, 1e-4f);
    // The point is where the surfaces touch, on the box edge, and not the centre of the moving
    // sphere.
    EXPECT_TRUE(Near(hit.point, {1, 0, -1}, 1e-4f));
    // Here the centre passes 0.51 from the face, just more than the radius.
    EXPECT_FALSE(SphereCastShape(box, {1.0f + r + 0.01f, 0, -10}, r, {0, 0, 1}, 100.0f).hit);
    // The centre lies outside the box, 0.2 from its face, but the sphere already overlaps it, and
    // that counts as starting inside.
    EXPECT_TRUE(SphereCastShape(box, {1.2f, 0, 0}, r, {0, 0, 1}, 100.0f).startsInside);
}

TEST(ShapeSphereCast, AgainstSphereAndCapsule) {
    const CastResult s =
        SphereCastShape(WorldShape::Sphere({0, 0, 10}, 1), {0, 0, 0}, 0.5f, {0, 0, 1}, 100.0f);
    ASSERT_TRUE(s.hit);
    // The radii add up: contact comes when the centres are 1.5 apart, so 10 - 1.5 = 8.5. The
    // touching point is on the target's surface at z = 9, half a unit further on.
    EXPECT_NEAR(s.distance, 8.5f, 1e-4f);
    EXPECT_TRUE(Near(s.point, {0, 0, 9}, 1e-4f));
    const CastResult c =
        SphereCastShape(WorldShape::Capsule({-5, 0, 10}, {5, 0, 10}, 1), {0, 0, 0}, 0.5f, {0, 0, 1}, 100.0f);
    ASSERT_TRUE(c.hit);
    EXPECT_NEAR(c.distance, 8.5f, 1e-4f);
    // The normal points from the target back towards the moving sphere.
    EXPECT_TRUE(Near(c.normal, {0, 0, -1}, 1e-4f));
}

TEST(ShapeCapsuleCast, MatchesTheSweptSphereForAPointCapsuleAndHitsWithItsLength) {
    const WorldShape box = WorldShape::AxisBox({0, 0, 0}, {1, 1, 1});
    // A zero-length capsule is a sphere.
    const CastResult point = CapsuleCastShape(box, {0.3f, 10, 0}, {0.3f, 10, 0}, 0.5f, {0, -1, 0}, 100.0f);
    ASSERT_TRUE(point.hit);
    // The bottom of the sphere starts at 9.5 and the box top is at 1, hence 8.5. The allowance is
    // tied to the cast's own tolerance, so it follows if that constant changes.
    EXPECT_NEAR(point.distance, 8.5f, kCastTolerance * 2);
    // A capsule lying along x whose end reaches over the box although its centre misses it.
    const CastResult lying = CapsuleCastShape(box, {1.5f, 10, 0}, {4, 10, 0}, 0.6f, {0, -1, 0}, 100.0f);
    ASSERT_TRUE(lying.hit);
    // The near end is 0.5 sideways from the edge at x = 1 and the radius is 0.6, so the drop left
    // at contact is sqrt(0.36 - 0.25) = 0.332 and the cast travels about 8.668.
    const float dy = std::sqrt(0.36f - 0.25f);
    EXPECT_NEAR(lying.distance, 9.0f - dy, kCastTolerance * 2);
    EXPECT_TRUE(Near(lying.point, {1, 1, 0}, 1e-3f));
    // Moved out to 1.61, the near end passes 0.61 from the edge, beyond the radius of 0.6.
    EXPECT_FALSE(CapsuleCastShape(box, {1.61f, 10, 0}, {4, 10, 0}, 0.6f, {0, -1, 0}, 100.0f).hit);
}

}  // namespace
}  // namespace engine
