/*
 * Runs back actions now or next frame; the newest entry leaves the stack first, so it is spent
 * even if its owner has gone.
 */
#include "overlay/bar_context.h"

#include "engine/routine/routine.h"
#include "engine/routine/scheduler.h"

namespace Quorvin::Orvex::Bar {

bool BackAction::Invoke() const {
    if (!IsLive()) return false;
    action_();
    return true;
}

namespace {

// Taken by value: the coroutine keeps its own copy after GoBackNextFrame's local is destroyed.
engine::Routine InvokeAfterAFrame(BackAction action) {
    co_yield nullptr;
    // Checks the owner again, since it may have gone during the wait.
    action.Invoke();
}

}  // namespace

void BackAction::InvokeNextFrame() const {
    if (engine::Behaviour* owner = owner_.Get(); owner != nullptr && action_)
        owner->StartCoroutine(InvokeAfterAFrame(*this));
}

void BarContext::GoBack() {
    if (onBack.empty()) return;
    // Popped before it runs: the action may open another page, which pushes its own.
    BackAction action = std::move(onBack.back());
    onBack.pop_back();
    action.Invoke();
}

void BarContext::GoBackNextFrame() {
    if (onBack.empty()) return;
    BackAction action = std::move(onBack.back());
    onBack.pop_back();
    action.InvokeNextFrame();
}

}  // namespace Quorvin::Orvex::Bar
