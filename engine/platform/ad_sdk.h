// The advertising mediation SDK: started once with the app key, the ad types and the player's consent;
// loads and shows rewarded videos and interstitials, and reports each one's course to the listener set
// for its type, on the main thread between frames.
//
// AdSdk is what the game calls; SimulatedAdSdk is the implementation in use, whose controls decide how
// the videos shown from now on end (watched to the end, skipped, failing to show, or never loaded) and
// how many frames their answers take, and which keeps a log of every call.
//
// Sections: types and listeners | the SDK | the simulation | the one in use
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// ---- types and listeners ----

// The SDK's ad-type flags; Initialize takes them or-ed together.
namespace AdType {
constexpr int32_t Interstitial = 3;
constexpr int32_t RewardedVideo = 128;
}  // namespace AdType

class RewardedVideoListener {
public:
    virtual ~RewardedVideoListener() = default;
    virtual void onRewardedVideoLoaded(bool precache) = 0;
    virtual void onRewardedVideoFailedToLoad() = 0;
    virtual void onRewardedVideoShowFailed() = 0;
    virtual void onRewardedVideoShown() = 0;
    virtual void onRewardedVideoFinished(double amount, const std::string& name) = 0;
    virtual void onRewardedVideoClosed(bool finished) = 0;
    virtual void onRewardedVideoExpired() = 0;
    virtual void onRewardedVideoClicked() = 0;
};

class InterstitialListener {
public:
    virtual ~InterstitialListener() = default;
    virtual void onInterstitialLoaded(bool isPrecache) = 0;
    virtual void onInterstitialFailedToLoad() = 0;
    virtual void onInterstitialShowFailed() = 0;
    virtual void onInterstitialShown() = 0;
    virtual void onInterstitialClosed() = 0;
    virtual void onInterstitialClicked() = 0;
    virtual void onInterstitialExpired() = 0;
};

// ---- the SDK ----

class AdSdk {
public:
    virtual ~AdSdk() = default;

    virtual void DisableNetwork(std::string_view network) = 0;
    virtual void Initialize(std::string_view appKey, int32_t adTypes, bool hasConsent) = 0;
    // The player's consent changed while the SDK runs: the ads requested from now on follow it.
    virtual void UpdateConsent(bool hasConsent) = 0;
    // The listeners are not owned; they must outlive the SDK's use of them (null unsets).
    virtual void SetRewardedVideoCallbacks(RewardedVideoListener* listener) = 0;
    virtual void SetInterstitialCallbacks(InterstitialListener* listener) = 0;
    virtual std::string GetPluginVersion() = 0;

    virtual bool IsLoaded(int32_t adType) = 0;
    virtual void Cache(int32_t adType) = 0;
    virtual bool CanShow(int32_t adType, std::string_view placement) = 0;
    // Each show is answered by the listener of its type: shown, then closed, or show-failed.
    virtual bool Show(int32_t adType) = 0;
    virtual bool Show(int32_t adType, std::string_view placement) = 0;
};

// ---- the simulation ----

// How the videos shown from now on end.
enum class AdOutcome {
    Completes,    // watched to the end: shown, (rewarded: finished,) closed after its end
    Skipped,      // closed before its end
    FailsToShow,  // the show fails
    NotLoaded,    // nothing is ever loaded: not loaded, cannot show, caching fails, a show fails
};

class SimulatedAdSdk final : public AdSdk {
public:
    static constexpr std::string_view PluginVersion = "sim-1.0";
    static constexpr double RewardAmount = 1.0;
    static constexpr std::string_view RewardName = "reward";

    void DisableNetwork(std::string_view network) override;
    void Initialize(std::string_view appKey, int32_t adTypes, bool hasConsent) override;
    void UpdateConsent(bool hasConsent) override;
    void SetRewardedVideoCallbacks(RewardedVideoListener* listener) override;
    void SetInterstitialCallbacks(InterstitialListener* listener) override;
    std::string GetPluginVersion() override;
    bool IsLoaded(int32_t adType) override;
    void Cache(int32_t adType) override;
    bool CanShow(int32_t adType, std::string_view placement) override;
    bool Show(int32_t adType) override;
    bool Show(int32_t adType, std::string_view placement) override;

    // --- test controls ---
    void SetOutcome(AdOutcome outcome) { outcome_ = outcome; }
    AdOutcome Outcome() const { return outcome_; }
    // Frames an answer waits; 0 answers at the end of the frame it was asked in.
    void SetDelayFrames(int32_t frames) { delayFrames_ = frames < 0 ? 0 : frames; }

    // The controls from a JSON object: {"outcome": "completes", "delayFrames": 2}, where "outcome" is
    // one of "completes", "skipped", "failsToShow", "notLoaded"; either may be left out. Errors
    // (engine::JsonError) name the source and the field.
    void LoadControlsJson(const nlohmann::json& document, std::string_view source);
    void LoadControlsFile(const std::filesystem::path& path);

    // --- what the game did ---
    bool Initialized() const { return initialized_; }
    bool Consent() const { return consent_; }
    int32_t AdTypes() const { return adTypes_; }
    const std::string& AppKey() const { return appKey_; }
    // Every call, in order ("DisableNetwork n", "Initialize 131 consent=1", "UpdateConsent 0",
    // "SetRewardedVideoCallbacks", "IsLoaded 128", "Cache 128", "CanShow 3 EndOfRun", "Show 128", "Show 3
    // EndOfRun"), and each answer as it is delivered ("-> onRewardedVideoClosed True").
    const std::vector<std::string>& CallLog() const { return log_; }
    void ClearCallLog() { log_.clear(); }
    bool AnswersPending() const { return !pending_.empty(); }

    // One frame has ended: answers whose delay has run out are delivered. The frame hook calls it.
    void EndOfFrame();
    // Delivers every pending answer now, whatever its delay.
    void DeliverAll();

    // Not started, no listeners, videos complete at once, nothing pending, an empty log.
    void Reset();

private:
    enum class Callback { Loaded, FailedToLoad, ShowFailed, Shown, Finished, ClosedFinished, ClosedEarly };
    struct Answer {
        int32_t adType;
        Callback callback;
        int32_t framesLeft;
    };

    bool Ready() const { return initialized_ && outcome_ != AdOutcome::NotLoaded; }
    bool StartShow(int32_t adType);
    void Queue(int32_t adType, Callback callback);
    void Deliver(const Answer& answer);

    bool initialized_ = false;
    bool consent_ = false;
    int32_t adTypes_ = 0;
    std::string appKey_;
    RewardedVideoListener* rewarded_ = nullptr;
    InterstitialListener* interstitial_ = nullptr;
    AdOutcome outcome_ = AdOutcome::Completes;
    int32_t delayFrames_ = 0;
    std::vector<Answer> pending_;
    std::vector<std::string> log_;
};

// ---- the one in use ----

class Advertising {
public:
    static AdSdk& Service();
    static SimulatedAdSdk& Simulated();
    // Resets the simulation and hooks its answers into the end of every frame. Call after
    // Engine::ResetAll (the app and the test World do).
    static void Install();
};

}  // namespace engine
