/*
 * Keeps channels, scheduled notifications, the next id and a cancel count in one static state that
 * the methods share. A channel must be registered before Send accepts a notification for it.
 * Notifications then leave the record through FireDue or a cancel.
 */
#include "engine/platform/local_notifications.h"

#include <algorithm>

namespace engine {

namespace {
struct State {
    std::vector<NotificationChannel> channels;
    std::vector<ScheduledNotification> scheduled;
    int nextId = 1;
    int cancels = 0;
};
State& Get() {
    static State state;
    return state;
}
}  // namespace

bool LocalNotifications::HasChannel(std::string_view id) {
    const auto& channels = Get().channels;
    return std::any_of(channels.begin(), channels.end(),
                       [&](const NotificationChannel& c) { return c.id == id; });
}

void LocalNotifications::RegisterChannel(NotificationChannel channel) {
    auto& channels = Get().channels;
    for (NotificationChannel& c : channels)
        if (c.id == channel.id) {
            // Replaced in place, so the channel keeps its position in the list.
            c = std::move(channel);
            return;
        }
    channels.push_back(std::move(channel));
}

int LocalNotifications::Send(const LocalNotification& notification, std::string_view channelId) {
    if (!HasChannel(channelId)) return -1;
    State& s = Get();
    s.scheduled.push_back({s.nextId, std::string(channelId), notification});
    // Ids start at 1 and go on rising after a cancel; Reset starts them again.
    return s.nextId++;
}

void LocalNotifications::CancelAllScheduled() {
    Get().scheduled.clear();
    // Counted even when nothing was scheduled.
    ++Get().cancels;
}

const std::vector<NotificationChannel>& LocalNotifications::Channels() {
    return Get().channels;
}

const std::vector<ScheduledNotification>& LocalNotifications::Scheduled() {
    return Get().scheduled;
}

int LocalNotifications::CancelCount() {
    return Get().cancels;
}

// A notification set for exactly localNow is due. The result is in scheduling order, not by fire
// time, and both passes must use the same test or one could be lost or fire twice.
std::vector<ScheduledNotification> LocalNotifications::FireDue(int64_t localNow) {
    std::vector<ScheduledNotification> due;
    auto& scheduled = Get().scheduled;
    for (const ScheduledNotification& n : scheduled)
        if (n.notification.fireTimeLocal <= localNow) due.push_back(n);
    std::erase_if(scheduled,
                  [&](const ScheduledNotification& n) { return n.notification.fireTimeLocal <= localNow; });
    return due;
}

void LocalNotifications::Reset() {
    Get() = State{};
}

}  // namespace engine
