#include "engine/storage/data_dir.h"

#include <cstdlib>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/exceptions.h"

namespace engine {

std::filesystem::path ResolveDataDir(std::string_view dataDirOption) {
    std::filesystem::path dir;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (!dataDirOption.empty()) {
        dir = std::filesystem::path(dataDirOption);
    } else if (xdg != nullptr && std::filesystem::path(xdg).is_absolute()) {
        // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
        dir = std::filesystem::path(xdg) / "orvex";
    } else if (home != nullptr && *home != '\0') {
        dir = std::filesystem::path(home) / ".local" / "share" / "orvex";
    } else {
        throw Exception("no data directory: give --data-dir, or set XDG_DATA_HOME or HOME");
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec || !std::filesystem::is_directory(dir)) {
        throw Exception(fmt::format("cannot create the data directory {} ({})", dir.string(),
                                    ec ? ec.message() : "not a directory"));
    }
    return dir;
}

}  // namespace engine
