// The scenes' changeable statics, reset as a whole: the home's AR support answer, the scan's, the profile
// page's preview events, the story level to play and the countdowns' view links. Reset through the
// game's one reset (boot/process_state.h).
#pragma once

namespace Quorvin::Orvex::Menus {

void ResetProcessState();

}  // namespace Quorvin::Orvex::Menus
