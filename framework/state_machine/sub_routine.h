// SubRoutine: the routine runner of an enumerator state. It is handed to the engine's scheduler once,
// as a routine that never ends, and then runs whatever routine is armed on it, stepping nested
// routines inline in the same frame. SubRoutinePool keeps one machine's runners for reuse.
#pragma once

#include <memory>
#include <vector>

#include "engine/routine/enumerator.h"
#include "engine/routine/routine.h"

namespace engine {
class Behaviour;
}

namespace BehaviourMachines {

class SubRoutine final : public engine::Enumerator {
public:
    explicit SubRoutine(int capacity);
    ~SubRoutine() override;
    SubRoutine(const SubRoutine&) = delete;
    SubRoutine& operator=(const SubRoutine&) = delete;

    // Arms a routine (replacing any armed one); it takes its first step the next time the runner is
    // stepped with nothing left on its stack.
    void Run(engine::EnumeratorPtr routine);
    void Run(engine::Routine routine);
    // Empties the stack and drops the armed routine. Safe from inside the runner's own step: the
    // dropped routines are destroyed only once the step has returned.
    void Clear();

    // Always true: the scheduler never ends a runner.
    bool MoveNext() override;
    // The top routine's current value, or "next frame" when the stack is empty.
    engine::Yield& Current() override;
    [[noreturn]] void Reset() override;

    bool IsIdle() const { return stack_.empty() && next_ == nullptr; }
    size_t Depth() const { return stack_.size(); }

private:
    void Bury(engine::EnumeratorPtr routine);
    void FlushGraveyard();

    std::vector<engine::EnumeratorPtr> stack_;
    engine::EnumeratorPtr next_;
    // Routines dropped while the runner was stepping: one of them may be the coroutine that is running.
    std::vector<engine::EnumeratorPtr> graveyard_;
    bool stepping_ = false;
    engine::Yield none_;
};

class SubRoutinePool {
public:
    SubRoutinePool(engine::Behaviour* owner, int warmup);

    // The runner returned last, or a new one started on the owner.
    std::shared_ptr<SubRoutine> Get();
    // The caller clears the runner first.
    void Return(std::shared_ptr<SubRoutine> runner);

    size_t FreeCount() const { return free_.size(); }
    size_t CreatedCount() const { return created_; }

private:
    std::shared_ptr<SubRoutine> Create();

    engine::Behaviour* owner_;
    std::vector<std::shared_ptr<SubRoutine>> free_;
    size_t created_ = 0;
};

}  // namespace BehaviourMachines
