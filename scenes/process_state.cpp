#include "scenes/process_state.h"

#include "scenes/home/home_main_state.h"

namespace Quorvin::Orvex::Menus {

void ResetProcessState() {
    Home::HomeMainState::arSupport = nullptr;
}

}  // namespace Quorvin::Orvex::Menus
