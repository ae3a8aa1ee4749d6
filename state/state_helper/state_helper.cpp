/*
 * Glides a camera along z, braking it to a stop step by step, and empties the hand-over values
 * between scenes.
 */
#include "state/state_helper/state_helper.h"

#include "engine/core/transform.h"
#include "engine/loop/time.h"

namespace Quorvin::Orvex::Core::StateHelper {

void Controller::SetEaseOutPosition(engine::Transform* camera) {
    cameraTransform = camera;
    speed = StartSpeed;
}

void Controller::RunEaseOutPosition() {
    engine::Transform* camera = cameraTransform.Get();
    // A camera destroyed with its scene reads as null here, which ends the glide for good.
    if (speed <= 0.0f || camera == nullptr) {
        speed = 0.0f;
        return;
    }
    speed -= BrakeForce * engine::Time::unscaledDeltaTime();
    camera->SetPosition(camera->position() + glm::vec3(0.0f, 0.0f, speed));
}

void Controller::Clear() {
    attribute = Attribute::None;
    launch = Launch::None;
    origin = Origin::None;
}

}  // namespace Quorvin::Orvex::Core::StateHelper
