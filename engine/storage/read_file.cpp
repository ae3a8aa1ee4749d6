#include "engine/storage/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <fmt/format.h>

namespace engine {

ReadStatus ReadRegularFile(const std::string& path, std::string& out, std::string& reason, size_t maxBytes) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return ReadStatus::Missing;
        reason = std::strerror(errno);
        return ReadStatus::Failed;
    }
    const auto fail = [&](std::string why) {
        reason = std::move(why);
        ::close(fd);
        return ReadStatus::Failed;
    };
    struct stat info {};
    if (::fstat(fd, &info) != 0) return fail(std::strerror(errno));
    if (!S_ISREG(info.st_mode)) return fail("not a regular file");
    const auto tooLarge = [&] {
        return fail(maxBytes >= (1u << 20) ? fmt::format("larger than {} MiB", maxBytes >> 20)
                                           : fmt::format("larger than {} bytes", maxBytes));
    };
    if (static_cast<uint64_t>(info.st_size) > maxBytes) return tooLarge();
    // A regular file reads the same with or without O_NONBLOCK; clear it anyway for network file systems.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    out.clear();
    out.reserve(static_cast<size_t>(info.st_size));
    char chunk[16384];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(std::strerror(errno));
        if (n == 0) break;
        // The file may grow while it is read.
        if (out.size() + static_cast<size_t>(n) > maxBytes) return tooLarge();
        out.append(chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    return ReadStatus::Ok;
}

}  // namespace engine
