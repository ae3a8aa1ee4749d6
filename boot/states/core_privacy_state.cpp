/*
 * Shows the consent screen and, on agreement, stores the answer before starting the ads and
 * choosing the next state. OnEnter wires the buttons to this state and OnLeave unwires them, so
 * the two must stay matched. Consent is kept as a version number, which the language state
 * compares to decide whether this screen can be skipped.
 */
#include "boot/states/core_privacy_state.h"

#include <string>

#include "boot/states/core_scene_states.h"
#include "engine/core/debug.h"
#include "engine/storage/prefs.h"
#include "framework/time/time_provider.h"
#include "overlay/view_privacy.h"
#include "services/ads/ads.h"

namespace Quorvin::Orvex::Core {

void CorePrivacyState::OnEnter() {
    engine::Debug::Log("CorePrivacyState OnEnter");
    TimeProvider::timeScale = 1.0f;
    ViewPrivacy* view = View::Get<ViewPrivacy>();
    view->termsOfService->onClick.Add([this] { OnTermsOfService(); });
    view->analyticsPolicy->onClick.Add([this] { OnAnalyticsPolicy(); });
    view->adNetworkPolicy->onClick.Add([this] { OnAdNetworkPolicy(); });
    // The listeners capture this state and the view outlives a visit, so a listener left behind
    // would run a second time after the next entry.
    view->agree->onClick.Add([this] { OnAgree(); });
    // A first start offers personalised ads switched on.
    Ads::personalizedAds = engine::Prefs::GetInt("personalizedAds", 1) == 1;
    view->personalizedAds->SetIsOn(Ads::personalizedAds);
    view->Show();
    context->SetClearCamera(true);
}

void CorePrivacyState::OnLeave() {
    ViewPrivacy* view = View::Get<ViewPrivacy>();
    view->termsOfService->onClick.RemoveAllListeners();
    view->analyticsPolicy->onClick.RemoveAllListeners();
    view->adNetworkPolicy->onClick.RemoveAllListeners();
    view->agree->onClick.RemoveAllListeners();
    view->Hide();
    context->SetClearCamera(false);
}

void CorePrivacyState::OnTermsOfService() {
    PrivacyPolicy::OpenPage(PrivacyPolicy::TermsOfServiceUrl);
}
void CorePrivacyState::OnAnalyticsPolicy() {
    PrivacyPolicy::OpenPage(PrivacyPolicy::AnalyticsPolicyUrl);
}
void CorePrivacyState::OnAdNetworkPolicy() {
    PrivacyPolicy::OpenPage(PrivacyPolicy::AdNetworkPolicyUrl);
}

// The toggle is read back here, so changes made on the screen count from agreement on.
// Ads::personalizedAds is set before Ads::Initialize, and the preferences are saved before the
// state changes.
void CorePrivacyState::OnAgree() {
    Ads::personalizedAds = View::Get<ViewPrivacy>()->personalizedAds->isOn();
    engine::Prefs::SetInt("privacyVersion", CoreContext::privacyVersion);
    engine::Prefs::SetInt("personalizedAds", Ads::personalizedAds ? 1 : 0);
    engine::Prefs::Save();
    Ads::Initialize();
    if (engine::Prefs::GetInt("PlayedTutorial", 0) == 1)
        machine->ActivateBehaviour<CoreHomeState>();
    else
        machine->ActivateBehaviour<CoreTutorialState>();
}

}  // namespace Quorvin::Orvex::Core
