// The services' changeable statics, reset as a whole: the ads wrappers, the purchase service and the
// analytics hub's instance. Reset through the game's one reset (boot/process_state.h).
#pragma once

namespace Quorvin::Orvex::Services {

void ResetProcessState();

}  // namespace Quorvin::Orvex::Services
