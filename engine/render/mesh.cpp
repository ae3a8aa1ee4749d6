/*
 * Fills and derives mesh data, and builds the primitive shapes. The builders collect vertices,
 * normals, texture coordinates and indices in local vectors, then hand them to Finish, which moves
 * them into a new mesh and computes its bounds. Vertices are duplicated where normals or texture
 * coordinates must differ, as at cube edges and the sphere's seam. Bounds and normals are not
 * updated when vertices change: callers run the Recalculate methods afterwards.
 */
#include "engine/render/mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

void Mesh::SetVertices(const Vector3* v, size_t count) {
    // Storage is reused while count fits the capacity. The source must not point into this mesh's
    // own vertices if the count grows, since the resize may move them.
    vertices_.resize(count);
    std::copy(v, v + count, vertices_.begin());
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    // Starting from the first vertex rather than from zero keeps the origin out of the box of a
    // mesh that lies away from it.
    Vector3 lo = vertices_[0], hi = vertices_[0];
    for (const Vector3& v : vertices_) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    normals_.assign(vertices_.size(), Vector3(0.0f));
    const size_t n = vertices_.size();
    for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        const size_t a = static_cast<size_t>(triangles_[i]), b = static_cast<size_t>(triangles_[i + 1]),
                     c = static_cast<size_t>(triangles_[i + 2]);
        // A negative index became a huge size_t in the cast, so this one test catches both ends of
        // the range; the triangle is skipped.
        if (a >= n || b >= n || c >= n) continue;
        // Clockwise front faces in a left-handed frame: (b - a) x (c - a) points out of the front.
        const Vector3 face = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
        // The cross product is left unnormalised: its length is twice the triangle's area, so
        // larger triangles weigh more in the vertex normal.
        normals_[a] += face;
        normals_[b] += face;
        normals_[c] += face;
    }
    for (Vector3& v : normals_) v = Normalize(v);
}

void Mesh::Clear() {
    // The name is kept, and the vectors keep their capacity for refilling.
    vertices_.clear();
    normals_.clear();
    colors_.clear();
    uv_.clear();
    triangles_.clear();
    bounds_ = {};
}

namespace {
// Adds a quad a-b-c-d (clockwise seen from the front) with the normal n.
void Quad(std::vector<Vector3>& v, std::vector<Vector3>& nrm, std::vector<Vector2>& uv, std::vector<int>& tri,
          Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n) {
    // Read before the insert, as the index of corner a. For a cube's second face it is 4, giving
    // the triangles 4, 5, 6 and 4, 6, 7.
    const int base = static_cast<int>(v.size());
    v.insert(v.end(), {a, b, c, d});
    nrm.insert(nrm.end(), {n, n, n, n});
    uv.insert(uv.end(), {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
    tri.insert(tri.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

std::shared_ptr<Mesh> Finish(std::string name, std::vector<Vector3> v, std::vector<Vector3> n,
                             std::vector<Vector2> uv, std::vector<int> t) {
    auto m = std::make_shared<Mesh>();
    m->name = std::move(name);
    m->SetVertices(std::move(v));
    m->SetNormals(std::move(n));
    m->SetUV(std::move(uv));
    m->SetTriangles(std::move(t));
    // Has to follow SetVertices, which leaves the bounds alone.
    m->RecalculateBounds();
    return m;
}
}  // namespace

std::shared_ptr<Mesh> Mesh::CreateCube() {
    // Six faces with four vertices of their own, 24 in total, so that each corner can carry three
    // different normals and the edges look hard.
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<int> t;
    const float h = 0.5f;
    // Each face: the corners from bottom left, clockwise seen from outside.
    Quad(v, n, uv, t, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1});  // front (-z)
    Quad(v, n, uv, t, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}, {0, 0, 1});       // back (+z)
    Quad(v, n, uv, t, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, {-1, 0, 0});  // left
    Quad(v, n, uv, t, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});       // right
    Quad(v, n, uv, t, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, {0, 1, 0});       // top
    Quad(v, n, uv, t, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {0, -1, 0});  // bottom
    return Finish("Cube", std::move(v), std::move(n), std::move(uv), std::move(t));
}

std::shared_ptr<Mesh> Mesh::CreateQuad() {
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<int> t;
    Quad(v, n, uv, t, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}, {0, 0, -1});
    return Finish("Quad", std::move(v), std::move(n), std::move(uv), std::move(t));
}

std::shared_ptr<Mesh> Mesh::CreateSphere(int longitudes, int latitudes) {
    // Fewer than 3 longitudes or 2 latitudes would enclose no volume.
    longitudes = std::max(3, longitudes);
    latitudes = std::max(2, latitudes);
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<int> t;
    for (int lat = 0; lat <= latitudes; ++lat) {
        const float theta =
            Mathf::PI * static_cast<float>(lat) / static_cast<float>(latitudes);  // from the top
        // The last column repeats the first position with u = 1 instead of 0; without it the final
        // strip would run the texture backwards. The defaults give 17 rings of 25 vertices, 425 in
        // total.
        for (int lon = 0; lon <= longitudes; ++lon) {
            const float phi = 2.0f * Mathf::PI * static_cast<float>(lon) / static_cast<float>(longitudes);
            const Vector3 dir{std::sin(theta) * std::sin(phi), std::cos(theta),
                              std::sin(theta) * std::cos(phi)};
            v.push_back(dir * 0.5f);
            n.push_back(dir);
            uv.push_back({static_cast<float>(lon) / static_cast<float>(longitudes),
                          1.0f - static_cast<float>(lat) / static_cast<float>(latitudes)});
        }
    }
    const int row = longitudes + 1;
    for (int lat = 0; lat < latitudes; ++lat)
        for (int lon = 0; lon < longitudes; ++lon) {
            // With 25 vertices per ring, lat 1 and lon 2 give a = 27, b = 28, c = 52, d = 53. At
            // the poles a ring shrinks to a point, so one triangle of each cell there has no area.
            const int a = lat * row + lon, b = a + 1, c = a + row, d = c + 1;
            // a, b run along a ring and c, d along the ring below; wound clockwise seen from outside.
            t.insert(t.end(), {a, d, b, a, c, d});
        }
    return Finish("Sphere", std::move(v), std::move(n), std::move(uv), std::move(t));
}

std::shared_ptr<Mesh> Mesh::CreateCylinder(int sides) {
    sides = std::max(3, sides);
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<int> t;
    for (int i = 0; i <= sides; ++i) {
        const float phi = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(sides);
        const Vector3 dir{std::sin(phi), 0.0f, std::cos(phi)};
        const float u = static_cast<float>(i) / static_cast<float>(sides);
        // Bottom then top for each step, so even indices lie on the lower rim and odd ones on the
        // upper. The normals are horizontal, which shades the side as round.
        v.push_back(dir * 0.5f + Vector3(0, -1, 0));
        v.push_back(dir * 0.5f + Vector3(0, 1, 0));
        n.insert(n.end(), {dir, dir});
        uv.insert(uv.end(), {{u, 0.0f}, {u, 1.0f}});
    }
    for (int i = 0; i < sides; ++i) {
        const int a = 2 * i, b = a + 1, c = a + 2, d = a + 3;
        t.insert(t.end(), {a, d, b, a, c, d});
    }
    for (int cap = 0; cap < 2; ++cap) {
        const float y = cap == 0 ? -1.0f : 1.0f;
        const Vector3 normal{0.0f, y, 0.0f};
        // The caps get their own vertices because their normals point along y. With 20 sides the
        // wall uses 42 vertices, so the centres are 42 and 64.
        const int centre = static_cast<int>(v.size());
        v.push_back({0.0f, y, 0.0f});
        n.push_back(normal);
        uv.push_back({0.5f, 0.5f});
        for (int i = 0; i <= sides; ++i) {
            const float phi = 2.0f * Mathf::PI * static_cast<float>(i) / static_cast<float>(sides);
            v.push_back({std::sin(phi) * 0.5f, y, std::cos(phi) * 0.5f});
            n.push_back(normal);
            uv.push_back({0.5f + std::sin(phi) * 0.5f, 0.5f + std::cos(phi) * 0.5f});
        }
        for (int i = 0; i < sides; ++i) {
            const int a = centre + 1 + i, b = a + 1;
            // The rim runs clockwise seen from above, so the bottom cap swaps a and b to face
            // down.
            if (cap == 1)
                t.insert(t.end(), {centre, a, b});
            else
                t.insert(t.end(), {centre, b, a});
        }
    }
    return Finish("Cylinder", std::move(v), std::move(n), std::move(uv), std::move(t));
}

}  // namespace engine
