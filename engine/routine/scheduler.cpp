/*
 * Keeps started routines in one list and steps each when its wait is over. Start and the three Run
 * passes lead to Step, which resumes the routine once, records what it yielded and, if it ended,
 * steps those waiting for it. Ending only marks a state as done; Compact later drops it from the
 * list and destroys the routine. The walking_ counter holds Compact back while a step or pass is
 * under way, so indexes into the list stay valid when routines start or stop others.
 */
#include "engine/routine/scheduler.h"

#include <string>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/loop/time.h"
#include "engine/scene/async_operation.h"

namespace engine {

RoutineScheduler& RoutineScheduler::Instance() {
    static RoutineScheduler scheduler;
    return scheduler;
}

RoutineScheduler::RoutineScheduler() {
    // Room for 64 entries up front; this is no limit, the lists grow beyond it.
    active_.reserve(64);
    finished_.reserve(64);
}

// The first step runs before this returns, so the handle may already belong to an ended routine. A
// refused start gives an empty handle.
Coroutine RoutineScheduler::Start(Behaviour* owner, EnumeratorPtr routine) {
    if (!routine) return {};
    if (owner != nullptr && !owner->gameObject()->activeInHierarchy()) {
        Debug::LogError("Coroutine couldn't be started because the the game object '" + owner->name() +
                        "' is inactive!");
        return {};
    }
    if (owner != nullptr && owner->destroyed_) {
        // It would outlive its owner: started from OnDisable or OnDestroy of a dying behaviour.
        Debug::LogError("Coroutine couldn't be started because the behaviour on '" + owner->name() +
                        "' is being destroyed.");
        return {};
    }
    auto s = std::make_shared<CoroutineState>();
    s->owner = owner;
    s->routine = std::move(routine);
    // Listed before the step, so that Compact finds the entry even if the routine ends at once.
    active_.push_back(s);
    Step(s);
    return Coroutine(s);
}

// A routine may stop itself: it is only marked here, and destroyed after its step has returned.
void RoutineScheduler::Stop(const Coroutine& routine) {
    if (!routine.state() || routine.state()->done) return;
    Finish(*routine.state());
    Compact();
}

void RoutineScheduler::StopAll(Behaviour* owner) {
    bool any = false;
    // Finish leaves the list itself alone, so this loop is not disturbed by it.
    for (auto& s : active_) {
        if (s->owner == owner && !s->done) {
            Finish(*s);
            any = true;
        }
    }
    if (any) Compact();
}

void RoutineScheduler::Finish(CoroutineState& s) {
    if (s.done) return;
    s.done = true;
    holes_ = true;
    // A nested routine is part of its parent: it ends with it.
    if (s.waits_on_nested && s.waiting_for) Finish(*s.waiting_for);
}

bool RoutineScheduler::Ready(const CoroutineState& s) const {
    // A yield never resumes in the frame it was made, even when its wait is already over.
    if (Time::frameCount() < s.resume_frame) return false;
    switch (s.wait) {
        case Yield::Kind::NextFrame:
            return true;
        case Yield::Kind::Seconds:
            return Time::timeAsDouble() >= s.until;
        case Yield::Kind::SecondsRealtime:
            return Time::realtimeSinceStartupAsDouble() >= s.until;
        case Yield::Kind::Async:
            return s.async == nullptr || s.async->isDone();
        case Yield::Kind::Routine:
            // Also covers a target that had ended before the yield, or was ended by Stop, which
            // wakes nobody itself.
            return s.waiting_for == nullptr || s.waiting_for->done;
        case Yield::Kind::EndOfFrame:
        case Yield::Kind::FixedUpdate:
        case Yield::Kind::Nested:
            // The first two have passes of their own, and Step turns Nested into Routine or
            // NextFrame.
            return false;
    }
    return false;
}

void RoutineScheduler::Step(const std::shared_ptr<CoroutineState>& sp) {
    CoroutineState& s = *sp;
    // A coroutine must not be resumed while it is running, so a nested call for the same state
    // does nothing.
    if (s.done || s.stepping) return;
    // Nothing is compacted (no routine destroyed) until the outermost step returns.
    ++walking_;
    s.stepping = true;
    bool more = false;
    try {
        more = s.routine->MoveNext();
    } catch (const std::exception& e) {
        // A throwing routine ends like one that returned: the error is logged and its waiters
        // resume.
        Debug::LogException(e);
        more = false;
    }
    s.stepping = false;
    s.async.reset();
    s.waiting_for.reset();
    s.waits_on_nested = false;
    if (!more) Finish(s);
    // May be set even though MoveNext returned true, when the routine stopped itself; its last
    // yield is then ignored.
    if (!s.done) {
        Yield& y = s.routine->Current();
        s.wait = y.kind();
        // A yield made in frame 10 is ready in frame 11 at the earliest.
        s.resume_frame = Time::frameCount() + 1;
        switch (y.kind()) {
            case Yield::Kind::NextFrame:
                break;
            case Yield::Kind::Seconds:
                s.until = Time::timeAsDouble() + y.seconds();
                break;
            case Yield::Kind::SecondsRealtime:
                s.until = Time::realtimeSinceStartupAsDouble() + y.seconds();
                break;
            case Yield::Kind::Async:
                s.async = y.async();
                break;
            case Yield::Kind::Routine:
                s.waiting_for = y.routine();
                break;
            case Yield::Kind::Nested: {
                EnumeratorPtr nested = y.TakeNested();
                if (!nested) {
                    s.wait = Yield::Kind::NextFrame;
                    break;
                }
                // A nested routine runs as a child and its parent waits for its end.
                auto child = std::make_shared<CoroutineState>();
                // Sharing the owner lets StopAll find the child as well.
                child->owner = s.owner;
                child->routine = std::move(nested);
                s.wait = Yield::Kind::Routine;
                s.waiting_for = child;
                s.waits_on_nested = true;
                active_.push_back(child);
                // The parent's wait must be complete by now: a child that ends in this first step
                // wakes the parent from inside this call.
                Step(child);
                break;
            }
            case Yield::Kind::EndOfFrame:
            case Yield::Kind::FixedUpdate:
                break;
        }
    }
    if (s.done) WakeWaiters(s);
    --walking_;
    Compact();
}

// Ready is not asked, so resume_frame does not hold waiters back: a parent whose child ends at
// once in frame 10 goes on in frame 10. The size is read anew each time round because a step can
// append entries.
void RoutineScheduler::WakeWaiters(const CoroutineState& ended) {
    // Whoever waits for this routine resumes now, in the same frame.
    for (size_t i = 0; i < active_.size(); ++i) {
        CoroutineState& w = *active_[i];
        if (!w.done && w.wait == Yield::Kind::Routine && w.waiting_for.get() == &ended)
            Step(std::shared_ptr<CoroutineState>(active_[i]));
    }
}

void RoutineScheduler::RunFrame() {
    ++walking_;
    // Routines started during the pass have had their first step already and are left for a later
    // one.
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        const CoroutineState& s = *active_[i];
        // Step gets its own copy of the pointer, since an append can reallocate the list and a
        // reference into it would dangle.
        if (!s.done && Ready(s)) Step(std::shared_ptr<CoroutineState>(active_[i]));
    }
    --walking_;
    Compact();
}

void RoutineScheduler::RunEndOfFrame() {
    ++walking_;
    // Without the fixed count, a routine started here that yields WaitForEndOfFrame would be
    // stepped again in the same pass.
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        const CoroutineState& s = *active_[i];
        if (!s.done && s.wait == Yield::Kind::EndOfFrame) Step(std::shared_ptr<CoroutineState>(active_[i]));
    }
    --walking_;
    Compact();
}

// resume_frame is not looked at, so a routine that keeps yielding WaitForFixedUpdate is stepped on
// every call, even several in one frame.
void RoutineScheduler::RunFixed() {
    ++walking_;
    const size_t count = active_.size();
    for (size_t i = 0; i < count; ++i) {
        const CoroutineState& s = *active_[i];
        if (!s.done && s.wait == Yield::Kind::FixedUpdate) Step(std::shared_ptr<CoroutineState>(active_[i]));
    }
    --walking_;
    Compact();
}

void RoutineScheduler::Compact() {
    if (walking_ > 0 || !holes_) return;
    holes_ = false;
    // Move the finished routines out first: destroying one may stop or start others.
    size_t out = 0;
    // Keeps the order of the living. With A, C alive and B done in [A, B, C], A stays, B moves to
    // finished_, C moves to index 1 and the list shrinks to 2.
    for (size_t i = 0; i < active_.size(); ++i) {
        if (active_[i]->done)
            finished_.push_back(std::move(active_[i]));
        else if (out++ != i)
            active_[out - 1] = std::move(active_[i]);
    }
    active_.resize(out);
    // Destructors below may call Stop or Start; the raised count keeps them from entering Compact
    // and changing finished_ during the loop.
    ++walking_;
    for (size_t i = 0; i < finished_.size(); ++i) {
        CoroutineState& f = *finished_[i];
        // Cleared by hand because a Coroutine handle may keep the state alive long after the
        // routine has ended.
        f.routine.reset();
        f.async.reset();
        f.waiting_for.reset();
    }
    finished_.clear();
    --walking_;
    if (holes_) Compact();  // a destroyed routine stopped another
}

size_t RoutineScheduler::ActiveCount() const {
    size_t n = 0;
    // Ended entries can still be listed until Compact runs, so the list's size would be too high.
    for (const auto& s : active_) n += s->done ? 0 : 1;
    return n;
}

void RoutineScheduler::Reset() {
    ++walking_;
    // Moved out first, so a destructor that calls back into the scheduler does not alter the
    // vector being walked.
    auto all = std::move(active_);
    active_.clear();
    for (auto& s : all) {
        // Handles still held elsewhere now report that they are not running.
        s->done = true;
        s->routine.reset();
    }
    --walking_;
    holes_ = false;
}

}  // namespace engine

namespace engine {

// Boxing runs none of the body; the first part runs inside Start.
Coroutine Behaviour::StartCoroutine(Routine routine) {
    return RoutineScheduler::Instance().Start(this, std::move(routine).Box());
}
Coroutine Behaviour::StartCoroutine(std::unique_ptr<Enumerator> routine) {
    return RoutineScheduler::Instance().Start(this, std::move(routine));
}
void Behaviour::StopCoroutine(const Coroutine& routine) {
    RoutineScheduler::Instance().Stop(routine);
}
void Behaviour::StopAllCoroutines() {
    RoutineScheduler::Instance().StopAll(this);
}

}  // namespace engine
