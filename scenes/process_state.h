// The menus' changeable statics, reset as a whole: the home's AR support answer. Reset through the
// game's one reset (boot/process_state.h).
#pragma once

namespace Quorvin::Orvex::Menus {

void ResetProcessState();

}  // namespace Quorvin::Orvex::Menus
