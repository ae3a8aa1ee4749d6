// Sections: content | stand-in scenes | registration
#include "app/game.h"

#include "core/battery/battery_profile.h"
#include "core/core_boot_scene.h"
#include "core/core_data.h"
#include "data/daily/daily_definition.h"
#include "data/levels/level_list.h"
#include "core/settings/performance_data.h"
#include "core/upgrades/upgrade_table.h"
#include "data/run/reward_profile.h"
#include "engine/core/game_object.h"
#include "engine/scene/scene_manager.h"
#include "framework/scenes/scene_link.h"
#include "gameplay/modes/daily/daily_scene.h"
#include "gameplay/modes/defined/defined_scene.h"
#include "gameplay/modes/tutorial/tutorial_scene.h"
#include "gameplay/run/data/run_content.h"
#include "menus/home/home_scene.h"
#include "menus/map/map_scene.h"
#include "services/leaderboard/leaderboard_data.h"
#include "services/music/music_data.h"
#include "services/notification/notification_data.h"
#include "services/pilots/pilots_data.h"
#include "services/vanity/vanity_data.h"
#include "services/video/video_data.h"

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

// ---- stand-in scenes ----

// Standing in until the scene itself is built: one root object named after the scene, so that the core
// states' loads of it complete.
void RegisterStandIn(const char* name) {
    engine::SceneRegistry::Register(name, [name](engine::Scene&) { engine::GameObject::Create(name); });
}

}  // namespace

// ---- registration ----

void RegisterGame() {
    engine::SceneRegistry::Clear();
    engine::Prefabs::Clear();
    RegisterContent();
    // Build index 0: the boot scene.
    engine::SceneRegistry::Register("Boot", Quorvin::Orvex::Core::BuildBootScene);
    engine::SceneRegistry::Register("Home", Quorvin::Orvex::Home::BuildHomeScene);
    Quorvin::Orvex::Map::RegisterMapScene();
    engine::SceneRegistry::Register("Tutorial", Quorvin::Orvex::Game::Tutorial::TutorialScene::Build);
    engine::SceneRegistry::Register("Defined", Quorvin::Orvex::Game::Defined::DefinedScene::Build);
    engine::SceneRegistry::Register("Daily", Quorvin::Orvex::Game::Daily::DailyScene::Build);
    for (const char* name : {"Endless", "Scan"})
        RegisterStandIn(name);
}

}  // namespace orvex
