// Remote settings: tuning values a server can change without an update of the game. The service fetches
// them (the platform does it once at launch, and on request) and announces each fetch on the main thread
// between frames: before it goes out, when it completed, and, after a successful fetch, that the values
// were updated. Values live in memory only; a new session has none until its first fetch succeeds.
//
// RemoteSettingsService is what the game calls; SimulatedRemoteSettings is the implementation in use, a
// server the tests and the app control (values to serve, how the next fetch ends, a log of calls).
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/event.h"

namespace engine {

class RemoteSettingsService {
public:
    virtual ~RemoteSettingsService() = default;

    Event<> beforeFetchFromServer;
    // wasUpdatedFromServer, settingsChanged, serverResponse (an HTTP status; 0 when there was no network).
    Event<bool, bool, int32_t> completed;
    Event<> updated;  // the values of a successful fetch are in place

    // A value of the last successful fetch; the default when the key was not sent or is of another kind
    // (a whole number also reads as a float, a fraction never as an int).
    virtual int32_t GetInt(std::string_view key, int32_t defaultValue) = 0;
    virtual float GetFloat(std::string_view key, float defaultValue) = 0;
    virtual bool HasKey(std::string_view key) = 0;
    // Asks for a fetch; it is answered between frames.
    virtual void ForceUpdate() = 0;
};

enum class RemoteFetchOutcome { Succeeds, Fails, Offline };

class SimulatedRemoteSettings final : public RemoteSettingsService {
public:
    static constexpr int32_t ResponseOk = 200;
    static constexpr int32_t ResponseServerError = 500;
    static constexpr int32_t ResponseOffline = 0;

    int32_t GetInt(std::string_view key, int32_t defaultValue) override;
    float GetFloat(std::string_view key, float defaultValue) override;
    bool HasKey(std::string_view key) override;
    void ForceUpdate() override;

    // --- test controls: the server side ---
    void SetServerInt(std::string_view key, int32_t value);
    void SetServerFloat(std::string_view key, float value);
    void RemoveServerValue(std::string_view key);
    void ClearServerValues();
    void SetFetchOutcome(RemoteFetchOutcome outcome) { outcome_ = outcome; }
    RemoteFetchOutcome FetchOutcome() const { return outcome_; }
    // Frames a fetch waits before it is answered; 0 answers at the end of the frame it was asked in. A
    // fetch already waiting (the launch fetch) waits that long from now.
    void SetResponseDelayFrames(int32_t frames);

    // Server values and the fetch outcome from a JSON object:
    //   {"values": {"minutesBeforeCharge": 15, "dailySpeedIncrease": 2.5}, "fetch": "succeeds"}
    // "fetch" is one of "succeeds", "fails", "offline" and may be left out. Whole numbers are ints,
    // others floats. Replaces the server values. Errors (engine::JsonError) name the source and field.
    void LoadServerJson(const nlohmann::json& document, std::string_view source);
    void LoadServerFile(const std::filesystem::path& path);

    // --- the exchange ---
    bool FetchPending() const { return pending_; }
    // One frame has ended: a fetch whose delay has run out is answered. The frame hook calls it.
    void EndOfFrame();
    // Answers the pending fetch now, whatever its delay.
    void Deliver();

    // Every call of the game and every answer, in order ("GetInt minutesBeforeCharge", "ForceUpdate",
    // "fetch succeeds 200").
    const std::vector<std::string>& CallLog() const { return log_; }
    void ClearCallLog() { log_.clear(); }

    // No values on either side, fetches succeed at once, nothing pending, an empty log. Listeners stay:
    // each subscriber removes its own.
    void Reset();

private:
    struct Value {
        bool isFloat = false;
        int32_t i = 0;
        float f = 0.0f;
        bool operator==(const Value&) const = default;
    };
    using Values = std::map<std::string, Value, std::less<>>;

    const Value* Find(std::string_view key) const;

    Values server_;
    Values cache_;  // what the game reads: the last successful fetch
    RemoteFetchOutcome outcome_ = RemoteFetchOutcome::Succeeds;
    int32_t delayFrames_ = 0;
    int32_t framesLeft_ = 0;
    bool pending_ = false;
    std::vector<std::string> log_;
};

class RemoteSettings {
public:
    // The service in use.
    static RemoteSettingsService& Service();
    static SimulatedRemoteSettings& Simulated();
    // Resets the simulation, hooks its answers into the end of every frame and asks for the launch
    // fetch, as the platform does when the app starts. Call after Engine::ResetAll (the app and the test
    // World do).
    static void Install();
};

}  // namespace engine
