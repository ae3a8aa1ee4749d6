// Mesh: vertices with normals, colours and texture coordinates, and the triangles over them; with
// builders for the primitive shapes (cube, sphere, quad, cylinder) that content is made of.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/math/rect.h"
#include "engine/math/vector.h"

namespace engine {

class Mesh {
public:
    std::string name;

    const std::vector<Vector3>& vertices() const { return vertices_; }
    void SetVertices(std::vector<Vector3> v) { vertices_ = std::move(v); }
    // Writes in place: the same count as the current vertices (an animated surface, no allocation).
    void SetVertices(const Vector3* v, size_t count);
    const std::vector<Vector3>& normals() const { return normals_; }
    void SetNormals(std::vector<Vector3> n) { normals_ = std::move(n); }
    const std::vector<Color>& colors() const { return colors_; }
    void SetColors(std::vector<Color> c) { colors_ = std::move(c); }
    const std::vector<Vector2>& uv() const { return uv_; }
    void SetUV(std::vector<Vector2> uv) { uv_ = std::move(uv); }
    // Three indices per triangle, clockwise seen from the front (the engine's left-handed winding).
    const std::vector<int>& triangles() const { return triangles_; }
    void SetTriangles(std::vector<int> t) { triangles_ = std::move(t); }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }

    const Bounds& bounds() const { return bounds_; }
    void RecalculateBounds();
    // Smooth normals: each vertex gets the normalised sum of its triangles' face normals.
    void RecalculateNormals();
    void Clear();

    // Unit-sized primitives centred on the origin. The sphere and the cylinder's caps have radius
    // 0.5; the cylinder is 2 tall along y; the quad faces -z (toward a default camera) in the xy plane.
    static std::shared_ptr<Mesh> CreateCube();
    static std::shared_ptr<Mesh> CreateSphere(int longitudes = 24, int latitudes = 16);
    static std::shared_ptr<Mesh> CreateQuad();
    static std::shared_ptr<Mesh> CreateCylinder(int sides = 20);

private:
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Color> colors_;
    std::vector<Vector2> uv_;
    std::vector<int> triangles_;
    Bounds bounds_;
};

}  // namespace engine
