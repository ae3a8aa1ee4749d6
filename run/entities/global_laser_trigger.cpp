/*
 * Fires the scene's laser from a marker in a chunk: the first Tick passes the marker's whole
 * pattern on, and later ones do nothing until OnReset or Initialize clears the latch.
 */
#include "run/entities/global_laser_trigger.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "run/laser/global_laser.h"

namespace Quorvin::Orvex::Game {

float GlobalLaserTrigger::GetDistance() const {
    return transform()->position().z + activationOffset;
}

void GlobalLaserTrigger::Tick() {
    if (activated) return;
    activated = true;
    // A mirrored chunk is the same tree with a negative x scale at its root.
    const bool mirrored = transform()->lossyScale().x < 0.0f;
    // The lossy scale includes the parents' scales, so a root x scale of -1 above unmirrored
    // children gives mirrored = true here.
    GlobalLaser::TriggerGlobalLaser(pattern, patternStaticVertical, patternStaticHorizontal,
                                    patternStaticOther, patternFullscreenMovement, patternSpinning, laserTime,
                                    overrideTimer, deactivateLasers, mirrored, flicker, flickerOnTime,
                                    flickerOffTime);
}

void GlobalLaserTrigger::Show() {
    gameObject()->SetActive(true);
}

void GlobalLaserTrigger::Hide() {
    gameObject()->SetActive(false);
}

}  // namespace Quorvin::Orvex::Game
