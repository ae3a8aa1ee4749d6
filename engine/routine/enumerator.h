// Enumerator: the stepping interface of a routine, and Yield: what a routine yields to say when it
// wants to resume (next frame, a timed wait, the end of the frame, a nested routine to run first,
// a scene load, or another started routine).
#pragma once

#include <memory>

#include "engine/core/exceptions.h"

namespace engine {

class AsyncOperation;
struct CoroutineState;
class Enumerator;

struct WaitForSeconds {
    float seconds;
};
struct WaitForSecondsRealtime {
    float seconds;
};
struct WaitForEndOfFrame {};
struct WaitForFixedUpdate {};

class Yield {
public:
    enum class Kind { NextFrame, Seconds, SecondsRealtime, EndOfFrame, FixedUpdate, Nested, Async, Routine };

    Yield() = default;
    Yield(std::nullptr_t) {}
    Yield(WaitForSeconds w) : kind_(Kind::Seconds), seconds_(w.seconds) {}
    Yield(WaitForSecondsRealtime w) : kind_(Kind::SecondsRealtime), seconds_(w.seconds) {}
    Yield(WaitForEndOfFrame) : kind_(Kind::EndOfFrame) {}
    Yield(WaitForFixedUpdate) : kind_(Kind::FixedUpdate) {}
    Yield(std::unique_ptr<Enumerator> nested);
    Yield(std::shared_ptr<AsyncOperation> op);
    Yield(std::shared_ptr<CoroutineState> started);
    Yield(Yield&&) noexcept;
    Yield& operator=(Yield&&) noexcept;
    ~Yield();

    Kind kind() const { return kind_; }
    float seconds() const { return seconds_; }
    bool IsNested() const { return kind_ == Kind::Nested; }
    // Hands the nested routine over to whoever runs it; the yield becomes "next frame".
    std::unique_ptr<Enumerator> TakeNested();
    const std::shared_ptr<AsyncOperation>& async() const { return async_; }
    const std::shared_ptr<CoroutineState>& routine() const { return routine_; }

private:
    Kind kind_ = Kind::NextFrame;
    float seconds_ = 0.0f;
    std::unique_ptr<Enumerator> nested_;
    std::shared_ptr<AsyncOperation> async_;
    std::shared_ptr<CoroutineState> routine_;
};

class Enumerator {
public:
    virtual ~Enumerator() = default;
    // Runs to the next yield; false once the routine has ended.
    virtual bool MoveNext() = 0;
    // The value of the last yield.
    virtual Yield& Current() = 0;
    virtual void Reset() { throw NotSupportedException(); }
};

using EnumeratorPtr = std::unique_ptr<Enumerator>;

}  // namespace engine
