// The desktop back end as a module of its own (liborvex_desktop.so beside the game), which the game loads
// only when it opens a window: a headless run never maps SDL and the libraries under it. The module
// takes the engine from the game that loads it. This header names no SDL type.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/loop/engine.h"

namespace engine::sdl {

// What the game asks of a window.
struct WindowRequest {
    // Written after the frame of that number is drawn (PNG); empty for none.
    std::string screenshotPath;
    long long screenshotFrame = 0;
    // Told whether the screenshot was written.
    std::function<void(bool)> onScreenshot;
};

struct DesktopModule {
    // True when a window can be opened (a display, or the offscreen driver asked for).
    bool (*displayAvailable)();
    // The opened back end, or null with the reason in `error`.
    std::unique_ptr<IBackend> (*open)(const WindowRequest& request, std::string& error);
};

}  // namespace engine::sdl

// The module's one entry point, looked up by name.
extern "C" const engine::sdl::DesktopModule* orvex_desktop_module();
inline constexpr const char* kOrvexDesktopModuleEntry = "orvex_desktop_module";
