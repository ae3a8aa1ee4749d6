// Trigger: a contact volume of a run (pickup, obstacle, power-up, bomb, goal). The drone's sweep finds it
// through the collider on its object or a child; the play state acts on its type.
#pragma once

#include "data/run/laser_description.h"
#include "data/triggers/trigger_type.h"
#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace Quorvin::Orvex::Game {

class Bomb;

// The laser description fields come from the chunk's authoring and are read by no step of the run: the
// laser's live marker is GlobalLaserTrigger.
class Trigger : public engine::Behaviour, public LaserDescription {
public:
    TriggerType type = TriggerType::Pickup;
    // The play state hides the trigger after acting on it (pickups and power-ups).
    bool hideOnTrigger = false;
    // For the Bomb type: the bomb it sets off (linked by the bomb when its chunk is built).
    Bomb* bomb = nullptr;

    void Show();
    void Hide();
    // Pooled triggers are destroyed with their scene.
    void Dispose() {}

    // The trigger on the first collider met by a line from 100 units above point straight down to it
    // (or on that collider's nearest parent with one); null when there is none.
    static Trigger* AtPosition(engine::Vector3 point);
    // The same with a sphere of that radius swept down the line.
    static Trigger* AtPosition(engine::Vector3 point, float radius);

    // Height above a point from which AtPosition looks down.
    static constexpr float kCastHeight = 100.0f;
};

}  // namespace Quorvin::Orvex::Game
