// Notification.Controller: schedules up to three local reminders whenever the app goes to the background
// and cancels them all when it comes back: the battery is full again, come back to the daily challenge
// (for players who have won one), and the next daily challenge starts in an hour (for players on a
// winning streak). The platform work sits behind INotifications; AndroidInterpreter talks to the local-
// notification service. Nothing is stored: every trip to the background schedules afresh.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "data/notification/notification_data.h"

namespace Quorvin::Orvex::Core {
namespace Battery {
class Controller;
}
namespace Save {
class Controller;
}
}  // namespace Quorvin::Orvex::Core

namespace Quorvin::Orvex::Core::Notification {

class Controller;

class INotifications {
public:
    virtual ~INotifications() = default;
    virtual void Inject(Controller* notifications, Battery::Controller* battery) = 0;
    virtual void EvaluateNotifications() = 0;
    virtual void ClearNotifications() = 0;
};

// On the platform's local-notification service, channel "channel_id".
class AndroidInterpreter final : public INotifications {
public:
    void Inject(Controller* notifications, Battery::Controller* battery) override;
    void EvaluateNotifications() override;
    void ClearNotifications() override;

    Controller* notifications = nullptr;
    Battery::Controller* battery = nullptr;

private:
    void Schedule(NotificationId id, int64_t fireTimeLocal);
};

// Does nothing; for platforms without local notifications.
class DefaultInterpreter final : public INotifications {
public:
    void Inject(Controller*, Battery::Controller*) override {}
    void EvaluateNotifications() override {}
    void ClearNotifications() override {}
};

class Controller {
public:
    static constexpr std::string_view DefaultChannelId = "channel_id";
    static constexpr std::string_view DefaultChannelName = "Default Channel";
    static constexpr std::string_view DefaultChannelDescription = "Generic notifications";
    static constexpr int DefaultChannelImportance = 4;  // high

    // With the core's data, battery and save controller; cancels whatever an earlier run scheduled.
    Controller();
    // Tests: with links of their own.
    Controller(NotificationData* data, Battery::Controller* battery, Save::Controller* save);
    // Schedules, as when the app goes to the background.
    ~Controller();
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    std::unique_ptr<INotifications> platform;
    NotificationData* data = nullptr;
    Save::Controller* save = nullptr;
    Battery::Controller* battery = nullptr;

    // true: schedule the reminders (going to the background); false: cancel them (coming back).
    void SetNotificationActive(bool active);
    // The last value set (inspection only).
    bool NotificationActive() const { return notificationActive_; }
    // The core calls it once it has created the controller; kept for the core's start-up order.
    void Inject() {}

    int32_t DaysBeforeReminder() const;
    int32_t HoursBeforeDaily() const;
    // The first entry of the data with that id; false (logging why) when there is none.
    bool GetUnifiedNotification(NotificationId id, const UnifiedNotification*& out) const;
    // Fire times as local ticks. The battery's: false while it is full or in unlimited play.
    bool GetRemainingTimeToCharged(int64_t& out) const;
    // Today's local midnight + days.
    bool GetNextDailyTimeInDays(int32_t days, int64_t& out) const;
    // The next daily change minus hoursBefore, a day later while that is before now.
    bool GetNextDailyReminderTime(int32_t hoursBefore, int64_t& out) const;

private:
    void Start();
    bool notificationActive_ = false;
};

}  // namespace Quorvin::Orvex::Core::Notification
