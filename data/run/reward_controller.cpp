/*
 * Keeps the lifetime energy total in the preference store itself, with no copy held in the
 * controller.
 */
#include "data/run/reward_controller.h"

#include "engine/storage/prefs.h"

namespace Quorvin::Orvex::Game {

int32_t RewardController::LifetimeEnergy() const {
    return engine::Prefs::GetInt(LifetimeEnergyKey, 0);
}

void RewardController::SetLifetimeEnergy(int32_t value) {
    // An unchanged total skips the flush as well. A total never stored reads as 0, so setting 0
    // first writes nothing.
    if (value == LifetimeEnergy()) return;
    engine::Prefs::SetInt(LifetimeEnergyKey, value);
    engine::Prefs::Save();
}

}  // namespace Quorvin::Orvex::Game
