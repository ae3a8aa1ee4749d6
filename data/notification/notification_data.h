// NotificationData: the texts, icons and streak rules of the local reminders. Loaded from
// content/notification/; linked from the core's data asset. The save controller's daily-victory ring
// takes its size (dailyChallengeStreak) and its day window (daysDailyStreakIsCounted) from here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Quorvin::Orvex::Core::Notification {

enum class NotificationId : int32_t {
    None = 0,
    Notification1 = 1,  // battery full
    Notification2 = 2,  // come-back reminder
    Notification3 = 3,  // daily-streak reminder
    Notification4 = 4,
    Notification5 = 5,
};

struct UnifiedNotification {
    std::string label = "Label";  // the title
    std::string text;             // the body
    NotificationId gameId = NotificationId::None;
    std::string smallIcon;
    std::string largeIcon;
    std::string color = "#FFFFFF";  // not passed on
    bool shouldAutoCancel = false;
    bool usesStopwatch = false;
    bool showTimestamp = false;
};

struct NotificationData {
    static constexpr std::string_view Folder = "notification";

    int32_t dailyChallengeReminderDays = 8;
    int32_t hoursBeforeDailyChallenge = 1;
    int32_t dailyChallengeStreak = 3;
    int32_t daysDailyStreakIsCounted = 5;
    // None when the file has no list.
    std::optional<std::vector<UnifiedNotification>> unifiedNotifications;
};

// Registers the loader of NotificationData with engine::Assets.
void RegisterLoaders();

}  // namespace Quorvin::Orvex::Core::Notification
