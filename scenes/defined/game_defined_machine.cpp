// Sections: scene start | focus | render texture | reset
#include "scenes/defined/game_defined_machine.h"

#include <algorithm>
#include <cmath>

#include "data/levels/level_definition.h"
#include "data/run/game_settings.h"
#include "data/run/object_template.h"
#include "data/run/world_chunk.h"
#include "engine/core/debug.h"
#include "engine/loop/application.h"
#include "engine/render/camera.h"
#include "engine/render/image_effects.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "framework/sound/sounds.h"
#include "run/laser/global_laser.h"
#include "run/player/player_entity.h"
#include "run/streaming/course_streaming.h"
#include "run/views/run_frame_helpers.h"
#include "run/views/screen_binding.h"
#include "run/views/view_game_header.h"
#include "scenes/defined/game_defined_states.h"
#include "services/core/core_context.h"
#include "services/core/core_machine.h"
#include "state/settings/settings_controller.h"
#include "state/state_helper/state_helper.h"
#include "state/upgrades/lines.h"
#include "state/upgrades/upgrades.h"

namespace Quorvin::Orvex::Game::Defined {

// --- scene start -----------------------------------------------------------------------------------------

void GameDefinedMachine::Start() {
    // Opened on its own, without the core: the game starts from its boot scene instead.
    if (!Core::CoreMachine::Initiated()) {
        engine::SceneManager::LoadSceneAsync(0, engine::LoadSceneMode::Single);
        return;
    }
    instance_ = this;
    LevelDefinition* level = Core::CoreMachine::StateHelper()->levelToPlay;
    currentTheme = level != nullptr && level->worldTheme != nullptr ? level->worldTheme : worldTheme;

    Core::Settings::Controller* gameSettings = Core::CoreMachine::Settings();
    gameSettings->SetGameMode(Core::Settings::GameMode::Defined);

    GameDefinedContext& c = context;
    c.levelDefinition = level;
    c.powerupTypes.clear();
    c.player = player;
    c.globalLaser = globalLaser;
    c.settings = settings;
    c.renderTextureDescriptor = settings->renderTextureTemplate;
    c.renderTextureTarget = renderTextureTarget;
    if (renderTextureTargetRect != nullptr) {
        // The pixels the picture covers on the screen, not its layout units.
        const engine::Rect rect = renderTextureTargetRect->screenRect();
        c.renderTextureBaseSize = {rect.width, rect.height};
    } else {
        c.renderTextureBaseSize = {static_cast<float>(engine::Screen::width()),
                                   static_cast<float>(engine::Screen::height())};
    }
    c.renderTextureScale = gameSettings->RenderTextureScaleGameMode();
    c.UpdateRenderTexture();

    // Every piece the level can place is made now, so play takes from the pool without creating objects.
    // The tiers are only checked: a story level plays its own list.
    CoursePieces pieces;
    pieces.theme = currentTheme;
    pieces.definedChunks = level != nullptr ? &level->definedChunks : nullptr;
    pieces.powerups = powerups;
    StartCourse(c.course, CourseMode::Story, transform(), *settings, pieces, engine::Application::isEditor());
    // A hit plays its sounds on every frame of contact.
    Sounds::Prewarm();
    Sounds::PrewarmEveryFrame("TakeDamage");
    Sounds::PrewarmEveryFrame("ObstacleDestroyed");
    for (const PieceTemplate* piece : powerups)
        if (auto type = TriggerTypeFromName(piece->name)) c.powerupTypes.push_back(*type);

    if (player->bloom != nullptr) player->bloom->SetEnabled(gameSettings->Bloom());
    if (player->glitch != nullptr) player->glitch->SetEnabled(gameSettings->Glitch());

    player->droneDefinition = Core::CoreContext::droneDefinition;
    player->droneSkin = Core::CoreContext::skinDefinition;
    player->droneTrail = Core::CoreContext::trailDefinition;
    player->SetupCameraSettings(*settings);

    // The first play entry primes the course and counts down.
    Core::CoreMachine::StateHelper()->launch = Core::StateHelper::Launch::CountdownStart;
    ActivateBehaviour<GameDefinedResetState>();
}

void GameDefinedMachine::OnDestroy() {
    if (instance_.Get() == this) instance_ = nullptr;
    BehaviourMachine::OnDestroy();
}

// --- focus -------------------------------------------------------------------------------------------------

void GameDefinedMachine::OnApplicationFocus(bool hasFocus) {
    if (!hasFocus && IsInForeground<GameDefinedState>()) ActivateBehaviour<GameDefinedPauseState>();
}

// --- render texture --------------------------------------------------------------------------------------

void GameDefinedContext::UpdateRenderTexture() {
    UpdateRunRenderTexture(renderTextureDescriptor, renderTextureBaseSize, renderTextureScale,
                           renderTextureTarget, renderTexture, player);
}

// --- reset -------------------------------------------------------------------------------------------------

void GameDefinedResetState::ResetRun(GameDefinedContext& c) {
    EmptyCourse(c.course);

    RunHealth& run = c.run;
    run.drainSpeed = Core::Upgrades::Upgrades::ValueOr<Core::Upgrades::DrainSpeed>(0.0f);
    run.jetDuration = Core::Upgrades::Upgrades::ValueOr<Core::Upgrades::JetDuration>(0.0f);
    run.shieldDurability = Core::Upgrades::Upgrades::ValueOr<Core::Upgrades::ShieldDurability>(0.0f);
    run.shieldDrainProtection =
        Core::Upgrades::Upgrades::ValueOr<Core::Upgrades::ShieldBatteryDrainProtector>(0.0f);
    // A star lasts no time and pays nothing in a story level.
    run.invincibilityEnergyBonus = 0;
    run.invincibilityDuration = 0.0f;

    const GameSettings& settings = *c.settings;
    c.player->Setup(run.shieldDrainProtection, run.invincibilityDuration, run.shieldDurability,
                    run.jetDuration, settings.gameArea, settings.playerRepositionSpeed);
    c.player->OnReset();

    run.noDamage = true;
    run.damageCount = 0;
    run.health = settings.startHealth;
    run.maxHealth = static_cast<int32_t>(std::ceil(settings.startHealth));
    run.invulnerableEnds = 0.0f;
    run.gameTime = 0.0f;
    run.energyPickedUp = 0;
    c.playerDistance = 0.0f;
    // The music's stem counters (hitCountLast, energyCountLast, stemStepBuffer) carry over into the next
    // run: the first frame of a restart still reacts to the last run's hits and energy.
    c.outcome = RunOutcome{};

    if (c.globalLaser != nullptr) c.globalLaser->Reset();
    if (c.player->gameHeader != nullptr) c.player->gameHeader->SetEnergyPickedUp(0);
}

engine::Routine GameDefinedResetState::Enumerator() {
    ResetRun(*context);
    co_yield nullptr;
    machine->ActivateBehaviour<GameDefinedState>();
}

}  // namespace Quorvin::Orvex::Game::Defined
