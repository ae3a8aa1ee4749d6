#include "scenes/process_state.h"

#include "scenes/defined/game_defined_machine.h"
#include "scenes/home/home_main_state.h"

namespace Quorvin::Orvex::Menus {

void ResetProcessState() {
    Home::HomeMainState::arSupport = nullptr;
    Game::GameDefinedMachine::levelDefinition = nullptr;
}

}  // namespace Quorvin::Orvex::Menus
