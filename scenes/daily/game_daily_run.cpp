// Sections: reset | countdown | play entry and leave | the play frame | progress | stems and music | jet
#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "data/run/game_settings.h"
#include "data/run/reward_markers.h"
#include "data/run/reward_profile.h"
#include "data/triggers/trigger.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/loop/time.h"
#include "engine/render/particle_system.h"
#include "engine/storage/prefs.h"
#include "engine/ui/selectable.h"
#include "framework/sound/sounds.h"
#include "framework/time/time_provider.h"
#include "overlay/bar_shared_views.h"
#include "run/jet/jet_flight.h"
#include "run/laser/global_laser.h"
#include "run/player/health_rules.h"
#include "run/player/player_entity.h"
#include "run/replay_recording.h"
#include "run/streaming/course_streaming.h"
#include "run/views/run_frame_helpers.h"
#include "run/views/view_game_header.h"
#include "scenes/daily/drone.h"
#include "scenes/daily/game_daily_states.h"
#include "scenes/daily/game_daily_views.h"
#include "services/core/core_machine.h"
#include "services/leaderboard/leaderboard_controller.h"
#include "services/music/music_controller.h"
#include "services/rewards/reward_controller.h"
#include "services/video/video_controller.h"
#include "state/save/save_controller.h"
#include "state/settings/settings_controller.h"
#include "state/state_helper/state_helper.h"
#include "state/upgrades/lines.h"
#include "state/upgrades/upgrade_context.h"
#include "state/upgrades/upgrades.h"

namespace Quorvin::Orvex::Game::Daily {

namespace {
using Core::CoreMachine;
using Core::StateHelper::Launch;
using Core::StateHelper::Origin;

// Runs on entry to both the play state and the jet state, so a slider value saved by the pause
// screen takes effect as soon as flight resumes.
void ApplySensitivity(PlayerEntity& player, const GameSettings& settings) {
    const float sensitivity = engine::Prefs::GetFloat(Core::Settings::Controller::InputSensitivityKey, 1.0f);
    // The pause screen stores the slider value as it is, so the range is enforced here. With
    // limits 0.5 to 2.0, a stored 3.0 becomes 2.0; with nothing stored, the default 1.0 goes
    // through the same clamp. The settings must keep sensitivityMin no greater than
    // sensitivityMax, as std::clamp requires.
    player.SetInputSensitivity(std::clamp(sensitivity, settings.sensitivityMin, settings.sensitivityMax));
}

// The day's song from its first stem, at full volume; the steps count from what it answers.
void StartStems(GameDailyContext& c, float delaySeconds) {
    Core::Audio::Music::Controller* music = CoreMachine::Music();
    c.attempt.stemStepBuffer = music->PlayStem(0, false, false, delaySeconds);
    music->SetVolume(1.0f);
}

void StopAllMusic() {
    CoreMachine::Music()->StopAll();
}

// The leaderboard's rows as course markers: each row's score read as a distance; over the markers that
// have a row (a short or empty board, offline, has fewer).
void UpdateRankedMarkers(float playerDistance) {
    RewardController* reward = CoreMachine::Reward();
    Core::Leaderboard::Controller* leaderboard = CoreMachine::Leaderboard();
    const RewardProfile* profile = reward != nullptr ? reward->data : nullptr;
    if (profile == nullptr || leaderboard == nullptr) return;
    std::vector<Core::Leaderboard::LeaderboardEntry>& rows = leaderboard->LeaderboardEntries();
    // Takes the smaller of the two lengths, so neither the markers nor the rows are read past
    // their end: 10 markers and 4 rows give 4 passes, and markers 4 to 9 stay as they were.
    const int32_t count = std::min(profile->rankpointsLength, static_cast<int32_t>(rows.size()));
    for (int32_t i = 0; i < count; ++i) {
        const Core::Leaderboard::LeaderboardEntry& row = rows[static_cast<size_t>(i)];
        DailyRankpoint* marker = reward->GetRankpoint(i);
        if (marker == nullptr) return;
        // A row with an empty Id counts as an unfilled place. Its marker is hidden and the loop
        // goes on, whereas a null marker ends the whole pass.
        const bool scored = !row.Id.empty();
        marker->gameObject()->SetActive(scored);
        if (!scored) continue;
        marker->transform()->SetPosition(
            {0.0f, 0.0f, profile->checkpointVisualOffset + static_cast<float>(row.Score)});
        marker->SetCompetitorName(row.Name);
        // The comparison is strict: against a row of 500, a player at 500.0 has not passed and one
        // at 500.1 has. IsPassedThisRun latches the event, which would otherwise fire again on
        // each later frame spent beyond the marker.
        if (playerDistance > static_cast<float>(row.Score) && !marker->IsPassedThisRun) {
            marker->IsPassedThisRun = true;
            leaderboard->passedRankedPlayerAction.Invoke(row.Name, row.Score);
        }
    }
}

// Two markers serve the whole course by moving along with the player: one stands at the last
// checkpoint reached, the other at the next one.
void UpdateCheckpointVisuals(float playerDistance) {
    RewardController* reward = CoreMachine::Reward();
    const RewardProfile* profile = reward != nullptr ? reward->data : nullptr;
    // The distance is a divisor below, so zero or a negative value leaves the markers where they
    // are.
    if (profile == nullptr || profile->checkpointDistance <= 0) return;
    const float cd = static_cast<float>(profile->checkpointDistance);
    // With a checkpoint distance of 250 and the player at 620, k is 2, so the markers go to 500
    // and 750. At 750 exactly, k becomes 3 and they move on to 750 and 1000.
    const float k = std::floor(playerDistance / cd);
    for (int32_t i = 0; i < 2; ++i) {
        DailyCheckpoint* marker = reward->GetCheckpoint(i);
        if (marker == nullptr) return;
        const float at = (k + static_cast<float>(i)) * cd;
        marker->transform()->SetPosition({0.0f, 0.0f, at + profile->checkpointVisualOffset});
        char text[24];
        // The label shows the checkpoint's own distance, without the visual offset added to the
        // position. 24 characters hold any 32-bit int with its sign and terminator.
        std::snprintf(text, sizeof text, "%d", static_cast<int>(at));
        marker->SetDistance(text);
    }
}

// Leaves the attempt's figures on the reward profile, where the result screen reads them after the
// run: the two distance and score texts, and the score sent to the leaderboard.
void UpdateRecentDailyStats(float distance, int32_t score) {
    RewardController* reward = CoreMachine::Reward();
    if (reward == nullptr || reward->data == nullptr) return;
    reward->data->lastDailyDistance = distance;
    reward->data->lastDailyScore = score;
}

// Called with score 0 before the countdown, which clears the previous attempt's figures, and then
// at the end of each play frame in which the attempt goes on. Frames that end the attempt return
// earlier, so EndAttempt writes the recent stats itself.
void RunMarkers(float distance, int32_t score) {
    if (Core::Leaderboard::Controller* leaderboard = CoreMachine::Leaderboard())
        leaderboard->data().currentDailyDistance = static_cast<int64_t>(std::floor(distance));
    UpdateRecentDailyStats(distance, score);
    UpdateCheckpointVisuals(distance);
    UpdateRankedMarkers(distance);
}

}  // namespace

// --- reset -------------------------------------------------------------------------------------------------

bool GameDailyResetState::ResetAttempt(GameDailyMachine& machine) {
    GameDailyContext& c = machine.context;
    EmptyCourse(c.course);
    if (!machine.ResetRNGs()) return false;

    RunHealth& run = c.run;
    run.drainSpeed = Core::Upgrades::Upgrades::ValueOr<Core::Upgrades::DrainSpeed>(0.0f);
    run.invincibilityEnergyBonus = 0;
    run.invincibilityDuration = 0.0f;
    run.jetDuration = Core::Upgrades::Upgrades::ValueOr<Core::Upgrades::JetDuration>(0.0f);
    run.shieldDurability = Core::Upgrades::Upgrades::ValueOr<Core::Upgrades::ShieldDurability>(0.0f);
    run.shieldDrainProtection =
        Core::Upgrades::Upgrades::ValueOr<Core::Upgrades::ShieldBatteryDrainProtector>(0.0f);
    const GameSettings& settings = *c.settings;
    c.player->Setup(run.shieldDrainProtection, run.invincibilityDuration, run.shieldDurability,
                    run.jetDuration, settings.gameArea, settings.playerRepositionSpeed);
    if (c.globalLaser != nullptr) c.globalLaser->Reset();

    // The power-up plan only advances the generator; the daily course places its power-ups on markers.
    for (TriggerType type : c.powerupTypes) {
        const float x = GameDailyMachine::PowerupToDistance(type);
        // A negative distance means no spawn for this type. Skipping it also keeps the clamp below
        // valid, since std::clamp needs its upper bound to be no less than 0.
        if (x < 0.0f) continue;
        auto it = std::find_if(c.powerupSpawns.begin(), c.powerupSpawns.end(),
                               [type](const PowerupSpawn& s) { return s.type == type; });
        // The list is not cleared between attempts, so a type that already has an entry is updated
        // rather than added twice. With a stored distance of 300, the player at 120 and a drawn x
        // of 150, the difference 180 is clamped to 150.
        if (it != c.powerupSpawns.end())
            it->distance = std::clamp(it->distance - c.player->Distance(), 0.0f, x);
        else
            c.powerupSpawns.push_back({x, type});
    }
    c.player->OnReset();

    run.noDamage = true;
    run.damageCount = 0;
    run.health = settings.startHealth;
    // Rounded up so that the whole-number maximum is not below the starting health: 99.5 gives a
    // maximum of 100 while health itself stays 99.5.
    run.maxHealth = static_cast<int32_t>(std::ceil(settings.startHealth));
    run.invulnerableEnds = 0.0f;
    run.gameTime = 0.0f;
    run.energyPickedUp = 0;
    c.course.tierIndex = 0;
    c.course.tierSize = 0.0f;
    c.course.chunksWithoutMonument = 0;
    // Zero means the power-up is ready. It has to be cleared with gameTime, because it is a moment
    // on that clock: a leftover 55 would block the button for the first 55 seconds of the new run.
    c.powerupReadyTime = 0.0f;
    c.currentSpeedMultiplier = 1.0f;
    // Assigning a fresh value puts every counter back to its default in one go, so a field added
    // to AttemptCounters is reset here as well.
    c.attempt = AttemptCounters{};
    c.runJustEnded = false;
    if (c.player->gameHeader != nullptr) c.player->gameHeader->SetEnergyPickedUp(0);
    return true;
}

// A failed reset logs the reason and leaves for the challenges instead of starting. Otherwise it
// waits one frame, sets the launch flag and enters the play state, which sees the flag and goes on
// to the countdown.
engine::Routine GameDailyResetState::Enumerator() {
    auto& daily = static_cast<GameDailyMachine&>(*machine);
    if (!ResetAttempt(daily)) {
        engine::Debug::LogError(fmt::format(
            "The daily challenge cannot start: the settings {0} give no gameplay tier for its chunks.",
            GameSettings::DefaultName));
        CoreMachine::LoadChallenges();
        co_return;
    }
    co_yield nullptr;
    CoreMachine::StateHelper()->launch = Launch::CountdownStart;
    machine->ActivateBehaviour<GameDailyState>();
}

// --- countdown ---------------------------------------------------------------------------------------------

void GameDailyStartState::OnEnter() {
    // Cleared at once: the play state is entered again when the countdown ends, and with the flag
    // still set it would send control back here without end.
    CoreMachine::StateHelper()->launch = Launch::None;
    startCountdown = Countdown::Seconds;
    Countdown::Begin(view, cachedCountdown, startCountdown);
    Sounds::PlayVoice("Voice_Countdown");
}

// Uses the TimeProvider's frame time, as the play state does. The test is strict, so a countdown
// at exactly 0 stays one more frame.
void GameDailyStartState::OnUpdate() {
    startCountdown -= TimeProvider::deltaTime;
    Countdown::UpdateElements(view, startCountdown, cachedCountdown);
    if (startCountdown < 0.0f) {
        // The flight starts with its music, whatever the voice lines do.
        StartStems(*context, 0.0f);
        machine->ActivateBehaviour<GameDailyState>();
    }
}

void GameDailyStartState::OnLeave() {
    Countdown::End(view);
}

// --- play entry and leave --------------------------------------------------------------------------------

void GameDailyState::OnEnter() {
    GameDailyContext& c = *context;
    reward = CoreMachine::Reward();
    settings = CoreMachine::Settings();
    leaderboard = CoreMachine::Leaderboard();
    gameHeader = c.player->gameHeader;
    Core::StateHelper::Controller* stateHelper = CoreMachine::StateHelper();
    Core::Save::Controller* save = CoreMachine::Save();
    // Read once per entry; OnUpdate and EndAttempt both compare with this copy, so they agree on
    // whether the goal was met.
    dailyScoreTarget = reward->DailyScoreTarget();

    scale_.Set(settings->updateRenderTextureScale, [this] { UpdateRenderTextureScale(); });
    settings->SetGameMode(Core::Settings::GameMode::Daily);
    settings->IsFramerateBad(true, true);

    const GameSettings& gameSettings = *c.settings;
    ApplySensitivity(*c.player, gameSettings);
    c.player->UpdateHealth(c.run.health);
    if (gameHeader != nullptr) {
        gameHeader->UpdateDailyDistance(0, save->NextCheckpointDistance());
        gameHeader->RefreshWalletEnergy();
        if (gameHeader->pause != nullptr) pauseToken_ = gameHeader->pause->onClick.Add([this] { OnPause(); });
        if (gameHeader->goldenTicketGrp != nullptr)
            gameHeader->goldenTicketGrp->SetActive(reward->GoldenTicketActive());
        if (gameHeader->powerup != nullptr)
            powerupToken_ = gameHeader->powerup->onClick.Add([this] { OnUsePowerup(); });
        if (gameHeader->powerupGroup != nullptr)
            gameHeader->powerupGroup->SetActive(Core::Upgrades::UpgradeContext::tierJetDuration > 0);
        gameHeader->Show();
    }
    // A cooldown may still be running after a jet or a pause, so the button and its animation are
    // put back into the waiting state. UpdatePowerup then sets the remaining share at once, or
    // resets the button if the time has already run out.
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

    // First pass of a new attempt: build the course and markers around the player so they are in
    // place during the countdown, silence the old music and hand over. The return matters, since
    // the voice line, the recording timer and the score update belong to the second pass.
    if (stateHelper->launch == Launch::CountdownStart) {
        reward->ResetRuntimeData();
        reward->ResetRankMarkers();
        Game::UpdateWorld(c.course, c.player->transform()->localPosition().z);
        Game::UpdateGameplay(c.course, c.player->transform()->localPosition().z, c.player->Distance());
        RunMarkers(c.player->Distance(), 0);
        StopAllMusic();
        machine->ActivateBehaviour<GameDailyStartState>();
        return;
    }

    // The voice line of the day's start; after a pause, none.
    const char* line = nullptr;
    if (!reward->IsDailyPlayed())
        line = "Voice_ChallengeStartedFirstTime";
    else if (!reward->IsDailyRewardConsumed() && !reward->IsDailyTicketRewardConsumed() &&
             stateHelper->origin == Origin::None)
        line = "Voice_ChallengeStarted";
    if (line != nullptr) {
        engine::AudioSource* voice = Sounds::PlayVoice(line);
        const float length = voice != nullptr && voice->clip() ? voice->clip()->length() : 0.0f;
        // The song comes in a quarter of a second before the voice ends: a 2 second clip gives a
        // delay of 1.75. Without a clip, or with one shorter than 0.25 seconds, the delay is 0.
        StartStems(c, std::max(length - 0.25f, 0.0f));
    }
    if (Replay::EnterPlay())
        c.attempt.recordingTimer =
            CoreMachine::Video() != nullptr ? CoreMachine::Video()->DailyRecordingLength() : 0.0f;
    if (leaderboard != nullptr) leaderboard->UpdateScores(true);
}

// A token of 0 stands for no handler. Both are cleared here even without a header, so a later
// leave cannot remove a stale one. The origin is cleared too: it is set by the pause and sharing
// pages for the entry that follows them.
void GameDailyState::OnLeave() {
    if (gameHeader != nullptr) {
        if (gameHeader->pause != nullptr && pauseToken_ != 0) gameHeader->pause->onClick.Remove(pauseToken_);
        if (gameHeader->powerup != nullptr && powerupToken_ != 0)
            gameHeader->powerup->onClick.Remove(powerupToken_);
        gameHeader->Hide();
    }
    pauseToken_ = 0;
    powerupToken_ = 0;
    if (context->globalLaser != nullptr) context->globalLaser->MuteLaser(true);
    scale_.Release();
    CoreMachine::StateHelper()->origin = Origin::None;
    Replay::LeavePlay();
}

void GameDailyState::OnPause() {
    machine->ActivateBehaviour<GameDailyPauseState>();
}

void GameDailyState::OnUsePowerup() {
    GameDailyContext& c = *context;
    if (gameHeader != nullptr) {
        if (gameHeader->powerup != nullptr) gameHeader->powerup->SetInteractable(false);
        if (gameHeader->powerupAnimator != nullptr) {
            gameHeader->powerupAnimator->SetBool("hasCooldown", true);
            gameHeader->powerupAnimator->SetTrigger("Use");
        }
    }
    // The jet's own time is added so that the cooldown runs after the flight. Used at 20 with a 30
    // second cooldown and a 5 second jet, it is ready at 55; when the jet ends at 25, the 30
    // seconds left make the shown share exactly 1.
    c.powerupReadyTime = c.run.gameTime + c.powerupCooldown + c.run.jetDuration;
    Sounds::Play("Pickup");
    c.player->CollectJet(c.run.gameTime);
    if (c.player->pickupParticle != nullptr) c.player->pickupParticle->Play();
    machine->ActivateBehaviour<GameDailyJetSetupState>();
}

// Does nothing while no cooldown is running. The share shown is time left over cooldown, so 15 of
// 30 seconds gives 0.5; a cooldown of 0 shows 0 instead of dividing by it.
void GameDailyState::UpdatePowerup() {
    GameDailyContext& c = *context;
    if (!(c.powerupReadyTime > 0.0f)) return;
    const float left = c.powerupReadyTime - c.run.gameTime;
    if (left > 0.0f) {
        if (gameHeader != nullptr)
            gameHeader->SetPowerupCooldown(c.powerupCooldown > 0.0f ? left / c.powerupCooldown : 0.0f);
    } else {
        ResetPowerup();
    }
}

void GameDailyState::ResetPowerup() {
    // Cleared before the header check, so the power-up becomes ready in the run's state even when
    // there is no header to show it.
    context->powerupReadyTime = 0.0f;
    if (gameHeader == nullptr) return;
    if (gameHeader->powerup != nullptr) gameHeader->powerup->SetInteractable(true);
    if (gameHeader->powerupAnimator != nullptr) gameHeader->powerupAnimator->SetBool("hasCooldown", false);
    gameHeader->SetPowerupCooldown(0.0f);
}

void GameDailyState::UpdateRenderTextureScale() {
    context->renderTextureScale = settings->RenderTextureScaleGameMode();
    context->UpdateRenderTexture();
}

// --- the play frame ----------------------------------------------------------------------------------------

void GameDailyState::OnUpdate() {
    GameDailyContext& c = *context;
    PlayerEntity& player = *c.player;
    const GameSettings& gameSettings = *c.settings;
    // Tested before the clock advances, so a frame that goes to the low performance page costs the
    // player no time or health.
    if (settings->IsFramerateBad(false, true)) {
        machine->ActivateBehaviour<GameDailyLowPerformanceState>();
        return;
    }
    const float dt = TimeProvider::deltaTime;
    c.run.gameTime += dt;
    HealthRules::Drain(c.run, HealthModel::Bar, player, dt);
    UpdatePowerup();

    // Speed is rebuilt each frame from the eased base and the checkpoint multiplier, so a change
    // to player.speed elsewhere does not last into the next play frame.
    player.speed = c.currentSpeedMultiplier * EasedTravelSpeed(gameSettings, c.run.gameTime);
    TravelStep(player, c.course, dt * player.speed, true, gameHeader);

    Drone* drone = nullptr;
    bool isTakingDamage = false;
    const bool hasDrone = CoreMachine::GetDrone(drone);
    auto& daily = static_cast<GameDailyMachine&>(*machine);
    if (hasDrone) drone->Behaviour(player.CheckTriggers(), daily, c, gameHeader, isTakingDamage);
    if (!machine->IsInForeground<GameDailyState>()) return;  // a goal trigger ended the attempt
    if (c.globalLaser != nullptr) c.globalLaser->Tick(engine::Time::deltaTime());
    if (hasDrone) drone->DamageResponse(c, isTakingDamage);
    HealthRules::TickPowerups(c.run, player);
    player.UpdateHealth(c.run.health);

    const int32_t score = static_cast<int32_t>(
        reward->ExtractDailyScore(c, player.Distance(), static_cast<float>(c.run.energyPickedUp),
                                  static_cast<float>(c.run.damageCount)));

    bool ended = false;
    // With a target of 1000, a score of 999 goes to the result and leaves this frame here, while
    // 1000 goes on so that the final score, distance and checkpoint are still stored.
    if (c.run.health <= 0.0f) {
        EndAttempt(score);
        if (score < dailyScoreTarget) return;
        ended = true;  // the goal path: the rest of this frame still counts the attempt
    }
    AttemptCounters& a = c.attempt;
    // Score work is done on a change only. The copy in player.score is what the jet state starts
    // its own lastScore from.
    if (score != a.lastScore) {
        a.lastScore = score;
        reward->GetAndUpdateDailyScore(score);
        player.score = score;
    }
    const int32_t whole = static_cast<int32_t>(std::floor(player.Distance()));
    if (whole != a.lastDistance) {
        a.lastDistance = whole;
        const int32_t n = DailyProgress::Checkpoint(whole);
        if (n > a.lastCheckpoint) {
            a.lastCheckpoint = n;
            // The increase is in percent points of the base speed and adds up rather than
            // compounding: with 5, the multiplier goes 1.0, 1.05, 1.10.
            c.currentSpeedMultiplier += gameSettings.dailySpeedIncrease / 100.0f;
            engine::Debug::Log(fmt::format("context.currentSpeedMultiplier: {0}", c.currentSpeedMultiplier));
            DailyProgress::PayCheckpoint(c, n);
        }
        DailyProgress::StoreAccumulated(score, whole);
        if (gameHeader != nullptr)
            gameHeader->UpdateDailyDistance(whole, CoreMachine::Save()->NextCheckpointDistance());
    }
    // EndAttempt has already written the recent stats and chosen the next state, so stems, markers
    // and replay splitting are left out for this frame.
    if (ended) return;
    FollowStems();
    RunMarkers(player.Distance(), score);
    // Replay segments, on unscaled time.
    if (c.attempt.recordingTimer > std::numeric_limits<float>::min()) {
        c.attempt.recordingTimer -= engine::Time::unscaledDeltaTime();
        if (c.attempt.recordingTimer <= 0.0f) {
            c.attempt.recordingTimer =
                CoreMachine::Video() != nullptr ? CoreMachine::Video()->DailyRecordingLength() : 0.0f;
            Replay::Split();
        }
    }
}

// Below the target the result screen follows directly. At or above it, the drone plays the goal if
// there is one, and otherwise the result follows here too.
void GameDailyState::EndAttempt(int32_t score) {
    GameDailyContext& c = *context;
    PlayerEntity& player = *c.player;
    player.Die();
    if (c.globalLaser != nullptr) c.globalLaser->Reset();
    UpdateRecentDailyStats(player.Distance(), score);
    if (score < dailyScoreTarget) {
        if (auto* result = View::Get<ViewGameDailyResult>()) result->SetQuickShow(false);
        c.speedEaseOutTime = c.settings->speedEaseOutTime;
        // Must be set before the result state is activated: its OnEnter pays the attempt only when
        // it finds this flag, and then clears it.
        c.runJustEnded = true;
        machine->ActivateBehaviour<GameDailyResultState>();
        return;
    }
    CoreMachine::StateHelper()->SetEaseOutPosition(player.transform());
    Drone* drone = nullptr;
    if (CoreMachine::GetDrone(drone)) {
        drone->TriggerGoal(c, static_cast<GameDailyMachine&>(*machine));
    } else {
        c.speedEaseOutTime = c.settings->speedEaseOutTime;
        c.runJustEnded = true;
        machine->ActivateBehaviour<GameDailyResultState>();
    }
}

// --- progress ----------------------------------------------------------------------------------------------

int32_t DailyProgress::Checkpoint(int32_t wholeDistance) {
    RewardController* reward = CoreMachine::Reward();
    const int32_t cd = reward != nullptr && reward->data != nullptr ? reward->data->checkpointDistance : 0;
    return cd > 0 ? wholeDistance / cd : 0;
}

// Jet and play states may both report the same checkpoint; the paid count makes the second call
// harmless. If the jet has paid 3, the play state's call with 3 returns false and gives nothing.
// The count is raised before the reward is applied.
bool DailyProgress::PayCheckpoint(GameDailyContext& c, int32_t n) {
    if (n <= c.attempt.checkpointsPaid) return false;
    c.attempt.checkpointsPaid = n;
    RewardController* reward = CoreMachine::Reward();
    if (reward->ApplyCheckpointReward(n) == CheckpointReward::Glimcoins) {
        if (auto* popUp = View::Get<Bar::ViewCoinsAcquiredSmall>())
            popUp->Announce(reward->data != nullptr ? reward->data->checkpointGlimcoins : 0);
    }
    return true;
}

// Keeps the best values and does not sum them: with 800 stored, a score of 750 changes nothing and
// 810 replaces it. Score and distance are compared separately, so they can come from different
// attempts.
void DailyProgress::StoreAccumulated(int32_t score, int32_t wholeDistance) {
    Core::Save::Controller* save = CoreMachine::Save();
    if (save->DailyScoreAccumulated() < score) {
        if (Core::Leaderboard::Controller* leaderboard = CoreMachine::Leaderboard())
            leaderboard->Iterate(score);
        save->SetDailyScoreAccumulated(score);
    }
    if (save->DailyDistanceAccumulated() < wholeDistance) save->SetDailyDistanceAccumulated(wholeDistance);
}

// --- stems and music ---------------------------------------------------------------------------------------

void GameDailyState::FollowStems() {
    AttemptCounters& a = context->attempt;
    // The Game:: prefix is needed: inside this class the plain name finds this method first and
    // hides the free function.
    Game::FollowStems(context->run.energyPickedUp, context->run.damageCount, a.energyCountLast,
                      a.hitCountLast, a.stemStepBuffer);
}

// --- jet ---------------------------------------------------------------------------------------------------

void GameDailyJetSetupState::OnEnter() {
    GameDailyContext& c = *context;
    BuildJetGap(c.course, c.player->Distance(), c.player->speed, c.run.jetDuration, c.jetGap);
    machine->ActivateBehaviour<GameDailyJetState>();
}

void GameDailyJetState::OnEnter() {
    GameDailyContext& c = *context;
    reward = CoreMachine::Reward();
    dailyScoreTarget = reward->DailyScoreTarget();
    // Starts from the score already shown, so the first jet frame writes the score only if it has
    // really changed.
    c.attempt.lastScore = c.player->score;
    gameHeader = c.player->gameHeader;
    ApplySensitivity(*c.player, *c.settings);
    if (gameHeader != nullptr) {
        if (gameHeader->pause != nullptr) pauseToken_ = gameHeader->pause->onClick.Add([this] { OnPause(); });
        gameHeader->Show();
    }
}

void GameDailyJetState::OnLeave() {
    if (gameHeader != nullptr) {
        if (gameHeader->pause != nullptr && pauseToken_ != 0) gameHeader->pause->onClick.Remove(pauseToken_);
        gameHeader->Hide();
    }
    pauseToken_ = 0;
}

void GameDailyJetState::OnPause() {
    machine->ActivateBehaviour<GameDailyPauseState>();
}

// A shorter frame than normal play: no call to HealthRules, no end-of-attempt test and no
// speed-up. It shares the attempt's counters with the play state, which picks them up afterwards.
void GameDailyJetState::OnUpdate() {
    GameDailyContext& c = *context;
    PlayerEntity& player = *c.player;
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
        OnPause();
        return;
    }
    const std::vector<Trigger*>& touched =
        JetFlightStep(player, c.course, c.run.gameTime, gameHeader, c.jetPickupRadius);
    Drone* drone = nullptr;
    const bool hasDrone = CoreMachine::GetDrone(drone);
    for (Trigger* trigger : touched) {
        // Pickups alone count during the jet; other trigger types touched on the way are passed
        // over. A pickup is hidden according to its own setting even when there is no drone to
        // handle it.
        if (trigger == nullptr || trigger->type != TriggerType::Pickup) continue;
        if (hasDrone) drone->TriggerPickup(c, gameHeader);
        if (trigger->hideOnTrigger) trigger->Hide();
    }
    player.TickJetDuration(c.run.gameTime);
    // There is no return after the switch, so the distance and score of the jet's last frame are
    // still stored below.
    if (!player.hasJet()) machine->ActivateBehaviour<GameDailyState>();

    // The jet never carries the score past the day's target.
    const int32_t score = std::min(static_cast<int32_t>(reward->ExtractDailyScore(
                                       c, player.Distance(), static_cast<float>(c.run.energyPickedUp),
                                       static_cast<float>(c.run.damageCount))),
                                   dailyScoreTarget);
    AttemptCounters& a = c.attempt;
    if (score != a.lastScore) {
        reward->GetAndUpdateDailyScore(score);
        a.lastScore = score;
        player.score = score;
    }
    const int32_t whole = static_cast<int32_t>(std::floor(player.Distance()));
    if (whole != a.lastDistance) {
        // lastCheckpoint is left as it was. The play state compares against it at the next new
        // whole distance, finds the higher number and raises the speed then.
        a.lastDistance = whole;
        // Paid now; the play state applies the speed-up when normal flight resumes, and pays nothing again.
        DailyProgress::PayCheckpoint(c, DailyProgress::Checkpoint(whole));
        DailyProgress::StoreAccumulated(score, whole);
        if (gameHeader != nullptr)
            gameHeader->UpdateDailyDistance(whole, CoreMachine::Save()->NextCheckpointDistance());
    }
}

}  // namespace Quorvin::Orvex::Game::Daily
