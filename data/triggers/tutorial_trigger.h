// TutorialTrigger: the tutorial's guided contact volumes (steering blobs and the ends of its lessons).
// Blobs form a chain: hiding one shows the next.
#pragma once

#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace engine {
class Animator;
class Collider;
}  // namespace engine

namespace Quorvin::Orvex::Game {

enum class TutorialTriggerType {
    Placement = 0,
    AvoidObstacle1Goal = 1,
    AvoidObstacle2Goal = 2,
    DrainTutorial = 3,
};

class TutorialTrigger : public engine::Behaviour {
public:
    // Optional: bool "isEnabled", state "OutIdle".
    engine::Animator* animator = nullptr;
    engine::Collider* collider = nullptr;
    bool disabledOnStart = false;
    TutorialTriggerType type = TutorialTriggerType::Placement;
    bool hideOnTrigger = false;
    // Shown when this one is hidden.
    TutorialTrigger* nextTrigger = nullptr;

    // When created: ResetTrigger() when disabledOnStart, else Show().
    void Awake() override;

    void Show();
    void Hide();
    void ResetTrigger();
    void Dispose() {}

    // As Trigger::AtPosition, for tutorial triggers.
    static TutorialTrigger* AtPosition(engine::Vector3 point);
};

}  // namespace Quorvin::Orvex::Game
