#include "services/process_state.h"

#include "engine/platform/local_notifications.h"
#include "services/ads/ads.h"
#include "services/analytics/social_events.h"
#include "services/iap/iap.h"
#include "services/video/video_recorder.h"

namespace Quorvin::Orvex::Services {

void ResetProcessState() {
    Core::Ads::ResetForTests();
    Core::IAP::ResetForTests();
    Core::SocialEvents::ResetInstance();
    // The platform's reminders belong to the app's past runs.
    engine::LocalNotifications::Reset();
    // Clips of an earlier run are the platform's files now, not this process's.
    Core::Video::Recorder::ResetForTests();
}

}  // namespace Quorvin::Orvex::Services
