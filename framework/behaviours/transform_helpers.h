// MatchTransformTranslation: keeps an object on another transform's ground-plane position and turn (the
// drone's effects on its rig, the profile page's trail preview).
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/math/vector.h"

// Follows `track` in x and z (keeping its own height) and copies its local rotation, touching the
// transform only when the track has moved or turned.
class MatchTransformTranslation : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> track;
    engine::Vector3 cachedPosition{0.0f};
    engine::Vector3 cachedRotation{0.0f};

    void Start() override;
    void Update() override;
    // Joins the track at once (a new track is otherwise joined when it next moves).
    void Snap();
};
