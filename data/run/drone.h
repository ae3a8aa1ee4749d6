// Drone: the daily run's contact handler on the core's persistent object, which the daily run asks for
// every frame. So far only the component itself.
#pragma once

#include "engine/core/component.h"

namespace Quorvin::Orvex::Game {

class Drone : public engine::Behaviour {};

}  // namespace Quorvin::Orvex::Game
