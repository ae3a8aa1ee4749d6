#include "framework/state_machine/sub_routine.h"

#include <utility>

#include "engine/core/component.h"
#include "engine/core/exceptions.h"
#include "engine/routine/scheduler.h"

namespace BehaviourMachines {

namespace {

// What the scheduler holds: it forwards to a runner that the pool and the machine share, so a
// runner the scheduler has dropped (its owner deactivated, an exception) is never freed under them.
class ScheduledRunner final : public engine::Enumerator {
public:
    explicit ScheduledRunner(std::shared_ptr<SubRoutine> runner) : runner_(std::move(runner)) {}
    bool MoveNext() override { return runner_->MoveNext(); }
    engine::Yield& Current() override { return runner_->Current(); }
    void Reset() override { runner_->Reset(); }

private:
    std::shared_ptr<SubRoutine> runner_;
};

}  // namespace

SubRoutine::SubRoutine(int capacity) {
    const size_t n = capacity > 0 ? static_cast<size_t>(capacity) : 0;
    stack_.reserve(n);
    graveyard_.reserve(n + 1);
}

SubRoutine::~SubRoutine() {
    Clear();
}

void SubRoutine::Run(engine::EnumeratorPtr routine) {
    if (next_ != nullptr) Bury(std::move(next_));
    next_ = std::move(routine);
    if (!stepping_) FlushGraveyard();
}

void SubRoutine::Run(engine::Routine routine) {
    Run(std::move(routine).Box());
}

void SubRoutine::Clear() {
    for (auto& r : stack_) Bury(std::move(r));
    stack_.clear();
    if (next_ != nullptr) Bury(std::move(next_));
    if (!stepping_) FlushGraveyard();
}

void SubRoutine::Bury(engine::EnumeratorPtr routine) {
    graveyard_.push_back(std::move(routine));
}

void SubRoutine::FlushGraveyard() {
    // One at a time: a routine's locals may clear or arm this runner again while they are destroyed.
    while (!graveyard_.empty()) {
        engine::EnumeratorPtr r = std::move(graveyard_.back());
        graveyard_.pop_back();
        r.reset();
    }
}

bool SubRoutine::MoveNext() {
    struct StepScope {
        SubRoutine& self;
        explicit StepScope(SubRoutine& s) : self(s) { self.stepping_ = true; }
        ~StepScope() {
            self.stepping_ = false;
            self.FlushGraveyard();
        }
    } scope(*this);

    for (;;) {
        if (!stack_.empty()) {
            engine::Enumerator* top = stack_.back().get();
            if (top->MoveNext()) {
                if (next_ != nullptr)
                    throw engine::InvalidOperationException(
                        "Activating EnumeratorBehaviour from Enumerator without breaking.");
                // The routine's own state was left during the step: whatever it yielded is ignored.
                if (stack_.empty()) return true;
                engine::Yield& value = top->Current();
                if (!value.IsNested()) return true;
                // An empty nested routine ends at once, so its parent simply goes on.
                if (engine::EnumeratorPtr nested = value.TakeNested()) stack_.push_back(std::move(nested));
                continue;
            }
            // It ended; the stack may have been cleared meanwhile, and the ended routine with it.
            if (!stack_.empty()) stack_.pop_back();
            continue;
        }
        if (next_ == nullptr) return true;
        stack_.push_back(std::move(next_));
    }
}

engine::Yield& SubRoutine::Current() {
    return stack_.empty() ? none_ : stack_.back()->Current();
}

void SubRoutine::Reset() {
    throw engine::NotImplementedException();
}

SubRoutinePool::SubRoutinePool(engine::Behaviour* owner, int warmup) : owner_(owner) {
    for (int i = 0; i < warmup; ++i) free_.push_back(Create());
}

std::shared_ptr<SubRoutine> SubRoutinePool::Create() {
    auto runner = std::make_shared<SubRoutine>(10);
    ++created_;
    // Its first step runs here, finds nothing armed and idles until the next frame.
    owner_->StartCoroutine(std::make_unique<ScheduledRunner>(runner));
    return runner;
}

std::shared_ptr<SubRoutine> SubRoutinePool::Get() {
    if (free_.empty()) return Create();
    std::shared_ptr<SubRoutine> runner = std::move(free_.back());
    free_.pop_back();
    return runner;
}

void SubRoutinePool::Return(std::shared_ptr<SubRoutine> runner) {
    free_.push_back(std::move(runner));
}

}  // namespace BehaviourMachines
