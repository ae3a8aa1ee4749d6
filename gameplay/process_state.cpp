/*
 * Puts the game's process-wide statics back to fixed starting values, so that what an earlier boot
 * left in them does not carry over into the next.
 */
#include "gameplay/process_state.h"

#include "gameplay/modes/daily/game_daily_states.h"
#include "gameplay/modes/defined/game_defined_machine.h"
#include "gameplay/modes/defined/game_defined_states.h"
#include "gameplay/run/laser/global_laser.h"
#include "gameplay/run/views/camera_effects.h"
#include "gameplay/run/views/invulnerable_sound.h"

namespace Quorvin::Orvex::Game {

void ResetProcessState() {
    GameDefinedMachine::levelDefinition = nullptr;
    // Links into the last boot's overlay (or a test's objects).
    Defined::GameDefinedStartState::view = {};
    Daily::GameDailyStartState::view = {};
    GlobalLaser::instance.Reset();
    // The pattern times are statics of the class, so they are written back by value here.
    GlobalLaser::patternHorizontalTime = 5.0f;
    GlobalLaser::patternVerticalTime = 8.0f;
    GlobalLaser::patternSpinning1 = 10.0f;
    InvulnerableSound::instance.Reset();
    CameraEffects::instance.Reset();
}

}  // namespace Quorvin::Orvex::Game
