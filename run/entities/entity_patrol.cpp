/*
 * Moves a transform along a list of points, leg by leg. Initialize collects the points, OnReset
 * puts the mover on the first one, and Tick alternates between moving and waiting, calling
 * NextPoint as each wait begins.
 */
#include "run/entities/entity_patrol.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "framework/time/time_provider.h"

namespace Quorvin::Orvex::Game {

float EntityPatrol::GetDistance() const {
    return transform()->position().z + activationOffset;
}

void EntityPatrol::Initialize() {
    // Inactive ones too: a pooled chunk is made hidden.
    patrolPoints.clear();
    gameObject()->GetComponentsInChildren<engine::Transform>(patrolPoints, true);
    // Relies on the patrol's own transform coming first in the list.
    if (!patrolPoints.empty()) patrolPoints.erase(patrolPoints.begin());  // the patrol's own
    if (!patrolPoints.empty() && entity != nullptr)
        entity->SetLocalPosition(patrolPoints.front()->localPosition());
    OnReset();
}

void EntityPatrol::OnReset() {
    done = arrived = startedWaiting = false;
    fraction = 0.0f;
    waitedTime = 0.5f;
    pointIndex = 0;
    if (patrolPoints.empty()) {
        done = true;
        return;
    }
    // Must follow pointIndex = 0, since it sets the currentPoint used below.
    NextPoint();
    if (entity == nullptr) return;
    entity->SetPosition(currentPoint->position());
    entity->SetLocalRotation(engine::Quat::identity);
}

// With three points, successive calls give the legs 0 to 1, 1 to 2 and 2 to 0. Without loopPatrol
// the third call sets done, so the mover stays at the last point and never travels back.
void EntityPatrol::NextPoint() {
    currentPoint = patrolPoints[static_cast<size_t>(pointIndex)];
    if (pointIndex < static_cast<int>(patrolPoints.size()) - 1) {
        ++pointIndex;
        targetPoint = patrolPoints[static_cast<size_t>(pointIndex)];
    } else {
        pointIndex = 0;
        targetPoint = patrolPoints.front();
        if (!loopPatrol) done = true;
    }
}

void EntityPatrol::Tick() {
    if (done || entity == nullptr) return;
    const float dt = TimeProvider::deltaTime;
    if (arrived) {
        if (!startedWaiting) {
            NextPoint();
            waitedTime = 0.0f;
            fraction = 0.0f;
            startedWaiting = true;
        }
        waitedTime += dt;
        if (waitedTime >= waitTime) arrived = startedWaiting = false;
        return;
    }
    if (fraction < 1.0f) {
        // Speed is a share of the leg per second, not a distance: at 0.5 any leg takes about 2 s,
        // however long.
        fraction += dt * speed;
        // Unclamped: the last step may overshoot the point a little, as the movement was authored.
        entity->SetLocalPosition(
            engine::LerpUnclamped(currentPoint->localPosition(), targetPoint->localPosition(), fraction));
    } else {
        arrived = true;
    }
    entity->SetRotation(engine::AngleAxis(rotationSpeed * dt, engine::Vec3::up) * entity->rotation());
}

}  // namespace Quorvin::Orvex::Game
