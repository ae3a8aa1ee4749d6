/*
 * Spins an object by adding to its own running Euler angles, starting from the pose found at
 * Initialize, which therefore has to run before OnReset.
 */
#include "run/entities/rotator.h"

#include "engine/core/transform.h"
#include "framework/time/time_provider.h"

namespace Quorvin::Orvex::Game {

float Rotator::GetDistance() const {
    return transform()->position().z + activationOffset;
}

void Rotator::Initialize() {
    defaultRot = transform()->localEulerAngles();
    angles_ = defaultRot;
}

void Rotator::OnReset() {
    angles_ = defaultRot;
    transform()->SetLocalEulerAngles(angles_);
}

void Rotator::Tick() {
    // An axis of (0, 90, 0) adds 45 to y over half a second.
    angles_ += RotationAxis * TimeProvider::deltaTime;
    transform()->SetLocalEulerAngles(angles_);
}

}  // namespace Quorvin::Orvex::Game
