/*
 * Plays a settings server in memory with two tables: server_, which the controls edit, and cache_,
 * which the game reads. ForceUpdate only marks a fetch pending; EndOfFrame counts down its delay
 * and Deliver ends it, copying server_ over cache_ when the outcome is Succeeds and leaving cache_
 * alone otherwise. A change on the server side is therefore unseen by the getters until a fetch
 * succeeds. Install hooks EndOfFrame into the engine loop; without it a fetch waits until someone
 * calls EndOfFrame or Deliver.
 */
#include "engine/platform/remote_settings.h"

#include <cmath>

#include "engine/loop/engine.h"
#include "engine/storage/json.h"

namespace engine {

// --- the service -----------------------------------------------------------------------------------

const SimulatedRemoteSettings::Value* SimulatedRemoteSettings::Find(std::string_view key) const {
    // The map's std::less<> comparator lets find take the string_view without building a string.
    // The pointer leads into cache_, so it must not be kept past the next Deliver or Reset.
    auto it = cache_.find(key);
    return it == cache_.end() ? nullptr : &it->second;
}

int32_t SimulatedRemoteSettings::GetInt(std::string_view key, int32_t defaultValue) {
    log_.push_back("GetInt " + std::string(key));
    const Value* value = Find(key);
    return value && !value->isFloat ? value->i : defaultValue;
}

float SimulatedRemoteSettings::GetFloat(std::string_view key, float defaultValue) {
    log_.push_back("GetFloat " + std::string(key));
    const Value* value = Find(key);
    if (!value) return defaultValue;
    return value->isFloat ? value->f : static_cast<float>(value->i);
}

bool SimulatedRemoteSettings::HasKey(std::string_view key) {
    log_.push_back("HasKey " + std::string(key));
    return Find(key) != nullptr;
}

void SimulatedRemoteSettings::ForceUpdate() {
    log_.push_back("ForceUpdate");
    // One fetch at a time: a second request is logged but neither restarts the delay nor earns a
    // second answer.
    if (pending_) return;
    pending_ = true;
    framesLeft_ = delayFrames_;
}

// --- test controls ---------------------------------------------------------------------------------

void SimulatedRemoteSettings::SetServerInt(std::string_view key, int32_t value) {
    server_[std::string(key)] = Value{false, value, 0.0f};
}

void SimulatedRemoteSettings::SetServerFloat(std::string_view key, float value) {
    server_[std::string(key)] = Value{true, 0, value};
}

void SimulatedRemoteSettings::RemoveServerValue(std::string_view key) {
    auto it = server_.find(key);
    if (it != server_.end()) server_.erase(it);
}

void SimulatedRemoteSettings::ClearServerValues() {
    server_.clear();
}

void SimulatedRemoteSettings::SetResponseDelayFrames(int32_t frames) {
    delayFrames_ = frames < 0 ? 0 : frames;
    if (pending_) framesLeft_ = delayFrames_;
}

// Values and outcome are built in locals and stored at the end, so a bad field leaves the server
// as it was. A document without "values" still empties the table, while one without "fetch" keeps
// the outcome.
void SimulatedRemoteSettings::LoadServerJson(const nlohmann::json& document, std::string_view source) {
    JsonView root(document, std::string(source));
    if (!document.is_object()) root.Fail("expected object");
    Values values;
    if (root.Has("values")) {
        JsonView list = root.Member("values");
        if (!list.Raw().is_object()) list.Fail("expected object");
        for (const auto& [key, raw] : list.Raw().items()) {
            JsonView field = list.Member(key);
            // The JSON spelling decides the kind: 2 is stored as an int, 2.0 as a float, which
            // GetInt then answers with its default.
            if (raw.is_number_integer()) {
                values[key] = Value{false, field.AsInt(), 0.0f};
            } else if (raw.is_number_float()) {
                const float f = field.AsFloat();
                if (!std::isfinite(f)) field.Fail("expected a finite number");
                values[key] = Value{true, 0, f};
            } else {
                field.Fail("expected number");
            }
        }
    }
    const RemoteFetchOutcome outcome = root.Enum("fetch",
                                                 {{"succeeds", RemoteFetchOutcome::Succeeds},
                                                  {"fails", RemoteFetchOutcome::Fails},
                                                  {"offline", RemoteFetchOutcome::Offline}},
                                                 outcome_);
    server_ = std::move(values);
    outcome_ = outcome;
}

void SimulatedRemoteSettings::LoadServerFile(const std::filesystem::path& path) {
    LoadServerJson(ReadJsonFile(path), path.string());
}

// --- the exchange ----------------------------------------------------------------------------------

void SimulatedRemoteSettings::EndOfFrame() {
    if (!pending_) return;
    // With a delay of 2 the first two frame ends count 2 to 1 to 0 and the third delivers.
    if (framesLeft_ > 0) {
        --framesLeft_;
        return;
    }
    Deliver();
}

void SimulatedRemoteSettings::Deliver() {
    if (!pending_) return;
    // Cleared before the listeners run, so one that calls ForceUpdate from a callback starts a new
    // fetch, answered at a later EndOfFrame or Deliver, instead of being ignored.
    pending_ = false;
    // outcome_ and server_ are read after this event, so a listener can still change what this
    // fetch brings.
    beforeFetchFromServer.Invoke();
    switch (outcome_) {
        case RemoteFetchOutcome::Succeeds: {
            // Compared before the copy, or it would always be false. The kind counts as well: 15
            // turned into 15.0 is a change.
            const bool changed = cache_ != server_;
            cache_ = server_;
            log_.push_back("fetch succeeds 200");
            completed.Invoke(true, changed, ResponseOk);
            updated.Invoke();
            break;
        }
        case RemoteFetchOutcome::Fails:
            log_.push_back("fetch fails 500");
            completed.Invoke(false, false, ResponseServerError);
            break;
        case RemoteFetchOutcome::Offline:
            log_.push_back("fetch offline 0");
            completed.Invoke(false, false, ResponseOffline);
            break;
    }
}

void SimulatedRemoteSettings::Reset() {
    server_.clear();
    cache_.clear();
    outcome_ = RemoteFetchOutcome::Succeeds;
    delayFrames_ = 0;
    framesLeft_ = 0;
    pending_ = false;
    log_.clear();
}

// --- the one in use --------------------------------------------------------------------------------

// Never destroyed: subscribers that live as long as the process unsubscribe during exit, after the
// statics made before them are gone.
SimulatedRemoteSettings& RemoteSettings::Simulated() {
    static auto* service = new SimulatedRemoteSettings();
    return *service;
}

RemoteSettingsService& RemoteSettings::Service() {
    return Simulated();
}

void RemoteSettings::Install() {
    SimulatedRemoteSettings& service = Simulated();
    service.Reset();
    // Installing again (the test world installs every subsystem) restarts the service, hooked once.
    static int hook = 0;
    Engine::Instance().AddHookOnce(hook, FramePhase::EndOfFrame, [](float) { Simulated().EndOfFrame(); });
    // Reset set the delay to 0, so the launch fetch is answered at the first frame end. The log is
    // cleared afterwards so that it starts without this request.
    service.ForceUpdate();
    service.ClearCallLog();
}

}  // namespace engine
