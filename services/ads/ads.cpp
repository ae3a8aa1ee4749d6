#include "services/ads/ads.h"

namespace Quorvin::Orvex::Core {

void Ads::Initialize() {
    initialized_ = true;
}

void Ads::ResetForTests() {
    initialized_ = false;
    personalizedAds = false;
}

}  // namespace Quorvin::Orvex::Core
