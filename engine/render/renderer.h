// Renderers: what draws an object (mesh, skinned mesh, line, trail) with which materials. Headless
// they keep their state for tests and the desktop back end. Materials are shared until
// material()/materials() is asked for, which gives this renderer its own copies (once).
//
// Sections: Renderer · MeshFilter and MeshRenderer · SkinnedMeshRenderer · LineRenderer · TrailRenderer
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/rect.h"
#include "engine/math/vector.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

// --- Renderer -----------------------------------------------------------------------------------------

class Renderer : public Component {
public:
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value) { enabled_ = value; }

    // The first slot.
    const std::shared_ptr<Material>& sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    // This renderer's own copy of the first slot (made on first use; null for an empty slot).
    Material* material();
    // Own copies of every slot.
    const std::vector<std::shared_ptr<Material>>& materials();
    void SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
        SetSharedMaterials(std::move(materials));
    }

    // World-space box around what it draws.
    virtual Bounds bounds() const;

private:
    void Instance(size_t slot);
    bool enabled_ = true;
    std::vector<std::shared_ptr<Material>> materials_;
    std::vector<bool> owned_;  // slot holds this renderer's own copy
};

// --- MeshFilter and MeshRenderer ------------------------------------------------------------------------

class MeshFilter final : public Component {
public:
    const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) {
        mesh_ = std::move(mesh);
        owned_ = false;
    }
    // This filter's own copy (made on first use) that may be changed freely.
    Mesh* mesh();
    void SetMesh(std::shared_ptr<Mesh> mesh) { SetSharedMesh(std::move(mesh)); }

private:
    std::shared_ptr<Mesh> mesh_;
    bool owned_ = false;
};

class MeshRenderer final : public Renderer {
public:
    Bounds bounds() const override;
};

// World box of local bounds under a transform.
Bounds TransformBounds(const Transform& t, const Bounds& local);

// --- SkinnedMeshRenderer --------------------------------------------------------------------------------

class SkinnedMeshRenderer final : public Renderer {
public:
    std::shared_ptr<Mesh> sharedMesh;
    std::vector<Transform*> bones;
    Transform* rootBone = nullptr;
    Bounds bounds() const override;
};

// --- LineRenderer ---------------------------------------------------------------------------------------

class LineRenderer final : public Renderer {
public:
    int positionCount() const { return static_cast<int>(positions_.size()); }
    void SetPositionCount(int count);
    Vector3 GetPosition(int index) const;
    void SetPosition(int index, Vector3 position);
    void SetPositions(const std::vector<Vector3>& positions);
    const std::vector<Vector3>& positions() const { return positions_; }

    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    float widthMultiplier = 1.0f;
    Color startColor{1.0f};
    Color endColor{1.0f};

    Bounds bounds() const override;

private:
    std::vector<Vector3> positions_;
};

// --- TrailRenderer --------------------------------------------------------------------------------------

// Leaves a line of the positions its object passed through in the last `time` seconds.
class TrailRenderer final : public Renderer {
public:
    TrailRenderer();
    ~TrailRenderer() override;

    float time = 5.0f;
    float minVertexDistance = 0.1f;
    bool emitting = true;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    Color startColor{1.0f};
    Color endColor{1.0f};

    void Clear() { points_.clear(); }
    int positionCount() const { return static_cast<int>(points_.size()); }
    Vector3 GetPosition(int index) const { return points_.at(static_cast<size_t>(index)).position; }

    Bounds bounds() const override;

    // Records and ages the points of every trail; the render phase runs it each frame.
    static void AdvanceAll();

private:
    void Advance(float now);
    struct Point {
        Vector3 position;
        float time;
    };
    std::vector<Point> points_;
};

}  // namespace engine
