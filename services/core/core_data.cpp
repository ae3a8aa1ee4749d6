/*
 * Loads the CoreData asset, a set of links to the game's other data assets, and hands each link
 * out through an accessor. RegisterLoaders ties Load to the asset folder, Load turns JSON fields
 * into pointers, and the accessors run Verified before they return. A missing link is logged but
 * does not stop anything: its accessor returns null, which callers have to expect.
 */
#include "services/core/core_data.h"

#include <memory>
#include <string>

#include "data/battery/battery_profile.h"
#include "data/leaderboard/leaderboard_data.h"
#include "data/music/music_data.h"
#include "data/notification/notification_data.h"
#include "data/pilots/pilots_data.h"
#include "data/run/game_settings.h"
#include "data/run/reward_profile.h"
#include "data/settings/performance_data.h"
#include "data/vanity/vanity_data.h"
#include "engine/assets/assets.h"
#include "engine/core/debug.h"
#include "engine/storage/json.h"
#include "services/video/video_data.h"

namespace Quorvin::Orvex::Core {

// Does its work on the first accessor call and is skipped after that. The flag is set even when
// links are missing, so each message appears once rather than on every access, and a link changed
// later is not checked again.
void CoreData::Verified() {
    if (isInitated) return;
    auto check = [](const void* link, const char* message) {
        if (link == nullptr) engine::Debug::LogError(message);
    };
    // No check returns early, so one pass names every missing link.
    check(notificationData, "Notification data is not linked.\n");
    check(leaderboardData, "Leaderboard data is not linked.\n");
    check(performance, "Performance data is not linked.\n");
    check(gameSettings, "Game settings is not linked.\n");
    check(batteryData, "Battery data is not linked.\n");
    check(rewardData, "Reward data is not linked.\n");
    check(pilotsData, "Pilots data is not linked.\n");
    check(vanityData, "Vanity data is not linked.\n");
    check(musicData, "Music data is not linked.\n");
    check(videoData, "Video data is not linked.\n");
    isInitated = true;
}

// clang-format off
Notification::NotificationData* CoreData::Notification() { Verified(); return notificationData; }
// Whichever accessor is called first triggers the check of all the links, so an error about one
// asset may appear while another is being asked for.
Leaderboard::LeaderboardData* CoreData::Leaderboard() { Verified(); return leaderboardData; }
Settings::PerformanceData* CoreData::Performance() { Verified(); return performance; }
Battery::BatteryProfile* CoreData::Battery() { Verified(); return batteryData; }
Audio::Music::MusicData* CoreData::Music() { Verified(); return musicData; }
Game::GameSettings* CoreData::Settings() { Verified(); return gameSettings; }
Game::RewardProfile* CoreData::Reward() { Verified(); return rewardData; }
Pilots::PilotsData* CoreData::Pilots() { Verified(); return pilotsData; }
Vanity::VanityData* CoreData::Vanity() { Verified(); return vanityData; }
Video::VideoData* CoreData::Video() { Verified(); return videoData; }
// clang-format on

namespace {

// A link naming an asset that cannot be loaded is logged and left empty, like an absent one.
template <class T>
T* Link(const engine::JsonView& v, std::string_view field) {
    // An absent field returns before any load is tried, so nothing is logged here; Verified
    // reports the empty link later.
    if (!v.Has(field)) return nullptr;
    return engine::Assets::TryLoad<T>(v.Member(field).AsString());
}

std::unique_ptr<CoreData> Load(const nlohmann::json& data, const std::string&) {
    engine::JsonView v(data);
    auto d = std::make_unique<CoreData>();
    // The field names must match the JSON exactly. A field spelt "batterydata" counts as absent:
    // batteryData stays null, loading still succeeds, and the error appears only at the first
    // accessor call.
    d->notificationData = Link<Notification::NotificationData>(v, "notificationData");
    d->leaderboardData = Link<Leaderboard::LeaderboardData>(v, "leaderboardData");
    d->performance = Link<Settings::PerformanceData>(v, "performance");
    d->batteryData = Link<Battery::BatteryProfile>(v, "batteryData");
    d->musicData = Link<Audio::Music::MusicData>(v, "musicData");
    d->gameSettings = Link<Game::GameSettings>(v, "gameSettings");
    d->rewardData = Link<Game::RewardProfile>(v, "rewardData");
    d->pilotsData = Link<Pilots::PilotsData>(v, "pilotsData");
    d->vanityData = Link<Vanity::VanityData>(v, "vanityData");
    d->videoData = Link<Video::VideoData>(v, "videoData");
    return d;
}

}  // namespace

// Has to run before the first CoreData asset is loaded, since this is what connects its folder
// with Load.
void RegisterLoaders() {
    engine::Assets::RegisterLoader<CoreData>(std::string(CoreData::Folder), Load);
}

}  // namespace Quorvin::Orvex::Core
