#include "menus/bar/bar_context.h"

namespace Quorvin::Orvex::Bar {

bool BackAction::Invoke() const {
    if (!IsLive()) return false;
    action_();
    return true;
}

void BarContext::GoBack() {
    if (onBack.empty()) return;
    // Popped before it runs: the action may open another page, which pushes its own.
    BackAction action = std::move(onBack.back());
    onBack.pop_back();
    action.Invoke();
}

}  // namespace Quorvin::Orvex::Bar
