/*
 * Records the live home machine when the scene starts and enters the first state, either the AR
 * error message or the main menu. The static entry points switch the state of that recorded
 * machine from outside and do nothing while there is none.
 */
#include "scenes/home/home_machine.h"

#include "engine/core/debug.h"
#include "engine/scene/scene_manager.h"
#include "framework/sound/sounds.h"
#include "scenes/home/home_ar_error_state.h"
#include "scenes/home/home_challenges_state.h"
#include "scenes/home/home_main_state.h"
#include "services/core/core_context.h"
#include "services/core/core_machine.h"

namespace Quorvin::Orvex::Home {

void HomeMachine::ActivateChallenges() {
    if (HomeMachine* live = instance()) live->ActivateBehaviour<HomeChallengesState>();
}

bool HomeMachine::ActivateStats() {
    HomeMachine* live = instance();
    if (live == nullptr) return false;
    live->ActivateBehaviour<HomeStatsState>();
    return true;
}

void HomeMachine::Start() {
    instance_ = this;
    // Opened without the game behind it (straight from a scene list): start the game properly instead.
    if (!Core::CoreMachine::Initiated()) {
        engine::Debug::Log("Core.CoreMachine.Initiated is not");
        // Single mode replaces the home scene with scene 0, so this Start enters no state and
        // plays no load sound.
        engine::SceneManager::LoadSceneAsync(0, engine::LoadSceneMode::Single);
        return;
    }
    if (Core::CoreContext::showARError) {
        engine::Debug::Log("Core.CoreContext.showARError");
        ActivateBehaviour<HomeARErrorState>();
    } else {
        ActivateBehaviour<HomeMainState>();
    }
    Sounds::Play("HomeLoad");
}

}  // namespace Quorvin::Orvex::Home
