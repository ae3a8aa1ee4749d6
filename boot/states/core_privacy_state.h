// CorePrivacyState: the first-start privacy consent. Agreeing stores the consent, starts the
// advertising SDK and goes on to the tutorial, or to home when the tutorial was played before.
#pragma once

#include <string_view>

#include "boot/states/core_state.h"

namespace Quorvin::Orvex::Core {

class CorePrivacyState final : public CoreBehaviour {
public:
    // The policy pages the links open.
    static constexpr std::string_view TermsOfServiceUrl = "https://orvex.example/privacy";
    static constexpr std::string_view AnalyticsPolicyUrl = "https://analytics.example/privacy";
    static constexpr std::string_view AdNetworkPolicyUrl = "https://ads.example/privacy";
    // Opens a policy page in the system browser (the overlay's privacy page uses it too).
    static void OpenPage(std::string_view url);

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
