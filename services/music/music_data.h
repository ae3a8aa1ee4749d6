// MusicData: the songs and stem tracks of the menus and runs. Loaded from content/music/; linked from the
// core's data asset. Its fields arrive with the service that reads them.
#pragma once

#include <string_view>

#include "services/fieldless_asset.h"

namespace Quorvin::Orvex::Core::Audio::Music {

struct MusicData {
    static constexpr std::string_view Folder = "music";
};

inline void RegisterLoaders() {
    RegisterFieldlessLoader<MusicData>();
}

}  // namespace Quorvin::Orvex::Core::Audio::Music
