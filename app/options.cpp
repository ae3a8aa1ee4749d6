/*
 * Turns the command line into Options with CLI11. Options are bound directly to the struct's
 * fields, so one that is not given leaves its default in place. The checks see the raw text before
 * it is converted, which lets them refuse values that a conversion would round or saturate. Help
 * and usage errors do not end the process here: they set an exit code, which the caller must look
 * at before it uses the options.
 */
#include "app/options.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace orvex {

namespace {

constexpr double kMinDt = 1e-6;
constexpr double kMaxDt = 1.0;

// A whole number of frames, refused (not saturated) beyond the range.
std::string CheckFrames(const std::string& text) {
    int64_t value = 0;
    // from_chars skips no spaces and takes no plus sign. For "1.5" it stops at the dot, short of
    // the end of the text, so the value is refused rather than cut to 1.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec == std::errc::result_out_of_range) return "the number of frames is out of range: " + text;
    if (ec != std::errc() || end != text.data() + text.size() || value < 0)
        return "expected a whole number of frames, 0 or more: " + text;
    return {};
}

// A frame time the loop can run on: a finite float, neither rounded to 0 nor beyond a second.
std::string CheckDt(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    const float asFloat = static_cast<float>(value);
    // strtod accepts "nan" and "inf", hence the finite tests. The float is tested too, as Options
    // stores one: 1e39 is finite as a double but not as a float. Both bounds are themselves
    // allowed.
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(value) ||
        !std::isfinite(asFloat) || !(value >= kMinDt && value <= kMaxDt))
        return "expected seconds between 0.000001 and 1: " + text;
    return {};
}

}  // namespace

ParsedOptions ParseOptions(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    ParsedOptions parsed;
    Options& o = parsed.options;
    CLI::App app{"Orvex, a single-player drone runner", "orvex"};
    CLI::Option* headless =
        app.add_flag("--headless", o.headless, "Run without a window (the default when there is no display)");
    CLI::Option* frames = app.add_option("--frames", o.frames, "Stop after N frames")
                              ->type_name("N")
                              ->check(CLI::Validator(CheckFrames, "N", "frames"));
    app.add_option("--dt", o.dt, "Frame time in seconds (default 1/60)")
        ->type_name("SECONDS")
        ->check(CLI::Validator(CheckDt, "SECONDS", "dt"));
    app.add_option("--data-dir", o.dataDir, "Where the player's data lives (default $XDG_DATA_HOME/orvex)")
        ->type_name("DIR")
        ->check(CLI::Validator(
            [](const std::string& dir) {
                // An empty dataDir stands for the default directory in Options, so an empty
                // argument would otherwise select that one unnoticed.
                return dir.empty() ? std::string("an empty path names no directory") : "";
            },
            "DIR", "dir"));
    app.add_option("--content-dir", o.contentDir, "The content folder (default: the source tree's)")
        ->type_name("DIR")
        ->check(CLI::ExistingDirectory);
    app.add_option("--script", o.script, "Automation script that drives the game, in its window or headless")
        ->type_name("FILE")
        ->check(CLI::ExistingFile);
    app.add_option("--services", o.services,
                   "Controls of the simulated platform services: a JSON object with the sections ads, "
                   "permissions, social, remote, leaderboard, store, share, ar, network")
        ->type_name("FILE")
        ->check(CLI::ExistingFile);
    app.add_flag("--quiet", o.quiet, "Keep the game's info lines off stderr");
    // The picture is taken at the last frame of a window, so the option requires --frames and
    // rules out --headless; breaking either rule is a usage error.
    app.add_option("--screenshot", o.screenshot,
                   "Write a PNG of the window after the last of --frames (offscreen without a display)")
        ->type_name("FILE")
        ->needs(frames)
        ->excludes(headless);
    // CallForHelp derives from ParseError, so its handler must stay first; in the other order
    // --help would print to err and exit with 2.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        out << app.help();
        parsed.exitCode = 0;
    } catch (const CLI::ParseError& e) {
        // CLI11's own codes are above 100; a usage error here is 2, as for most tools.
        err << "orvex: " << e.what() << "\n"
            << "Run with --help for the options.\n";
        parsed.exitCode = 2;
    }
    return parsed;
}

}  // namespace orvex
