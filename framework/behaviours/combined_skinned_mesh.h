// CombinedSkinnedMesh: a character's parts merged into one skinned mesh ahead of time, and the
// renderer component that puts such a mesh on its skinned child when the prefab carries an older
// generation of it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/texture.h"

struct CombinedSkinnedMesh {
    int generation = 0;
    std::shared_ptr<engine::Texture> texture;
    std::shared_ptr<engine::Mesh> combinedMesh;
    // Paths below the root bone; an empty path is the root bone itself.
    std::vector<std::string> bones;
};

class CombinedSkinnedMeshRenderer : public engine::Behaviour {
public:
    bool autoApplyPrefab = false;  // kept for the scenes; nothing reads it
    std::shared_ptr<engine::Material> material;
    engine::Ref<engine::Transform> rootBone;
    int generation = 0;
    std::shared_ptr<const CombinedSkinnedMesh> combinedSkinnedMesh;
    // The child that carries the SkinnedMeshRenderer.
    engine::Ref<engine::Transform> combinedSkinnedMR;

    // Applies an asset newer than the prefab's, with a warning: it should have been baked in.
    void Start() override;

private:
    void Apply();
};
