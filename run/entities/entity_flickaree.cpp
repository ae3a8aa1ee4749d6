/*
 * Blinks an obstacle by counting one timer down and flipping a single on/off state, which Apply
 * pushes to two opposite sets of renderers and to the colliders.
 */
#include "run/entities/entity_flickaree.h"

#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "framework/time/time_provider.h"

namespace Quorvin::Orvex::Game {

float EntityFlickaree::GetDistance() const {
    return transform()->position().z + activationOffset;
}

void EntityFlickaree::OnReset() {
    isOn = isOnAtStart;
    Apply(isOn);
    // An offset of 0.4 on a 0.75 s phase leaves 0.75 * 0.6 = 0.45 s before the first flip.
    flickeringTimer = (isOn ? flickerOnTime : flickerOffTime) * (1.0f - timerStartOffset);
}

void EntityFlickaree::Tick() {
    flickeringTimer -= TimeProvider::deltaTime;
    if (flickeringTimer > 0.0f) return;
    isOn = !isOn;
    Apply(isOn);
    // The new phase starts at its full length, so time overrun in the last one is dropped.
    flickeringTimer = isOn ? flickerOnTime : flickerOffTime;
}

void EntityFlickaree::Apply(bool on) {
    for (engine::Renderer* r : activeRenderes) r->SetEnabled(on);
    for (engine::Renderer* r : inactiveRenderers) r->SetEnabled(!on);
    for (engine::Collider* c : triggerColliders) c->SetEnabled(on);
}

void EntityFlickaree::OnValidate() {
    if (!offsetToChunkStart) return;
    offsetToChunkStart = false;
    const engine::Transform* parent = transform()->parent();
    // With value 30, local z 4 and parent z 10, the offset is 16.
    activationOffset = offsetChunkStartValue - transform()->localPosition().z -
                       (parent != nullptr ? parent->localPosition().z : 0.0f);
}

}  // namespace Quorvin::Orvex::Game
