// EntityPatrol: an obstacle that moves from point to point, waiting at each, once round or for ever.
// The points are the objects under the patrol's own object, in hierarchy order; the patrol object shares
// the mover's parent and pose, so the points' local positions are the mover's.
#pragma once

#include <vector>

#include "data/run/distance_activated.h"
#include "engine/core/component.h"

namespace engine {
class Transform;
}

namespace Quorvin::Orvex::Game {

class EntityPatrol : public engine::Component, public IDistanceActivated {
public:
    float activationOffset = 0.0f;
    engine::Transform* entity = nullptr;  // the moving transform
    engine::Transform* currentPoint = nullptr;
    engine::Transform* targetPoint = nullptr;
    int pointIndex = 0;
    bool loopPatrol = true;
    bool done = false;
    std::vector<engine::Transform*> patrolPoints;
    float waitTime = 2.0f;
    float speed = 0.5f;
    float waitedTime = 0.0f;
    bool arrived = false;
    float fraction = 0.0f;
    bool startedWaiting = false;
    float rotationSpeed = 0.0f;  // degrees per second about the vertical axis, while moving

    float GetDistance() const override;
    void Tick() override;
    // A patrol without points has nowhere to go and counts as finished.
    void OnReset() override;
    void Initialize() override;

private:
    void NextPoint();
};

}  // namespace Quorvin::Orvex::Game
