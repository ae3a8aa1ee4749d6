// The jet flight's frame, shared by the daily challenge and the endless mode: the drone carried forward at
// the jet's speed over the gap, the course kept streaming behind it, and the energy pickups within the
// jet's wider path handed to the mode, which collects them its own way.
#pragma once

#include <vector>

namespace Quorvin::Orvex::Game {

class PlayerEntity;
class Trigger;
class ViewGameHeader;
struct CourseState;

// One frame of flight: the run's clock, the header's cooldown shown empty, the drone moved and ticked,
// the jet's streaming step and the distance shown. Returns the triggers the drone touched within
// `pickupRadius`.
const std::vector<Trigger*>& JetFlightStep(PlayerEntity& player, CourseState& course, float& gameTime,
                                           ViewGameHeader* header, float pickupRadius);

}  // namespace Quorvin::Orvex::Game
