// Sections: the SDK's calls | controls | answers | the one in use
#include "engine/platform/ad_sdk.h"

#include <utility>

#include "engine/loop/engine.h"
#include "engine/storage/json.h"

namespace engine {

// ---- the SDK's calls ----

void SimulatedAdSdk::DisableNetwork(std::string_view network) {
    log_.push_back("DisableNetwork " + std::string(network));
}

// Records the start and lets Ready answer true, unless the outcome is NotLoaded. A second call
// overwrites the stored values. The log line carries the ad types in decimal (3 | 128 gives 131)
// and leaves the app key out; AppKey returns it.
void SimulatedAdSdk::Initialize(std::string_view appKey, int32_t adTypes, bool hasConsent) {
    log_.push_back("Initialize " + std::to_string(adTypes) + " consent=" + (hasConsent ? "1" : "0"));
    initialized_ = true;
    appKey_ = appKey;
    adTypes_ = adTypes;
    consent_ = hasConsent;
}

void SimulatedAdSdk::UpdateConsent(bool hasConsent) {
    log_.push_back(std::string("UpdateConsent ") + (hasConsent ? "1" : "0"));
    consent_ = hasConsent;
}

void SimulatedAdSdk::SetRewardedVideoCallbacks(RewardedVideoListener* listener) {
    log_.push_back("SetRewardedVideoCallbacks");
    // Deliver reads this pointer when an answer goes out, so an answer asked for earlier reaches
    // the listener that is set at that moment.
    rewarded_ = listener;
}

void SimulatedAdSdk::SetInterstitialCallbacks(InterstitialListener* listener) {
    log_.push_back("SetInterstitialCallbacks");
    interstitial_ = listener;
}

std::string SimulatedAdSdk::GetPluginVersion() {
    return std::string(PluginVersion);
}

bool SimulatedAdSdk::IsLoaded(int32_t adType) {
    log_.push_back("IsLoaded " + std::to_string(adType));
    // The type goes into the log but does not affect the answer: rewarded videos and interstitials
    // are ready or not together.
    return Ready();
}

void SimulatedAdSdk::Cache(int32_t adType) {
    log_.push_back("Cache " + std::to_string(adType));
    // The answer is chosen now, not when it is delivered, so changing the outcome while it waits
    // does not alter it.
    Queue(adType, Ready() ? Callback::Loaded : Callback::FailedToLoad);
}

bool SimulatedAdSdk::CanShow(int32_t adType, std::string_view placement) {
    log_.push_back("CanShow " + std::to_string(adType) + " " + std::string(placement));
    return Ready();
}

bool SimulatedAdSdk::Show(int32_t adType) {
    log_.push_back("Show " + std::to_string(adType));
    return StartShow(adType);
}

// The placement only names the spot in the SDK's reports; the video is the same.
bool SimulatedAdSdk::Show(int32_t adType, std::string_view placement) {
    log_.push_back("Show " + std::to_string(adType) + " " + std::string(placement));
    return StartShow(adType);
}

// Shared by both Show overloads, which differ in their log line. Turns the current outcome into
// the run of callbacks the listener will hear and queues them without calling anyone.
bool SimulatedAdSdk::StartShow(int32_t adType) {
    if (!Ready()) {
        // A refused show is still answered through the listener, so a caller that ignores the
        // return value hears about it too.
        Queue(adType, Callback::ShowFailed);
        return false;
    }
    // Callbacks queued here share one delay, so they come due in the same frame and are delivered
    // in the order they were queued.
    switch (outcome_) {
        case AdOutcome::Completes:
            Queue(adType, Callback::Shown);
            // Finished carries the reward, so it is queued just for rewarded videos, between shown
            // and closed.
            if (adType == AdType::RewardedVideo) Queue(adType, Callback::Finished);
            Queue(adType, Callback::ClosedFinished);
            break;
        case AdOutcome::Skipped:
            Queue(adType, Callback::Shown);
            Queue(adType, Callback::ClosedEarly);
            break;
        case AdOutcome::FailsToShow:
        case AdOutcome::NotLoaded:
            Queue(adType, Callback::ShowFailed);
            break;
    }
    // True means the show was accepted, not that it will succeed: with FailsToShow the caller gets
    // true and then a show-failed callback.
    return true;
}

// ---- controls ----

void SimulatedAdSdk::LoadControlsJson(const nlohmann::json& document, std::string_view source) {
    JsonView root(document, std::string(source));
    if (!document.is_object()) root.Fail("expected object");
    // The current outcome is the fallback, so a document that leaves the field out keeps it. The
    // delay below works the same way.
    const AdOutcome outcome = root.Enum("outcome",
                                        {{"completes", AdOutcome::Completes},
                                         {"skipped", AdOutcome::Skipped},
                                         {"failsToShow", AdOutcome::FailsToShow},
                                         {"notLoaded", AdOutcome::NotLoaded}},
                                        outcome_);
    const int32_t delay = root.Int("delayFrames", delayFrames_);
    // A negative delay in a document is an error, whereas SetDelayFrames turns one into 0.
    if (delay < 0) root.Member("delayFrames").Fail("expected a count of frames (0 or more)");
    // Stored after both fields have passed their checks, so a document with a good outcome and a
    // bad delay changes neither.
    outcome_ = outcome;
    delayFrames_ = delay;
}

void SimulatedAdSdk::LoadControlsFile(const std::filesystem::path& path) {
    // The path is passed as the source name, so errors in the controls point to the file.
    LoadControlsJson(ReadJsonFile(path), path.string());
}

// Assigns a fresh object over this one. Pending answers are dropped undelivered and the listeners
// are forgotten, while references obtained from Advertising::Simulated stay valid because the
// object keeps its address.
void SimulatedAdSdk::Reset() {
    *this = SimulatedAdSdk();
}

// ---- answers ----

void SimulatedAdSdk::Queue(int32_t adType, Callback callback) {
    // The delay is copied into the answer, so a later SetDelayFrames affects later answers but not
    // this one.
    pending_.push_back(Answer{adType, callback, delayFrames_});
}

void SimulatedAdSdk::EndOfFrame() {
    if (pending_.empty()) return;
    // Due answers leave the queue before any is delivered: a listener may show the next video at once.
    std::vector<Answer> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        // An answer with delay 2 counts down to 1 and 0 at the first two frame ends and goes out
        // at the third; with delay 0 it goes out at the first.
        if (it->framesLeft > 0) {
            --it->framesLeft;
            ++it;
        } else {
            due.push_back(*it);
            // Erase returns the element after the removed one, so the iterator must not be
            // advanced again here or one answer would be skipped.
            it = pending_.erase(it);
        }
    }
    // What a listener asks for during this loop lands in pending_ and waits for a later frame end,
    // even with delay 0, so a listener that shows again from its closed callback cannot loop
    // forever within one frame.
    for (const Answer& answer : due) Deliver(answer);
}

void SimulatedAdSdk::DeliverAll() {
    // Takes the whole queue and leaves it empty. Answers queued by listeners during delivery stay
    // pending after the return.
    std::vector<Answer> due = std::exchange(pending_, {});
    for (const Answer& answer : due) Deliver(answer);
}

void SimulatedAdSdk::Deliver(const Answer& answer) {
    // Any type other than RewardedVideo falls through to the interstitial listener below. The log
    // line is written before the callback and even without a listener, so the log shows an answer
    // ahead of the calls the listener makes in response.
    if (answer.adType == AdType::RewardedVideo) {
        RewardedVideoListener* l = rewarded_;
        switch (answer.callback) {
            case Callback::Loaded:
                log_.push_back("-> onRewardedVideoLoaded");
                if (l) l->onRewardedVideoLoaded(false);
                break;
            case Callback::FailedToLoad:
                log_.push_back("-> onRewardedVideoFailedToLoad");
                if (l) l->onRewardedVideoFailedToLoad();
                break;
            case Callback::ShowFailed:
                log_.push_back("-> onRewardedVideoShowFailed");
                if (l) l->onRewardedVideoShowFailed();
                break;
            case Callback::Shown:
                log_.push_back("-> onRewardedVideoShown");
                if (l) l->onRewardedVideoShown();
                break;
            case Callback::Finished:
                log_.push_back("-> onRewardedVideoFinished");
                if (l) l->onRewardedVideoFinished(RewardAmount, std::string(RewardName));
                break;
            case Callback::ClosedFinished:
            case Callback::ClosedEarly: {
                // Both ways of closing use one callback; the flag tells the listener whether the
                // video ran to its end.
                const bool finished = answer.callback == Callback::ClosedFinished;
                log_.push_back(std::string("-> onRewardedVideoClosed ") + (finished ? "True" : "False"));
                if (l) l->onRewardedVideoClosed(finished);
                break;
            }
        }
        return;
    }
    InterstitialListener* l = interstitial_;
    switch (answer.callback) {
        case Callback::Loaded:
            log_.push_back("-> onInterstitialLoaded");
            if (l) l->onInterstitialLoaded(false);
            break;
        case Callback::FailedToLoad:
            log_.push_back("-> onInterstitialFailedToLoad");
            if (l) l->onInterstitialFailedToLoad();
            break;
        case Callback::ShowFailed:
            log_.push_back("-> onInterstitialShowFailed");
            if (l) l->onInterstitialShowFailed();
            break;
        case Callback::Shown:
            log_.push_back("-> onInterstitialShown");
            if (l) l->onInterstitialShown();
            break;
        // Interstitials have no finished callback, so nothing is logged or called.
        case Callback::Finished:
            break;
        // The interstitial callback takes no flag, so a skipped one and one watched to its end
        // look the same to the listener.
        case Callback::ClosedFinished:
        case Callback::ClosedEarly:
            log_.push_back("-> onInterstitialClosed");
            if (l) l->onInterstitialClosed();
            break;
    }
}

// ---- the one in use ----

// Never destroyed: listeners that live as long as the process may still be set during exit.
SimulatedAdSdk& Advertising::Simulated() {
    static auto* sdk = new SimulatedAdSdk();
    return *sdk;
}

AdSdk& Advertising::Service() {
    return Simulated();
}

void Advertising::Install() {
    // Clears what an earlier run left behind, including its listeners, so callers must set their
    // listeners after Install.
    Simulated().Reset();
    // Static, so repeated installs hand the same variable to AddHookOnce.
    static int hook = 0;
    Engine::Instance().AddHookOnce(hook, FramePhase::EndOfFrame, [](float) { Simulated().EndOfFrame(); });
}

}  // namespace engine
