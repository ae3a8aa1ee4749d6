// Notification.Controller: schedules the local reminder notifications when the app goes to the background
// and cancels them when it comes back. So far only the hooks the core machine calls.
#pragma once

namespace Quorvin::Orvex::Core::Notification {

class Controller {
public:
    // Hands the controller to its platform implementation once the core has created it.
    void Inject() {}
    // true: schedule the reminders (going to the background); false: cancel them (coming back).
    void SetNotificationActive(bool active) { notificationActive_ = active; }
    bool NotificationActive() const { return notificationActive_; }

private:
    bool notificationActive_ = false;
};

}  // namespace Quorvin::Orvex::Core::Notification
