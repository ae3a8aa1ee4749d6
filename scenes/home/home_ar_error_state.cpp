/*
 * Shows the AR error view and lets both buttons and Escape share one way out, keeping the click
 * tokens from entry so that leaving can take the same listeners off again.
 */
#include "scenes/home/home_ar_error_state.h"

#include "engine/input/input.h"
#include "scenes/home/home_main_state.h"
#include "scenes/home/view_ar_error.h"
#include "services/core/core_context.h"

namespace Quorvin::Orvex::Home {

void HomeARErrorState::OnEnter() {
    Core::CoreContext::showARError = false;
    aRError = View::Get<ViewARError>();
    // Without the view the state stays active with nothing bound, and Escape still leads out.
    if (aRError == nullptr) return;
    okToken_ = aRError->ok->onClick.Add([this] { OnOk(); });
    backToken_ = aRError->back->onClick.Add([this] { OnOk(); });
    aRError->Show();
}

void HomeARErrorState::OnUpdate() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) OnOk();
}

void HomeARErrorState::OnLeave() {
    if (aRError == nullptr) return;
    aRError->ok->onClick.Remove(okToken_);
    aRError->back->onClick.Remove(backToken_);
    aRError->Hide();
}

void HomeARErrorState::OnOk() {
    machine->ActivateBehaviour<HomeMainState>();
}

}  // namespace Quorvin::Orvex::Home
