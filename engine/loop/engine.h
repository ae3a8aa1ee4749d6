// Engine: the frame loop. One Step is one frame, in this fixed order:
//   1. time advance (frame time clamped to the maximum; the first frame after a resume is reset)
//   2. input (the back end's events become this frame's touches, mouse and keys)
//   3. fixed steps of 0.02 s: FixedUpdate, physics hooks (trigger contacts), fixed-update waits
//   4. Start for new behaviours, then Update
//   5. routines: next-frame, timed, async and routine waits
//   6. LateUpdate
//   7. render hooks (the back end draws)
//   8. end-of-frame routines
//   9. deferred destroys, then finished scene loads (and the destroys those cause)
// Engine subsystems (UI events, animators, physics, audio) hang their work on the named phases.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class IBackend {
public:
    virtual ~IBackend() = default;
    // Feeds this frame's raw input and window events into Input and Application.
    virtual void PollEvents() {}
    virtual void Render() {}
    virtual bool IsHeadless() const { return true; }
};

enum class FramePhase {
    AfterInput,
    Physics,
    BeforeUpdate,
    AfterUpdate,
    BeforeLateUpdate,
    AfterLateUpdate,
    Render,
    EndOfFrame
};

class Engine {
public:
    static Engine& Instance();

    void SetBackend(IBackend* backend) { backend_ = backend; }
    IBackend* backend() const { return backend_; }

    // Runs one frame whose real duration was `realDeltaSeconds`.
    void Step(float realDeltaSeconds);
    // The next frame's time step is reset (after the app resumes from the background).
    void ResetFrameTimeOnce() { reset_next_delta_ = true; }

    using Hook = std::function<void(float)>;
    // A hook added while the hooks of a phase run is first called in the next pass; a removed one
    // is not called again (it may remove itself).
    int AddHook(FramePhase phase, Hook hook);
    void RemoveHook(int token);
    // Whether a hook is registered (tokens die with Engine::ResetAll).
    bool HasHook(int token) const;
    // For subsystem installs: adds the hook only when `token` (the subsystem's own, kept by it) does
    // not name a live hook; true when it was added, so installing twice is harmless.
    bool AddHookOnce(int& token, FramePhase phase, Hook hook);

    bool InFrame() const { return in_frame_; }

    // Tears down every scene and forgets all engine state: shutdown and tests.
    static void ResetAll();

private:
    void RunHooks(FramePhase phase, float dt);
    void EraseRemovedHooks();

    struct HookEntry {
        int token;  // 0 once removed; erased when no pass is running
        FramePhase phase;
        std::unique_ptr<Hook> fn;  // on the heap: a running hook stays put while the list grows
    };
    IBackend* backend_ = nullptr;
    std::vector<HookEntry> hooks_;
    int next_hook_ = 1;
    int running_hooks_ = 0;
    bool removed_hooks_ = false;
    double fixed_accumulator_ = 0.0;
    bool reset_next_delta_ = false;
    bool in_frame_ = false;
};

}  // namespace engine
