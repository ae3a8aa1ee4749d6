#include "framework/behaviours/transform_helpers.h"

#include "engine/math/quaternion.h"
#include "framework/time/time_provider.h"

void MatchTransformTranslation::Start() {
    if (engine::Transform* t = track.Get()) cachedPosition = t->position();
}

void MatchTransformTranslation::Update() {
    engine::Transform* t = track.Get();
    if (t == nullptr) return;
    const engine::Vector3 position = t->position();
    if (position != cachedPosition) {
        transform()->SetPosition({position.x, transform()->position().y, position.z});
        cachedPosition = position;
    }
    const engine::Vector3 angles = t->localEulerAngles();
    if (angles != cachedRotation) {
        transform()->SetLocalEulerAngles(angles);
        cachedRotation = angles;
    }
}

void SimpleRotation::Update() {
    transform()->SetLocalEulerAngles(transform()->localEulerAngles() +
                                     RotationAxis * TimeProvider::deltaTime);
}

void SimpleTransformLookAt::Start() {
    engine::Transform* t = target.Get();
    if (t == nullptr) return;
    const engine::Quaternion look = engine::LookRotation(t->position() - transform()->position());
    transform()->SetRotation(engine::Slerp(transform()->rotation(), look, speed * TimeProvider::deltaTime));
}
