// Sections: enter and leave | handlers | AR entry | teaser | top bars
#include "scenes/home/home_main_state.h"

#include <string>

#include "engine/core/debug.h"
#include "engine/platform/permissions.h"
#include "engine/video/video_player.h"
#include "framework/sound/sounds.h"
#include "framework/ui_kit/ui_kit.h"
#include "framework/views/view.h"
#include "overlay/bar_machine.h"
#include "overlay/bar_upgrades_page.h"
#include "overlay/view_global_bars.h"
#include "scenes/home/home_bar_state.h"
#include "scenes/home/home_challenges_state.h"
#include "scenes/home/home_choose_pilot_state.h"
#include "scenes/home/home_media.h"
#include "scenes/home/view_main_menu.h"
#include "services/ar/ar_support_checker.h"
#include "services/core/core_context.h"
#include "services/core/core_machine.h"
#include "services/pilots/pilots_controller.h"
#include "services/rewards/reward_controller.h"
#include "services/video/video_controller.h"
#include "services/video/video_data.h"
#include "state/save/save_controller.h"
#include "state/state_helper/state_helper.h"

namespace Quorvin::Orvex::Home {

using Core::CoreMachine;

// ---- enter and leave ----

void HomeMainState::OnEnter() {
    rewardController = CoreMachine::Reward();
    stateHelper = CoreMachine::StateHelper();
    mainMenu = View::Get<ViewMainMenu>();
    // Leaves before any listener is added, so an entry without the view or the state helper binds
    // nothing.
    if (mainMenu == nullptr || stateHelper == nullptr) return;

    // The flag lives in CoreContext rather than in this state, so coming back to the menu does not
    // repeat the welcome.
    if (!Core::CoreContext::startedApp) {
        Sounds::PlayVoice("Voice_Welcome");
        Core::CoreContext::startedApp = true;
    }
    Media::ShowMenuBackground(true);
    mainMenu->ButtonsShow();

    // Every entry adds these listeners anew. OnLeave has to remove them all, or the second visit
    // would run each handler twice for one tap.
    mainMenu->startButton->onClick.Add([this] { OnStart(); });
    mainMenu->challengesButton->onClick.Add([this] { OnChallenges(); });
    mainMenu->powerupsButton->onClick.Add([this] { OnUpgrades(); });
    mainMenu->settingsButton->onClick.Add([this] { OnSettings(); });
    mainMenu->profileButton->onClick.Add([this] { OnProfile(); });

    arRoutine_ = machine->StartCoroutine(ARButtonRoutine());

    // The badge marks a daily run not yet played. Without a reward controller it is shown as well.
    if (engine::GameObject* newIcon = mainMenu->newIcon.Get())
        newIcon->SetActive(rewardController == nullptr || !rewardController->IsDailyPlayed());

    mainMenu->Show();
    BindBars();

    if (Core::Video::Controller* video = CoreMachine::Video())
        focusToken_ = video->applicationFocusAction.Add([this](bool inFocus) { OnFocus(inFocus); });
    // Raised by the core after a permission request was answered. It takes the same way as a tap
    // on the AR button.
    enterArToken_ = stateHelper->enterArStateAction.Add([this] { OnScan(); });

    // Right after the free Glimcoins, once per visit: the upgrades page's Glimcoin tutorial (cleared there
    // once its category is bought, so it can never hold the player); coming back here must not open it
    // again.
    if (!tutorialPageOpened_ && Bar::BarUpgradesState::InGlimcoinTutorial()) {
        // Set before the page opens, because OnUpgrades leaves this state and its back action
        // enters it again, which would run this check once more.
        tutorialPageOpened_ = true;
        OnUpgrades();
    }
    // Entering counts as getting the focus back: it starts an unseen teaser or, without one, the
    // menu song.
    OnFocus(true);
}

// Runs once more when a handler has left already and then activates the next state: every step is safe
// to repeat.
void HomeMainState::OnLeave() {
    if (mainMenu == nullptr) return;
    for (engine::Button* button :
         {mainMenu->startButton.Get(), mainMenu->challengesButton.Get(), mainMenu->powerupsButton.Get(),
          mainMenu->settingsButton.Get(), mainMenu->profileButton.Get()})
        if (button != nullptr) button->onClick.RemoveAllListeners();
    // The AR button is kept out of the list above because it is bound later than the others, by
    // ARButtonRoutine, and only when AR is supported.
    if (arBound_) {
        if (engine::Button* ar = mainMenu->arButton.Get()) ar->onClick.RemoveAllListeners();
        arBound_ = false;
    }
    // A check still pending goes on at the next entry; left running, it could bind the button twice.
    if (arRoutine_.IsRunning()) machine->StopCoroutine(arRoutine_);
    arRoutine_ = {};
    mainMenu->Hide();
    ReleaseBars();
    if (Core::Video::Controller* video = CoreMachine::Video())
        video->applicationFocusAction.Remove(focusToken_);
    if (stateHelper != nullptr) stateHelper->enterArStateAction.Remove(enterArToken_);
    focusToken_ = enterArToken_ = 0;
}

// ---- handlers ----

void HomeMainState::OnStart() {
    // The pressed button is handed over so that the view can treat it apart from the others. This
    // has to happen before OnLeave hides the whole menu.
    mainMenu->ButtonsHide(mainMenu->startButton.Get());
    // LoadMap activates no other home state, so the menu is left by hand here. On the way to the
    // pilot choice, OnLeave simply runs a second time.
    OnLeave();
    if (Core::Pilots::Controller::PilotId().empty())
        machine->ActivateBehaviour<HomeChoosePilotState>();
    else
        CoreMachine::LoadMap();
}

void HomeMainState::OnChallenges() {
    mainMenu->ButtonsHide(mainMenu->challengesButton.Get());
    machine->ActivateBehaviour<HomeChallengesState>();
}

void HomeMainState::OnUpgrades() {
    mainMenu->ButtonsHide(mainMenu->powerupsButton.Get());
    // The switch to the bar state comes first, since leaving this state hides the shared top bars.
    // The page opens afterwards, with a back action that activates HomeMainState again.
    machine->ActivateBehaviour<HomeBarState>();
    Bar::BarMachine::ShowUpgrades(Bar::BackAction::Activate<HomeMainState>(machine));
}

void HomeMainState::OnProfile() {
    mainMenu->ButtonsHide(mainMenu->profileButton.Get());
    machine->ActivateBehaviour<HomeBarState>();
    Bar::BarMachine::ShowProfile(Bar::BackAction::Activate<HomeMainState>(machine), true);
}

void HomeMainState::OnSettings() {
    mainMenu->ButtonsHide(mainMenu->settingsButton.Get());
    machine->ActivateBehaviour<HomeBarState>();
    Bar::BarMachine::ShowSettings(Bar::BackAction::Activate<HomeMainState>(machine));
}

void HomeMainState::OnCoins() {
    // The coin button sits on the top bar, so there is no pressed menu button to pass to
    // ButtonsHide.
    mainMenu->QuickHide();
    machine->ActivateBehaviour<HomeBarState>();
    Bar::BarMachine::ShowBuyCoins(Bar::BackAction::Activate<HomeMainState>(machine));
}

void HomeMainState::OnScan() {
    AskPermissions();
}

// ---- AR entry ----

engine::Routine HomeMainState::ARButtonRoutine() {
    std::optional<bool> supported;
    // The loop tests whether the optional holds an answer, not the answer itself. While it is
    // empty the routine yields and asks again; a held false ends the loop just like true, and then
    // hides the button below.
    while (!(supported = arSupport != nullptr ? arSupport() : ARSupportChecker::SupportAnswer()))
        co_yield nullptr;
    engine::Button* ar = mainMenu->arButton.Get();
    if (ar == nullptr) co_return;
    ar->gameObject()->SetActive(*supported);
    // The flag tells OnLeave that there is a listener to remove, and keeps a second run of the
    // routine from adding another one.
    if (*supported && !arBound_) {
        ar->onClick.Add([this] { OnScan(); });
        arBound_ = true;
    }
}

// The system answers a request when the app gets its focus back; the core then raises enterArStateAction,
// which asks again for whatever is still missing.
void HomeMainState::AskPermissions() {
    engine::PermissionsService& permissions = engine::Permissions::Service();
    // Only what is missing is asked for: with the camera granted and the microphone not, just the
    // microphone request goes out. With neither granted, both go out in this one call, and the
    // scan waits for a later call that finds both granted.
    const bool camera = permissions.HasUserAuthorizedPermission(engine::Permission::Camera);
    const bool microphone = permissions.HasUserAuthorizedPermission(engine::Permission::Microphone);
    if (camera && microphone) {
        OnLeave();
        CoreMachine::LoadScan();
        return;
    }
    if (!microphone) {
        // The asked flag and the origin are stored before the request goes out, so they are in
        // place whenever the answer arrives.
        stateHelper->SetIsMicPermissionAsked(true);
        stateHelper->origin = Core::StateHelper::Origin::Home;
        permissions.RequestUserPermission(engine::Permission::Microphone);
    }
    if (!camera) {
        stateHelper->SetIsCameraPermissionAsked(true);
        stateHelper->origin = Core::StateHelper::Origin::Home;
        permissions.RequestUserPermission(engine::Permission::Camera);
    }
}

// ---- teaser ----

void HomeMainState::OnFocus(bool inFocus) {
    if (!inFocus) return;
    Core::Video::Controller* video = CoreMachine::Video();
    if (video == nullptr) return;
    // A clip still on screen must not be started over, nor get the menu song played on top of it,
    // when the focus returns in the middle of it.
    if (engine::VideoPlayer* player = video->player.Get(); player != nullptr && player->isPlaying()) return;
    const Core::Video::VideoData* data = video->data;
    // -1 stands both for missing video data and for no unseen teaser; either way only the menu
    // song plays.
    const int32_t index = data != nullptr ? data->UnseenTeaserIndex() : -1;
    if (index < 0) {
        Media::PlayMenuSong();
        return;
    }
    // The callback captures this reference by value and not the state, so it still works when the
    // menu has been left by the time the clip ends. It tests the canvas again before use.
    engine::Ref<engine::Canvas> canvas = mainMenu->canvas;
    if (canvas) canvas->SetEnabled(false);
    Media::StopMusic();
    Media::PlayClip(data->teasers[static_cast<size_t>(index)].clip, [canvas, index] {
        // Switched on again, the canvas lays its content out anew.
        if (engine::Canvas* c = canvas.Get()) c->SetEnabled(true);
        // The teaser counts as seen only once the clip has completed, so one cut short by closing
        // the app comes up again.
        if (Core::Save::Controller* save = CoreMachine::Save()) save->SetTeaserIndexSeen(index, true);
        Media::PlayMenuSong();
    });
}

// ---- top bars ----

void HomeMainState::BindBars() {
    bar = View::Get<Bar::ViewGlobalBars>();
    if (bar == nullptr) return;
    std::string name;
    // Without a pilots controller the name stays empty, which also clears a name that another
    // screen has written on the shared bar.
    if (Core::Pilots::Controller* pilots = CoreMachine::Pilots())
        pilots->GetNameFromId(Core::Pilots::Controller::PilotId(), name);
    bar->pilot->SetText(name);
    bar->WriteCounters();
    bar->ShowBackButton(false);
    barListeners_.Bind(bar->btnCoins.Get(), [this] { OnCoins(); });
    barListeners_.Bind(bar->profile.Get(), [this] { OnProfile(); });
    barListeners_.Bind(bar->upgrades.Get(), [this] { OnUpgrades(); });
    barListeners_.Bind(bar->settings.Get(), [this] { OnSettings(); });
    bar->Show();
    // A player who has not chosen a pilot yet has no name to show (the roster answers "Unknown").
    bar->ShowPilotName(!Core::Pilots::Controller::PilotId().empty());
}

void HomeMainState::ReleaseBars() {
    // Other home states bind the same bar buttons, so this state's listeners have to go before the
    // next one adds its own.
    barListeners_.Release();
    if (bar != nullptr) bar->Hide();
}

}  // namespace Quorvin::Orvex::Home
