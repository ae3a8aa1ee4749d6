/*
 * Opens the SDL back end for a request and exposes that, with the display check, through a static
 * table of function pointers.
 */
#include "engine/backend/sdl/desktop_module.h"

#include "engine/backend/sdl/sdl_backend.h"

namespace {

std::unique_ptr<engine::IBackend> OpenWindow(const engine::sdl::WindowRequest& request, std::string& error) {
    engine::sdl::SdlBackend::Config config;
    config.screenshotPath = request.screenshotPath;
    config.screenshotFrame = request.screenshotFrame;
    config.onScreenshot = request.onScreenshot;
    auto backend = std::make_unique<engine::sdl::SdlBackend>(std::move(config));
    if (backend->Open()) return backend;
    // Copied into the caller's string because the back end is destroyed on return.
    error = backend->error();
    return nullptr;
}

const engine::sdl::DesktopModule kModule{&engine::sdl::DisplayAvailable, &OpenWindow};

}  // namespace

extern "C" const engine::sdl::DesktopModule* orvex_desktop_module() {
    return &kModule;
}
