#include "scenes/process_state.h"

#include "scenes/defined/game_defined_machine.h"
#include "scenes/defined/game_defined_states.h"
#include "scenes/home/home_main_state.h"

namespace Quorvin::Orvex::Menus {

void ResetProcessState() {
    Home::HomeMainState::arSupport = nullptr;
    Game::GameDefinedMachine::levelDefinition = nullptr;
    // Links into the last level scene's objects.
    Game::Defined::GameDefinedStartState::view = {};
}

}  // namespace Quorvin::Orvex::Menus
