/*
 * Puts a combined mesh, its bones, material and texture onto a skinned child at start, when the
 * component's generation number differs from the asset's. Start decides and warns; Apply does the
 * work and then records the asset's generation.
 */
#include "framework/behaviours/combined_skinned_mesh.h"

#include <fmt/format.h>

#include "engine/animation/animator.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/math/quaternion.h"
#include "engine/render/renderer.h"

void CombinedSkinnedMeshRenderer::Start() {
    // Any difference counts, older or newer. Without an asset or a child reference there is
    // nothing to do and no warning.
    if (!combinedSkinnedMesh || combinedSkinnedMesh->generation == generation || !combinedSkinnedMR) return;
    engine::Debug::LogWarning(fmt::format(
        "Setting CombinedSkinnedMeshRenderer in runtime. Generations: {} (this) != {} (combinedSkinnedMesh). "
        "This might be slow and should be avoided. Please update prefab {}.",
        generation, combinedSkinnedMesh->generation, gameObject()->name()));
    Apply();
}

void CombinedSkinnedMeshRenderer::Apply() {
    const CombinedSkinnedMesh& asset = *combinedSkinnedMesh;
    if (!asset.combinedMesh) return;
    engine::Transform* child = combinedSkinnedMR.Get();
    engine::SkinnedMeshRenderer* skinned =
        child != nullptr ? child->gameObject()->GetComponent<engine::SkinnedMeshRenderer>() : nullptr;
    if (skinned == nullptr) return;

    engine::Transform* self = transform();
    // Read before the rig is touched and written back after Rebind, so the object ends up where it
    // stood.
    const engine::Vector3 position = self->localPosition();
    const engine::Quaternion rotation = self->localRotation();
    const engine::Vector3 scale = self->localScale();

    engine::Transform* root = rootBone.Get();
    skinned->sharedMesh = asset.combinedMesh;
    skinned->bones.clear();
    // One entry per path, in the asset's order; if there is no root bone, each entry is null.
    for (const std::string& path : asset.bones)
        skinned->bones.push_back(path.empty() || root == nullptr ? root : root->Find(path));
    skinned->rootBone = root;
    skinned->SetSharedMaterial(material);
    if (material && asset.texture) material->SetMainTexture(asset.texture);
    // The animator binds to bones by path; it must look them up again on the new skeleton.
    if (engine::Animator* animator = GetComponent<engine::Animator>()) animator->Rebind();

    self->SetLocalPosition(position);
    self->SetLocalRotation(rotation);
    self->SetLocalScale(scale);
    // Reached only after a full apply; the early returns above leave the old number.
    generation = asset.generation;
}
