// Sections: reset · play: entering and leaving · play: the frame · play: triggers and finish ·
// low-performance prompt
#include <algorithm>
#include <cmath>
#include <string>

#include "data/run/game_settings.h"
#include "data/triggers/trigger.h"
#include "data/triggers/tutorial_trigger.h"
#include "engine/animation/animator.h"
#include "engine/core/debug.h"
#include "engine/input/input.h"
#include "engine/loop/application.h"
#include "engine/render/particle_system.h"
#include "engine/storage/prefs.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "framework/sound/sounds.h"
#include "framework/time/time_provider.h"
#include "framework/views/view.h"
#include "run/player/health_rules.h"
#include "run/player/player_entity.h"
#include "run/streaming/course_streaming.h"
#include "run/views/camera_effects.h"
#include "run/views/run_frame_helpers.h"
#include "run/views/view_game_header.h"
#include "run/views/view_low_performance.h"
#include "scenes/tutorial/game_tutorial_states.h"
#include "services/analytics/social_events.h"
#include "services/core/core_context.h"
#include "services/core/core_machine.h"
#include "state/settings/settings_controller.h"
#include "state/upgrades/lines.h"
#include "state/upgrades/upgrades.h"

namespace Quorvin::Orvex::Game::Tutorial {

namespace {

// Picks the upgrade line by its type. A line that does not exist counts as 0, so the run starts
// without that bonus.
template <class TLine>
float UpgradeValue() {
    const TLine* line = Core::Upgrades::Upgrades::Get<TLine>();
    return line != nullptr ? line->Get() : 0.0f;
}

// Used for the log text in HandleTutorialTriggers. The switch has no default, which lets a
// compiler warn when a new type is not handled; a value outside the enum ends at "Unknown".
std::string_view TutorialTriggerName(TutorialTriggerType type) {
    switch (type) {
        case TutorialTriggerType::Placement:
            return "Placement";
        case TutorialTriggerType::AvoidObstacle1Goal:
            return "AvoidObstacle1Goal";
        case TutorialTriggerType::AvoidObstacle2Goal:
            return "AvoidObstacle2Goal";
        case TutorialTriggerType::DrainTutorial:
            return "DrainTutorial";
    }
    return "Unknown";
}

}  // namespace

// --- reset -------------------------------------------------------------------------------------------

engine::Routine GameTutorialResetState::Enumerator() {
    EmptyCourse(context->course);
    RunHealth& run = context->run;
    run.drainSpeed = kDrainSpeed;
    // Invincibility is fixed at zero here, while the jet and shield values come from the player's
    // upgrades.
    run.invincibilityEnergyBonus = 0;
    run.invincibilityDuration = 0.0f;
    run.jetDuration = UpgradeValue<Core::Upgrades::JetDuration>();
    run.shieldDurability = UpgradeValue<Core::Upgrades::ShieldDurability>();
    run.shieldDrainProtection = UpgradeValue<Core::Upgrades::ShieldBatteryDrainProtector>();

    const GameSettings& settings = *context->settings;
    PlayerEntity* player = context->player;
    // Takes its values from the run record, so the fields above must be filled before this call.
    player->Setup(run.shieldDrainProtection, run.invincibilityDuration, run.shieldDurability, run.jetDuration,
                  settings.gameArea, settings.playerRepositionSpeed);
    player->OnReset();

    // Starts true for each run; OnUpdate clears it when a hit or drain costs a segment.
    run.noDamage = true;
    run.health = settings.startHealth;
    // The maximum is a whole number, rounded up so that it is never below the start value: a start
    // of 2.5 gives a maximum of 3, with health still at 2.5.
    run.maxHealth = static_cast<int32_t>(std::ceil(settings.startHealth));
    run.invulnerableEnds = 0.0f;
    run.gameTime = 0.0f;
    run.energyPickedUp = 0;
    if (player->gameHeader != nullptr) player->gameHeader->SetEnergyPickedUp(0);

    // Yields once between the reset and the start of play.
    co_yield nullptr;
    machine->ActivateBehaviour<GameTutorialState>();
}

// --- play: entering and leaving ------------------------------------------------------------------------

void GameTutorialState::OnEnter() {
    settings = Core::CoreMachine::Settings();
    settings->SetGameMode(Core::Settings::GameMode::Defined);
    // The token lets OnLeave take off just this listener and leave other listeners of the same
    // event in place.
    renderScaleToken_ = settings->updateRenderTextureScale.Add([this] { OnRenderScaleChanged(); });
    // Called for its effect alone, as the answer is dropped. OnUpdate asks with both flags false
    // and acts on the answer.
    settings->IsFramerateBad(true, true);
    // The scale may have changed while another state was active and this state's listener was off,
    // so it is read again and the texture remade on each entry.
    context->renderTextureScale = settings->RenderTextureScaleGameMode();
    context->UpdateRenderTexture();

    const GameSettings& gameSettings = *context->settings;
    PlayerEntity* player = context->player;
    gameHeader = View::Get<ViewGameHeader>();
    // A missing preference counts as 1, and a saved value outside the limits is pulled in: with
    // limits of 0.5 and 2, a saved 3 becomes 2.
    player->SetInputSensitivity(
        std::clamp(engine::Prefs::GetFloat(Core::Settings::Controller::InputSensitivityKey, 1.0f),
                   gameSettings.sensitivityMin, gameSettings.sensitivityMax));
    if (gameHeader != nullptr) {
        gameHeader->RefreshWalletEnergy();
        if (gameHeader->pause != nullptr)
            gameHeader->pause->onClick.Add([this] { machine->ActivateBehaviour<GameTutorialQuitState>(); });
        gameHeader->Show();
    }

    const int32_t step = context->GetTutorialState();
    // The flags are only ever switched on here. Step 0 switches on neither, steps 1 to 5 switch on
    // movement, and step 6 and later switch on health too. At step 3, for example, the drone can
    // steer but this code has not turned on the energy drain.
    if (step > 5) enableHP = true;
    if (step > 0) enableMovement = true;
    if (player->droneEffectsAnimator != nullptr)
        player->droneEffectsAnimator->SetBool("hpDisabled", !enableHP);
    player->enableMovement = enableMovement;

    // Tied to step 1 exactly, so coming back from the quit pop-up during that step shows the
    // steering trigger again, while later steps leave it alone.
    if (step == 1 && context->tutorialTriggerSteering != nullptr) context->tutorialTriggerSteering->Show();
    // Entering at step 8 starts the player again from the start health with no invulnerability
    // left. The player is told at once instead of waiting for the update at the end of the next
    // frame.
    if (step == 8) {
        engine::Debug::Log("Reset Health");
        context->run.health = gameSettings.startHealth;
        context->run.invulnerableEnds = 0.0f;
        player->UpdateHealth(context->run.health);
    }
    // The step indexes the description table, so both ends are checked: with 9 entries, steps 0 to
    // 8 are reported and other values send nothing.
    if (step >= 0 && step < static_cast<int32_t>(kStepDescriptions.size()))
        if (Core::SocialEvents* social = Core::SocialEvents::Instance())
            social->LogCompleteTutorialEvent(kStepDescriptions[static_cast<size_t>(step)], true);
}

// Undoes what OnEnter attached. The header is looked up again on each entry, so a listener left on
// its pause button would add up, and one click would then open the quit pop-up more than once.
void GameTutorialState::OnLeave() {
    if (gameHeader != nullptr) {
        if (gameHeader->pause != nullptr) gameHeader->pause->onClick.RemoveAllListeners();
        gameHeader->Hide();
    }
    // The callback captures this state, so it must not stay on the settings' event after the state
    // is left.
    if (settings != nullptr) settings->updateRenderTextureScale.Remove(renderScaleToken_);
    renderScaleToken_ = 0;
}

void GameTutorialState::OnRenderScaleChanged() {
    context->renderTextureScale = settings->RenderTextureScaleGameMode();
    context->UpdateRenderTexture();
}

// --- play: the frame -----------------------------------------------------------------------------------

void GameTutorialState::OnUpdate() {
    // Asked before time or distance advance, so the frame that opens the prompt costs the player
    // nothing.
    if (settings->IsFramerateBad(false, false)) {
        machine->ActivateBehaviour<GameTutorialLowPerformanceState>();
        return;
    }
    const float dt = TimeProvider::deltaTime;
    if (!started) {
        startedTimer += dt;
        // Adds up frame times until the delay has passed. The flag is set before the overlay
        // opens, so the next frames do not open it again.
        if (startedTimer > kSteeringLessonDelay) {
            started = true;
            // The overlay is now the top state; the rest of this frame still runs.
            machine->ActivateBehaviour<GameTutorialTutorialSteeringState>();
        }
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
        machine->ActivateBehaviour<GameTutorialQuitState>();
        // Leaves before the drain and the travel step, so the run stands still on the frame that
        // opens the pop-up.
        return;
    }

    GameTutorialContext& c = *context;
    RunHealth& run = c.run;
    const GameSettings& gameSettings = *c.settings;
    PlayerEntity& player = *c.player;

    run.gameTime += dt;
    // With health switched off the drain is not even called, so no energy is lost in the early
    // lessons, while the run time above advances regardless.
    const bool drainLoss = enableHP && HealthRules::Drain(run, HealthModel::Segment, player, dt);

    // The tutorial's distance does not count toward the lifetime total.
    TravelStep(player, c.course, dt * EasedTravelSpeed(gameSettings, run.gameTime), false, gameHeader);

    bool obstacleHit = false;
    // False means the goal was reached and the result state is already active, so the lesson
    // triggers and the health rules are skipped for this frame.
    if (!HandleTriggers(obstacleHit)) return;
    HandleTutorialTriggers();

    // The count must exceed kSteeringBlobs: if that were 5, the sixth hit would open the lesson.
    // Moving to step 2 first makes the condition false afterwards, so the lesson opens once. There
    // is no return, so this frame's hit and health are still settled below.
    if (steeringTriggersHit > kSteeringBlobs && c.GetTutorialState() <= 1) {
        c.SetTutorialState(2);
        machine->ActivateBehaviour<GameTutorialTutorialObstacle1State>();
    }

    // The shared segment rules leave noDamage to the mode; the tutorial counts every segment lost.
    if (HealthRules::ResolveHit(run, HealthModel::Segment, player, gameSettings, obstacleHit, drainLoss))
        run.noDamage = false;
    // Applied after the hit is resolved and before the player is told, so the health passed on
    // already includes the floor.
    HealthRules::ApplyTutorialFloor(run);
    player.UpdateHealth(run.health);
}

// --- play: triggers and finish -------------------------------------------------------------------------

bool GameTutorialState::HandleTriggers(bool& obstacleHit) {
    // Returns false only for the goal. The flag is set to true on a hit and never cleared here, so
    // the caller must start it at false; several obstacles in one frame still count as one hit for
    // ResolveHit.
    GameTutorialContext& c = *context;
    for (Trigger* trigger : c.player->CheckTriggers()) {
        switch (trigger->type) {
            case TriggerType::Pickup:
                HealthRules::CollectPickup(c.run, HealthModel::Segment, *c.player, *c.settings,
                                           kPickupEnergy);
                break;
            case TriggerType::Obstacle:
                // Without power-ups in the tutorial every obstacle is a hit.
                if (HealthRules::HitObstacle(c.run, HealthModel::Segment, *c.player, *c.settings))
                    obstacleHit = true;
                break;
            case TriggerType::Goal:
                FinishLevel();
                // Leaves the loop as well as the switch: triggers behind the goal in the list are
                // not handled, and the goal itself is not hidden.
                return false;
            default:
                break;
        }
        if (trigger->hideOnTrigger) trigger->Hide();
    }
    return true;
}

void GameTutorialState::HandleTutorialTriggers() {
    GameTutorialContext& c = *context;
    for (TutorialTrigger* trigger : c.player->CheckTutorialTriggers()) {
        switch (trigger->type) {
            case TutorialTriggerType::Placement:
                Sounds::Play("Pickup");
                if (c.player->tutorialParticle != nullptr) c.player->tutorialParticle->Play();
                // OnUpdate compares this count right after the call, so the last hit needed opens
                // the next lesson in the same frame.
                ++steeringTriggersHit;
                if (c.player->cameraEffects != nullptr) c.player->cameraEffects->OnPickup();
                break;
            case TutorialTriggerType::AvoidObstacle1Goal:
                // Only the step changes here: no overlay opens and the run goes on, with the
                // course picking its next lesson pieces by the new step.
                c.SetTutorialState(4);
                break;
            case TutorialTriggerType::AvoidObstacle2Goal:
                // Step 6 is where OnEnter switches health on. That check runs on entry, so the
                // drain does not begin here but the next time this state is entered, for example
                // after the drain lesson.
                c.SetTutorialState(6);
                // The energy lesson starts a short way ahead instead of after what is left of this piece.
                EmptyGameplay(c.course);
                break;
            case TutorialTriggerType::DrainTutorial:
                // The overlay becomes active, but the loop carries on, so this trigger is still
                // logged and hidden if it asks for it.
                machine->ActivateBehaviour<GameTutorialTutorialDrainState>();
                break;
        }
        // The name is turned into a std::string because a literal and a string_view cannot simply
        // be joined with +.
        engine::Debug::Log("Hit tutorial trigger: " + std::string(TutorialTriggerName(trigger->type)));
        if (trigger->hideOnTrigger) trigger->Hide();
    }
}

void GameTutorialState::FinishLevel() {
    Sounds::Play("FinishLevel");
    // The result state's routine passes this time to FlyOnStep, so it has to be filled before that
    // state is activated.
    context->speedEaseOutTime = context->settings->speedEaseOutTime;
    context->player->EnterGoal();
    if (context->player->goalParticle != nullptr) context->player->goalParticle->Play();
    machine->ActivateBehaviour<GameTutorialResultState>();
}

// --- low-performance prompt ----------------------------------------------------------------------------

void GameTutorialLowPerformanceState::OnEnter() {
    Sounds::Play("MenuOpen");
    settings = Core::CoreMachine::Settings();
    view = View::Get<ViewLowPerformance>();
    if (view == nullptr) return;
    // The controls are filled without notifying, and before the listeners go on, so showing the
    // current settings does not write them back.
    view->bloom->SetIsOnWithoutNotify(settings->Bloom());
    view->glitch->SetIsOnWithoutNotify(settings->Glitch());
    view->dontAskAgain->SetIsOnWithoutNotify(settings->PerformanceLowDoNotAsk());
    view->targetFPS30->SetIsOnWithoutNotify(settings->TargetFrameRate() == 30);
    view->targetFPS60->SetIsOnWithoutNotify(settings->TargetFrameRate() == 60);
    view->dynamicResolution->SetIsOnWithoutNotify(settings->DynamicResolution());
    // The limits go in before the value, so the value is set against the real range.
    view->renderTextureScaleSlider->SetMinValue(settings->MinRenderTextureScale());
    view->renderTextureScaleSlider->SetMaxValue(settings->MaxRenderTextureScale());
    view->renderTextureScaleSlider->SetValueWithoutNotify(settings->RenderTextureScaleGameMode());
    view->SetDynamicResolution(settings->DynamicResolution());

    view->dynamicResolution->onValueChanged.Add([this](bool on) {
        settings->SetDynamicResolution(on);
        view->SetDynamicResolution(on);
    });
    view->dontAskAgain->onValueChanged.Add([this](bool on) { settings->SetPerformanceLowDoNotAsk(on); });
    view->glitch->onValueChanged.Add([this](bool on) { settings->SetGlitch(on); });
    view->bloom->onValueChanged.Add([this](bool on) { settings->SetBloom(on); });
    view->renderTextureScaleSlider->onValueChanged.Add([this](float value) {
        settings->SetRenderTextureScaleGameMode(value);
        // Read back from the settings instead of using the slider's value, so the texture follows
        // what was stored. The play state drops its own scale listener when left, so this state
        // remakes the texture itself.
        context->renderTextureScale = settings->RenderTextureScaleGameMode();
        context->UpdateRenderTexture();
    });
    // One listener covers both rates: 60 when this toggle goes on, 30 when it goes off.
    view->targetFPS60->onValueChanged.Add([this](bool on) { settings->SetTargetFrameRate(on ? 60 : 30); });
    // Both buttons do the same, as each change has already been applied by its listener and there
    // is nothing to confirm or undo.
    view->back->onClick.Add([this] { machine->ActivateBehaviour<GameTutorialState>(); });
    view->ok->onClick.Add([this] { machine->ActivateBehaviour<GameTutorialState>(); });
    view->Show();
}

void GameTutorialLowPerformanceState::OnLeave() {
    Sounds::Play("MenuClose");
    if (view == nullptr) return;
    // Matches the listeners added in OnEnter one for one; the 30 fps toggle has none. They capture
    // this state, and without the removal each new prompt would add a second set.
    view->dynamicResolution->onValueChanged.RemoveAllListeners();
    view->dontAskAgain->onValueChanged.RemoveAllListeners();
    view->glitch->onValueChanged.RemoveAllListeners();
    view->bloom->onValueChanged.RemoveAllListeners();
    view->renderTextureScaleSlider->onValueChanged.RemoveAllListeners();
    view->targetFPS60->onValueChanged.RemoveAllListeners();
    view->back->onClick.RemoveAllListeners();
    view->ok->onClick.RemoveAllListeners();
    view->Hide();
}

}  // namespace Quorvin::Orvex::Game::Tutorial
