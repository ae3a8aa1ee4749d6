// PilotsData: the roster of selectable pilots and the swipe debounce of the pilot choice. Loaded from
// content/pilots/; linked from the core's data asset.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Quorvin::Orvex::Core::Pilots {

struct PilotsData {
    static constexpr std::string_view Folder = "pilots";

    struct PilotInformation {
        std::string name;           // the display name, a localisation key
        std::string id;             // the stored "pilotId"
        std::string portrait;       // render texture, by name
        std::string portraitSmall;  // sprite, by name
        bool available = true;      // only an available pilot can be chosen
    };

    float selectPilotTime = 0.5f;  // seconds between two accepted swipes
    std::vector<PilotInformation> pilots;

    const std::vector<PilotInformation>& Entries() const { return pilots; }
};

using PilotInformation = PilotsData::PilotInformation;

// Registers the loader of PilotsData with engine::Assets.
void RegisterLoaders();

}  // namespace Quorvin::Orvex::Core::Pilots
