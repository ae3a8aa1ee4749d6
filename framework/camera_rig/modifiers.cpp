/*
 * Turns the camera from its current pose, so modifiers applied one after another build on each
 * other's result. The first three replace one Euler angle and share a turning helper; the look
 * modifier also moves the camera.
 */
#include "framework/camera_rig/modifiers.h"

#include "engine/math/quaternion.h"
#include "framework/camera_rig/observer.h"

namespace Marrowby::Observers {

namespace {
void TurnToward(engine::Transform* camera, const engine::Quaternion& target, bool snap, float speed,
                float dt) {
    // Unsnapped, this closes a share of the remaining angle: at speed 1 and a 0.001 step, 30
    // degrees shrink to about 11 after 1000 steps.
    camera->SetRotation(engine::Slerp(camera->rotation(), target, snap ? 1.0f : speed * dt));
}
}  // namespace

void PitchModifier::Apply(Observer& observer, float deltaTime) {
    engine::Transform* camera = observer.transform();
    const engine::Vector3 e = camera->eulerAngles();
    TurnToward(camera, engine::Euler(pitch, e.y, e.z), snap, speed, deltaTime);
}

void YawModifier::Apply(Observer& observer, float deltaTime) {
    engine::Transform* camera = observer.transform();
    const engine::Vector3 e = camera->eulerAngles();
    TurnToward(camera, engine::Euler(e.x, yaw, e.z), snap, speed, deltaTime);
}

void MatchTargetYawModifier::Apply(Observer& observer, float deltaTime) {
    if (target == nullptr) return;
    engine::Transform* camera = observer.transform();
    const engine::Vector3 e = camera->eulerAngles();
    TurnToward(camera, engine::Euler(e.x, target->eulerAngles().y, e.z), snap, speed, deltaTime);
}

}  // namespace Marrowby::Observers

void LookModifier::Apply(Marrowby::Observers::Observer& observer, float) {
    engine::Transform* camera = observer.transform();
    const float d = engine::Distance(camera->position(), observer.currentFocalPoint());
    const engine::Quaternion turn = engine::Euler(pitch, yaw, 0.0f);
    // Needs the old forward axis, so it comes before the turn. From the origin facing +z with d =
    // 10, yaw 90 puts the camera at (-10, 0, 10), facing +x.
    const engine::Vector3 pivot = camera->position() + camera->forward() * d;
    camera->SetPosition(pivot - engine::Rotate(turn, engine::Vec3::forward) * d);
    camera->SetRotation(turn);
}
