// Rotator: an obstacle that spins about its own axes while the player is near.
#pragma once

#include "data/run/distance_activated.h"
#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace Quorvin::Orvex::Game {

class Rotator : public engine::Component, public IDistanceActivated {
public:
    float activationOffset = 0.0f;
    engine::Vector3 RotationAxis{0.0f};  // degrees per second about x, y and z
    engine::Vector3 defaultRot{0.0f};    // the local rotation angles it starts from

    float GetDistance() const override;
    void Tick() override;
    void OnReset() override;
    void Initialize() override;

private:
    // The angles are kept here rather than read back from the rotation, which would hand them back in
    // another but equal form (x kept within ±90) and bend a spin about several axes.
    engine::Vector3 angles_{0.0f};
};

}  // namespace Quorvin::Orvex::Game
