// The controls of the simulated platform services (ads, permissions, social network, remote settings,
// game services with the leaderboard, the store, the share sheet, the network)
// read from one file, so that a person playing by hand can try every path: an ad skipped, a permission
// denied, a server that is offline. The file is a JSON object of optional sections:
//   {"ads": {...}, "permissions": {...}, "social": {...}, "remote": {...}, "leaderboard": {...}, "store":
//   {...},
//    "share": {...}, "network": {...}}
// each in the form its simulated service reads (engine/platform/).
#pragma once

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace orvex {

struct ServiceControls {
    nlohmann::json document;  // an object holding only known sections
    std::string source;       // the file, for messages
};

// Reads the file and checks every section against its service before the game starts. Throws
// engine::JsonError naming the file, and the section when the fault lies inside one
// ("<file>: section 'ads': field 'outcome': unknown value ...").
ServiceControls ReadServiceControls(const std::filesystem::path& file);

// Hands each section to the service in use. Call after the services are installed (they reset then).
void ApplyServiceControls(const ServiceControls& controls);

}  // namespace orvex
