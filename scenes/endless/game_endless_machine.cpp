// Sections: context | scene start | power-up plan | reset
#include "scenes/endless/game_endless_machine.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "data/run/game_settings.h"
#include "data/run/gameplay_chunk.h"
#include "data/run/object_template.h"
#include "data/triggers/trigger.h"
#include "engine/core/debug.h"
#include "engine/loop/application.h"
#include "engine/math/random.h"
#include "engine/render/image_effects.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/prefs.h"
#include "framework/time/time_provider.h"
#include "run/laser/global_laser.h"
#include "run/player/player_entity.h"
#include "run/streaming/course_streaming.h"
#include "run/views/run_frame_helpers.h"
#include "run/views/view_game_header.h"
#include "scenes/endless/game_endless_states.h"
#include "scenes/home/home_media.h"
#include "scenes/run_links.h"
#include "services/core/core_context.h"
#include "services/core/core_machine.h"
#include "state/settings/settings_controller.h"
#include "state/upgrades/lines.h"
#include "state/upgrades/upgrades.h"

namespace Quorvin::Orvex::Game::Endless {

namespace {

// Fetches the distance range of one upgrade line. When the line does not exist it returns false
// and leaves min and max untouched, which PowerupToDistance turns into a distance of 0.
template <class TLine>
bool SpawnRange(float& min, float& max) {
    const TLine* line = Core::Upgrades::Upgrades::Get<TLine>();
    if (line == nullptr) return false;
    min = line->GetMinDistance();
    max = line->GetMiaxDistance();
    return true;
}

// A cool-down counter as stored, or a fresh draw when none is stored yet.
int32_t StoredRounds(const char* key, int32_t offset) {
    // Asking for the key first keeps a stored 0 apart from a missing value: 0 means the round is
    // due and must not be redrawn. A fresh draw is not stored here. The offset of 5 for
    // interstitials makes their lowest draw 3 + 5 = 8.
    if (engine::Prefs::HasKey(key)) return engine::Prefs::GetInt(key, 0);
    return engine::Random::Range(3, 5) + offset;
}

}  // namespace

// --- context -----------------------------------------------------------------------------------------------

void GameEndlessContext::UpdateRenderTexture() {
    UpdateRunRenderTexture(renderTextureDescriptor, renderTextureBaseSize, renderTextureScale,
                           renderTextureTarget, renderTexture, player);
}

void GameEndlessContext::IncreaseTimeScale(float engineFrameTime) {
    // Counts engine time, which the speed set below does not stretch. Counting the scaled time
    // would make the ramp accelerate itself.
    unscaledTimePassed += engineFrameTime;
    // Without a ramp length the full speed applies at once. Otherwise, 30 of 120 seconds give
    // 0.25, and with a linear curve and a maximum of 2 the speed is 1.25. The share is not capped,
    // so after the end the speed depends on what the curve returns beyond 1.
    const float t = timeUntilMaxTimeScale > 0.0f ? unscaledTimePassed / timeUntilMaxTimeScale : 1.0f;
    timeScale = 1.0f + timeScaleCurve.Evaluate(t) * (maxTimeScale - 1.0f);
    TimeProvider::timeScale = timeScale;
}

const AdReward* GameEndlessContext::ActiveReward(AdReward::Type type) const {
    // Tolerates having no bonus at all, so callers can ask for a type without checking first.
    return activeAdReward != nullptr && activeAdReward->type == type ? activeAdReward : nullptr;
}

// Picks the upgrade line that belongs to the type and draws a random distance from its range, so
// two calls for the same type usually differ. ResetRun uses it for the first interval and
// PlacePowerups for the following ones.
float GameEndlessContext::PowerupToDistance(TriggerType powerup) const {
    float min = 0.0f;
    float max = 0.0f;
    bool known = false;
    switch (powerup) {
        case TriggerType::Shield:
            known = SpawnRange<Core::Upgrades::ShieldSpawnRate>(min, max);
            break;
        case TriggerType::Star:
            known = SpawnRange<Core::Upgrades::InvincibilitySpawnRate>(min, max);
            break;
        case TriggerType::Life:
            known = SpawnRange<Core::Upgrades::ExtraLifeSpawnRate>(min, max);
            break;
        case TriggerType::Pickup:
        case TriggerType::Obstacle:
            engine::Debug::Log(fmt::format("trigger: {0} is not a powerup!", TriggerTypeName(powerup)));
            return 0.0f;
        default:
            return 0.0f;
    }
    if (!known) return 0.0f;
    if (const AdReward* more = ActiveReward(AdReward::Type::PickupSpawnBonusChanceIncreased)) {
        engine::Debug::Log(fmt::format("AdReward: x{0} more pickups", more->value));
        // Both ends shrink by the same factor: a range of 200 to 400 with a value of 2 becomes 100
        // to 200, so power-ups come twice as often.
        min /= more->value;
        max /= more->value;
    }
    return engine::Random::Range(min, max);
}

int32_t GameEndlessContext::Score(int32_t energy, float distance) const {
    // The two parts are rounded separately, energy up and distance down. With multipliers of 1.5
    // and 1, 3 energy and a distance of 10.9 give 5 + 10 = 15. Adding first and rounding once
    // could give a different total.
    return static_cast<int32_t>(std::ceil(settings->energyScoreMultiplier * static_cast<float>(energy))) +
           static_cast<int32_t>(std::floor(distance * settings->distanceScoreMultiplier));
}

// --- scene start -------------------------------------------------------------------------------------------

void GameEndlessMachine::Start() {
    // Opened on its own, without the core: the game starts from its boot scene instead.
    if (!Core::CoreMachine::Initiated()) {
        engine::SceneManager::LoadSceneAsync(0, engine::LoadSceneMode::Single);
        return;
    }
    // Stops before the instance is registered or the context filled, so a machine whose links are
    // not in order does not begin a run.
    if (!StartsWithLinks()) return;
    instance_ = this;
    Core::Settings::Controller* gameSettings = Core::CoreMachine::Settings();
    GameEndlessContext& c = context;

    // The tiers, the decks and the pool live as long as the scene; the decks are unseeded.
    CoursePieces pieces;
    pieces.theme = worldTheme;
    pieces.powerups = powerups;
    StartCourse(c.course, CourseMode::Endless, transform(), *settings, pieces,
                engine::Application::isEditor());
    if (c.course.gameplayTiers.empty()) {
        // A course without tiers would stream nothing: the run is refused before it starts.
        engine::Debug::LogError(
            "The endless mode cannot start: no entry of GameSettings.tierDefinitions matches a chunk of "
            "GameSettings.allChunks.");
        Core::CoreMachine::LoadHome();
        return;
    }
    c.powerupTypes.clear();
    // The template's name doubles as the trigger type's name; templates that match no type are
    // left out of the plan. PlacePowerups later turns the type back into that name to ask the pool
    // for a piece.
    for (const PieceTemplate* piece : powerups)
        if (auto type = TriggerTypeFromName(piece->name)) c.powerupTypes.push_back(*type);
    c.powerupSpawns.clear();
    // Room for one entry per type. ResetRun adds an entry only when the type has none, so the list
    // does not outgrow this.
    c.powerupSpawns.reserve(c.powerupTypes.size());
    // Called with each gameplay chunk the course appends, so it has to be set before the first run
    // streams anything. The captured context is a member of this machine and also holds the
    // course, so the reference lives as long as the callback.
    c.course.onAppended = [&c](CourseState&, GameplayChunk& chunk) { PlacePowerups(c, chunk); };

    c.timeUntilMaxTimeScale = timeUntilMaxTimeScale;
    c.timeScaleCurve = timeScaleCurve;
    c.maxTimeScale = maxTimeScale;
    c.rewardedAdCooldownRounds = StoredRounds(kRewardedAdCooldownRoundsKey, 0);
    c.interstitialCooldownRounds = StoredRounds(kInterstitialCooldownRoundsKey, 5);
    c.adRewards = adRewards;
    c.activeAdReward = nullptr;

    c.player = player;
    c.globalLaser = globalLaser;
    c.settings = settings;
    c.renderTextureDescriptor = settings->renderTextureTemplate;
    c.renderTextureTarget = renderTextureTarget;
    c.renderTextureBaseSize = {static_cast<float>(engine::Screen::width()),
                               static_cast<float>(engine::Screen::height())};
    // The mode keeps the game mode it finds; with none set yet (no run flown since start-up) it shares the
    // story levels' scale rather than reading an unset one.
    if (gameSettings->GameMode() == Core::Settings::GameMode::None)
        gameSettings->SetGameMode(Core::Settings::GameMode::Defined);
    // Has to follow the choice of game mode above, because the scale depends on the mode.
    c.renderTextureScale = gameSettings->RenderTextureScaleGameMode();
    c.jetPickupRadius = Core::Upgrades::Upgrades::ValueOr<Core::Upgrades::JetEnergyCollection>(0.0f);
    c.powerupCooldown = Core::Upgrades::Upgrades::ValueOr<Core::Upgrades::JetCooldown>(0.0f);
    // Needs the descriptor, target, base size, scale and player set above; calling it earlier
    // would build the texture from default values.
    c.UpdateRenderTexture();

    Home::Media::ShowMenuBackground(false);
    if (player->bloom != nullptr) player->bloom->SetEnabled(gameSettings->Bloom());
    if (player->glitch != nullptr) player->glitch->SetEnabled(gameSettings->Glitch());
    player->droneDefinition = Core::CoreContext::droneDefinition;
    player->droneSkin = Core::CoreContext::skinDefinition;
    player->droneTrail = Core::CoreContext::trailDefinition;
    player->SetupCameraSettings(*settings);

    // Comes last because the reset reads the settings, the player, the power-up types and the
    // course from the context.
    ActivateBehaviour<GameEndlessResetState>();
}

void GameEndlessMachine::DeclareLinks(BehaviourMachines::MachineLinks& links) {
    DeclareRunLinks(links, *this);
}

void GameEndlessMachine::OnDestroy() {
    // Cleared only while it still points here, so a machine that has registered itself in the
    // meantime keeps its place.
    if (instance_.Get() == this) instance_ = nullptr;
    // The clock runs at its normal speed outside the mode.
    TimeProvider::timeScale = 1.0f;
    BehaviourMachine::OnDestroy();
}

// --- power-up plan -----------------------------------------------------------------------------------------

namespace {

// Looks through the temporary triggers of the chunks currently on the course. It lets
// PlacePowerups keep a type from being placed while another one of it is still lying there.
bool OnCourse(const CourseState& course, TriggerType type) {
    for (const GameplayChunk* chunk : course.gameplay)
        for (const Trigger* trigger : chunk->temporaryTriggers())
            if (trigger->type == type) return true;
    return false;
}

}  // namespace

void PlacePowerups(GameEndlessContext& c, GameplayChunk& chunk) {
    const PlayerEntity& player = *c.player;
    // The far edge of the chunk as a course position: a chunk at 200 with a size of 40 ends at
    // 240.
    const float chunkEnd = chunk.transform()->localPosition().z + chunk.size;
    for (PowerupSpawn& entry : c.powerupSpawns) {
        // A skipped entry keeps its distance. A power-up that came due while the player held a
        // shield or star is therefore placed in the first suitable chunk after that effect ends.
        if (entry.type == TriggerType::Shield && player.shielded()) continue;
        if (entry.type == TriggerType::Star && player.hasStar()) continue;
        if (OnCourse(c.course, entry.type)) continue;
        // An entry planned for 250 waits while a chunk ends at 240 and is placed in the next one
        // if that ends at 280.
        if (entry.distance > chunkEnd) continue;
        const std::string_view id = TriggerTypeName(entry.type);
        Trigger* powerup = c.course.pool->Get<Trigger>(id);
        // The piece is taken from the pool before it is known whether the chunk has a pickup to
        // replace. On failure it goes back under the same id, and the unchanged distance makes the
        // next chunk try again.
        if (chunk.ReplacePickupWith(powerup, nullptr)) {
            // The interval counts from the planned position, not from where the chunk lies: 250
            // plus a draw of 300 gives 550. Delays in placing therefore do not push the whole plan
            // back.
            entry.distance += c.PowerupToDistance(entry.type);
        } else {
            c.course.pool->Return<Trigger>(id, powerup);
        }
    }
}

// --- reset -------------------------------------------------------------------------------------------------

void GameEndlessResetState::ResetRun(GameEndlessContext& c) {
    // Brings course, clock, upgrades, player, plan and counters back to the start of a run. The
    // order matters around player.OnReset: the plan needs the old run's distance before it, and
    // the starting shield is given after it.
    EmptyCourse(c.course);

    c.timeScale = 1.0f;
    c.unscaledTimePassed = 0.0f;
    TimeProvider::timeScale = 1.0f;

    RunHealth& run = c.run;
    // Upgrade values are read at each reset, so an upgrade bought between two runs counts from the
    // next one. A missing line falls back to 0. They have to be read before player.Setup, which
    // receives several of them.
    run.drainSpeed = Core::Upgrades::Upgrades::ValueOr<Core::Upgrades::DrainSpeed>(0.0f);
    run.invincibilityEnergyBonus = 0;
    run.invincibilityDuration =
        Core::Upgrades::Upgrades::ValueOr<Core::Upgrades::InvincibilityDuration>(0.0f);
    run.jetDuration = Core::Upgrades::Upgrades::ValueOr<Core::Upgrades::JetDuration>(0.0f);
    run.shieldDurability = Core::Upgrades::Upgrades::ValueOr<Core::Upgrades::ShieldDurability>(0.0f);
    run.shieldDrainProtection =
        Core::Upgrades::Upgrades::ValueOr<Core::Upgrades::ShieldBatteryDrainProtector>(0.0f);
    const GameSettings& settings = *c.settings;
    PlayerEntity& player = *c.player;
    player.Setup(run.shieldDrainProtection, run.invincibilityDuration, run.shieldDurability, run.jetDuration,
                 settings.gameArea, settings.playerRepositionSpeed);
    if (c.globalLaser != nullptr) c.globalLaser->Reset();

    // The plan carries over what was left of each interval when the last run ended, at most a fresh one.
    const AdReward* more = c.ActiveReward(AdReward::Type::PickupSpawnBonusChanceIncreased);
    for (TriggerType type : c.powerupTypes) {
        const float x = c.PowerupToDistance(type);
        if (x < 0.0f) continue;
        auto entry = std::find_if(c.powerupSpawns.begin(), c.powerupSpawns.end(),
                                  [type](const PowerupSpawn& s) { return s.type == type; });
        // On the first run the plan is empty, so each type starts with the full interval just
        // drawn. Later runs take the branch below.
        if (entry == c.powerupSpawns.end()) {
            c.powerupSpawns.push_back({x, type});
            continue;
        }
        // The player's distance still belongs to the finished run here. A power-up planned for 900
        // with the run over at 700 has 200 left, cut to 150 if the fresh draw is 150. One that was
        // already overdue becomes 0 and is due in the first chunk.
        entry->distance = std::clamp(entry->distance - player.Distance(), 0.0f, x);
        if (more != nullptr) entry->distance /= more->value;
    }

    player.OnReset();
    if (c.ActiveReward(AdReward::Type::StartWithShield) != nullptr) {
        engine::Debug::Log("AdReward: shield");
        player.CollectShield();
        // Used up as soon as the shield is given, so a further restart does not grant another. The
        // bonus for more pickups stays active instead, since each interval drawn during the run
        // consults it.
        c.activeAdReward = nullptr;
    }
    if (const AdReward* less = c.ActiveReward(AdReward::Type::LessEnergyDrain))
        engine::Debug::Log(fmt::format("AdReward: {0} less drain", less->value));

    run.health = settings.startHealth;
    // Segments are whole, so a start health of 2.5 gives a maximum of 3, and pickups can raise the
    // health above its starting value.
    run.maxHealth = static_cast<int32_t>(std::ceil(settings.startHealth));
    run.invulnerableEnds = 0.0f;
    run.gameTime = 0.0f;
    run.energyPickedUp = 0;
    run.noDamage = true;
    run.damageCount = 0;
    c.course.tierIndex = 0;
    c.course.tierSize = 0.0f;
    c.course.chunksWithoutMonument = 0;
    // Drops the previous result, including its pending mark, so the new run starts with no result
    // due.
    c.outcome = RunOutcome{};
    if (player.gameHeader != nullptr) player.gameHeader->SetEnergyPickedUp(0);
}

// Runs as a routine: the reset is done in one go, and play begins after one yield rather than in
// the same step.
engine::Routine GameEndlessResetState::Enumerator() {
    ResetRun(*context);
    co_yield nullptr;
    machine->ActivateBehaviour<GameEndlessState>();
}

}  // namespace Quorvin::Orvex::Game::Endless
