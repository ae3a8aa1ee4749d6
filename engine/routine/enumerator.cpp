/*
 * Holds the Yield members that need Enumerator as a complete type, which it is not yet where the
 * header defines Yield.
 */
#include "engine/routine/enumerator.h"

#include "engine/routine/scheduler.h"
#include "engine/scene/async_operation.h"

namespace engine {

Yield::Yield(std::unique_ptr<Enumerator> nested) : kind_(Kind::Nested), nested_(std::move(nested)) {}
Yield::Yield(std::shared_ptr<AsyncOperation> op) : kind_(Kind::Async), async_(std::move(op)) {}
Yield::Yield(std::shared_ptr<CoroutineState> started) : kind_(Kind::Routine), routine_(std::move(started)) {}
Yield::Yield(Yield&&) noexcept = default;
Yield& Yield::operator=(Yield&&) noexcept = default;
Yield::~Yield() = default;

// The kind changes along with the move, so a second call returns null and IsNested is already
// false.
std::unique_ptr<Enumerator> Yield::TakeNested() {
    kind_ = Kind::NextFrame;
    return std::move(nested_);
}

}  // namespace engine
