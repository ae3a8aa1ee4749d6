#include "boot/states/core_scene_states.h"

#include <fmt/format.h>

#include "boot/states/core_refund_upgrades_state.h"
#include "boot/views/view_load.h"
#include "engine/core/debug.h"
#include "engine/core/type_name.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/prefs.h"
#include "framework/scenes/scene_link.h"
#include "framework/time/time_provider.h"
#include "framework/views/view.h"
#include "overlay/view_global_bars.h"
#include "scenes/home/home_machine.h"
#include "state/upgrades/upgrades.h"

namespace Quorvin::Orvex::Core {

engine::Routine CoreSceneState::Enumerator() {
    if (ResetsTimeScale()) TimeProvider::timeScale = 1.0f;
    if (Divert()) co_return;
    // The link's content could not be read (logged at boot): stay where the game is rather than fail.
    if (Scene() == nullptr) {
        engine::Debug::LogError(engine::TypeNameOf(typeid(*this)) + ": no scene link, nothing to load");
        co_return;
    }
    ViewLoad* load = View::Get<ViewLoad>();
    if (load != nullptr) load->Show();
    context->SetClearCamera(true);
    buildFailed = false;
    co_yield Scene()->Load(SceneLinks::SceneLink::Mode::Replace);
    if (const std::string* failure = engine::SceneManager::BuildFailure(Scene()->sceneName)) {
        buildFailed = true;
        engine::Debug::LogError(
            fmt::format("{}: {}; going back", engine::TypeNameOf(typeid(*this)), *failure));
        if (load != nullptr) load->Hide();
        context->SetClearCamera(false);
        FallBack();
        co_return;
    }
    co_yield AfterLoad();
    if (load != nullptr) load->Hide();
    context->SetClearCamera(false);
}

void CoreSceneState::FallBack() {
    machine->ActivateBehaviour<CoreHomeState>();
}

void CoreDefinedState::FallBack() {
    machine->ActivateBehaviour<CoreMapState>();
}

void CoreSceneState::OnLeave() {
    // The next scene starts from a bare overlay.
    if (Bar::ViewGlobalBars* bars = View::Get<Bar::ViewGlobalBars>()) bars->ReleaseSceneButtons();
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
    Home::HomeMachine::ActivateChallenges();
}

void CoreTutorialState::OnLeave() {
    // A tutorial that could not even be built was not played.
    if (!buildFailed) {
        engine::Prefs::SetInt("PlayedTutorial", 1);
        engine::Prefs::Save();
    }
    CoreSceneState::OnLeave();
}

}  // namespace Quorvin::Orvex::Core
