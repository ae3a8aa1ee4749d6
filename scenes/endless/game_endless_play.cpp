// Sections: play entry and leave | the jet button | the play frame | triggers | pause | low performance |
// bar
#include <algorithm>
#include <cmath>

#include "data/run/game_settings.h"
#include "data/triggers/trigger.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/loop/time.h"
#include "engine/render/particle_system.h"
#include "engine/storage/prefs.h"
#include "framework/sound/sounds.h"
#include "framework/time/time_provider.h"
#include "run/entities/bomb.h"
#include "run/laser/global_laser.h"
#include "run/player/health_rules.h"
#include "run/player/player_entity.h"
#include "run/streaming/course_streaming.h"
#include "run/views/camera_effects.h"
#include "run/views/run_frame_helpers.h"
#include "run/views/view_game_header.h"
#include "run/views/view_game_pause.h"
#include "run/views/view_low_performance.h"
#include "scenes/endless/game_endless_states.h"
#include "scenes/endless/game_endless_views.h"
#include "services/core/core_machine.h"
#include "state/settings/settings_controller.h"
#include "state/upgrades/lines.h"
#include "state/upgrades/upgrade_context.h"
#include "state/upgrades/upgrades.h"

namespace Quorvin::Orvex::Game::Endless {

namespace {
using Core::CoreMachine;

// The wait in seconds after a jet, or 0 when ValueOr has no JetCooldown value to give. OnEnter
// uses it as a ceiling for the saved remainder: a stored 40 with a length of 30 comes back as 30,
// and a length of 0 cuts a positive remainder to nothing.
float JetCooldownLength() {
    return Core::Upgrades::Upgrades::ValueOr<Core::Upgrades::JetCooldown>(0.0f);
}

// Camera part of the feedback for the shield, star and life triggers. cameraEffects may be null,
// in which case the pickup still counts and just has no effect on screen.
void PickupFeedback(PlayerEntity& player) {
    if (player.cameraEffects != nullptr) player.cameraEffects->OnPickup();
}

// The render-scale slider of this mode, in the pause and the low-performance prompt.
void BindRenderScale(Unbinders& unbind, engine::Slider* slider, Core::Settings::Controller* s,
                     std::function<void(float)> changed) {
    // The slider starts at the game-mode scale the controller holds and runs between the
    // controller's own limits. The binding goes into the caller's unbind list, so the caller's
    // Release drops it together with its other handlers.
    OnSlide(unbind, slider, s->MinRenderTextureScale(), s->MaxRenderTextureScale(),
            s->RenderTextureScaleGameMode(), std::move(changed));
}
}  // namespace

// --- play entry and leave --------------------------------------------------------------------------------

void GameEndlessState::OnEnter() {
    GameEndlessContext& c = *context;
    PlayerEntity& player = *c.player;
    const GameSettings& settings = *c.settings;
    // Pause, low performance, bar, result and the ad states set the global scale to 1 on entry, so
    // the run's own scale, kept in the context, has to be put back each time play is entered.
    TimeProvider::timeScale = c.timeScale;
    gameHeader = player.gameHeader;

    // The pause writes this key when it is left, and reading it again here is how a changed slider
    // reaches the player. The clamp guards against a stored value outside the limits in the
    // settings, and a missing key gives 1 before clamping.
    const float sensitivity = engine::Prefs::GetFloat(Core::Settings::Controller::InputSensitivityKey, 1.0f);
    player.SetInputSensitivity(std::clamp(sensitivity, settings.sensitivityMin, settings.sensitivityMax));
    player.UpdateHealth(c.run.health);
    if (gameHeader != nullptr) {
        gameHeader->RefreshWalletEnergy();
        // The tokens are kept so that OnLeave can remove exactly these handlers. Play is entered
        // again after each pause, and without the removal one click would run the handler several
        // times.
        if (gameHeader->pause != nullptr) pauseToken_ = gameHeader->pause->onClick.Add([this] { OnPause(); });
        if (gameHeader->powerup != nullptr)
            powerupToken_ = gameHeader->powerup->onClick.Add([this] { OnUsePowerup(); });
        // The jet button's group stays hidden while the jet duration tier is 0, whatever the
        // cooldown says.
        if (gameHeader->powerupGroup != nullptr)
            gameHeader->powerupGroup->SetActive(Core::Upgrades::UpgradeContext::tierJetDuration > 0);
        gameHeader->Show();
    }

    // The cooldown left when play was last left (a pause, the jet, the end of the last run) goes on.
    const float left = engine::Prefs::GetFloat(kRemainingPowerupCooldownKey, 0.0f);
    // The remainder is turned back into a moment on this run's clock: with gameTime 40 and 12
    // seconds left, the button is ready at 52. OnLeave may have stored a negative remainder, which
    // passes through min unchanged and gives a moment already past.
    c.powerupReadyTime = c.run.gameTime + std::min(left, JetCooldownLength());
    // Later in a run this holds even when nothing is left, since gameTime alone makes the sum
    // positive. The UpdatePowerup call at the end of the branch settles that case: it finds no
    // time left and frees the button again.
    if (c.powerupReadyTime > 0.0f) {
        if (gameHeader != nullptr && gameHeader->powerup != nullptr)
            gameHeader->powerup->SetInteractable(false);
        if (gameHeader != nullptr && gameHeader->powerupAnimator != nullptr) {
            gameHeader->powerupAnimator->SetBool("hasCooldown", true);
            gameHeader->powerupAnimator->SetTrigger("Use");
        }
        UpdatePowerup();
    } else {
        ResetPowerup();
    }
    if (c.globalLaser != nullptr) c.globalLaser->MuteLaser(false);
}

void GameEndlessState::OnLeave() {
    GameEndlessContext& c = *context;
    // What is saved is the remainder and not the ready time, because a new run may start its clock
    // elsewhere. OnEnter adds it to whatever gameTime is then. The value is negative once the
    // cooldown has run out.
    engine::Prefs::SetFloat(kRemainingPowerupCooldownKey, c.powerupReadyTime - c.run.gameTime);
    engine::Prefs::Save();
    if (gameHeader != nullptr) {
        // A token of 0 stands for no handler added. Both tokens go back to 0 below, so a second
        // leave without an entry between has nothing to remove.
        if (gameHeader->pause != nullptr && pauseToken_ != 0) gameHeader->pause->onClick.Remove(pauseToken_);
        if (gameHeader->powerup != nullptr && powerupToken_ != 0)
            gameHeader->powerup->onClick.Remove(powerupToken_);
        gameHeader->Hide();
    }
    pauseToken_ = 0;
    powerupToken_ = 0;
    if (c.globalLaser != nullptr) c.globalLaser->MuteLaser(true);
}

void GameEndlessState::OnPause() {
    // Leaving play this way runs OnLeave, which stores the cooldown, takes the button handlers
    // off, hides the header and mutes the laser. OnEnter undoes each of these when play resumes.
    machine->ActivateBehaviour<GameEndlessPauseState>();
}

// --- the jet button ----------------------------------------------------------------------------------------

void GameEndlessState::OnUsePowerup() {
    GameEndlessContext& c = *context;
    if (gameHeader != nullptr && gameHeader->powerup != nullptr) gameHeader->powerup->SetInteractable(false);
    if (gameHeader != nullptr && gameHeader->powerupAnimator != nullptr) {
        gameHeader->powerupAnimator->SetBool("hasCooldown", true);
        gameHeader->powerupAnimator->SetTrigger("Use");
    }
    // Leaving for the jet stores what is left and the return restores it: the cooldown counts from the
    // jet's end.
    c.powerupReadyTime = c.run.gameTime + c.powerupCooldown;
    Sounds::Play("Pickup");
    c.player->CollectJet(c.run.gameTime);
    if (c.player->pickupParticle != nullptr) c.player->pickupParticle->Play();
    machine->ActivateBehaviour<GameEndlessJetSetupState>();
}

void GameEndlessState::UpdatePowerup() {
    GameEndlessContext& c = *context;
    // A ready time of 0 or less means no cooldown was started or restored in this run, and OnEnter
    // has already reset the button.
    if (c.powerupReadyTime <= 0.0f) return;
    const float left = c.powerupReadyTime - c.run.gameTime;
    if (left > 0.0f) {
        // The header gets the share still to wait, falling from 1 to 0: 7.5 seconds left of 30
        // gives 0.25. The test avoids a division by a cooldown of 0.
        if (gameHeader != nullptr)
            gameHeader->SetPowerupCooldown(c.powerupCooldown > 0.0f ? left / c.powerupCooldown : 0.0f);
        return;
    }
    if (gameHeader != nullptr) gameHeader->SetPowerupCooldown(0.0f);
    ResetPowerup();
}

void GameEndlessState::ResetPowerup() {
    if (gameHeader == nullptr) return;
    if (gameHeader->powerup != nullptr) gameHeader->powerup->SetInteractable(true);
    if (gameHeader->powerupAnimator != nullptr) gameHeader->powerupAnimator->SetBool("hasCooldown", false);
    gameHeader->SetPowerupCooldown(0.0f);
}

void GameEndlessState::giveStarBonusEnergy() {
    GameEndlessContext& c = *context;
    const int32_t bonus = c.run.invincibilityEnergyBonus;
    // The bonus counts as that many pickups for health but never lifts it above maxHealth: with 5
    // health per pickup and a bonus of 3, a run at 90 of 100 gains 10 and not 15. The energy count
    // below gets the full bonus regardless.
    c.run.health = std::min(c.run.health + c.settings->hpRestoredByPickup * static_cast<float>(bonus),
                            static_cast<float>(c.run.maxHealth));
    if (c.player->pickupParticle != nullptr) c.player->pickupParticle->Play();
    c.run.energyPickedUp += bonus;
    if (gameHeader != nullptr) gameHeader->SetEnergyPickedUp(c.run.energyPickedUp);
}

void GameEndlessState::UsePowerupShield() {
    Sounds::Play("Pickup");
    context->player->CollectShield();
    if (context->player->pickupParticle != nullptr) context->player->pickupParticle->Play();
}

// --- the play frame ----------------------------------------------------------------------------------------

void GameEndlessState::OnUpdate() {
    GameEndlessContext& c = *context;
    PlayerEntity& player = *c.player;
    const GameSettings& settings = *c.settings;

    // Two clocks are used in this method. The engine's deltaTime feeds the speed ramp and the
    // laser, while TimeProvider's deltaTime drives gameTime, the drain and the distance travelled.
    c.IncreaseTimeScale(engine::Time::deltaTime());
    const float dt = TimeProvider::deltaTime;
    c.run.gameTime += dt;

    // A "less drain" bonus divides the drain for the whole run.
    float drainTime = dt;
    // A reward value of 2 makes a frame of 0.02 seconds drain like one of 0.01. The value is a
    // divisor and so has to be authored above zero. gameTime has already taken the full dt and is
    // not slowed by the bonus.
    if (const AdReward* less = c.ActiveReward(AdReward::Type::LessEnergyDrain)) drainTime /= less->value;
    const bool drainLoss = HealthRules::Drain(c.run, HealthModel::Segment, player, drainTime);

    UpdatePowerup();

    player.speed = EasedTravelSpeed(settings, c.run.gameTime);
    // The player moves before the triggers are read, so HandleTriggers works from this frame's
    // position.
    TravelStep(player, c.course, dt * player.speed, true, gameHeader);

    const bool obstacleHit = HandleTriggers();
    if (c.globalLaser != nullptr) c.globalLaser->Tick(engine::Time::deltaTime());
    // Drain and obstacle losses are gathered first and settled together here, after the trigger
    // loop. Health picked up in the same frame is therefore already counted when a hit is
    // resolved.
    HealthRules::ResolveHit(c.run, HealthModel::Segment, player, settings, obstacleHit, drainLoss);
    HealthRules::TickPowerups(c.run, player);
    player.UpdateHealth(c.run.health);

    if (c.run.health <= 0.0f) {
        player.Die();
        if (c.globalLaser != nullptr) c.globalLaser->Reset();
        if (auto* view = View::Get<ViewGameEndlessResult>()) view->SetQuickShow(false);
        c.speedEaseOutTime = settings.speedEaseOutTime;
        // The outcome is frozen before the state changes, because the result state reads it on
        // entry. The leading true marks it as pending, which makes that entry compare and store
        // the bests once.
        c.outcome = RunOutcome{true, player.Distance(), c.run.energyPickedUp};
        machine->ActivateBehaviour<GameEndlessResultState>();
    }
}

// --- triggers ----------------------------------------------------------------------------------------------

bool GameEndlessState::HandleTriggers() {
    GameEndlessContext& c = *context;
    PlayerEntity& player = *c.player;
    const GameSettings& settings = *c.settings;
    // Several obstacles touched in one frame still report a single hit, as the flag is only set
    // and never counted.
    bool hit = false;
    for (Trigger* trigger : player.CheckTriggers()) {
        if (trigger == nullptr) continue;
        switch (trigger->type) {
            case TriggerType::Pickup:
                HealthRules::CollectPickup(c.run, HealthModel::Segment, player, settings, 3);
                break;
            case TriggerType::Obstacle:
                // The star is tested before the jet, so with both active the obstacle pays the
                // star's bonus. With the jet alone it is destroyed without a bonus.
                if (player.hasStar()) {
                    Sounds::Play("ObstacleDestroyed");
                    giveStarBonusEnergy();
                } else if (player.hasJet()) {
                    Sounds::Play("ObstacleDestroyed");
                } else if (trigger->hideOnTrigger || c.run.invulnerableEnds < c.run.gameTime) {
                    hit = true;
                }
                break;
            case TriggerType::Shield:
                player.CollectShield();
                PickupFeedback(player);
                break;
            case TriggerType::Star:
                HealthRules::CollectStar(c.run, player);
                PickupFeedback(player);
                break;
            case TriggerType::Life:
                HealthRules::CollectLife(c.run, HealthModel::Segment, player, settings);
                PickupFeedback(player);
                break;
            case TriggerType::Bomb:
                if (trigger->bomb != nullptr) trigger->bomb->TriggerBomb(c.course.pool.get());
                break;
            default:
                break;
        }
        // Hiding comes after the switch, so each case still works on a trigger that has not been
        // hidden.
        if (trigger->hideOnTrigger) trigger->Hide();
    }
    return hit;
}

// --- pause -------------------------------------------------------------------------------------------------

void GameEndlessPauseState::OnEnter() {
    TimeProvider::timeScale = 1.0f;
    settings = CoreMachine::Settings();
    pause = View::Get<ViewGamePause>();
    Sounds::Play("MenuOpen");
    if (pause != nullptr) {
        Core::Settings::Controller* s = settings;
        // Old bindings are dropped before new ones are made, so entering the pause again cannot
        // leave two handlers on one control.
        Release(unbind_);
        OnToggle(unbind_, pause->dynamicResolution, s->DynamicResolution(), [this, s](bool on) {
            s->SetDynamicResolution(on);
            pause->SetDynamicResolution(on);
        });
        pause->SetDynamicResolution(s->DynamicResolution());
        pause->SetQuitText(pause->quitToHomeString);
        OnClick(unbind_, pause->resume, [this] { OnResume(); });
        OnClick(unbind_, pause->restart, [this] { OnRestart(); });
        OnClick(unbind_, pause->quit, [this] { OnQuit(); });
        OnClick(unbind_, pause->back, [this] { OnBack(); });
        const GameSettings& gameSettings = *context->settings;
        const float sensitivity =
            std::clamp(engine::Prefs::GetFloat(Core::Settings::Controller::InputSensitivityKey, 1.0f),
                       gameSettings.sensitivityMin, gameSettings.sensitivityMax);
        // No change handler is given, since the slider's value is read once, in OnLeave. Moving it
        // has no effect until the pause closes.
        OnSlide(unbind_, pause->sensitivitySlider, gameSettings.sensitivityMin, gameSettings.sensitivityMax,
                sensitivity, {});
        BindRenderScale(unbind_, pause->renderTextureScaleSlider, s,
                        [this](float v) { OnQualityChanged(v); });
        pause->Show();
    }
    if (context->globalLaser != nullptr) context->globalLaser->OnPause(true);
}

void GameEndlessPauseState::OnUpdate() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) OnBack();
}

void GameEndlessPauseState::OnLeave() {
    Sounds::Play("MenuClose");
    if (pause != nullptr && pause->sensitivitySlider != nullptr) {
        engine::Prefs::SetFloat(Core::Settings::Controller::InputSensitivityKey,
                                pause->sensitivitySlider->value());
        engine::Prefs::Save();
    }
    Release(unbind_);
    if (pause != nullptr) pause->Hide();
    if (context->globalLaser != nullptr) context->globalLaser->OnPause(false);
}

// Also from a pause opened during the jet: the run goes on in the play state, the jet's timer running.
void GameEndlessPauseState::OnResume() {
    machine->ActivateBehaviour<GameEndlessState>();
}

void GameEndlessPauseState::OnBack() {
    machine->ActivateBehaviour<GameEndlessState>();
}

void GameEndlessPauseState::OnRestart() {
    // The bonus belongs to the run being given up, so it is cleared before the reset and the new
    // run starts without it.
    context->activeAdReward = nullptr;
    machine->ActivateBehaviour<GameEndlessResetState>();
}

void GameEndlessPauseState::OnQuit() {
    if (pause != nullptr) pause->Hide();
    machine->Clear();
    CoreMachine::LoadHome();
}

void GameEndlessPauseState::OnQualityChanged(float value) {
    settings->SetRenderTextureScaleGameMode(value);
    // The context takes the scale back from the controller instead of using the slider's value, so
    // the texture is rebuilt with what the settings really hold.
    context->renderTextureScale = settings->RenderTextureScaleGameMode();
    context->UpdateRenderTexture();
}

// --- low performance ---------------------------------------------------------------------------------------

void GameEndlessLowPerformanceState::OnEnter() {
    TimeProvider::timeScale = 1.0f;
    settings = CoreMachine::Settings();
    view = View::Get<ViewLowPerformance>();
    Sounds::Play("MenuOpen");
    if (view == nullptr) return;
    Core::Settings::Controller* s = settings;
    GameEndlessContext* c = context;
    Release(unbind_);
    OnToggle(unbind_, view->dynamicResolution, s->DynamicResolution(), [this, s](bool on) {
        s->SetDynamicResolution(on);
        view->SetDynamicResolution(on);
    });
    view->SetDynamicResolution(s->DynamicResolution());
    BindRenderScale(unbind_, view->renderTextureScaleSlider, s, [s, c](float value) {
        s->SetRenderTextureScaleGameMode(value);
        c->renderTextureScale = s->RenderTextureScaleGameMode();
        c->UpdateRenderTexture();
    });
    OnClick(unbind_, view->back, [this] { machine->ActivateBehaviour<GameEndlessState>(); });
    // Both buttons do the same thing. Each change was applied as the control moved, so going back
    // does not undo it.
    OnClick(unbind_, view->ok, [this] { machine->ActivateBehaviour<GameEndlessState>(); });
    view->Show();
}

void GameEndlessLowPerformanceState::OnLeave() {
    Sounds::Play("MenuClose");
    Release(unbind_);
    if (view != nullptr) view->Hide();
}

// --- bar ---------------------------------------------------------------------------------------------------

void GameEndlessBarState::OnEnter() {
    // This state has no update of its own. It holds the machine while a bar page opened from the
    // result is shown, and the page's back action activates the result again.
    TimeProvider::timeScale = 1.0f;
}

}  // namespace Quorvin::Orvex::Game::Endless
