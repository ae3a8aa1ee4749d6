// orvex: the game. Parses the command line, picks the back end and hands over to the run loop.
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <stdexcept>

#include "app/game.h"
#include "app/options.h"
#include "app/runner.h"

#ifdef ORVEX_HAVE_SDL
#include "engine/backend/sdl/sdl_backend.h"
#include "engine/core/debug.h"
#include "services/video/video_data.h"
#endif

namespace {
// The first signal stops the game after its frame, through the normal shutdown that saves; a second one,
// when that does not come (the game is stuck), ends it at once.
void OnStopSignal(int signal) {
    if (orvex::GameLoop::StopRequested()) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    orvex::GameLoop::RequestStop();
}
}  // namespace

int main(int argc, char** argv) {
    const orvex::ParsedOptions parsed = orvex::ParseOptions(argc, argv, std::cout, std::cerr);
    if (parsed.exitCode.has_value()) return *parsed.exitCode;
    const orvex::Options& options = parsed.options;
    // Ctrl+C and kill end the run like a quit, so the preferences are saved.
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);

    orvex::BackendFactory makeBackend;
    bool screenshotWritten = false;
#ifdef ORVEX_HAVE_SDL
    // The window when a display exists; a screenshot without one draws offscreen.
    makeBackend = [&screenshotWritten](const orvex::Options& o) -> std::unique_ptr<engine::IBackend> {
        if (!o.screenshot.empty() && !engine::sdl::DisplayAvailable())
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (!engine::sdl::DisplayAvailable()) return nullptr;
        engine::sdl::SdlBackend::Config config;
        config.screenshotPath = o.screenshot;
        config.screenshotFrame = o.frames.value_or(0);
        config.onScreenshot = [&screenshotWritten](bool ok) { screenshotWritten = ok; };
        auto backend = std::make_unique<engine::sdl::SdlBackend>(std::move(config));
        if (backend->Open()) return backend;
        if (!o.screenshot.empty())
            throw std::runtime_error("no window for the screenshot: " + backend->error());
        engine::Debug::LogWarning("No window (" + backend->error() + "): running headless.");
        return nullptr;
    };
#endif
    if (!options.screenshot.empty() && !makeBackend) {
        std::cerr << "orvex: --screenshot needs the desktop back end, which this build lacks\n";
        return 1;
    }
    // A player's session opens with the intro (once in the app's life); scripted runs and screenshots skip it.
    Quorvin::Orvex::Core::Video::VideoData::introFromFile = options.script.empty() && options.screenshot.empty();
    const int code = orvex::Run(options, orvex::RegisterGame, std::cout, std::cerr, makeBackend);
    if (code == 0 && !options.screenshot.empty() && !screenshotWritten) {
        std::cerr << "orvex: no screenshot written: the run ended before frame " << options.frames.value_or(0)
                  << " or the file could not be written\n";
        return 1;
    }
    return code;
}
