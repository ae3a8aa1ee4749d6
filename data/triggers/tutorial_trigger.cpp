/*
 * Drives a guided volume by switching its collider and the animator's "isEnabled" flag together,
 * while the object itself stays active. Awake chooses the starting state, Hide hands over to the
 * next blob, and AtPosition looks down for a volume whose collider is enabled.
 */
#include "data/triggers/tutorial_trigger.h"

#include "data/triggers/trigger.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"

namespace Quorvin::Orvex::Game {

void TutorialTrigger::Awake() {
    if (disabledOnStart)
        ResetTrigger();
    else
        Show();
}

void TutorialTrigger::Show() {
    if (collider != nullptr) collider->SetEnabled(true);
    if (animator != nullptr) animator->SetBool("isEnabled", true);
}

void TutorialTrigger::Hide() {
    if (collider != nullptr) collider->SetEnabled(false);
    if (animator != nullptr) animator->SetBool("isEnabled", false);
    // Show does not follow the chain further, so each Hide moves it on by one blob.
    if (nextTrigger != nullptr) nextTrigger->Show();
}

// Unlike Hide, this leaves nextTrigger alone, so resetting a blob does not start the next one, and
// it jumps to the start of "OutIdle" instead of waiting for a transition.
void TutorialTrigger::ResetTrigger() {
    if (collider != nullptr) collider->SetEnabled(false);
    if (animator != nullptr) {
        animator->SetBool("isEnabled", false);
        animator->Play("OutIdle", -1, 0.0f);
    }
}

TutorialTrigger* TutorialTrigger::AtPosition(engine::Vector3 point) {
    engine::RaycastHit hit;
    const engine::Vector3 top = point + engine::Vec3::up * Trigger::kCastHeight;
    if (!engine::Physics::Linecast(top, point, hit, engine::Physics::DefaultRaycastLayers,
                                   engine::QueryTriggerInteraction::Collide))
        return nullptr;
    return hit.collider->GetComponentInParent<TutorialTrigger>();
}

}  // namespace Quorvin::Orvex::Game
