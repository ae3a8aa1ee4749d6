// Where the player's saved data lives.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The --data-dir option when given (non-empty), else $XDG_DATA_HOME/orvex (when set to an absolute path),
// else $HOME/.local/share/orvex. The directory is created when missing; throws engine::Exception naming
// it when that fails, or when none of the three is available.
std::filesystem::path ResolveDataDir(std::string_view dataDirOption);

// A lock on the data directory held while a game runs on it (an advisory lock on "<dir>/.lock", which
// the system drops when the process ends, however it ends), so that a second game on the same directory
// knows and does not write over the first one's progress.
class DataDirLock {
public:
    enum class Result { Held, InUse, Unavailable };

    DataDirLock() = default;
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;
    ~DataDirLock() { Release(); }

    // Held: this process now holds the lock. InUse: another process does (why says which, when known).
    // Unavailable: no lock could be taken at all (why says what failed).
    Result Acquire(const std::filesystem::path& dir, std::string& why);
    void Release();

private:
    int fd_ = -1;
};

}  // namespace engine
