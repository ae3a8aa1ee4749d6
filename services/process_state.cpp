#include "services/process_state.h"

#include "engine/platform/local_notifications.h"
#include "services/ads/ads.h"
#include "services/analytics/social_events.h"
#include "services/iap/iap.h"

namespace Quorvin::Orvex::Services {

void ResetProcessState() {
    Core::Ads::ResetForTests();
    Core::IAP::ResetForTests();
    Core::SocialEvents::ResetInstance();
    // The platform's reminders belong to the app's past runs.
    engine::LocalNotifications::Reset();
}

}  // namespace Quorvin::Orvex::Services
