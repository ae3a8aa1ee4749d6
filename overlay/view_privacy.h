// ViewPrivacy: the privacy consent screen: the three policy links, the consent to personalised ads and
// the agree button. Serves the first-start consent and the overlay's privacy page.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/debug.h"
#include "engine/core/object.h"
#include "engine/ui/selectable.h"
#include "engine/ui/toggle.h"
#include "framework/views/view2d.h"

namespace Quorvin::Orvex::Core {

// The policy pages the consent screen's links open.
struct PrivacyPolicy {
    static constexpr std::string_view TermsOfServiceUrl = "https://orvex.example/privacy";
    static constexpr std::string_view AnalyticsPolicyUrl = "https://analytics.example/privacy";
    static constexpr std::string_view AdNetworkPolicyUrl = "https://ads.example/privacy";
    // The platform layer has no system browser; the address is logged in its place.
    static void OpenPage(std::string_view url) { engine::Debug::Log("Open URL " + std::string(url)); }
};

class ViewPrivacy final : public View2D {
public:
    engine::Ref<engine::Button> termsOfService;
    engine::Ref<engine::Button> analyticsPolicy;
    engine::Ref<engine::Button> adNetworkPolicy;
    engine::Ref<engine::Toggle> personalizedAds;
    engine::Ref<engine::Button> agree;
};

}  // namespace Quorvin::Orvex::Core
