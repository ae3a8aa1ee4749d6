#include "menus/process_state.h"

#include "menus/home/home_main_state.h"

namespace Quorvin::Orvex::Menus {

void ResetProcessState() {
    Home::HomeMainState::arSupport = nullptr;
}

}  // namespace Quorvin::Orvex::Menus
