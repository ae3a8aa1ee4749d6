// Wavegen: ripples the mesh of its object's MeshFilter each frame with a sine wave plus Perlin noise
// over the vertices it had at the first update (water and other moving surfaces).
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace engine {
class Mesh;
}

class Wavegen : public engine::Behaviour {
public:
    float scale = 1.0f;
    float speed = 1.0f;
    float noiseStrength = 1.0f;
    float noiseWalk = 1.0f;
    // The mesh's vertices as they were at the first update.
    std::vector<engine::Vector3> baseHeight;

    void Update() override;

private:
    engine::Mesh* mesh_ = nullptr;
    std::vector<engine::Vector3> vertices_;  // reused every frame
};
