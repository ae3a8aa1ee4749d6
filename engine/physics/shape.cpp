// Sections: construction and bounds · closest points · overlaps · ray primitives · casts
#include "engine/physics/shape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {
// Stands for "no hit" in the ray primitives below. The casts compare against it explicitly because
// an unlimited maxDistance may itself be infinite, and infinity <= infinity holds.
constexpr float kInf = std::numeric_limits<float>::infinity();
// Compared with plain direction components in the slab tests but with squared lengths elsewhere,
// where 1e-8 corresponds to a length of 1e-4.
constexpr float kParallel = 1e-8f;

float Dot(Vector3 a, Vector3 b) {
    return glm::dot(a, b);
}
// Projecting onto the three axes inverts ToWorld only while the axes are unit length and mutually
// perpendicular. The box code here relies on that.
Vector3 ToLocal(const WorldShape& box, Vector3 p) {
    const Vector3 d = p - box.center;
    return {Dot(d, box.axis[0]), Dot(d, box.axis[1]), Dot(d, box.axis[2])};
}
Vector3 ToWorld(const WorldShape& box, Vector3 local) {
    return box.center + box.axis[0] * local.x + box.axis[1] * local.y + box.axis[2] * local.z;
}
// A direction has no position, so the centre is not subtracted. With unit, perpendicular axes its
// length is kept, so a distance measured along a local ray is also the world distance.
Vector3 ToLocalDir(const WorldShape& box, Vector3 d) {
    return {Dot(d, box.axis[0]), Dot(d, box.axis[1]), Dot(d, box.axis[2])};
}
Vector3 ClampToBox(Vector3 local, Vector3 half) {
    return glm::clamp(local, -half, half);
}
float SqLen(Vector3 v) {
    return Dot(v, v);
}
}  // namespace

// --- construction and bounds -------------------------------------------------------------------------

WorldShape WorldShape::Box(Vector3 center, Vector3 half, const Vector3 (&axes)[3]) {
    WorldShape s;
    s.kind = Kind::Box;
    s.center = center;
    // Half extents must not be negative: ClampToBox passes -half and half as lower and upper
    // limits, and the slab tests treat them the same way.
    s.half = glm::abs(half);
    for (int i = 0; i < 3; ++i) s.axis[i] = axes[i];
    return s;
}

// With the identity axes, local coordinates are just world coordinates relative to the centre.
WorldShape WorldShape::AxisBox(Vector3 center, Vector3 half) {
    const Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    return Box(center, half, axes);
}

WorldShape WorldShape::Sphere(Vector3 center, float radius) {
    WorldShape s;
    s.kind = Kind::Sphere;
    s.center = center;
    // The tests square the radius, where a sign would vanish, but also add and subtract it, where
    // a sign would matter. Taking the magnitude keeps both uses in agreement.
    s.radius = std::fabs(radius);
    return s;
}

WorldShape WorldShape::Capsule(Vector3 p0, Vector3 p1, float radius) {
    WorldShape s;
    s.kind = Kind::Capsule;
    s.p0 = p0;
    s.p1 = p1;
    // The midpoint is filled in for completeness of the shape; the capsule geometry in this file
    // works from p0 and p1.
    s.center = (p0 + p1) * 0.5f;
    s.radius = std::fabs(radius);
    return s;
}

Bounds WorldShape::Aabb() const {
    switch (kind) {
        case Kind::Box: {
            Vector3 e{0.0f};
            // Each rotated half axis adds its absolute reach to each world direction. A box with
            // half extents (1, 1, 1) turned 45 degrees about z gets extents of about (1.414,
            // 1.414, 1).
            for (int i = 0; i < 3; ++i) e += glm::abs(axis[i]) * half[i];
            return {center, e};
        }
        case Kind::Sphere:
            return {center, Vector3(radius)};
        case Kind::Capsule:
            // The two end spheres alone decide the bounds, since the wall between them cannot
            // reach beyond both. Taking min and max per component makes the order of p0 and p1
            // irrelevant.
            return Bounds::FromMinMax(glm::min(p0, p1) - Vector3(radius), glm::max(p0, p1) + Vector3(radius));
    }
    return {};
}

bool WorldShape::Contains(Vector3 p) const {
    switch (kind) {
        case Kind::Box: {
            const Vector3 l = glm::abs(ToLocal(*this, p));
            return l.x <= half.x && l.y <= half.y && l.z <= half.z;
        }
        case Kind::Sphere:
            return SqLen(p - center) <= radius * radius;
        case Kind::Capsule:
            return SqLen(p - ClosestPointOnSegment(p, p0, p1)) <= radius * radius;
    }
    return false;
}

// For a box the point is clamped in local space, so an inside point comes back unchanged apart
// from rounding in the trip there and back. Round shapes are treated as a core point with a radius
// around it.
Vector3 WorldShape::ClosestPoint(Vector3 p) const {
    switch (kind) {
        case Kind::Box:
            return ToWorld(*this, ClampToBox(ToLocal(*this, p), half));
        case Kind::Sphere:
        case Kind::Capsule: {
            const Vector3 core = kind == Kind::Sphere ? center : ClosestPointOnSegment(p, p0, p1);
            const Vector3 d = p - core;
            const float len2 = SqLen(d);
            // Returning here also protects the division below: past this line len2 exceeds radius
            // squared, so it is positive even when the radius is zero.
            if (len2 <= radius * radius) return p;
            return core + d * (radius / std::sqrt(len2));
        }
    }
    return p;
}

// --- closest points ---------------------------------------------------------------------------------

Vector3 ClosestPointOnSegment(Vector3 p, Vector3 a, Vector3 b) {
    const Vector3 ab = b - a;
    const float len2 = SqLen(ab);
    // A segment of zero length would divide by zero below; either end is the answer.
    if (len2 <= 0.0f) return a;
    // The projection of p as a fraction of the segment, held to its ends. For a = (0, 0, 0), b =
    // (4, 0, 0) and p = (6, 1, 0) the fraction is 24 / 16 = 1.5, clamped to 1, which gives b.
    return a + ab * std::clamp(Dot(p - a, ab) / len2, 0.0f, 1.0f);
}

// Finds parameters s and t, both in [0, 1], of the closest pair. Segments shorter than about 1e-4
// are treated as points, so a sphere's centre can be passed as both ends of a segment.
float SqDistSegmentSegment(Vector3 p1, Vector3 q1, Vector3 p2, Vector3 q2, Vector3& c1, Vector3& c2) {
    const Vector3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = SqLen(d1), e = SqLen(d2), f = Dot(d2, r);
    float s = 0.0f, t = 0.0f;
    if (a <= kParallel && e <= kParallel) {
        // both are points
    } else if (a <= kParallel) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = Dot(d1, r);
        if (e <= kParallel) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = Dot(d1, d2);
            const float denom = a * e - b * b;
            // The closest point of the first segment to the infinite line through the second.
            // Parallel segments give a zero denominator; any s would do as a start, so 0 is used
            // and t follows from it.
            s = denom > 0.0f ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // Once t leaves [0, 1] it is pinned to that end of the second segment, and s has to be
            // found again for the pinned point. For (0, 0, 0)-(2, 0, 0) against (3, 1, 0)-(3, 5,
            // 0), t comes out as -0.25 and becomes 0, s = 6 / 4 clamps to 1, and the squared
            // distance is 2.
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
    return SqLen(c1 - c2);
}

namespace {
// Entry parameter of the segment a + s·d, s in [0, 1], into an axis-aligned box; -1 for none.
float SegmentEntersLocalBox(Vector3 a, Vector3 d, Vector3 half) {
    // Intersects the parameter ranges in which the segment lies between each pair of faces.
    // Starting from [0, 1] restricts the result to the segment itself, and a start inside the box
    // gives 0.
    float tmin = 0.0f, tmax = 1.0f;
    for (int i = 0; i < 3; ++i) {
        // Dividing by a component this small would blow up, so the axis only checks that the start
        // lies between the two faces.
        if (std::fabs(d[i]) < kParallel) {
            if (a[i] < -half[i] || a[i] > half[i]) return -1.0f;
            continue;
        }
        float t1 = (-half[i] - a[i]) / d[i], t2 = (half[i] - a[i]) / d[i];
        // When the segment runs towards the negative side it meets the far-numbered face first, so
        // the two parameters trade places.
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return -1.0f;
    }
    return tmin;
}
}  // namespace

float SqDistSegmentBox(const WorldShape& box, Vector3 a, Vector3 b, Vector3& onSegment, Vector3& onBox) {
    const Vector3 la = ToLocal(box, a), lb = ToLocal(box, b), d = lb - la;
    // Contact is settled exactly first; the search below only has to deal with segments that miss
    // the box.
    const float enter = SegmentEntersLocalBox(la, d, box.half);
    if (enter >= 0.0f) {
        onSegment = onBox = ToWorld(box, la + d * enter);
        return 0.0f;
    }
    // The squared distance to a convex set is convex along the segment, so a golden-section
    // search finds its minimum.
    auto f = [&](float s) { return SqLen(la + d * s - ClampToBox(la + d * s, box.half)); };
    // The inverse golden ratio places the two probes so that, after the interval shrinks, one of
    // them falls where the next step needs it. Each step therefore costs a single new evaluation
    // of f.
    constexpr float kPhi = 0.6180339887f;
    float lo = 0.0f, hi = 1.0f;
    float x1 = hi - kPhi * (hi - lo), x2 = lo + kPhi * (hi - lo);
    float f1 = f(x1), f2 = f(x2);
    // Each step keeps about 0.618 of the interval, so 48 steps leave roughly 1e-10 of it, finer
    // than a float can resolve near 1.
    for (int i = 0; i < 48; ++i) {
        if (f1 < f2) {
            hi = x2, x2 = x1, f2 = f1;
            x1 = hi - kPhi * (hi - lo), f1 = f(x1);
        } else {
            lo = x1, x1 = x2, f1 = f2;
            x2 = lo + kPhi * (hi - lo), f2 = f(x2);
        }
    }
    float best = (lo + hi) * 0.5f, fb = f(best);
    // The search closes in on an end without landing exactly on it, so both ends are tried
    // explicitly. This matters when the closest point is a segment end.
    if (const float f0 = f(0.0f); f0 < fb) best = 0.0f, fb = f0;
    if (const float fe = f(1.0f); fe < fb) best = 1.0f, fb = fe;
    const Vector3 p = la + d * best;
    onSegment = ToWorld(box, p);
    onBox = ToWorld(box, ClampToBox(p, box.half));
    return fb;
}

// Works on cores: the segment is measured against the box itself, or against the sphere's centre
// or capsule's segment with the radius taken off afterwards. The caller subtracts any radius of
// its own, as Overlaps and CapsuleCastShape do.
float DistanceSegmentShape(const WorldShape& shape, Vector3 a, Vector3 b, Vector3& onSegment,
                           Vector3& onShape) {
    switch (shape.kind) {
        case WorldShape::Kind::Box:
            return std::sqrt(SqDistSegmentBox(shape, a, b, onSegment, onShape));
        case WorldShape::Kind::Sphere:
        case WorldShape::Kind::Capsule: {
            Vector3 core;
            if (shape.kind == WorldShape::Kind::Sphere)
                SqDistSegmentSegment(a, b, shape.center, shape.center, onSegment, core);
            else
                SqDistSegmentSegment(a, b, shape.p0, shape.p1, onSegment, core);
            const Vector3 d = onSegment - core;
            const float len = std::sqrt(SqLen(d));
            // Within the radius the volumes meet, so both output points coincide. Past this test
            // len is greater than zero and can be divided by.
            if (len <= shape.radius) {
                onShape = onSegment;
                return 0.0f;
            }
            onShape = core + d * (shape.radius / len);
            return len - shape.radius;
        }
    }
    return kInf;
}

// --- overlaps ---------------------------------------------------------------------------------------

bool OverlapsBoxBox(const WorldShape& a, const WorldShape& b) {
    // Separating axis test: two boxes are apart exactly when their projections are disjoint on one
    // of 15 axes, namely three face normals of each box and nine cross products of their edges.
    constexpr float kEps = 1e-6f;
    float R[3][3], AbsR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            R[i][j] = Dot(a.axis[i], b.axis[j]);
            // Parallel edges have a cross product near zero, where both sides of the comparison
            // shrink to rounding noise. The small addition keeps such an axis from reporting a
            // false gap, at the price of counting boxes a hair apart as overlapping.
            AbsR[i][j] = std::fabs(R[i][j]) + kEps;
        }
    // The centre offset is expressed in the frame of a, so its components can be compared directly
    // with a's half extents.
    const Vector3 t = ToLocalDir(a, b.center - a.center);
    const Vector3& ea = a.half;
    const Vector3& eb = b.half;
    float ra, rb;
    for (int i = 0; i < 3; ++i) {
        ra = ea[i];
        rb = eb[0] * AbsR[i][0] + eb[1] * AbsR[i][1] + eb[2] * AbsR[i][2];
        // A strict comparison, here and on the other axes, so boxes that just touch overlap.
        if (std::fabs(t[i]) > ra + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        ra = ea[0] * AbsR[0][j] + ea[1] * AbsR[1][j] + ea[2] * AbsR[2][j];
        rb = eb[j];
        if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + rb) return false;
    }
    // The nine edge-edge axes a_i x b_j.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            ra = ea[i1] * AbsR[i2][j] + ea[i2] * AbsR[i1][j];
            rb = eb[j1] * AbsR[i][j2] + eb[j2] * AbsR[i][j1];
            // The offset projected on a_i x b_j, written out from t and R without building the
            // axis. Its length is not normalised, which is harmless because ra and rb carry the
            // same factor.
            if (std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

bool Overlaps(const WorldShape& a, const WorldShape& b) {
    using K = WorldShape::Kind;
    if (a.kind == K::Box && b.kind == K::Box) return OverlapsBoxBox(a, b);
    // Every other pair is "the core of one within reach of the other": a sphere's core is its
    // centre, a capsule's its segment.
    const WorldShape& other = a.kind == K::Box ? a : b;
    // After the box-box return at most one shape is a box, and it must end up as `other`, since
    // only a round shape has a core and a radius. With no box, b is `other`.
    const WorldShape& round = a.kind == K::Box ? b : a;
    const Vector3 r0 = round.kind == K::Sphere ? round.center : round.p0;
    const Vector3 r1 = round.kind == K::Sphere ? round.center : round.p1;
    Vector3 c1, c2;
    // The distance already excludes the radius of `other`. For spheres of radius 1 (a) and 2 (b)
    // with centres 3 apart it is 3 - 2 = 1, which is within 1, so they touch.
    return DistanceSegmentShape(other, r0, r1, c1, c2) <= round.radius;
}

// --- ray primitives (the origin is known to be outside) ---------------------------------------------

namespace {
// Solves the quadratic for |o + d * t - c| = r with its leading coefficient taken as 1, which
// requires a unit direction. An origin outside and heading away is rejected before the square
// root.
float RaySphere(Vector3 o, Vector3 d, Vector3 c, float r) {
    const Vector3 m = o - c;
    const float b = Dot(m, d), cc = SqLen(m) - r * r;
    if (cc > 0.0f && b > 0.0f) return kInf;
    const float disc = b * b - cc;
    if (disc < 0.0f) return kInf;
    // The smaller root is the entry point; the larger one is the exit.
    const float t = -b - std::sqrt(disc);
    return t >= 0.0f ? t : kInf;
}

// Only the side wall between the ends; entries through the ends are the end spheres' business.
float RayCylinderSide(Vector3 o, Vector3 d, Vector3 a, Vector3 b, float r) {
    const Vector3 ab = b - a;
    const float len = std::sqrt(SqLen(ab));
    if (len <= kParallel) return kInf;
    const Vector3 u = ab / len, m = o - a;
    // Removing the parts along the axis turns the problem into a ray against a circle. The
    // flattened direction is no longer of unit length, so A stays in the quadratic.
    const Vector3 dp = d - u * Dot(d, u), mp = m - u * Dot(m, u);
    const float A = SqLen(dp);
    // A ray running along the axis cannot cross the side wall, and dividing by A would be
    // meaningless.
    if (A <= kParallel) return kInf;
    const float B = Dot(mp, dp), C = SqLen(mp) - r * r;
    const float disc = B * B - A * C;
    if (disc < 0.0f) return kInf;
    const float t = (-B - std::sqrt(disc)) / A;
    if (t < 0.0f) return kInf;
    // Position of the hit along the axis; outside [0, len] the ray met only the endless extension
    // of the cylinder.
    const float s = Dot(m + d * t, u);
    return s >= 0.0f && s <= len ? t : kInf;
}

float RayCapsule(Vector3 o, Vector3 d, Vector3 a, Vector3 b, float r) {
    // The capsule is the union of two spheres and a cylinder, so from outside the earliest entry
    // into one of them is the entry into the whole.
    return std::min({RaySphere(o, d, a, r), RaySphere(o, d, b, r), RayCylinderSide(o, d, a, b, r)});
}

// The slab method as for segments, but without an upper limit and with kInf for a miss. An origin
// inside gives 0, because tmin starts there and faces behind the origin cannot lower it.
float RayLocalBox(Vector3 o, Vector3 d, Vector3 half) {
    float tmin = 0.0f, tmax = kInf;
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(d[i]) < kParallel) {
            if (o[i] < -half[i] || o[i] > half[i]) return kInf;
            continue;
        }
        float t1 = (-half[i] - o[i]) / d[i], t2 = (half[i] - o[i]) / d[i];
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return kInf;
    }
    return tmin;
}

// The box grown by r in every direction with rounded edges and corners: three grown boxes and the
// twelve edge capsules make up its volume.
float RayRoundedLocalBox(Vector3 o, Vector3 d, Vector3 h, float r) {
    float best = kInf;
    for (int i = 0; i < 3; ++i) {
        Vector3 grown = h;
        grown[i] += r;
        // Each box is grown along one axis only, which covers the flat faces. With h = (1, 1, 1)
        // and r = 0.5, a ray from (5, 0, 0) along -x enters the box grown in x at 3.5, ahead of
        // the 4 given by the other two.
        best = std::min(best, RayLocalBox(o, d, grown));
    }
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3, k = (i + 2) % 3;
        // The signs pick the four edges parallel to axis i; the capsule ends also round off the
        // corners.
        for (int sj = -1; sj <= 1; sj += 2)
            for (int sk = -1; sk <= 1; sk += 2) {
                Vector3 a{0.0f};
                a[j] = h[j] * static_cast<float>(sj);
                a[k] = h[k] * static_cast<float>(sk);
                Vector3 b = a;
                a[i] = -h[i];
                b[i] = h[i];
                best = std::min(best, RayCapsule(o, d, a, b, r));
            }
    }
    return best;
}

// Distance along the ray to where a sphere of radius r centred on it first touches the shape.
float RayInflated(const WorldShape& s, Vector3 o, Vector3 d, float r) {
    // Sweeping a sphere against a shape equals casting a ray against that shape grown by the
    // sphere's radius. A radius of 0 gives the plain ray cast.
    switch (s.kind) {
        case WorldShape::Kind::Box:
            return RayRoundedLocalBox(ToLocal(s, o), ToLocalDir(s, d), s.half, r);
        case WorldShape::Kind::Sphere:
            return RaySphere(o, d, s.center, s.radius + r);
        case WorldShape::Kind::Capsule:
            return RayCapsule(o, d, s.p0, s.p1, s.radius + r);
    }
    return kInf;
}

// Point and normal of a contact of a sphere centred at c (radius r) resting on the shape.
void Contact(const WorldShape& s, Vector3 c, Vector3 direction, CastResult& out) {
    out.point = s.ClosestPoint(c);
    const Vector3 n = c - out.point;
    const float len2 = SqLen(n);
    // The normal points from the surface to the sphere's centre. If the two coincide, as can
    // happen with a zero radius, there is no such direction and the reversed cast direction stands
    // in.
    out.normal = len2 > 0.0f ? n / std::sqrt(len2) : -direction;
}
}  // namespace

// --- casts ------------------------------------------------------------------------------------------

CastResult RaycastShape(const WorldShape& shape, Vector3 origin, Vector3 direction, float maxDistance) {
    CastResult out;
    if (shape.kind == WorldShape::Kind::Box) {
        const Vector3 lo = ToLocal(shape, origin);
        const Vector3 a = glm::abs(lo);
        // The inside test has to precede RayInflated, whose primitives expect an outside origin.
        // It is strict, so an origin exactly on a face goes on to the cast.
        if (a.x < shape.half.x && a.y < shape.half.y && a.z < shape.half.z) {
            out.startsInside = true;
            return out;
        }
    } else {
        Vector3 core = shape.center;
        if (shape.kind == WorldShape::Kind::Capsule) core = ClosestPointOnSegment(origin, shape.p0, shape.p1);
        if (SqLen(origin - core) < shape.radius * shape.radius) {
            out.startsInside = true;
            return out;
        }
    }
    const float t = RayInflated(shape, origin, direction, 0.0f);
    // The negated comparison also turns a NaN into a miss.
    if (t == kInf || !(t <= maxDistance)) return out;
    out.hit = true;
    out.distance = t;
    out.point = origin + direction * t;
    if (shape.kind == WorldShape::Kind::Box) {
        // The face whose slab was entered last is the one hit.
        const Vector3 l = ToLocal(shape, out.point);
        int face = 0;
        float bestGap = kInf;
        for (int i = 0; i < 3; ++i) {
            // The hit lies on the surface, so the axis with the smallest gap to its face names
            // that face. For half (1, 2, 3) and a local hit (0.2, 2, -1) the gaps are 0.8, 0 and
            // 2, giving +axis[1]. On an edge the lower axis wins a tie.
            const float gap = std::fabs(shape.half[i] - std::fabs(l[i]));
            if (gap < bestGap) bestGap = gap, face = i;
        }
        out.normal = shape.axis[face] * (l[face] >= 0.0f ? 1.0f : -1.0f);
    } else {
        const Vector3 core = shape.kind == WorldShape::Kind::Sphere
                                 ? shape.center
                                 : ClosestPointOnSegment(out.point, shape.p0, shape.p1);
        const Vector3 n = out.point - core;
        out.normal = SqLen(n) > 0.0f ? glm::normalize(n) : -direction;
    }
    return out;
}

CastResult SphereCastShape(const WorldShape& shape, Vector3 origin, float radius, Vector3 direction,
                           float maxDistance) {
    CastResult out;
    Vector3 onSeg, onShape;
    // Passing the origin as both ends measures a single point. Touching counts as starting inside
    // here.
    if (DistanceSegmentShape(shape, origin, origin, onSeg, onShape) <= radius) {
        out.startsInside = true;
        return out;
    }
    const float t = RayInflated(shape, origin, direction, radius);
    if (t == kInf || !(t <= maxDistance)) return out;
    out.hit = true;
    out.distance = t;
    Contact(shape, origin + direction * t, direction, out);
    return out;
}

CastResult CapsuleCastShape(const WorldShape& shape, Vector3 p0, Vector3 p1, float radius, Vector3 direction,
                            float maxDistance) {
    CastResult out;
    Vector3 onSeg, onShape;
    // Free space between the two surfaces: the distance from the moving core segment to the shape,
    // less the capsule's radius.
    float gap = DistanceSegmentShape(shape, p0, p1, onSeg, onShape) - radius;
    if (gap <= 0.0f) {
        out.startsInside = true;
        return out;
    }
    // The gap shrinks no faster than the capsule moves, so stepping by it never passes through.
    float t = 0.0f;
    for (int i = 0; i < 256; ++i) {
        // A positive gap within the tolerance on the first pass is a hit at distance 0. The
        // reported distance may stop short of true contact, since the capsule is not pushed
        // through the remaining gap.
        if (gap <= kCastTolerance) {
            out.hit = true;
            out.distance = t;
            out.point = onShape;
            const Vector3 n = onSeg - onShape;
            out.normal = SqLen(n) > 0.0f ? glm::normalize(n) : -direction;
            return out;
        }
        t += gap;
        // No contact can occur before t, so once t passes maxDistance there is none in range.
        if (t > maxDistance) return out;
        const Vector3 move = direction * t;
        // Both ends are moved from their starting places by the whole distance rather than step by
        // step, so rounding does not build up in the positions.
        gap = DistanceSegmentShape(shape, p0 + move, p1 + move, onSeg, onShape) - radius;
    }
    return out;
}

bool RayHitsAabb(const Bounds& box, Vector3 origin, Vector3 direction, float maxDistance) {
    const Vector3 o = origin - box.center;
    const Vector3 a = glm::abs(o);
    // An origin in or on the box counts whatever maxDistance is, so shapes around the start are
    // still passed to the exact test.
    if (a.x <= box.extents.x && a.y <= box.extents.y && a.z <= box.extents.z) return true;
    const float t = RayLocalBox(o, direction, box.extents);
    return t != kInf && t <= maxDistance;
}

}  // namespace engine
