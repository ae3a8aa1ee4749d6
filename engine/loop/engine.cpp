/*
 * Drives the game one frame at a time. Step advances the static clock in Time, polls the back end,
 * spends game time in fixed steps, then calls the object registry, the routine scheduler and the
 * hooks of each phase in turn. Application's setters pass changes of focus and pause on to
 * objects, and a resume asks Engine to shorten the next delta. ResetAll returns this shared static
 * state to its starting values between sessions.
 */
#include "engine/loop/engine.h"

#include <algorithm>

#include "engine/core/debug.h"
#include "engine/core/registry.h"
#include "engine/input/input.h"
#include "engine/loop/application.h"
#include "engine/loop/time.h"
#include "engine/routine/scheduler.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/prefs.h"

namespace engine {

// The fixed step length and the maximum delta keep their values; only running state is cleared.
void Time::Reset() {
    delta_time_ = unscaled_delta_time_ = real_delta_time_ = 0.0f;
    time_ = unscaled_time_ = realtime_ = fixed_time_ = 0.0;
    frame_count_ = 0;
    time_scale_ = 1.0f;
    in_fixed_step_ = false;
}

Event<bool> Application::focusChanged;
Event<> Application::quitting;

void Application::SetFocus(bool focused) {
    // A repeated report of the same state stops here, so objects and listeners hear once per
    // change.
    if (focused_ == focused) return;
    focused_ = focused;
    ObjectRegistry::Instance().SendFocus(focused);
    focusChanged.Invoke(focused);
    // The app may not come back: what it saved so far reaches the disk before it goes on.
    if (!focused) Prefs::Flush();
}

void Application::SetPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    ObjectRegistry::Instance().SendPause(paused);
    if (paused) Prefs::Flush();
    // The time spent paused would otherwise arrive as one long delta.
    if (!paused) Engine::Instance().ResetFrameTimeOnce();
}

// The fields are set directly, not through the setters, so nobody is notified of the reset.
void Application::Reset() {
    focused_ = true;
    paused_ = false;
    quit_requested_ = false;
    target_frame_rate_ = -1;
    focusChanged.RemoveAllListeners();
    quitting.RemoveAllListeners();
}

Engine& Engine::Instance() {
    static Engine engine;
    return engine;
}

int Engine::AddHook(FramePhase phase, Hook hook) {
    // Tokens count up from 1, which leaves 0 free to mark a removed entry. ResetAll does not
    // restart the count, so a token kept from before it does not match a newer hook, and
    // AddHookOnce adds again.
    hooks_.push_back({next_hook_, phase, std::make_unique<Hook>(std::move(hook))});
    return next_hook_++;
}

bool Engine::HasHook(int token) const {
    if (token <= 0) return false;
    for (const auto& h : hooks_)
        if (h.token == token) return true;
    return false;
}

bool Engine::AddHookOnce(int& token, FramePhase phase, Hook hook) {
    if (HasHook(token)) return false;
    token = AddHook(phase, std::move(hook));
    return true;
}

void Engine::RemoveHook(int token) {
    if (token <= 0) return;
    for (auto& h : hooks_) {
        if (h.token == token) {
            h.token = 0;
            removed_hooks_ = true;
        }
    }
    EraseRemovedHooks();
}

void Engine::EraseRemovedHooks() {
    // Erasing during a pass would shift entries under RunHooks's index and destroy a function that
    // may still be running. The outermost pass erases when it ends.
    if (running_hooks_ > 0 || !removed_hooks_) return;
    std::erase_if(hooks_, [](const HookEntry& h) { return h.token == 0; });
    removed_hooks_ = false;
}

void Engine::RunHooks(FramePhase phase, float dt) {
    ++running_hooks_;
    // Hooks added during the pass land beyond this count and wait. The loop uses an index because
    // such an addition can reallocate the list and invalidate iterators.
    const size_t count = hooks_.size();
    for (size_t i = 0; i < count; ++i) {
        if (hooks_[i].token == 0 || hooks_[i].phase != phase) continue;
        Hook* fn = hooks_[i].fn.get();
        try {
            (*fn)(dt);
        } catch (const std::exception& e) {
            // One hook's standard exception does not keep the others from running.
            Debug::LogException(e);
        }
    }
    --running_hooks_;
    EraseRemovedHooks();
}

void Engine::Step(float realDeltaSeconds) {
    in_frame_ = true;
    ObjectRegistry& objects = ObjectRegistry::Instance();
    RoutineScheduler& routines = RoutineScheduler::Instance();

    // 1. time
    float raw = std::max(0.0f, realDeltaSeconds);
    float real = raw;
    if (reset_next_delta_) {
        // A minimum, so a short frame stays short: 0.25 s becomes 0.02 s, but 0.01 s stays 0.01 s.
        // realtime_ still gains the full raw time.
        real = std::min(real, Time::fixed_delta_time_);
        reset_next_delta_ = false;
    }
    // Game time is capped, so physics and the engine's timers do not leap after a hitch.
    const float unscaled = std::min(real, Time::maximum_delta_time_);
    Time::real_delta_time_ = real;
    Time::realtime_ += raw;
    Time::unscaled_delta_time_ = unscaled;
    Time::delta_time_ = unscaled * Time::time_scale_;
    Time::unscaled_time_ += unscaled;
    Time::time_ += Time::delta_time_;
    ++Time::frame_count_;

    // 2. input
    if (backend_ != nullptr) backend_->PollEvents();
    Input::BeginFrame(unscaled);
    RunHooks(FramePhase::AfterInput, Time::delta_time_);

    // 3. fixed steps
    fixed_accumulator_ += Time::delta_time_;
    const double fixed = Time::fixed_delta_time_;
    // The tolerance runs a step that rounding left a hair short; the tiny negative remainder
    // carries over. At time scale 1, the 1/3 s cap plus a leftover below 0.02 s allows at most 17
    // steps in a frame.
    while (fixed_accumulator_ + 1e-9 >= fixed) {
        fixed_accumulator_ -= fixed;
        Time::in_fixed_step_ = true;
        // Repeated in each step, so behaviours created by one step can start before the next
        // step's FixedUpdate.
        objects.RunStarts();
        objects.RunFixedUpdates();
        RunHooks(FramePhase::Physics, Time::fixed_delta_time_);
        routines.RunFixed();
        // Advanced after the callbacks, so code inside a step reads the time at which the step
        // began, 0 for the first.
        Time::fixed_time_ += fixed;
        Time::in_fixed_step_ = false;
    }

    // 4. start and update
    objects.RunStarts();
    RunHooks(FramePhase::BeforeUpdate, Time::delta_time_);
    objects.RunUpdates();
    RunHooks(FramePhase::AfterUpdate, Time::delta_time_);

    // 5. routines
    routines.RunFrame();

    // 6. late update
    RunHooks(FramePhase::BeforeLateUpdate, Time::delta_time_);
    objects.RunLateUpdates();
    RunHooks(FramePhase::AfterLateUpdate, Time::delta_time_);

    // 7. render
    RunHooks(FramePhase::Render, Time::delta_time_);
    if (backend_ != nullptr) backend_->Render();

    // 8. end of frame
    routines.RunEndOfFrame();
    RunHooks(FramePhase::EndOfFrame, Time::delta_time_);
    Prefs::Poll();  // failed writes come back here, and are tried again

    // 9. destroys and scene loads
    objects.FlushDestroys();
    if (SceneManager::HasPending()) {
        SceneManager::ProcessPending();
        objects.FlushDestroys();
    }
    in_frame_ = false;
}

void Engine::ResetAll() {
    Engine& e = Instance();
    RoutineScheduler::Instance().Reset();
    // Listeners go first: they belong to the test or session being torn down and may be gone.
    SceneManager::sceneLoaded.RemoveAllListeners();
    SceneManager::sceneUnloaded.RemoveAllListeners();
    SceneManager::Reset();
    // Destroys still queued are carried out before the registry is cleared.
    ObjectRegistry::Instance().FlushDestroys();
    ObjectRegistry::Instance().Reset();
    // Second reset, because the teardown since the first may have run code that started routines.
    RoutineScheduler::Instance().Reset();
    Input::Reset();
    Application::Reset();
    Time::Reset();
    e.hooks_.clear();
    e.removed_hooks_ = false;
    e.fixed_accumulator_ = 0.0;
    e.reset_next_delta_ = false;
    e.backend_ = nullptr;
}

}  // namespace engine
