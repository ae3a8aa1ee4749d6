/*
 * Resets three scene singletons and sets the laser's pattern times separately, because those are
 * statics of the class and not part of its instance.
 */
#include "run/process_state.h"

#include "run/laser/global_laser.h"
#include "run/views/camera_effects.h"
#include "run/views/invulnerable_sound.h"

namespace Quorvin::Orvex::Game {

void ResetProcessState() {
    GlobalLaser::instance.Reset();
    GlobalLaser::patternHorizontalTime = 5.0f;
    GlobalLaser::patternVerticalTime = 8.0f;
    GlobalLaser::patternSpinning1 = 10.0f;
    InvulnerableSound::instance.Reset();
    CameraEffects::instance.Reset();
}

}  // namespace Quorvin::Orvex::Game
