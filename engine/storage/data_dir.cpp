/*
 * Picks and creates the directory for saved data, then guards it with a non-blocking flock on a
 * file inside it. The lock lives as long as the descriptor kept in fd_, so closing that descriptor
 * is what gives it up. The holder writes its process id into the file, and a process that is
 * refused reads it back to say who is in the way.
 */
#include "engine/storage/data_dir.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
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

DataDirLock::Result DataDirLock::Acquire(const std::filesystem::path& dir, std::string& why) {
    // A lock held through another descriptor would conflict even within this process, so acquiring
    // twice would otherwise report InUse against itself.
    Release();
    const std::string path = (dir / ".lock").string();
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        why = fmt::format("cannot open {} ({})", path, std::strerror(errno));
        return Result::Unavailable;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved before later calls can overwrite errno.
        const int error = errno;
        if (error == EWOULDBLOCK) {
            char text[32] = {};
            // One byte stays zero to end the text for strtol. An empty file gives 0 and so
            // "another process".
            const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
            const long pid = n > 0 ? std::strtol(text, nullptr, 10) : 0;
            why = pid > 0 ? fmt::format("process {}", pid) : std::string("another process");
            ::close(fd);
            return Result::InUse;
        }
        why = fmt::format("cannot lock {} ({})", path, std::strerror(error));
        ::close(fd);
        return Result::Unavailable;
    }
    // Who holds it, for the message of the next one that tries.
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Emptied only once the lock is held, so a refused attempt cannot erase the holder's id.
    // Failing to write the id does not fail the lock.
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] ssize_t written = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
    fd_ = fd;
    return Result::Held;
}

void DataDirLock::Release() {
    if (fd_ < 0) return;
    ::close(fd_);  // drops the lock
    fd_ = -1;
}

}  // namespace engine
