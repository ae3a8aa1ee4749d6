/*
 * Shows the player the same text it logs, then activates HomeMainState while still inside OnEnter,
 * without waiting for input.
 */
#include "menus/home/home_challenges_state.h"

#include "engine/core/debug.h"
#include "menus/home/home_main_state.h"
#include "menus/ui_kit/ui_kit.h"

namespace Quorvin::Orvex::Home {

void HomeChallengesState::OnEnter() {
    engine::Debug::LogWarning(NotBuiltLog);
    UiKit::Notice::Show(NotBuiltLog);
    machine->ActivateBehaviour<HomeMainState>();
}

}  // namespace Quorvin::Orvex::Home
