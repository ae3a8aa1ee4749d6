// PooledEffect: a particle effect kept in the run's pool (the bomb's explosions), shown where it is needed
// and hidden again when its owner resets.
#pragma once

#include "engine/core/component.h"

namespace engine {
class ParticleSystem;
}

namespace Quorvin::Orvex::Game {

class PooledEffect : public engine::Component {
public:
    engine::ParticleSystem* particle = nullptr;

    // Activates the particle system's object (it plays on becoming active).
    void Play();
    // Deactivates it.
    void OnReset();
    void Dispose() {}
};

}  // namespace Quorvin::Orvex::Game
