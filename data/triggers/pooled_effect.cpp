/*
 * Shows and hides an effect by switching its particle system's object on and off, doing nothing
 * while none is linked.
 */
#include "data/triggers/pooled_effect.h"

#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"

namespace Quorvin::Orvex::Game {

void PooledEffect::Play() {
    if (particle != nullptr) particle->gameObject()->SetActive(true);
}

void PooledEffect::OnReset() {
    if (particle != nullptr) particle->gameObject()->SetActive(false);
}

}  // namespace Quorvin::Orvex::Game
