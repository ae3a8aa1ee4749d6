// Drone: the daily run's contact handler on the core's persistent object. The daily play state hands it
// each frame's touched triggers and the frame's hit, and the jet state the pickups of its gap; it applies
// the bar health model to the daily attempt.
#pragma once

#include <vector>

#include "engine/core/component.h"

namespace Quorvin::Orvex::Game {

class Trigger;
class ViewGameHeader;

namespace Daily {
class GameDailyContext;
class GameDailyMachine;
}  // namespace Daily

class Drone : public engine::Behaviour {
public:
    Daily::GameDailyContext* context = nullptr;
    ViewGameHeader* gameHeader = nullptr;
    Daily::GameDailyMachine* machine = nullptr;

    // The frame's triggers in order; isTakingDamage: an obstacle touched that counts as a hit. A goal ends
    // the handling at once.
    void Behaviour(const std::vector<Trigger*>& triggers, Daily::GameDailyMachine& machine,
                   Daily::GameDailyContext& context, ViewGameHeader* gameHeader, bool& isTakingDamage);
    // The frame's one hit, after the laser's tick.
    void DamageResponse(Daily::GameDailyContext& context, bool isTakingDamage);
    void TriggerPickup(Daily::GameDailyContext& context, ViewGameHeader* gameHeader);
    // The attempt reached its target and ends with the fanfare.
    void TriggerGoal(Daily::GameDailyContext& context, Daily::GameDailyMachine& machine);

private:
    void TriggerPickup();
    bool TriggerObstacle();
    void TriggerGoal();
};

}  // namespace Quorvin::Orvex::Game
