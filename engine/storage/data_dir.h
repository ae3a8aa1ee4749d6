// Where the player's saved data lives.
#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

// The --data-dir option when given (non-empty), else $XDG_DATA_HOME/orvex (when set to an absolute path),
// else $HOME/.local/share/orvex. The directory is created when missing; throws engine::Exception naming
// it when that fails, or when none of the three is available.
std::filesystem::path ResolveDataDir(std::string_view dataDirOption);

}  // namespace engine
