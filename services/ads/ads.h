// Ads: the advertising SDK behind the game's own words. Ads starts the SDK once the player has answered
// the privacy question and holds the two format wrappers; RewardedAd shows a rewarded video and tells
// whether it was watched to the end; Interstitial shows an interstitial. Callers wait on a show by
// running its routine inside their own: it yields one frame at a time until the SDK has answered.
//
// Sections: RewardedAd | Interstitial | Ads
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/platform/ad_sdk.h"
#include "engine/routine/routine.h"

#ifndef ORVEX_AD_APP_KEY
#define ORVEX_AD_APP_KEY "000000000000000000000000000000000000000000000000"
#endif
#ifndef ORVEX_AD_DISABLED_NETWORK
#define ORVEX_AD_DISABLED_NETWORK "mediated_network"
#endif

namespace Quorvin::Orvex::Core {

// ---- RewardedAd ----

class RewardedAd final : public engine::RewardedVideoListener {
public:
    enum class Result { None = 0, Success = 1, Fail = 2 };

    // The last show's outcome, kept until the next show.
    Result result = Result::None;

    // Whether a rewarded video is ready; the SDK is asked by ad type alone.
    bool CanShow(std::string_view placement) const;
    void CacheAd();
    // Shows the rewarded video (whatever the placement) and ends once it is closed or failed to show.
    engine::Routine Show(std::string placement);

    void onRewardedVideoLoaded(bool precache) override {}
    void onRewardedVideoFailedToLoad() override {}
    void onRewardedVideoShowFailed() override;
    void onRewardedVideoShown() override {}
    // The reward amount is not used: closing after the end is what counts.
    void onRewardedVideoFinished(double amount, const std::string& name) override {}
    void onRewardedVideoClosed(bool finished) override;
    void onRewardedVideoExpired() override {}
    void onRewardedVideoClicked() override {}
};

// ---- Interstitial ----

class Interstitial final : public engine::InterstitialListener {
public:
    // An interstitial is being shown.
    bool active = false;

    bool CanShow(std::string_view placement) const;
    // Shows an interstitial for the placement and ends once it is gone.
    engine::Routine Show(std::string placement);

    void onInterstitialLoaded(bool isPrecache) override {}
    void onInterstitialFailedToLoad() override {}
    void onInterstitialShowFailed() override;
    void onInterstitialShown() override {}
    void onInterstitialClosed() override;
    void onInterstitialClicked() override {}
    void onInterstitialExpired() override {}
};

// ---- Ads ----

class Ads {
public:
    static constexpr std::string_view placementEndOfRun = "EndOfRun";
    static constexpr std::string_view placementEndOfRunForced = "EndOfRunForced";
    static constexpr std::string_view placementTicketsFull = "TicketsFull";
    // Interstitial (3) and rewarded video (128).
    static constexpr int32_t formats = engine::AdType::Interstitial | engine::AdType::RewardedVideo;
    // Build settings: the advertising application key and the mediated network left out.
    static constexpr std::string_view appKey = ORVEX_AD_APP_KEY;
    static constexpr std::string_view disabledNetwork = ORVEX_AD_DISABLED_NETWORK;

    // The wrappers exist from the start, so no caller ever meets a missing one; until the SDK is up they
    // have nothing to show (CanShow false, a show ends at once as failed).
    inline static RewardedAd rewardedAd;
    inline static Interstitial interstitial;
    // The player's consent to personalised advertising, handed to the SDK when it starts.
    inline static bool personalizedAds = false;

    // Starts the SDK with the current consent and hands it the wrappers as listeners; later calls do
    // nothing, as the SDK is started once per run of the app.
    static void Initialize();
    static bool IsInitialized() { return initialized_; }
    // A change of the consent: kept for the SDK's start and, once it runs, handed to it at once.
    static void SetPersonalizedAds(bool consent);

    // Tests: back to before the start.
    static void ResetForTests();

private:
    inline static bool initialized_ = false;
};

}  // namespace Quorvin::Orvex::Core
