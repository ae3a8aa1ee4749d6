/*
 * Switches a contact volume on and off through its object's active state, and finds one under a
 * point with a physics query. Both lookups start kCastHeight above the point and look down, so the
 * highest collider in that span is met first; its object and parents are then searched for a
 * Trigger.
 */
#include "data/triggers/trigger.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"

namespace Quorvin::Orvex::Game {

void Trigger::Show() {
    gameObject()->SetActive(true);
}

void Trigger::Hide() {
    gameObject()->SetActive(false);
}

// Triggers are volumes, so the casts look for them explicitly, whatever the global setting says.
Trigger* Trigger::AtPosition(engine::Vector3 point) {
    engine::RaycastHit hit;
    const engine::Vector3 top = point + engine::Vec3::up * kCastHeight;
    if (!engine::Physics::Linecast(top, point, hit, engine::Physics::DefaultRaycastLayers,
                                   engine::QueryTriggerInteraction::Collide))
        return nullptr;
    // That first collider decides alone: if it has no Trigger on it or above it, the result is
    // null even when a trigger lies further down.
    return hit.collider->GetComponentInParent<Trigger>();
}

Trigger* Trigger::AtPosition(engine::Vector3 point, float radius) {
    engine::RaycastHit hit;
    const engine::Vector3 top = point + engine::Vec3::up * kCastHeight;
    if (!engine::Physics::SphereCast(top, radius, engine::Vec3::down, hit, kCastHeight,
                                     engine::Physics::DefaultRaycastLayers,
                                     engine::QueryTriggerInteraction::Collide))
        return nullptr;
    return hit.collider->GetComponentInParent<Trigger>();
}

}  // namespace Quorvin::Orvex::Game
