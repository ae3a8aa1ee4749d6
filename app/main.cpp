// orvex: the game. Parses the command line, picks the back end and hands over to the run loop.
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <stdexcept>

#include "app/game.h"
#include "app/options.h"
#include "app/runner.h"

#ifdef ORVEX_DESKTOP_MODULE
#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/backend/sdl/desktop_module.h"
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

#ifdef ORVEX_DESKTOP_MODULE
// The desktop back end, loaded from beside the game's binary the first time a window is wanted; null
// with the reason when it is not there or not whole.
const engine::sdl::DesktopModule* LoadDesktop(std::string& error) {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::filesystem::path path =
        (ec ? std::filesystem::path(".") : self.parent_path()) / ORVEX_DESKTOP_MODULE;
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* why = dlerror();
        error = why != nullptr ? why : path.string() + ": cannot be loaded";
        return nullptr;
    }
    // Kept loaded for the life of the process: the back end's code runs until exit.
    using Entry = const engine::sdl::DesktopModule* (*)();
    auto entry = reinterpret_cast<Entry>(dlsym(handle, kOrvexDesktopModuleEntry));
    const engine::sdl::DesktopModule* module = entry != nullptr ? entry() : nullptr;
    if (module == nullptr) error = path.string() + ": no desktop back end in it";
    return module;
}
#endif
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
#ifdef ORVEX_DESKTOP_MODULE
    // The window when a display exists; a screenshot without one draws offscreen. Headless runs never
    // load the desktop back end.
    makeBackend = [&screenshotWritten](const orvex::Options& o) -> std::unique_ptr<engine::IBackend> {
        std::string error;
        const engine::sdl::DesktopModule* desktop = LoadDesktop(error);
        if (desktop == nullptr) {
            if (!o.screenshot.empty())
                throw std::runtime_error("no desktop back end for the screenshot: " + error);
            engine::Debug::LogWarning("No desktop back end (" + error + "): running headless.");
            return nullptr;
        }
        if (!o.screenshot.empty() && !desktop->displayAvailable()) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        if (!desktop->displayAvailable()) return nullptr;
        engine::sdl::WindowRequest request;
        request.screenshotPath = o.screenshot;
        request.screenshotFrame = o.frames.value_or(0);
        request.onScreenshot = [&screenshotWritten](bool ok) { screenshotWritten = ok; };
        std::unique_ptr<engine::IBackend> backend = desktop->open(request, error);
        if (backend) return backend;
        if (!o.screenshot.empty()) throw std::runtime_error("no window for the screenshot: " + error);
        engine::Debug::LogWarning("No window (" + error + "): running headless.");
        return nullptr;
    };
#endif
    if (!options.screenshot.empty() && !makeBackend) {
        std::cerr << "orvex: --screenshot needs the desktop back end, which this build lacks\n";
        return 1;
    }
    // A player's session opens with the intro (once in the app's life); scripted runs and screenshots skip
    // it.
    Quorvin::Orvex::Core::Video::VideoData::introFromFile =
        options.script.empty() && options.screenshot.empty();
    const int code = orvex::Run(options, orvex::RegisterGame, std::cout, std::cerr, makeBackend);
    if (code == 0 && !options.screenshot.empty() && !screenshotWritten) {
        std::cerr << "orvex: no screenshot written: the run ended before frame " << options.frames.value_or(0)
                  << " or the file could not be written\n";
        return 1;
    }
    return code;
}
