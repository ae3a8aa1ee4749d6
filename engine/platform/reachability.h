// Internet reachability: whether the device has a network it can reach the internet through, and of
// which kind. The platform answers at once from the connection it last saw; nothing is announced when it
// changes, callers ask when they need to know (before waiting on a server, before offering an ad).
//
// ReachabilityService is what the game calls; SimulatedReachability is the implementation in use, a
// network the tests and the app switch (none, a carrier's data network, a local-area network).
#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

enum class NetworkReachability {
    NotReachable = 0,
    ReachableViaCarrierDataNetwork = 1,
    ReachableViaLocalAreaNetwork = 2
};

class ReachabilityService {
public:
    virtual ~ReachabilityService() = default;
    virtual NetworkReachability InternetReachability() const = 0;
    bool InternetReachable() const { return InternetReachability() != NetworkReachability::NotReachable; }
};

class SimulatedReachability final : public ReachabilityService {
public:
    NetworkReachability InternetReachability() const override { return network_; }

    // --- controls ---
    void SetNetwork(NetworkReachability network) { network_ = network; }
    // {"network": "none"|"carrier"|"localArea"}; may be left out. Errors (engine::JsonError) name the
    // source and the field.
    void LoadControlsJson(const nlohmann::json& document, std::string_view source);
    // A local-area network, as on a desktop.
    void Reset() { network_ = NetworkReachability::ReachableViaLocalAreaNetwork; }

private:
    NetworkReachability network_ = NetworkReachability::ReachableViaLocalAreaNetwork;
};

class Reachability {
public:
    // The service in use.
    static ReachabilityService& Service();
    static SimulatedReachability& Simulated();
    // Resets the simulation. Call after Engine::ResetAll (the app and the test World do).
    static void Install();
};

}  // namespace engine
