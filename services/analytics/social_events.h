// SocialEvents: the game's wrapper of the social-network SDK, for app activations and analytics events.
// A component placed in a scene; the purchase wrapper and the tutorial reach it through Instance() and
// skip their reports when there is none. Every event is dropped, not queued, until the SDK is up.
#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"

#ifndef ORVEX_BUNDLE_ID
#define ORVEX_BUNDLE_ID "com.quorvin.orvex"
#endif

namespace Quorvin::Orvex::Core {

class SocialEvents : public engine::Behaviour {
public:
    // The app's bundle id (a build setting), sent as "package_name".
    static constexpr std::string_view bundleId = ORVEX_BUNDLE_ID;
    static constexpr std::string_view RewardedAdsDescription = "Rewarded Ads";

    // The live component; null when there is none.
    static SocialEvents* Instance() { return instance_.Get(); }
    static void ResetInstance() { instance_.Reset(); }

    // priceAmount: the store's price as exact decimal text ("4.99"); priceCurrency: its ISO code.
    void LogPurchaseEvent(std::string_view priceAmount, std::string_view priceCurrency,
                          std::string_view itemName);
    void LogAchieveLevelEvent(std::string_view level);
    void LogRewardedAdsEvent();
    void LogCompleteTutorialEvent(std::string_view description, bool success);

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;

private:
    // Reports an activation once the SDK is up, initialising it first when needed.
    static void ActivateOrInitialize();

    inline static engine::Ref<SocialEvents> instance_;
};

}  // namespace Quorvin::Orvex::Core
