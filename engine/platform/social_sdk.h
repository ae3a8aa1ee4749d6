// The social-network SDK, used for app activations and analytics events: it is initialised once (the
// completion arrives on the main thread between frames), reports app activations, purchases and named
// app events with a map of parameters.
//
// SocialSdk is what the game calls; SimulatedSocialSdk is the implementation in use, whose controls
// decide whether and when an initialisation completes, and which records every activation and event.
//
// Sections: names and values | the SDK | the simulation | the one in use
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// ---- names and values ----

// The SDK's own standard event and parameter names.
namespace SocialNames {
constexpr std::string_view EventAchievedLevel = "AchievedLevel";
constexpr std::string_view EventAdImpression = "AdImpression";
constexpr std::string_view EventCompletedTutorial = "CompletedTutorial";
constexpr std::string_view ParamLevel = "Level";
constexpr std::string_view ParamDescription = "Description";
constexpr std::string_view ParamSuccess = "Success";
}  // namespace SocialNames

using SocialValue = std::variant<int32_t, std::string>;
using SocialParameters = std::map<std::string, SocialValue, std::less<>>;

// ---- the SDK ----

class SocialSdk {
public:
    virtual ~SocialSdk() = default;

    virtual bool IsInitialized() = 0;
    // onInitComplete runs on the main thread once the SDK is up.
    virtual void Init(std::function<void()> onInitComplete) = 0;
    virtual void ActivateApp() = 0;
    // amount: the price as exact decimal text ("4.99"); currency: its ISO code.
    virtual void LogPurchase(std::string_view amount, std::string_view currency,
                             const SocialParameters& parameters) = 0;
    virtual void LogAppEvent(std::string_view name, const SocialParameters& parameters) = 0;
};

// ---- the simulation ----

class SimulatedSocialSdk final : public SocialSdk {
public:
    // What reached the network. A purchase has the name "purchase", its amount and currency.
    struct Record {
        std::string name;
        std::string amount;
        std::string currency;
        SocialParameters parameters;
    };

    bool IsInitialized() override { return initialized_; }
    void Init(std::function<void()> onInitComplete) override;
    void ActivateApp() override;
    void LogPurchase(std::string_view amount, std::string_view currency,
                     const SocialParameters& parameters) override;
    void LogAppEvent(std::string_view name, const SocialParameters& parameters) override;

    // --- test controls ---
    // Up already (as after an earlier start), or not.
    void SetInitialized(bool initialized) { initialized_ = initialized; }
    // An initialisation completes this many frames after it was asked (0: at the end of that frame).
    void SetInitDelayFrames(int32_t frames) { initDelayFrames_ = frames < 0 ? 0 : frames; }
    // An initialisation never completes (no network, say).
    void SetInitNeverCompletes(bool never) { initNeverCompletes_ = never; }
    // The controls from a JSON object: {"initialized": false, "initDelayFrames": 3,
    // "initNeverCompletes": false}; each may be left out. Errors (engine::JsonError) name the source
    // and the field.
    void LoadControlsJson(const nlohmann::json& document, std::string_view source);
    void LoadControlsFile(const std::filesystem::path& path);

    // --- what the game did ---
    int32_t Activations() const { return activations_; }
    int32_t InitCalls() const { return initCalls_; }
    bool InitPending() const { return !waiting_.empty(); }
    const std::vector<Record>& Events() const { return events_; }
    // Every call in order ("Init", "ActivateApp", "LogPurchase 4.99 EUR", "LogAppEvent CompletedTutorial")
    // and the completion ("-> init complete").
    const std::vector<std::string>& CallLog() const { return log_; }
    void ClearRecords();

    // One frame has ended: an initialisation whose delay has run out completes. The frame hook calls it.
    void EndOfFrame();
    // Completes a waiting initialisation now.
    void CompleteInit();

    // Not initialised, initialisations complete at the end of the frame, nothing recorded.
    void Reset();

private:
    bool initialized_ = false;
    int32_t initDelayFrames_ = 0;
    bool initNeverCompletes_ = false;
    int32_t framesLeft_ = 0;
    std::vector<std::function<void()>> waiting_;
    int32_t activations_ = 0;
    int32_t initCalls_ = 0;
    std::vector<Record> events_;
    std::vector<std::string> log_;
};

// ---- the one in use ----

class SocialNetwork {
public:
    static SocialSdk& Service();
    static SimulatedSocialSdk& Simulated();
    // Resets the simulation and hooks its completions into the end of every frame. Call after
    // Engine::ResetAll (the app and the test World do).
    static void Install();
};

}  // namespace engine
