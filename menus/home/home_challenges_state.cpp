#include "menus/home/home_challenges_state.h"

#include "engine/core/debug.h"
#include "menus/home/home_main_state.h"

namespace Quorvin::Orvex::Home {

void HomeChallengesState::OnEnter() {
    engine::Debug::LogWarning(NotBuiltLog);
    machine->ActivateBehaviour<HomeMainState>();
}

}  // namespace Quorvin::Orvex::Home
