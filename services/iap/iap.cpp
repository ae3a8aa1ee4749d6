#include "services/iap/iap.h"

namespace Quorvin::Orvex::Core {

void IAP::Initialize() {
    if (instance_) return;
    instance_.reset(new IAP());
}

void IAP::ResetForTests() {
    instance_.reset();
    state_ = State::Initializing;
}

}  // namespace Quorvin::Orvex::Core
