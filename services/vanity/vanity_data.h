// VanityData: the cosmetic items and their prices. Loaded from content/vanity/; linked from the core's data
// asset. Its fields arrive with the service that reads them.
#pragma once

#include <string_view>

#include "services/fieldless_asset.h"

namespace Quorvin::Orvex::Core::Vanity {

struct VanityData {
    static constexpr std::string_view Folder = "vanity";
};

inline void RegisterLoaders() {
    RegisterFieldlessLoader<VanityData>();
}

}  // namespace Quorvin::Orvex::Core::Vanity
