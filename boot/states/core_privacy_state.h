// CorePrivacyState: the first-start privacy consent. Agreeing stores the consent, starts the
// advertising SDK and goes on to the tutorial, or to home when the tutorial was played before.
#pragma once

#include <string_view>

#include "boot/states/core_state.h"

namespace Quorvin::Orvex::Core {

class CorePrivacyState final : public CoreBehaviour {
public:
    void OnEnter() override;
    void OnLeave() override;

    void OnTermsOfService();
    void OnAnalyticsPolicy();
    void OnAdNetworkPolicy();
    void OnAgree();

    // The advertising SDK's app-tracking-authorisation answers; the consent screen needs none of them.
    void OnNotDetermined() {}
    void OnRestricted() {}
    void OnDenied() {}
    void OnAuthorized() {}
};

}  // namespace Quorvin::Orvex::Core
