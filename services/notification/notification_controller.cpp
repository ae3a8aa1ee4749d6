/*
 * Turns the state of the battery and of the daily challenge into local notifications when
 * reminders are switched on, and cancels them when they are switched off. SetNotificationActive
 * hands over to the platform object, which calls back into the controller for each fire time and
 * then for the text entry of that id. Fire times are worked out from the live services at that
 * moment and reach the platform as local ticks. Building the controller cancels, destroying it
 * schedules, so both ends of its life touch the platform.
 */
#include "services/notification/notification_controller.h"

#include <fmt/format.h>

#include "data/battery/battery_profile.h"
#include "engine/core/debug.h"
#include "engine/platform/clock.h"
#include "engine/platform/local_notifications.h"
#include "services/core/core_data.h"
#include "services/core/core_machine.h"
#include "state/battery/battery_controller.h"
#include "state/save/save_controller.h"

namespace Quorvin::Orvex::Core::Notification {

using engine::Clock;

// --- the platform ------------------------------------------------------------------------------------------

void AndroidInterpreter::Inject(Controller* controller, Battery::Controller* batteryController) {
    // Both pointers are borrowed. The controller owns this object through its platform member, so
    // the back pointer stays good as long as this object lives there.
    notifications = controller;
    battery = batteryController;
    if (!engine::LocalNotifications::HasChannel(Controller::DefaultChannelId))
        engine::LocalNotifications::RegisterChannel(
            {std::string(Controller::DefaultChannelId), std::string(Controller::DefaultChannelName),
             std::string(Controller::DefaultChannelDescription), Controller::DefaultChannelImportance});
}

void AndroidInterpreter::Schedule(NotificationId id, int64_t fireTimeLocal) {
    const UnifiedNotification* n = nullptr;
    // Without a text entry this one reminder is dropped; the caller goes on to the next.
    if (!notifications->GetUnifiedNotification(id, n)) return;
    engine::LocalNotification out;
    out.title = n->label;
    out.text = n->text;
    out.fireTimeLocal = fireTimeLocal;  // a time already past is scheduled as it is and fires at once
    out.smallIcon = n->smallIcon;
    out.largeIcon = n->largeIcon;
    out.autoCancel = n->shouldAutoCancel;
    out.showTimestamp = n->showTimestamp;
    out.usesStopwatch = n->usesStopwatch;
    engine::LocalNotifications::Send(out, Controller::DefaultChannelId);
}

void AndroidInterpreter::EvaluateNotifications() {
    if (notifications == nullptr) return;
    int64_t when = 0;
    // The three reminders are judged independently and share one variable for the time, which is
    // read only after its getter has returned true.
    if (notifications->GetRemainingTimeToCharged(when)) Schedule(NotificationId::Notification1, when);
    // The extra day leaves whole days free after today: with 8 days, leaving on 10 March gives
    // midnight at the start of 19 March.
    if (battery != nullptr && battery->HasDailyEverBeenCompletedBuffer() &&
        notifications->GetNextDailyTimeInDays(notifications->DaysBeforeReminder() + 1, when))
        Schedule(NotificationId::Notification2, when);
    if (notifications->save != nullptr && notifications->save->IsDailyVictoriesInDays() &&
        notifications->GetNextDailyReminderTime(notifications->HoursBeforeDaily(), when))
        Schedule(NotificationId::Notification3, when);
}

void AndroidInterpreter::ClearNotifications() {
    engine::LocalNotifications::CancelAllScheduled();
}

// --- the controller ----------------------------------------------------------------------------------------

Controller::Controller() {
    CoreData* core = CoreMachine::Data();
    // The links must be set before Start, which passes the battery on to the platform.
    data = core != nullptr ? core->Notification() : nullptr;
    battery = CoreMachine::Battery();
    save = CoreMachine::Save();
    Start();
}

Controller::Controller(NotificationData* notificationData, Battery::Controller* batteryController,
                       Save::Controller* saveController)
    : data(notificationData), save(saveController), battery(batteryController) {
    Start();
}

// The order matters: SetNotificationActive does nothing without a platform, and the platform
// evaluates nothing until it has been injected.
void Controller::Start() {
    platform = std::make_unique<AndroidInterpreter>();
    platform->Inject(this, battery);
    SetNotificationActive(false);
}

// The members are still alive while this body runs, but battery and save are borrowed and read
// here, so they must outlive the controller.
Controller::~Controller() {
    SetNotificationActive(true);
}

void Controller::SetNotificationActive(bool active) {
    notificationActive_ = active;
    if (!platform) return;
    if (active)
        platform->EvaluateNotifications();
    else
        platform->ClearNotifications();
}

int32_t Controller::DaysBeforeReminder() const {
    return data != nullptr ? data->dailyChallengeReminderDays : NotificationData{}.dailyChallengeReminderDays;
}

int32_t Controller::HoursBeforeDaily() const {
    return data != nullptr ? data->hoursBeforeDailyChallenge : NotificationData{}.hoursBeforeDailyChallenge;
}

bool Controller::GetUnifiedNotification(NotificationId id, const UnifiedNotification*& out) const {
    out = nullptr;
    if (data == nullptr || !data->unifiedNotifications) {
        engine::Debug::LogError("UnifiedNotifications in data is null.\n");
        return false;
    }
    if (data->unifiedNotifications->empty()) {
        engine::Debug::LogError("UnifiedNotifications in data is empty.\n");
        return false;
    }
    for (const UnifiedNotification& n : *data->unifiedNotifications)
        if (n.gameId == id) {
            // The result points into the data's own list and holds only until that list changes.
            out = &n;
            return true;
        }
    engine::Debug::Log("No mathching UnifiedNotification found in data asset.\n");
    return false;
}

bool Controller::GetRemainingTimeToCharged(int64_t& out) const {
    if (battery == nullptr || battery->data == nullptr) return false;
    // The stored values, read now: the battery's buffers are only as fresh as its last check, which
    // need not have run since the last charge changed.
    if (battery->IsFullyCharged() || battery->IsOvercharged()) return false;
    const int64_t missing = battery->data->maxCharges - battery->Charge();
    // Counts from the last charge in UTC and converts once at the end. With 7 of 10 charges at 20
    // minutes each, 3 are missing, so the battery is full 60 minutes after the last charge.
    const int64_t utc =
        battery->ChargeTime() + battery->data->minutesBeforeCharge * missing * Clock::TicksPerMinute;
    out = Clock::ToLocal(utc);
    return true;
}

bool Controller::GetNextDailyTimeInDays(int32_t days, int64_t& out) const {
    out = Clock::LocalMidnightTicks() + static_cast<int64_t>(days) * Clock::TicksPerDay;
    return true;
}

bool Controller::GetNextDailyReminderTime(int32_t hoursBefore, int64_t& out) const {
    // The comparison is strict, so a time equal to now is kept. With the change at 08:00 and one
    // hour's notice, leaving at 07:30 finds 07:00 already past and moves on to 07:00 tomorrow.
    const int64_t now = Clock::LocalNowTicks();
    out = Save::Controller::LeaderboardDateReset() - static_cast<int64_t>(hoursBefore) * Clock::TicksPerHour;
    while (out < now) out += Clock::TicksPerDay;
    return true;
}

}  // namespace Quorvin::Orvex::Core::Notification
