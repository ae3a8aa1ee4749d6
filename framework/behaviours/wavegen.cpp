/*
 * Rewrites the mesh from a rest copy of its vertices on each update, so displacement doesn't build
 * up from frame to frame. Only y changes.
 */
#include "framework/behaviours/wavegen.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/loop/time.h"
#include "engine/math/mathf.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

void Wavegen::Update() {
    if (mesh_ == nullptr) {
        engine::MeshFilter* filter = GetComponent<engine::MeshFilter>();
        // With no filter or mesh yet, the update ends here and the next one looks again.
        if (filter == nullptr || (mesh_ = filter->mesh()) == nullptr) return;
        baseHeight = mesh_->vertices();
        vertices_.resize(baseHeight.size());
    }
    // The engine's game time: the waves keep their pace whatever the game's own clock does.
    const float tau = engine::Time::time();
    // Stays within -1 and 1, so the noise sample slides back and forth, one cycle in about 63
    // seconds.
    const float drift = std::sin(tau * 0.1f);
    for (size_t i = 0; i < baseHeight.size(); ++i) {
        const engine::Vector3& v = baseHeight[i];
        const float noise = engine::Mathf::PerlinNoise(v.x + noiseWalk, v.y + drift);
        vertices_[i] = {v.x, v.y + std::sin(tau * speed + v.x + v.y + v.z) * scale + noise * noiseStrength,
                        v.z};
    }
    mesh_->SetVertices(vertices_.data(), vertices_.size());
    mesh_->RecalculateNormals();
}
