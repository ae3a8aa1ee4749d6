/*
 * Forwards game events to the social SDK and reports an app activation on waking and on each
 * resume. ActivateOrInitialize is the one path that brings the SDK up; the Log methods test
 * whether it is up and return early when it is not. Each of them builds its own parameter map and
 * hands it over within the same call, so no event state is kept between calls.
 */
#include "services/analytics/social_events.h"

#include <string>

#include "engine/platform/social_sdk.h"

namespace Quorvin::Orvex::Core {

namespace {

engine::SocialSdk& Sdk() {
    return engine::SocialNetwork::Service();
}

}  // namespace

void SocialEvents::ActivateOrInitialize() {
    if (Sdk().IsInitialized())
        Sdk().ActivateApp();
    else
        Sdk().Init([] { Sdk().ActivateApp(); });
}

void SocialEvents::Awake() {
    ActivateOrInitialize();
    instance_ = this;
}

// Takes the reference again, so a component that starts after another one's Awake becomes the one
// Instance() returns.
void SocialEvents::Start() {
    instance_ = this;
}

void SocialEvents::OnApplicationPause(bool paused) {
    // A resume while the SDK is still down calls Init again, and the activation then waits for its
    // callback.
    if (!paused) ActivateOrInitialize();
}

void SocialEvents::LogPurchaseEvent(std::string_view priceAmount, std::string_view priceCurrency,
                                    std::string_view itemName) {
    if (!Sdk().IsInitialized()) return;
    engine::SocialParameters parameters;
    parameters.emplace("package_name", std::string(bundleId));
    parameters.emplace("item", std::string(itemName));
    // Price and currency are arguments of the purchase call itself, so the map carries just the
    // package and the item.
    Sdk().LogPurchase(priceAmount, priceCurrency, parameters);
}

void SocialEvents::LogAchieveLevelEvent(std::string_view level) {
    if (!Sdk().IsInitialized()) return;
    engine::SocialParameters parameters;
    parameters.emplace(engine::SocialNames::ParamLevel, std::string(level));
    Sdk().LogAppEvent(engine::SocialNames::EventAchievedLevel, parameters);
}

void SocialEvents::LogRewardedAdsEvent() {
    if (!Sdk().IsInitialized()) return;
    engine::SocialParameters parameters;
    parameters.emplace("package_name", std::string(bundleId));
    parameters.emplace(engine::SocialNames::ParamDescription, std::string(RewardedAdsDescription));
    Sdk().LogAppEvent(engine::SocialNames::EventAdImpression, parameters);
}

void SocialEvents::LogCompleteTutorialEvent(std::string_view description, bool success) {
    if (!Sdk().IsInitialized()) return;
    engine::SocialParameters parameters;
    parameters.emplace(engine::SocialNames::ParamDescription, std::string(description));
    // Sent as the integer 1 or 0, not as a bool.
    parameters.emplace(engine::SocialNames::ParamSuccess, success ? 1 : 0);
    Sdk().LogAppEvent(engine::SocialNames::EventCompletedTutorial, parameters);
}

}  // namespace Quorvin::Orvex::Core
