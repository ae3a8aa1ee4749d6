// Sections: content | the endless run in a dump | the AR scan in a dump | registration
#include "app/game.h"

#include <algorithm>

#include "app/script.h"
#include "boot/scene_table.h"
#include "data/battery/battery_profile.h"
#include "data/daily/daily_definition.h"
#include "data/leaderboard/leaderboard_data.h"
#include "data/levels/level_list.h"
#include "data/music/music_data.h"
#include "data/notification/notification_data.h"
#include "data/pilots/pilots_data.h"
#include "data/run/gameplay_chunk.h"
#include "data/run/reward_profile.h"
#include "data/run/run_content.h"
#include "data/settings/performance_data.h"
#include "data/triggers/trigger.h"
#include "data/vanity/vanity_data.h"
#include "engine/core/game_object.h"
#include "engine/platform/ar_framework.h"
#include "engine/platform/share_sheet.h"
#include "engine/scene/scene_manager.h"
#include "framework/scenes/scene_link.h"
#include "run/player/player_entity.h"
#include "scenes/endless/game_endless_machine.h"
#include "scenes/scan/marker.h"
#include "scenes/scan/scan_machine.h"
#include "services/core/core_data.h"
#include "services/video/video_data.h"
#include "state/upgrades/upgrade_table.h"

namespace orvex {

namespace {

// ---- content ----

// The loaders of every area's data assets, from one place.
void RegisterContent() {
    SceneLinks::RegisterLoaders();
    Quorvin::Orvex::Core::RegisterLoaders();
    Quorvin::Orvex::Core::Battery::RegisterLoaders();
    Quorvin::Orvex::Core::Settings::RegisterLoaders();
    Quorvin::Orvex::Core::Upgrades::RegisterLoaders();
    Quorvin::Orvex::Core::Notification::RegisterLoaders();
    Quorvin::Orvex::Core::Leaderboard::RegisterLoaders();
    Quorvin::Orvex::Core::Audio::Music::RegisterLoaders();
    Quorvin::Orvex::Core::Pilots::RegisterLoaders();
    Quorvin::Orvex::Core::Vanity::RegisterLoaders();
    Quorvin::Orvex::Core::Video::RegisterLoaders();
    Quorvin::Orvex::Game::RegisterRunLoaders();
    Quorvin::Orvex::Game::RegisterRewardProfileLoader();
    Quorvin::Orvex::Game::RegisterLevelLoaders();
    Quorvin::Orvex::Game::RegisterDailyLoader();
}

// ---- the endless run in a dump ----

// The run a script watches: the clock's speed, health in segments, the power-up plan, the jet's cooldown
// and the bonus in play. Null (left out of the dump) while no endless scene is loaded.
nlohmann::json EndlessSummary() {
    using namespace Quorvin::Orvex::Game;
    GameEndlessMachine* machine = GameEndlessMachine::instance();
    if (machine == nullptr) return nullptr;
    const Endless::GameEndlessContext& c = machine->context;
    nlohmann::json plan = nlohmann::json::array();
    for (const Endless::PowerupSpawn& spawn : c.powerupSpawns)
        plan.push_back({{"type", std::string(TriggerTypeName(spawn.type))}, {"distance", spawn.distance}});
    nlohmann::json placed = nlohmann::json::array();
    for (const GameplayChunk* chunk : c.course.gameplay)
        for (const Trigger* trigger : chunk->temporaryTriggers())
            if (trigger->type != TriggerType::Pickup)
                placed.push_back(std::string(TriggerTypeName(trigger->type)));
    const PlayerEntity* player = c.player;
    return {
        {"timeScale", c.timeScale},
        {"secondsPlayed", c.unscaledTimePassed},
        {"gameTime", c.run.gameTime},
        {"distance", player != nullptr ? player->Distance() : 0.0f},
        {"crashDistance", c.outcome.distance},
        {"crashEnergy", c.outcome.energy},
        {"health", c.run.health},
        {"segments", c.run.maxHealth},
        {"energyPickedUp", c.run.energyPickedUp},
        {"shielded", player != nullptr && player->shielded()},
        {"jet", player != nullptr && player->hasJet()},
        {"jetCooldownLeft", std::max(0.0f, c.powerupReadyTime - c.run.gameTime)},
        {"powerupPlan", std::move(plan)},
        {"powerupsOnCourse", std::move(placed)},
        {"activeAdReward", c.activeAdReward != nullptr ? nlohmann::json(c.activeAdReward->title) : nullptr},
        {"rewardedAdCooldownRounds", c.rewardedAdCooldownRounds},
        {"interstitialCooldownRounds", c.interstitialCooldownRounds}};
}

// ---- the AR scan in a dump ----

// The session, the marker shown, a recording under way and what reached the share sheet. Null while no
// scan scene is loaded.
nlohmann::json ScanSummary() {
    using namespace Quorvin::Orvex::Scan;
    ScanMachine* machine = ScanMachine::instance();
    if (machine == nullptr) return nullptr;
    const engine::SimulatedARFramework& ar = engine::ARFramework::Simulated();
    const Marker* active = Marker::activeMarker();
    int shares = 0, files = 0;
    for (const auto& record : engine::ShareSheet::Simulated().Records()) {
        if (record.kind != engine::SimulatedShareSheet::Kind::Share) continue;
        ++shares;
        files += static_cast<int>(record.files.size());
    }
    return {{"session", std::string(engine::ARSessionStateName(ar.state()))},
            {"camera", ar.currentFacing() == engine::ARCameraFacing::User ? "front" : "rear"},
            {"activeMarker", active != nullptr ? nlohmann::json(active->gameObject()->name()) : nullptr},
            {"recording", machine->context.videoRecording.Recording()},
            {"shares", shares},
            {"sharedFiles", files}};
}

}  // namespace

// ---- registration ----

void RegisterGame() {
    engine::SceneRegistry::Clear();
    engine::Prefabs::Clear();
    RegisterContent();
    Quorvin::Orvex::Core::RegisterScenes();
    AddSummarySection("endless", EndlessSummary);
    AddSummarySection("scan", ScanSummary);
}

}  // namespace orvex
