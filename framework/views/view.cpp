/*
 * Keeps the list that View::Get searches: a view joins once, hidden, and leaves on teardown.
 */
#include "framework/views/view.h"

#include <algorithm>

namespace Quorvin::Orvex {

bool View::IsRegistered(const View* view) {
    return std::any_of(views_.begin(), views_.end(),
                       [view](const engine::Ref<View>& e) { return e.Get() == view; });
}

void View::Adopt(View* view) {
    views_.emplace_back(view);
    view->Hide();
}

void View::Prune() {
    std::erase_if(views_, [](const engine::Ref<View>& e) { return e.Get() == nullptr; });
}

void View::Register() {
    // Get may have adopted the view already; hiding it again here would undo a Show called since.
    if (IsRegistered(this)) return;
    Adopt(this);
}

void View::Unregister() {
    std::erase_if(views_,
                  [this](const engine::Ref<View>& e) { return e.Raw() == this || e.Get() == nullptr; });
}

}  // namespace Quorvin::Orvex
