/*
 * Reads a JSON file of settings for the simulated platform services and loads it into them in two
 * stages. ReadServiceControls checks the section names and tries the values on throwaway services,
 * then ApplyServiceControls puts the same document into the ones the game uses. Both go through
 * Load, so the trial and the real run apply the same rules.
 */
#include "app/service_controls.h"

#include <algorithm>
#include <iterator>

#include <fmt/format.h>

#include "engine/platform/ad_sdk.h"
#include "engine/platform/ar_framework.h"
#include "engine/platform/game_services.h"
#include "engine/platform/permissions.h"
#include "engine/platform/reachability.h"
#include "engine/platform/remote_settings.h"
#include "engine/platform/share_sheet.h"
#include "engine/platform/social_sdk.h"
#include "engine/platform/store.h"
#include "engine/storage/json.h"

namespace orvex {

namespace {

// Has to agree with the branches in Load and the list in the error text below. A name added here
// alone would be accepted and then ignored; one added to Load alone would be refused before Load
// runs.
constexpr const char* kSections[] = {"ads",   "permissions", "social", "remote", "leaderboard",
                                     "store", "share",       "ar",     "network"};

// Builds the label handed to a service along with its section, for example: controls.json: section
// 'ads'.
std::string SectionSource(const std::string& file, std::string_view section) {
    return fmt::format("{}: section '{}'", file, section);
}

// Loads every section present into the given services; they throw on the first bad value.
void Load(const ServiceControls& c, engine::SimulatedAdSdk& ads, engine::SimulatedPermissions& permissions,
          engine::SimulatedSocialSdk& social, engine::SimulatedRemoteSettings& remote,
          engine::SimulatedGameServices& games, engine::SimulatedStore& store,
          engine::SimulatedShareSheet& share, engine::SimulatedARFramework& ar,
          engine::SimulatedReachability& network) {
    // The document is const, and operator[] on a const object requires the key to exist, hence the
    // contains() test before each lookup. A service whose section is absent is left untouched.
    // Sections load in this fixed order, so when one throws, those before it have already taken
    // effect.
    const nlohmann::json& d = c.document;
    if (d.contains("ads")) ads.LoadControlsJson(d["ads"], SectionSource(c.source, "ads"));
    if (d.contains("permissions"))
        permissions.LoadControlsJson(d["permissions"], SectionSource(c.source, "permissions"));
    if (d.contains("social")) social.LoadControlsJson(d["social"], SectionSource(c.source, "social"));
    if (d.contains("remote")) remote.LoadServerJson(d["remote"], SectionSource(c.source, "remote"));
    if (d.contains("leaderboard"))
        games.LoadControlsJson(d["leaderboard"], SectionSource(c.source, "leaderboard"));
    if (d.contains("store")) store.LoadControlsJson(d["store"], SectionSource(c.source, "store"));
    if (d.contains("share")) share.LoadControlsJson(d["share"], SectionSource(c.source, "share"));
    if (d.contains("ar")) ar.LoadControlsJson(d["ar"], SectionSource(c.source, "ar"));
    if (d.contains("network")) network.LoadControlsJson(d["network"], SectionSource(c.source, "network"));
}

}  // namespace

ServiceControls ReadServiceControls(const std::filesystem::path& file) {
    ServiceControls controls{engine::ReadJsonFile(file), file.string()};
    const nlohmann::json& d = controls.document;
    // Comes before the name check because items() also accepts other types: an array would be
    // reported as unknown section '0', and a null document has no items and would pass as if it
    // were empty.
    if (!d.is_object())
        throw engine::JsonError(
            fmt::format("{}: expected an object of sections, found {}", controls.source, d.type_name()));
    for (const auto& [name, value] : d.items()) {
        // name is a std::string, so the comparison is by content and is case-sensitive: Ads is
        // refused.
        if (std::find(std::begin(kSections), std::end(kSections), name) == std::end(kSections))
            throw engine::JsonError(
                fmt::format("{}: unknown section '{}' (expected ads, permissions, social, remote, "
                            "leaderboard, store, share, ar or network)",
                            controls.source, name));
    }
    // Checked on stand-ins, so that a bad file stops the run before anything of the game has started.
    engine::SimulatedAdSdk ads;
    engine::SimulatedPermissions permissions;
    engine::SimulatedSocialSdk social;
    engine::SimulatedRemoteSettings remote;
    engine::SimulatedGameServices games;
    engine::SimulatedStore store;
    engine::SimulatedShareSheet share;
    engine::SimulatedARFramework ar;
    engine::SimulatedReachability network;
    // Just the exceptions matter here; the loaded values go away with these locals.
    Load(controls, ads, permissions, social, remote, games, store, share, ar, network);
    return controls;
}

// Expects controls from ReadServiceControls. Load does not undo earlier sections when a later one
// throws, so a document that skipped the trial could leave the services partly changed.
void ApplyServiceControls(const ServiceControls& controls) {
    Load(controls, engine::Advertising::Simulated(), engine::Permissions::Simulated(),
         engine::SocialNetwork::Simulated(), engine::RemoteSettings::Simulated(),
         engine::GameServicesPlatform::Simulated(), engine::Store::Simulated(),
         engine::ShareSheet::Simulated(), engine::ARFramework::Simulated(),
         engine::Reachability::Simulated());
}

}  // namespace orvex
