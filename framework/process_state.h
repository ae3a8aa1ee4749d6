// The framework's changeable statics, reset as a whole: the sound player, the view registry, the game
// clock, the texts of the language and the camera rig's instance. A new process has them so; tests,
// benchmarks and the runner reset them through the game's one reset (boot/process_state.h).
#pragma once

namespace Quorvin::Framework {

void ResetProcessState();

}  // namespace Quorvin::Framework
