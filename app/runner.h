// The run of the game: start-up (data directory, preferences, content, the boot scene), the frame loop
// on the headless back end, the script, and an orderly shutdown that saves the preferences.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <utility>

#include "app/options.h"
#include "engine/loop/engine.h"

namespace orvex {

// The frames of one run, stepped by the run loop and by the script.
class GameLoop {
public:
    // realTime: each frame lasts as long as the last one really took (a window played by hand);
    // otherwise every frame is dt long.
    GameLoop(float dt, std::optional<int64_t> frameLimit, std::ostream& out, bool realTime = false);

    // Steps n frames; fewer when the game quits, a stop is requested or the frame limit is reached.
    void StepFrames(int64_t n);
    // Steps until the game quits, a stop is requested or the frame limit is reached (forever without a
    // limit, as a game does).
    void StepToEnd();
    bool Done() const;
    bool FrameLimitReached() const;
    std::ostream& out() { return out_; }
    // Called before every frame this loop steps (a script's steering feeds its finger there); an empty
    // function removes it.
    void SetBeforeFrame(std::function<void()> hook) { before_frame_ = std::move(hook); }

    // Safe from a signal handler: the loop ends after the current frame, through the normal shutdown.
    static void RequestStop();
    // Whether a stop was requested (a signal).
    static bool StopRequested();

private:
    float NextDelta();
    void StepOne();

    float dt_;
    bool real_time_;
    int64_t last_ns_ = -1;
    std::optional<int64_t> frame_limit_;
    std::ostream& out_;
    int64_t frames_run_ = 0;
    std::function<void()> before_frame_;
};

// Makes the back end for a run that is not --headless: null to run headless; throws when the run
// cannot go on (a screenshot without a window).
using BackendFactory = std::function<std::unique_ptr<engine::IBackend>(const Options&)>;

// Runs the game as the options say and gives the process exit code: 0; 1 after a script error or a
// start-up failure; 2 when the --services file is bad (nothing of the game has started then). registerScenes
// fills the scene and prefab registries (RegisterGame for the game).
int Run(const Options& options, const std::function<void()>& registerScenes, std::ostream& out,
        std::ostream& err, const BackendFactory& makeBackend = {});

}  // namespace orvex
