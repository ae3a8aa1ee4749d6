// The orvex command line: what to run, for how long and where the player's data and the content live.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

namespace orvex {

struct Options {
    bool headless = false;
    std::optional<int64_t> frames;  // empty: run until the game quits or the script ends
    float dt = 1.0f / 60.0f;        // seconds per frame
    std::string dataDir;            // empty: the default data directory
    std::string contentDir;         // empty: the content folder of the source tree
    std::string script;             // empty: no script
    std::string services;           // empty: the simulated platform services as they start
    bool quiet = false;
    std::string screenshot;  // empty: none; else a PNG of the window after the last of --frames
};

struct ParsedOptions {
    Options options;
    // Set when the program should end at once with this code: 0 after --help, 2 after a usage error.
    std::optional<int> exitCode;
};

// Parses argv; help goes to out, usage errors to err.
ParsedOptions ParseOptions(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace orvex
