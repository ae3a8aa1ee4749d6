// Sections: play entry and leave | the play frame | contacts | the goal | stems | countdown
#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "data/levels/level_definition.h"
#include "data/run/game_settings.h"
#include "data/triggers/trigger.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/loop/time.h"
#include "engine/render/particle_system.h"
#include "engine/storage/prefs.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "framework/sound/sounds.h"
#include "framework/time/time_provider.h"
#include "run/entities/bomb.h"
#include "run/laser/global_laser.h"
#include "run/player/health_rules.h"
#include "run/player/player_entity.h"
#include "run/replay_recording.h"
#include "run/streaming/course_streaming.h"
#include "run/views/camera_effects.h"
#include "run/views/run_frame_helpers.h"
#include "run/views/view_game_header.h"
#include "scenes/defined/game_defined_states.h"
#include "scenes/defined/game_defined_views.h"
#include "services/core/core_data.h"
#include "services/core/core_machine.h"
#include "services/music/music_controller.h"
#include "services/rewards/reward_controller.h"
#include "state/settings/settings_controller.h"
#include "state/state_helper/state_helper.h"

namespace Quorvin::Orvex::Game::Defined {

namespace {
using Core::CoreMachine;
using Core::StateHelper::Launch;
// From the entry to the countdown's "go", when the stems come in.
constexpr float kStemDelaySeconds = 2.92f;
}  // namespace

// --- play entry and leave --------------------------------------------------------------------------------

void GameDefinedState::OnEnter() {
    GameDefinedContext& c = *context;
    // These pointers are fetched again on each entry. OnUpdate uses rewardController and settings
    // without a test, so both must exist by the time play runs; music and gameHeader may be null
    // and are tested before each use.
    rewardController = CoreMachine::Reward();
    settings = CoreMachine::Settings();
    gameHeader = c.player->gameHeader;
    Core::StateHelper::Controller* stateHelper = CoreMachine::StateHelper();
    music = CoreMachine::Music();
    musicData = CoreMachine::Data() ? CoreMachine::Data()->Music() : nullptr;
    // The stems start with the countdown's last beat; a run that goes on after a pause starts them afresh.
    if (music != nullptr)
        c.stemStepBuffer =
            music->PlayStem(-1, stateHelper->launch == Launch::CountdownStart, false, kStemDelaySeconds);

    // UpdateRenderTextureScale reads both settings and context, so the two must be set before this
    // subscription. OnLeave releases it, which keeps the captured this from being called while
    // another state is active.
    scale_.Set(settings->updateRenderTextureScale, [this] { UpdateRenderTextureScale(); });
    settings->SetGameMode(Core::Settings::GameMode::Defined);
    settings->IsFramerateBad(true, true);  // restarts the measurement; the answer waits for play

    const GameSettings& gameSettings = *c.settings;
    const LevelDefinition& level = *c.levelDefinition;
    // The limits apply to the stored value and to the fallback of 1 alike: with limits of 0.5 and
    // 2, a stored 3 reaches the player as 2. std::clamp needs sensitivityMin to be no greater than
    // sensitivityMax.
    const float sensitivity = engine::Prefs::GetFloat(Core::Settings::Controller::InputSensitivityKey, 1.0f);
    c.player->SetInputSensitivity(
        std::clamp(sensitivity, gameSettings.sensitivityMin, gameSettings.sensitivityMax));
    c.player->UpdateHealth(c.run.health);
    if (gameHeader != nullptr) {
        gameHeader->RefreshWalletEnergy();
        // Play is entered again after every pause, so the token is kept for OnLeave to remove the
        // listener. Left in place, the listeners would pile up and one click would call OnPause
        // several times.
        if (gameHeader->pause != nullptr) pauseToken_ = gameHeader->pause->onClick.Add([this] { OnPause(); });
        if (gameHeader->powerupGroup != nullptr) gameHeader->powerupGroup->SetActive(false);
        gameHeader->SetLevelName(level.fancyName);
        gameHeader->SetStartingMaxDistance(level.size);
        // Only a placeholder: the first OnUpdate that isn't cut short by Escape works the score
        // out from the run's figures, so a resumed run gets its real score back.
        gameHeader->SetScoreCurrent(0);
        gameHeader->Show();
    }
    if (c.globalLaser != nullptr) c.globalLaser->MuteLaser(false);

    // OnUpdate doesn't run during the countdown, so the course is brought up to the player's
    // position here first. The start state sets launch to None, which sends the next entry past
    // this branch; without that the two states would hand over to each other endlessly. The early
    // return also keeps Replay::EnterPlay for the entry that really begins play.
    if (stateHelper->launch == Launch::CountdownStart) {
        UpdateWorld();
        UpdateGameplay();
        machine->ActivateBehaviour<GameDefinedStartState>();
        return;
    }
    Replay::EnterPlay();
}

void GameDefinedState::OnLeave() {
    if (gameHeader != nullptr) {
        // A token of 0 means no listener was added, as when the header has no pause button. It
        // goes back to 0 below so that a later leave can't remove a stale token.
        if (gameHeader->pause != nullptr && pauseToken_ != 0) gameHeader->pause->onClick.Remove(pauseToken_);
        gameHeader->Hide();
    }
    pauseToken_ = 0;
    if (context->globalLaser != nullptr) context->globalLaser->MuteLaser(true);
    scale_.Release();
    Replay::LeavePlay();
}

void GameDefinedState::OnPause() {
    machine->ActivateBehaviour<GameDefinedPauseState>();
}

void GameDefinedState::UpdateRenderTextureScale() {
    // The texture is sized from the context's scale, so the new value has to be stored before
    // UpdateRenderTexture is called.
    context->renderTextureScale = settings->RenderTextureScaleGameMode();
    context->UpdateRenderTexture();
}

void GameDefinedState::UpdateWorld() {
    Game::UpdateWorld(context->course, context->player->transform()->localPosition().z);
}

void GameDefinedState::UpdateGameplay() {
    PlayerEntity& player = *context->player;
    Game::UpdateGameplay(context->course, player.transform()->localPosition().z, player.Distance());
}

// --- the play frame ----------------------------------------------------------------------------------------

void GameDefinedState::OnUpdate() {
    GameDefinedContext& c = *context;
    PlayerEntity& player = *c.player;
    const GameSettings& gameSettings = *c.settings;
    const LevelDefinition& level = *c.levelDefinition;

    // The return matters: the pause state has already been activated, and going on would still
    // move the player and drain health in this frame.
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
        OnPause();
        return;
    }

    // ExtractStars fills in the score. It sees the run as the previous frame left it, since travel
    // and contacts come later, so a pickup shows in the header one frame after it is taken. The
    // cast drops the fraction: 99.9 is shown as 99.
    float score = 0.0f;
    const float levelDistance = c.completed ? level.size : player.Distance();
    rewardController->ExtractStars(c, levelDistance, static_cast<float>(c.run.energyPickedUp),
                                   static_cast<float>(c.run.damageCount), score);
    if (gameHeader != nullptr) gameHeader->SetScoreCurrent(static_cast<int32_t>(score));

    // This stands before the clock, the drain and the travel, so a run interrupted here has lost
    // no time, health or distance in this frame.
    if (settings->IsFramerateBad(false, true)) {
        machine->ActivateBehaviour<GameDefinedLowPerformanceState>();
        return;
    }

    const float dt = TimeProvider::deltaTime;
    c.run.gameTime += dt;
    HealthRules::Drain(c.run, HealthModel::Bar, player, dt);

    // gameTime has already grown by dt, so the first frame of a run takes its speed from dt and
    // not from 0.
    const float step = dt * EasedTravelSpeed(gameSettings, c.run.gameTime);
    TravelStep(player, c.course, step, true, gameHeader);
    // Adds up the same step that TravelStep was given. FinishLevel measures the distance still
    // missing from this sum, so the two must not drift apart.
    c.playerDistance += step;

    // HandleTriggers only ever sets this to true, so it has to start as false in each frame.
    bool obstacleHit = false;
    if (!HandleTriggers(obstacleHit)) return;  // the goal: nothing after it may still touch the run

    // The laser runs on the engine's delta time, while the drain, the travel and the run's clock
    // use TimeProvider's.
    if (c.globalLaser != nullptr) c.globalLaser->Tick(engine::Time::deltaTime());
    // Comes after the triggers because it needs their result. Several obstacles met in one frame
    // arrive here as a single true.
    HealthRules::ResolveHit(c.run, HealthModel::Bar, player, gameSettings, obstacleHit, false);
    HealthRules::TickPowerups(c.run, player);
    player.UpdateHealth(c.run.health);

    // Tested only now, so that the drain, the pickups and the hits of this frame all count: health
    // that the drain has used up can still be raised by a contact before the run is judged lost.
    if (c.run.health <= 0.0f) {
        c.completed = false;
        player.Die();
        if (c.globalLaser != nullptr) c.globalLaser->Reset();
        if (auto* failed = View::Get<ViewGameDefinedResultFailed>()) failed->SetQuickShow(false);
        c.speedEaseOutTime = gameSettings.speedEaseOutTime;
        // The first value is true for a defeat as well as for a victory in FinishLevel; completed
        // is what tells the two apart. Both are set before the switch, so the failed state finds
        // them ready.
        c.outcome = RunOutcome{true, player.Distance()};
        machine->ActivateBehaviour<GameDefinedResultStateFailed>();
        return;
    }
    FollowStems();
}

// --- contacts ----------------------------------------------------------------------------------------------

namespace {
void CameraPickup(PlayerEntity& player) {
    if (player.cameraEffects != nullptr) player.cameraEffects->OnPickup();
}
}  // namespace

bool GameDefinedState::HandleTriggers(bool& obstacleHit) {
    GameDefinedContext& c = *context;
    PlayerEntity& player = *c.player;
    const GameSettings& gameSettings = *c.settings;
    for (Trigger* trigger : player.CheckTriggers()) {
        if (trigger == nullptr) continue;
        switch (trigger->type) {
            case TriggerType::Pickup:
                HealthRules::CollectPickup(c.run, HealthModel::Bar, player, gameSettings, 3);
                break;
            case TriggerType::Obstacle:
                // The flag is only raised, never assigned the result, so a later obstacle that
                // returns false can't wipe out an earlier hit.
                if (HealthRules::HitObstacle(c.run, HealthModel::Bar, player, gameSettings))
                    obstacleHit = true;
                break;
            // In story levels every power-up gives the camera's pickup feedback too.
            case TriggerType::Shield:
                Sounds::Play("Pickup");
                CameraPickup(player);
                player.CollectShield();
                if (player.pickupParticle != nullptr) player.pickupParticle->Play();
                break;
            case TriggerType::Star:
                CameraPickup(player);
                HealthRules::CollectStar(c.run, player);
                break;
            case TriggerType::Life:
                CameraPickup(player);
                HealthRules::CollectLife(c.run, HealthModel::Bar, player, gameSettings);
                break;
            case TriggerType::Bomb:
                if (trigger->bomb != nullptr) trigger->bomb->TriggerBomb(c.course.pool.get());
                break;
            case TriggerType::Goal:
                // Returns at once: the goal's trigger is not hidden, any triggers left in the list
                // are ignored, and the caller ends its frame because the result state is already
                // active.
                FinishLevel();
                return false;
            default:
                break;
        }
        // Types that the switch doesn't handle get here too, as does a bomb trigger without a
        // bomb. Those without hideOnTrigger stay as they are.
        if (trigger->hideOnTrigger) trigger->Hide();
    }
    return true;
}

// --- the goal ----------------------------------------------------------------------------------------------

void GameDefinedState::FinishLevel() {
    GameDefinedContext& c = *context;
    PlayerEntity& player = *c.player;
    Sounds::PlayVoice("Voice_LevelCompleted");
    Sounds::Play("Success");
    c.completed = true;
    player.EnterGoal();
    if (player.goalParticle != nullptr) player.goalParticle->Play();
    // However the run was interrupted, it ends at exactly the level's length.
    player.IncreaseDistance(c.levelDefinition->size - c.playerDistance, true);
    // Must follow the IncreaseDistance call, which needs the old sum: at size 500 and 498.5
    // travelled it adds 1.5, and after an overshoot to 500.4 it takes 0.4 off. Set earlier, the
    // difference would be 0.
    c.playerDistance = c.levelDefinition->size;
    engine::Prefs::Flush();  // the run's takings are on disk before the results show them
    if (auto* victory = View::Get<ViewGameDefinedResult>()) victory->Show();
    CoreMachine::StateHelper()->SetEaseOutPosition(player.transform());
    c.speedEaseOutTime = c.settings->speedEaseOutTime;
    // Read after the correction above, so the result state gets the adjusted distance.
    c.outcome = RunOutcome{true, player.Distance()};
    machine->ActivateBehaviour<GameDefinedResultState>();
}

// --- stems -------------------------------------------------------------------------------------------------

// The stem music follows pickups up and hits down: every stemStepOnEnergy pickups one more track sounds,
// a hit takes one away (never the last).
void GameDefinedState::FollowStems() {
    GameDefinedContext& c = *context;
    // The last counts and the step buffer are kept in the context, not in this state, while
    // OnEnter replaces the buffer with what PlayStem returns.
    Game::FollowStems(c.run.energyPickedUp, c.run.damageCount, c.energyCountLast, c.hitCountLast,
                      c.stemStepBuffer);
}

// --- countdown ---------------------------------------------------------------------------------------------

void GameDefinedStartState::OnEnter() {
    // Uses up the launch request, so that GameDefinedState goes straight into play when this
    // countdown hands back to it.
    CoreMachine::StateHelper()->launch = Launch::None;
    startCountdown = Seconds;
    Countdown::Begin(view, cachedCountdown, startCountdown);
    Sounds::PlayVoice("Voice_Countdown");
}

void GameDefinedStartState::OnUpdate() {
    startCountdown -= TimeProvider::deltaTime;
    // Runs before the test below because a single frame can go from 0.01 to under 0. The other way
    // round, the state would be left without "GO!" having been shown.
    UpdateElements();
    if (startCountdown < 0.0f) machine->ActivateBehaviour<GameDefinedState>();
}

void GameDefinedStartState::OnLeave() {
    Countdown::End(view);
}

void GameDefinedStartState::UpdateElements() {
    // cachedCountdown carries the last value from call to call, so a trigger fires when the shown
    // number changes and not in every frame.
    Countdown::UpdateElements(view, startCountdown, cachedCountdown);
}

}  // namespace Quorvin::Orvex::Game::Defined
