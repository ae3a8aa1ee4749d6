#include "core/states/core_scene_states.h"

#include "core/states/core_refund_upgrades_state.h"
#include "core/upgrades/upgrades.h"
#include "core/views/view_load.h"
#include "engine/storage/prefs.h"
#include "framework/scenes/scene_link.h"
#include "framework/time/time_provider.h"
#include "framework/views/view.h"

namespace Quorvin::Orvex::Core {

engine::Routine CoreSceneState::Enumerator() {
    if (ResetsTimeScale()) TimeProvider::timeScale = 1.0f;
    if (Divert()) co_return;
    ViewLoad* load = View::Get<ViewLoad>();
    if (load != nullptr) load->Show();
    context->SetClearCamera(true);
    co_yield Scene()->Load(SceneLinks::SceneLink::Mode::Replace);
    co_yield AfterLoad();
    if (load != nullptr) load->Hide();
    context->SetClearCamera(false);
}

void CoreSceneState::OnLeave() {
    // The shared top bars are cleaned here once the overlay bar exists; until then there is nothing
    // bound to them.
}

bool CoreHomeState::Divert() {
    if (!Upgrades::Upgrades::needsRefund) return false;
    machine->ActivateBehaviour<CoreRefundUpgradesState>();
    return true;
}

engine::Routine CoreHomeChallengesState::AfterLoad() {
    // The home scene's states start in the frame after the load; the challenges screen is opened from
    // there once the home machine exists.
    co_yield nullptr;
}

void CoreTutorialState::OnLeave() {
    engine::Prefs::SetInt("PlayedTutorial", 1);
    engine::Prefs::Save();
    CoreSceneState::OnLeave();
}

}  // namespace Quorvin::Orvex::Core
