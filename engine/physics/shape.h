// WorldShape: a collider's volume in world space (oriented box, sphere or capsule) and the exact
// geometry the queries and trigger contacts are built on.
//
// Sections: the shape · distances and closest points · overlaps · casts
#pragma once

#include "engine/math/rect.h"
#include "engine/math/vector.h"

namespace engine {

// --- the shape ------------------------------------------------------------------------------------

struct WorldShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Sphere;
    Vector3 center{0.0f};                                 // box and sphere
    Vector3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};  // box: unit axes
    Vector3 half{0.0f};                                   // box: half extents along the axes
    float radius = 0.0f;                                  // sphere and capsule
    Vector3 p0{0.0f}, p1{0.0f};                           // capsule: the ends of its core segment

    static WorldShape Box(Vector3 center, Vector3 half, const Vector3 (&axes)[3]);
    static WorldShape AxisBox(Vector3 center, Vector3 half);
    static WorldShape Sphere(Vector3 center, float radius);
    static WorldShape Capsule(Vector3 p0, Vector3 p1, float radius);

    Bounds Aabb() const;
    // Faces included.
    bool Contains(Vector3 point) const;
    // The point of the volume nearest to p (p itself when inside).
    Vector3 ClosestPoint(Vector3 p) const;
};

// --- distances and closest points ------------------------------------------------------------------

Vector3 ClosestPointOnSegment(Vector3 p, Vector3 a, Vector3 b);
// Squared distance between segments [p1, q1] and [p2, q2]; c1 and c2 are the closest points.
float SqDistSegmentSegment(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2, Vector3& c1, Vector3& c2);
// Squared distance between the segment [a, b] and a box; 0 when they meet.
float SqDistSegmentBox(const WorldShape& box, Vector3 a, Vector3 b, Vector3& onSegment, Vector3& onBox);
// Distance between the segment [a, b] (a point when a == b) and the volume of a shape; 0 inside.
float DistanceSegmentShape(const WorldShape& shape, Vector3 a, Vector3 b, Vector3& onSegment,
                           Vector3& onShape);

// --- overlaps (touching counts) ---------------------------------------------------------------------

bool Overlaps(const WorldShape& a, const WorldShape& b);
bool OverlapsBoxBox(const WorldShape& a, const WorldShape& b);

// --- casts ----------------------------------------------------------------------------------------
// Directions are of unit length. A cast whose start already touches the shape reports
// `startsInside` and no hit; the caller decides what that means.

struct CastResult {
    bool hit = false;
    bool startsInside = false;
    float distance = 0.0f;
    Vector3 point{0.0f};
    Vector3 normal{0.0f};
};

CastResult RaycastShape(const WorldShape& shape, Vector3 origin, Vector3 direction, float maxDistance);
CastResult SphereCastShape(const WorldShape& shape, Vector3 origin, float radius, Vector3 direction,
                           float maxDistance);
// Swept capsule by conservative advancement: exact to within kCastTolerance.
CastResult CapsuleCastShape(const WorldShape& shape, Vector3 p0, Vector3 p1, float radius, Vector3 direction,
                            float maxDistance);
inline constexpr float kCastTolerance = 1e-4f;

// Ray against a ray-slab box test in world space, for a cheap reject before the exact test.
bool RayHitsAabb(const Bounds& box, Vector3 origin, Vector3 direction, float maxDistance);

}  // namespace engine
