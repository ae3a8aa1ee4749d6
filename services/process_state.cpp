#include "services/process_state.h"

#include "services/ads/ads.h"
#include "services/analytics/social_events.h"
#include "services/iap/iap.h"

namespace Quorvin::Orvex::Services {

void ResetProcessState() {
    Core::Ads::ResetForTests();
    Core::IAP::ResetForTests();
    Core::SocialEvents::ResetInstance();
}

}  // namespace Quorvin::Orvex::Services
