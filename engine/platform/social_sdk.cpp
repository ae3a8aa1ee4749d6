// Sections: the SDK's calls | controls | completion | the one in use
#include "engine/platform/social_sdk.h"

#include <utility>

#include "engine/loop/engine.h"
#include "engine/storage/json.h"

namespace engine {

// ---- the SDK's calls ----

void SimulatedSocialSdk::Init(std::function<void()> onInitComplete) {
    log_.push_back("Init");
    ++initCalls_;
    // Only the first waiting call starts the countdown; later calls join it. With a delay of 3, a
    // second Init one frame later completes together with the first.
    if (waiting_.empty()) framesLeft_ = initDelayFrames_;
    waiting_.push_back(std::move(onInitComplete));
}

void SimulatedSocialSdk::ActivateApp() {
    log_.push_back("ActivateApp");
    ++activations_;
}

void SimulatedSocialSdk::LogPurchase(std::string_view amount, std::string_view currency,
                                     const SocialParameters& parameters) {
    log_.push_back("LogPurchase " + std::string(amount) + " " + std::string(currency));
    events_.push_back(Record{"purchase", std::string(amount), std::string(currency), parameters});
}

void SimulatedSocialSdk::LogAppEvent(std::string_view name, const SocialParameters& parameters) {
    log_.push_back("LogAppEvent " + std::string(name));
    events_.push_back(Record{std::string(name), {}, {}, parameters});
}

// ---- controls ----

void SimulatedSocialSdk::LoadControlsJson(const nlohmann::json& document, std::string_view source) {
    JsonView root(document, std::string(source));
    if (!document.is_object()) root.Fail("expected object");
    // Each field falls back to its current value, so one left out stays as it was. Members are
    // assigned only after every check, so a document that throws changes nothing.
    const bool initialized = root.Bool("initialized", initialized_);
    const int32_t delay = root.Int("initDelayFrames", initDelayFrames_);
    if (delay < 0) root.Member("initDelayFrames").Fail("expected a count of frames (0 or more)");
    const bool never = root.Bool("initNeverCompletes", initNeverCompletes_);
    initialized_ = initialized;
    initDelayFrames_ = delay;
    initNeverCompletes_ = never;
}

void SimulatedSocialSdk::LoadControlsFile(const std::filesystem::path& path) {
    LoadControlsJson(ReadJsonFile(path), path.string());
}

// Clears only what was recorded; the controls and waiting callbacks stay.
void SimulatedSocialSdk::ClearRecords() {
    activations_ = 0;
    initCalls_ = 0;
    events_.clear();
    log_.clear();
}

// Waiting callbacks are dropped without being run. The object keeps its address, so references to
// it stay valid.
void SimulatedSocialSdk::Reset() {
    *this = SimulatedSocialSdk();
}

// ---- completion ----

void SimulatedSocialSdk::EndOfFrame() {
    if (waiting_.empty() || initNeverCompletes_) return;
    // Tested before counting down: a delay of 2 goes to 1, then 0, and the third frame end
    // completes.
    if (framesLeft_ > 0) {
        --framesLeft_;
        return;
    }
    CompleteInit();
}

void SimulatedSocialSdk::CompleteInit() {
    if (waiting_.empty()) return;
    // Set before the callbacks run, so that they already see the SDK as initialised.
    initialized_ = true;
    log_.push_back("-> init complete");
    // The list is emptied first because a callback may call Init again; that call then waits for
    // its own completion instead of changing the list being walked.
    std::vector<std::function<void()>> callbacks = std::exchange(waiting_, {});
    for (auto& callback : callbacks)
        if (callback) callback();
}

// ---- the one in use ----

// Never destroyed: components that live as long as the process may still call it during exit.
SimulatedSocialSdk& SocialNetwork::Simulated() {
    static auto* sdk = new SimulatedSocialSdk();
    return *sdk;
}

SocialSdk& SocialNetwork::Service() {
    return Simulated();
}

void SocialNetwork::Install() {
    Simulated().Reset();
    static int hook = 0;
    Engine::Instance().AddHookOnce(hook, FramePhase::EndOfFrame, [](float) { Simulated().EndOfFrame(); });
}

}  // namespace engine
