// PilotsData: the selectable pilots. Loaded from content/pilots/; linked from the core's data asset.
// Its fields arrive with the service that reads them.
#pragma once

#include <string_view>

#include "services/fieldless_asset.h"

namespace Quorvin::Orvex::Core::Pilots {

struct PilotsData {
    static constexpr std::string_view Folder = "pilots";
};

inline void RegisterLoaders() {
    RegisterFieldlessLoader<PilotsData>();
}

}  // namespace Quorvin::Orvex::Core::Pilots
