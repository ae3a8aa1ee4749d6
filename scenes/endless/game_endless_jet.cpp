// Sections: set-up | flight
#include <algorithm>

#include "data/run/game_settings.h"
#include "data/triggers/trigger.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/loop/time.h"
#include "engine/render/particle_system.h"
#include "engine/storage/prefs.h"
#include "framework/sound/sounds.h"
#include "framework/time/time_provider.h"
#include "run/jet/jet_flight.h"
#include "run/jet/jet_gap.h"
#include "run/player/player_entity.h"
#include "run/views/view_game_header.h"
#include "scenes/endless/game_endless_states.h"
#include "services/core/core_context.h"
#include "state/settings/settings_controller.h"

namespace Quorvin::Orvex::Game::Endless {

namespace {}

// --- set-up ------------------------------------------------------------------------------------------------

void GameEndlessJetSetupState::OnEnter() {
    // A state that passes straight through: it prepares the course and hands over within the same
    // call, so the flight state finds the gap laid before its first update.
    GameEndlessContext& c = *context;
    PlayerEntity& player = *c.player;
    // Lays the empty stretch ahead; where it lies is the course's business from here on.
    JetGap gap;
    BuildJetGap(c.course, player.Distance(), player.speed, c.run.jetDuration, gap);
    machine->ActivateBehaviour<GameEndlessJetState>();
}

// --- flight ------------------------------------------------------------------------------------------------

void GameEndlessJetState::OnEnter() {
    GameEndlessContext& c = *context;
    // Puts the clock back to the speed the ramp had reached, whatever the state before this one
    // left it at. Coming back from a pause thus continues the ramp instead of restarting it.
    TimeProvider::timeScale = c.timeScale;
    gameHeader = c.player->gameHeader;
    const GameSettings& settings = *c.settings;
    // Read on each entry, so a sensitivity changed in the pause takes effect on return. Without a
    // stored value it is 1, and the clamp keeps out-of-range values within the settings' limits.
    c.player->SetInputSensitivity(
        std::clamp(engine::Prefs::GetFloat(Core::Settings::Controller::InputSensitivityKey, 1.0f),
                   settings.sensitivityMin, settings.sensitivityMax));
    if (gameHeader != nullptr) {
        // Added on each entry, so OnLeave has to take it off again; otherwise a second visit would
        // call OnPause twice per click.
        if (gameHeader->pause != nullptr) pauseToken_ = gameHeader->pause->onClick.Add([this] { OnPause(); });
        gameHeader->Show();
    }
}

void GameEndlessJetState::OnLeave() {
    // Empties the whole listener lists of the pause and jet buttons, not just the handler added in
    // OnEnter. The next state has to attach its own handlers when it enters.
    if (gameHeader != nullptr) {
        if (gameHeader->pause != nullptr) gameHeader->pause->onClick.RemoveAllListeners();
        if (gameHeader->powerup != nullptr) gameHeader->powerup->onClick.RemoveAllListeners();
        gameHeader->Hide();
    }
    pauseToken_ = 0;
}

void GameEndlessJetState::OnPause() {
    machine->ActivateBehaviour<GameEndlessPauseState>();
}

void GameEndlessJetState::OnUpdate() {
    GameEndlessContext& c = *context;
    PlayerEntity& player = *c.player;
    const GameSettings& settings = *c.settings;

    c.IncreaseTimeScale(engine::Time::deltaTime());
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
        OnPause();
        // The state has already changed at this point, so the flight step must not run for this
        // frame.
        return;
    }
    // Only energy is collected during the jet, from a wider path.
    for (Trigger* trigger : JetFlightStep(player, c.course, c.run.gameTime, gameHeader, c.jetPickupRadius)) {
        if (trigger == nullptr) continue;
        // Other kinds of trigger have no effect here, so obstacles do no damage during the jet,
        // but they are still hidden below if they ask for it.
        if (trigger->type == TriggerType::Pickup) {
            Sounds::Play("Pickup");
            // Capped at the segment count: with a maximum of 3 and 0.5 restored, 2.8 becomes 3
            // rather than 3.3.
            c.run.health =
                std::min(c.run.health + settings.hpRestoredByPickup, static_cast<float>(c.run.maxHealth));
            if (player.pickupParticle != nullptr) player.pickupParticle->Play();
            c.run.energyPickedUp += 1;
            if (gameHeader != nullptr) gameHeader->SetEnergyPickedUp(c.run.energyPickedUp);
            Core::CoreContext::CollectEnergy(3);
            if (gameHeader != nullptr) gameHeader->RefreshWalletEnergy();
        }
        if (trigger->hideOnTrigger) trigger->Hide();
    }

    // Ticked before the test, so normal play takes over in the same frame in which the jet runs
    // out.
    player.TickJetDuration(c.run.gameTime);
    if (!player.hasJet()) machine->ActivateBehaviour<GameEndlessState>();
}

}  // namespace Quorvin::Orvex::Game::Endless
