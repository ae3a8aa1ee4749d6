// The runs' changeable statics, reset as a whole: the scene singletons of the laser, the invulnerable
// snapshot switch and the camera effects. Reset through the game's one reset (boot/process_state.h).
#pragma once

namespace Quorvin::Orvex::Game {

void ResetProcessState();

}  // namespace Quorvin::Orvex::Game
