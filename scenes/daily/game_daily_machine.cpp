// Sections: scene start | focus | course seeding | power-up plan | render texture
#include "scenes/daily/game_daily_machine.h"

#include <fmt/format.h>

#include "data/daily/daily_definition.h"
#include "data/run/game_settings.h"
#include "data/run/gameplay_chunk.h"
#include "data/run/object_template.h"
#include "data/run/world_chunk.h"
#include "engine/core/debug.h"
#include "engine/loop/application.h"
#include "engine/math/random.h"
#include "engine/render/image_effects.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_manager.h"
#include "run/player/player_entity.h"
#include "run/streaming/course_streaming.h"
#include "run/views/run_frame_helpers.h"
#include "run/views/screen_binding.h"
#include "scenes/daily/game_daily_states.h"
#include "scenes/home/home_media.h"
#include "scenes/run_links.h"
#include "services/core/core_context.h"
#include "services/core/core_machine.h"
#include "state/save/save_controller.h"
#include "state/settings/settings_controller.h"
#include "state/upgrades/lines.h"
#include "state/upgrades/upgrades.h"

namespace Quorvin::Orvex::Game::Daily {

// --- scene start -----------------------------------------------------------------------------------------

void GameDailyMachine::Start() {
    // Entered without an initiated core, the scene loads scene 0 instead and leaves before
    // touching the context or the instance pointer, so instance() never yields a machine that was
    // not set up.
    if (!Core::CoreMachine::Initiated()) {
        engine::SceneManager::LoadSceneAsync(0, engine::LoadSceneMode::Single);
        return;
    }
    if (!StartsWithLinks()) return;
    instance_ = this;
    Core::Settings::Controller* gameSettings = Core::CoreMachine::Settings();
    gameSettings->SetGameMode(Core::Settings::GameMode::Daily);

    GameDailyContext& c = context;
    // Both lists are emptied because the types are appended further down; a second Start on the
    // same context would otherwise hold each type twice.
    c.powerupTypes.clear();
    c.powerupSpawns.clear();
    c.player = player;
    c.globalLaser = globalLaser;
    c.settings = settings;
    c.renderTextureTarget = renderTextureTarget;
    c.renderTextureDescriptor = settings->renderTextureTemplate;
    c.renderTextureBaseSize = {static_cast<float>(engine::Screen::width()),
                               static_cast<float>(engine::Screen::height())};
    c.renderTextureScale = gameSettings->RenderTextureScaleGameMode();
    c.jetPickupRadius = Core::Upgrades::Upgrades::ValueOr<Core::Upgrades::JetEnergyCollection>(0.0f);
    c.powerupCooldown = Core::Upgrades::Upgrades::ValueOr<Core::Upgrades::JetCooldown>(0.0f);
    // Comes after the descriptor, base size, scale, target and player are set, since it passes all
    // of them on.
    c.UpdateRenderTexture();

    CoursePieces pieces;
    pieces.theme = worldTheme;
    pieces.powerups = powerups;
    StartCourse(c.course, CourseMode::Daily, transform(), *settings, pieces, engine::Application::isEditor());
    for (const PieceTemplate* piece : powerups)
        if (auto type = TriggerTypeFromName(piece->name)) c.powerupTypes.push_back(*type);

    // The menu background goes as in every mode.
    Home::Media::ShowMenuBackground(false);

    // Bloom and glitch are optional on the player, and a missing effect is skipped.
    if (player->bloom != nullptr) player->bloom->SetEnabled(gameSettings->Bloom());
    if (player->glitch != nullptr) player->glitch->SetEnabled(gameSettings->Glitch());
    player->droneDefinition = Core::CoreContext::droneDefinition;
    player->droneSkin = Core::CoreContext::skinDefinition;
    player->droneTrail = Core::CoreContext::trailDefinition;
    player->SetupCameraSettings(*settings);

    // Activated last, so that the reset state finds the context, the course and the player's
    // cosmetics already filled in.
    ActivateBehaviour<GameDailyResetState>();
}

void GameDailyMachine::DeclareLinks(BehaviourMachines::MachineLinks& links) {
    DeclareRunLinks(links, *this);
}

void GameDailyMachine::OnDestroy() {
    // Clears the pointer only while it still names this machine. If a newer one has registered
    // itself in the meantime, its entry survives the destruction of the old one.
    if (instance_.Get() == this) instance_ = nullptr;
    BehaviourMachine::OnDestroy();
}

// --- focus -------------------------------------------------------------------------------------------------

void GameDailyMachine::OnApplicationFocus(bool hasFocus) {
    // Only the foreground state counts: losing focus while the pause or result screen is in front
    // changes nothing.
    if (!hasFocus && (IsInForeground<GameDailyState>() || IsInForeground<GameDailyJetState>()))
        ActivateBehaviour<GameDailyPauseState>();
}

// --- course seeding ----------------------------------------------------------------------------------------

bool GameDailyMachine::ResetRNGs() {
    GameDailyContext& c = context;
    CourseState& course = c.course;
    const int32_t day = Core::Save::Controller::DaySeedLeaderboard();
    // Seeds the shared generator from the day, so draws made from it afterwards repeat for the
    // same day as long as their number and order stay the same. Adding a draw in between shifts
    // all later ones.
    engine::Random::InitState(day);

    const bool anyTier = BuildTiers(course, day);

    // Each deck has its own offset from the day, so one deck's seed does not depend on how another
    // is used. For day 100 the scenery deck gets 123, the monument deck 153 and the power-up deck
    // 143.
    course.worldDeck = Deck<std::string_view>(day + 23);
    if (worldTheme != nullptr)
        for (const WorldChunkTemplate* piece : worldTheme->worldChunks)
            course.worldDeck.Add(course.Intern(piece->name));
    course.monumentDeck = Deck<std::string_view>(day + 53);
    // Without a theme or a monument piece the deck is simply left empty.
    if (worldTheme != nullptr && worldTheme->monumentChunk != nullptr)
        course.monumentDeck.Add(course.Intern(worldTheme->monumentChunk->name));

    const DailyDefinition* daily = Core::CoreContext::daily;
    c.spawnPowerup = engine::Random::value() <= (daily != nullptr ? daily->powerupChance : 0.0f);

    c.powerupIDDeck = Deck<std::string_view>(day + 43);
    for (const GameplayChunkTemplate* chunk : settings->dailyPowerupChunks) {
        c.powerupIDDeck.Add(course.Intern(std::string(kPowerupPrefix) + chunk->name));
        // Each chunk enters twice, plain and mirrored, so four chunks give eight ids. The joined
        // string is a temporary and the deck holds only views, so the text has to go through
        // Intern to outlive this statement.
        c.powerupIDDeck.Add(
            course.Intern(std::string(kPowerupPrefix) + chunk->name + std::string(kMirroredSuffix)));
    }
    // Reported only now, so the decks are rebuilt even when no tier came out.
    return anyTier;
}

// --- power-up plan -----------------------------------------------------------------------------------------

float GameDailyMachine::PowerupToDistance(TriggerType powerup) {
    // Draws between the upgrade line's two limits from the shared generator, so each call advances
    // the sequence seeded in ResetRNGs. A missing line gives 0 and uses no draw.
    auto draw = [](const Core::Upgrades::SpawnRateLine* line) {
        return line != nullptr ? engine::Random::Range(line->GetMinDistance(), line->GetMiaxDistance())
                               : 0.0f;
    };
    using namespace Core::Upgrades;
    // The spawn-rate lines are named differently from the triggers: Star reads the invincibility
    // line and Life the extra-life line.
    switch (powerup) {
        case TriggerType::Shield:
            return draw(Upgrades::Get<ShieldSpawnRate>());
        case TriggerType::Star:
            return draw(Upgrades::Get<InvincibilitySpawnRate>());
        case TriggerType::Life:
            return draw(Upgrades::Get<ExtraLifeSpawnRate>());
        case TriggerType::Pickup:
        case TriggerType::Obstacle:
            // Pickups and obstacles are logged as a wrong request, while the remaining types
            // return 0 silently. A caller can't tell either 0 from that of a missing upgrade line.
            engine::Debug::LogWarning(
                fmt::format("trigger: {0} is not a powerup!", TriggerTypeName(powerup)));
            return 0.0f;
        default:
            return 0.0f;
    }
}

// --- render texture --------------------------------------------------------------------------------------

void GameDailyContext::UpdateRenderTexture() {
    // Works entirely on this record's own fields, so after changing the scale or base size this
    // has to be called again for the texture to follow.
    UpdateRunRenderTexture(renderTextureDescriptor, renderTextureBaseSize, renderTextureScale,
                           renderTextureTarget, renderTexture, player);
}

}  // namespace Quorvin::Orvex::Game::Daily
