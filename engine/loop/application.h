// Application: focus and pause of the app, quitting, the target frame rate and platform flags.
#pragma once

#include <string>

#include "engine/core/event.h"

namespace engine {

enum class RuntimePlatform { LinuxPlayer, Android };

class Application {
public:
    static bool isFocused() { return focused_; }
    static bool isPaused() { return paused_; }
    static bool isPlaying() { return true; }
    static constexpr bool isEditor() { return false; }
    static RuntimePlatform platform() { return RuntimePlatform::LinuxPlayer; }
    static int targetFrameRate() { return target_frame_rate_; }
    static void SetTargetFrameRate(int fps) { target_frame_rate_ = fps; }
    static const std::string& version() { return version_; }
    static const std::string& persistentDataPath() { return data_path_; }
    static void SetPersistentDataPath(std::string path) { data_path_ = std::move(path); }

    static void Quit() { quit_requested_ = true; }
    static bool quitRequested() { return quit_requested_; }

    // Called by the back end; delivers OnApplicationFocus / OnApplicationPause to every behaviour.
    static void SetFocus(bool focused);
    static void SetPaused(bool paused);

    static Event<bool> focusChanged;
    static Event<> quitting;

    static void Reset();

private:
    inline static bool focused_ = true;
    inline static bool paused_ = false;
    inline static bool quit_requested_ = false;
    inline static int target_frame_rate_ = -1;
    inline static std::string version_ = "1.0.0";
    inline static std::string data_path_;
};

}  // namespace engine
