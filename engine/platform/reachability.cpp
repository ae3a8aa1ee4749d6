/*
 * Holds one process-wide simulated network behind the service interface: callers read it through
 * Service(), tests and the app switch it through Simulated(), and both reach the same object, so a
 * switch shows at the next query.
 */
#include "engine/platform/reachability.h"

#include <string>

#include "engine/storage/json.h"

namespace engine {

void SimulatedReachability::LoadControlsJson(const nlohmann::json& document, std::string_view source) {
    JsonView root(document, std::string(source));
    if (!document.is_object()) root.Fail("expected object");
    // The current value is the fallback, so {} keeps a carrier network on carrier, and a rejected
    // name throws before the assignment.
    network_ =
        root.Enum<NetworkReachability>("network",
                                       {{"none", NetworkReachability::NotReachable},
                                        {"carrier", NetworkReachability::ReachableViaCarrierDataNetwork},
                                        {"localArea", NetworkReachability::ReachableViaLocalAreaNetwork}},
                                       network_);
}

// Never destroyed, like the other platform services.
SimulatedReachability& Reachability::Simulated() {
    static auto* service = new SimulatedReachability();
    return *service;
}

ReachabilityService& Reachability::Service() {
    return Simulated();
}

void Reachability::Install() {
    Simulated().Reset();
}

}  // namespace engine
