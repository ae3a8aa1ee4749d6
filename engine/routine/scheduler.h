// The engine's routine scheduler: routines started on a behaviour run their first step at once
// and then resume as their yields say, once per frame after the updates (timed and async waits,
// next frame) or at the end of the frame. A routine stops when its behaviour's object is
// deactivated or destroyed. A routine is never destroyed while it is being stepped.
#pragma once

#include <memory>
#include <vector>

#include "engine/routine/routine.h"

namespace engine {

class Behaviour;
class AsyncOperation;

struct CoroutineState {
    Behaviour* owner = nullptr;
    EnumeratorPtr routine;
    Yield::Kind wait = Yield::Kind::NextFrame;
    double until = 0.0;          // timed waits
    long long resume_frame = 0;  // no wait after the updates ends before this frame
    std::shared_ptr<AsyncOperation> async;
    std::shared_ptr<CoroutineState> waiting_for;
    bool waits_on_nested = false;  // waiting_for is this routine's own nested child: stopped with it
    bool done = false;
    bool stepping = false;
};

// A handle to a started routine; yield it to wait for that routine's end.
class Coroutine {
public:
    Coroutine() = default;
    explicit Coroutine(std::shared_ptr<CoroutineState> s) : state_(std::move(s)) {}
    bool IsRunning() const { return state_ && !state_->done; }
    explicit operator bool() const { return static_cast<bool>(state_); }
    const std::shared_ptr<CoroutineState>& state() const { return state_; }

private:
    std::shared_ptr<CoroutineState> state_;
};

class RoutineScheduler {
public:
    static RoutineScheduler& Instance();
    RoutineScheduler();

    Coroutine Start(Behaviour* owner, EnumeratorPtr routine);
    void Stop(const Coroutine& routine);
    void StopAll(Behaviour* owner);

    // Frame hooks.
    void RunFrame();       // next-frame, timed and async waits
    void RunEndOfFrame();  // end-of-frame waits
    void RunFixed();       // fixed-update waits

    size_t ActiveCount() const;
    void Reset();

private:
    void Step(const std::shared_ptr<CoroutineState>& s);
    bool Ready(const CoroutineState& s) const;
    void Finish(CoroutineState& s);
    void WakeWaiters(const CoroutineState& ended);
    void Compact();

    std::vector<std::shared_ptr<CoroutineState>> active_;
    // Reused by Compact so that routines ending during play cost no allocation.
    std::vector<std::shared_ptr<CoroutineState>> finished_;
    int walking_ = 0;
    bool holes_ = false;
};

inline std::suspend_always Routine::promise_type::yield_value(const Coroutine& started) {
    current = Yield(started.state());
    return {};
}

}  // namespace engine
