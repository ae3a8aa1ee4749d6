// Sections: RewardedAd | Interstitial | Ads
#include "services/ads/ads.h"

#include "engine/core/debug.h"
#include "engine/loop/application.h"

namespace Quorvin::Orvex::Core {

namespace {

engine::AdSdk& Sdk() {
    return engine::Advertising::Service();
}

}  // namespace

// ---- RewardedAd ----

bool RewardedAd::CanShow(std::string_view) const {
    // The started check comes first, so the SDK is not asked anything before Initialize has run.
    return Ads::IsInitialized() && Sdk().IsLoaded(engine::AdType::RewardedVideo);
}

void RewardedAd::CacheAd() {
    if (Ads::IsInitialized()) Sdk().Cache(engine::AdType::RewardedVideo);
}

engine::Routine RewardedAd::Show(std::string) {
    // Clears the last outcome before the wait below; a Success left from an earlier show would end
    // that wait at once and pass for this one.
    result = Result::None;
    // Before the SDK is up nothing would ever answer: the show fails at once.
    if (!Ads::IsInitialized()) {
        result = Result::Fail;
        co_return;
    }
    Sdk().Show(engine::AdType::RewardedVideo);
    while (result == Result::None) co_yield nullptr;
}

void RewardedAd::onRewardedVideoShowFailed() {
    result = Result::Fail;
}

void RewardedAd::onRewardedVideoClosed(bool finished) {
    engine::Debug::Log(std::string("onRewardedVideoClosed ") + (finished ? "True" : "False"));
    // Closing early gives the same Fail as a video that could not be shown; callers reading only
    // the result cannot tell the two apart.
    result = finished ? Result::Success : Result::Fail;
}

// ---- Interstitial ----

bool Interstitial::CanShow(std::string_view placement) const {
    return Ads::IsInitialized() && Sdk().CanShow(engine::AdType::Interstitial, placement);
}

engine::Routine Interstitial::Show(std::string placement) {
    if (!Ads::IsInitialized()) {
        active = false;
        co_return;
    }
    // Raised before the SDK is called, so that an answer arriving during that call is not
    // overwritten and the wait still ends.
    active = true;
    Sdk().Show(engine::AdType::Interstitial, placement);
    while (active) co_yield nullptr;
}

void Interstitial::onInterstitialShowFailed() {
    active = false;
}

void Interstitial::onInterstitialClosed() {
    active = false;
}

// ---- Ads ----

void Ads::Initialize() {
    if (initialized_) return;
    // Inside the editor the SDK stays off: shows fail at once there.
    if (engine::Application::isEditor()) return;
    initialized_ = true;
    engine::AdSdk& sdk = Sdk();
    sdk.DisableNetwork(disabledNetwork);
    sdk.Initialize(appKey, formats, personalizedAds);
    // The SDK gets pointers to the static wrappers, which stay at the same address for the whole
    // run.
    sdk.SetRewardedVideoCallbacks(&rewardedAd);
    sdk.SetInterstitialCallbacks(&interstitial);
    engine::Debug::Log("getPluginVersion " + sdk.GetPluginVersion());
}

void Ads::SetPersonalizedAds(bool consent) {
    personalizedAds = consent;
    if (initialized_) engine::Advertising::Service().UpdateConsent(consent);
}

void Ads::ResetForTests() {
    initialized_ = false;
    personalizedAds = false;
    // Assigned in place, so a listener pointer the SDK already holds still points at the wrapper.
    rewardedAd = RewardedAd();
    interstitial = Interstitial();
}

}  // namespace Quorvin::Orvex::Core
