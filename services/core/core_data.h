// CoreData: the data asset that links the shared tuning assets of the services and of the runs. Every
// service finds its tuning through it (CoreMachine::Data()); each missing link is reported once per run
// of the app, on the first access to any getter. Loaded from content/core/core_data.json.
#pragma once

#include <string_view>

namespace Quorvin::Orvex::Core {
namespace Notification {
struct NotificationData;
}
namespace Leaderboard {
struct LeaderboardData;
}
namespace Settings {
struct PerformanceData;
}
namespace Battery {
struct BatteryProfile;
}
namespace Audio::Music {
struct MusicData;
}
namespace Pilots {
struct PilotsData;
}
namespace Vanity {
struct VanityData;
}
namespace Video {
struct VideoData;
}
}  // namespace Quorvin::Orvex::Core

namespace Quorvin::Orvex::Game {
struct GameSettings;
struct RewardProfile;
}  // namespace Quorvin::Orvex::Game

namespace Quorvin::Orvex::Core {

class CoreData {
public:
    static constexpr std::string_view Folder = "core";
    static constexpr std::string_view DefaultName = "core_data";

    // Links (null: not linked), in the asset's order.
    Notification::NotificationData* notificationData = nullptr;
    Leaderboard::LeaderboardData* leaderboardData = nullptr;
    Settings::PerformanceData* performance = nullptr;
    Battery::BatteryProfile* batteryData = nullptr;
    Audio::Music::MusicData* musicData = nullptr;
    Game::GameSettings* gameSettings = nullptr;
    Game::RewardProfile* rewardData = nullptr;
    Pilots::PilotsData* pilotsData = nullptr;
    Vanity::VanityData* vanityData = nullptr;
    Video::VideoData* videoData = nullptr;
    // Run-time: the links were checked.
    bool isInitated = false;

    Notification::NotificationData* Notification();
    Leaderboard::LeaderboardData* Leaderboard();
    Settings::PerformanceData* Performance();
    Battery::BatteryProfile* Battery();
    Audio::Music::MusicData* Music();
    Game::GameSettings* Settings();
    Game::RewardProfile* Reward();
    Pilots::PilotsData* Pilots();
    Vanity::VanityData* Vanity();
    Video::VideoData* Video();

    // Logs an error for each empty link, once.
    void Verified();
};

// Registers the loader of CoreData: each link is the name of its asset; an absent field leaves it unlinked.
void RegisterLoaders();

}  // namespace Quorvin::Orvex::Core
