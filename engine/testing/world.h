// World: a test fixture that owns a fresh engine, a temporary data directory and a log capture,
// boots a scene and steps frames with a chosen frame time.
#pragma once

#include "engine/testing/tests_only.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/backend/null/null_backend.h"
#include "engine/core/debug.h"
#include "engine/testing/temp_dir.h"
#include "engine/ui/event_system.h"

namespace engine::testing {

// Joins `lines` with spaces and clears them: tests compare logs of hooks and steps as one string.
std::string TakeJoined(std::vector<std::string>& lines);

// Clicks a button by its object path as a finger would; refuses one that is hidden, not interactable
// or under a canvas group that is not interactable (the result says why).
inline ui::ClickResult Click(std::string_view path) {
    return ui::ClickPath(path);
}

class World {
public:
    struct Options {
        std::string data_dir;  // empty: a fresh temporary directory, removed afterwards
        bool quiet = true;     // keep the game's log off stderr
    };

    World();
    explicit World(Options options);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // Builds a registered scene at once (the boot scene when no name is given).
    void Boot(std::string_view scene = {});
    void Step(int frames = 1, float dt = 1.0f / 60.0f);
    void StepSeconds(float seconds, float dt = 1.0f / 60.0f);
    // Steps until `done` holds or `maxSeconds` pass; true when it held.
    bool StepUntil(const std::function<bool()>& done, float maxSeconds, float dt = 1.0f / 60.0f);

    LogCapture& log() { return log_; }
    // Where the log capture stands, and the heap allocations it has made itself since then for the lines
    // it kept (each copy of a text too long to hold inline, each growth of its list): a frame's count of
    // allocations less these is the game's own.
    struct LogMark {
        size_t lines = 0;
        size_t capacity = 0;
    };
    LogMark MarkLog() const { return {log_.Lines().size(), log_.Lines().capacity()}; }
    long long LogAllocationsSince(LogMark mark) const;
    const std::string& dataDir() const { return data_dir_; }

private:
    Options options_;
    std::optional<TempDir> temp_dir_;  // the data directory when none was given
    std::string data_dir_;
    LogCapture log_;
    NullBackend backend_;
};

}  // namespace engine::testing
