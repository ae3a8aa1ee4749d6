#include "framework/behaviours/transform_helpers.h"

// Stands on the track from the start: merely caching its place would leave the follower (and the trail it
// carries) where it was built until the track first moves.
void MatchTransformTranslation::Start() {
    Snap();
}

void MatchTransformTranslation::Snap() {
    engine::Transform* t = track.Get();
    if (t == nullptr) return;
    const engine::Vector3 position = t->position();
    transform()->SetPosition({position.x, transform()->position().y, position.z});
    cachedPosition = position;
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
