// LocalNotifications: the platform's local-notification service, simulated. The game registers channels
// and schedules notifications with a local fire time; the record keeps everything scheduled, in order,
// until it is cancelled or fires. A fire time already past is kept as given: it fires at the next
// FireDue. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    int importance = 3;  // 4: high
};

struct LocalNotification {
    std::string title;
    std::string text;
    int64_t fireTimeLocal = 0;  // local wall-clock ticks (engine::Clock)
    std::string smallIcon;
    std::string largeIcon;
    bool autoCancel = false;
    bool showTimestamp = false;
    bool usesStopwatch = false;
};

struct ScheduledNotification {
    int id = 0;
    std::string channel;
    LocalNotification notification;
};

class LocalNotifications {
public:
    static bool HasChannel(std::string_view id);
    // Adds the channel, or replaces the one with its id.
    static void RegisterChannel(NotificationChannel channel);
    // Schedules on a registered channel: the new notification's id, or -1 (nothing scheduled) for an
    // unknown channel.
    static int Send(const LocalNotification& notification, std::string_view channelId);
    static void CancelAllScheduled();

    static const std::vector<NotificationChannel>& Channels();
    static const std::vector<ScheduledNotification>& Scheduled();
    // Calls of CancelAllScheduled so far.
    static int CancelCount();
    // Takes the notifications due at `localNow` out of the record, as the platform shows them.
    static std::vector<ScheduledNotification> FireDue(int64_t localNow);

    // Tests and fresh processes: no channels, nothing scheduled, counts at 0.
    static void Reset();
};

}  // namespace engine
