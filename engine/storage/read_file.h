// Reading a whole file that may come from anywhere (the save, a script, content, a services file): only a
// regular file is read, it is opened without blocking (a FIFO or a device never hangs the game) and a
// file above the size cap is refused, so that nothing reads for ever.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

enum class ReadStatus { Ok, Missing, Failed };

// Default cap: far above any file the game writes or ships.
inline constexpr size_t kMaxReadBytes = 16u << 20;

// Reads path into out. Missing when the path does not exist; Failed with a reason ("not a regular file",
// "larger than 16 MiB", the system's error text) for anything else that stops the read.
ReadStatus ReadRegularFile(const std::string& path, std::string& out, std::string& reason,
                           size_t maxBytes = kMaxReadBytes);

}  // namespace engine
