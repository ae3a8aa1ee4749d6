// Sections: enter and leave | carousel | handlers
#include "scenes/home/home_choose_pilot_state.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/ui/graphic.h"
#include "framework/sound/sounds.h"
#include "framework/views/view.h"
#include "overlay/bar_machine.h"
#include "overlay/view_global_bars.h"
#include "scenes/home/home_bar_state.h"
#include "scenes/home/home_main_state.h"
#include "scenes/home/home_media.h"
#include "scenes/home/view_choose_pilot.h"
#include "services/core/core_machine.h"
#include "services/pilots/pilots_controller.h"
#include "state/upgrades/core_math.h"

namespace Quorvin::Orvex::Home {

using Core::CoreMachine;
using Core::Pilots::PilotInformation;

namespace {

// One slot of the carousel: the pilot's name, and its portrait only for a pilot that can be chosen.
void ShowInSlot(const PilotInformation& pilot, engine::Text* name, engine::RawImage* portrait) {
    if (portrait != nullptr) {
        portrait->gameObject()->SetActive(pilot.available);
        // The portrait is drawn by its picture child, named after the pilot's portrait.
        engine::Transform* t = portrait->transform();
        for (int i = 0; i < t->childCount(); ++i)
            if (auto* picture = t->GetChild(i)->gameObject()->GetComponent<engine::Image>())
                picture->SetSprite(pilot.portrait);
    }
    if (name != nullptr) name->SetText(pilot.name);
}

}  // namespace

// ---- enter and leave ----

void HomeChoosePilotState::OnEnter() {
    pilots = CoreMachine::Pilots();
    view = View::Get<ViewChoosePilot>();
    if (pilots == nullptr || view == nullptr) return;

    // The state outlives its visits: each one starts the carousel and its debounce over at pilot 0, so
    // the pilot shown is always the one select would choose.
    selectedPilotIndex = currentPilotIndex = 0;
    pastPilotIndex = -1;
    isRightSelecting = true;
    touchDirection = {0.0f, 0.0f};
    pilots->pastSelectedIndex = 0;
    pilots->selectPilotCountDown = 0.0f;

    const PilotInformation* first = nullptr;
    currentPilotId = pilots->ExtractFromIndex(0, first) ? first->id : std::string();
    pilotCount = pilots->Count();
    UpdatePilot(currentPilotId);

    view->select->onClick.Add([this] { OnSelect(); });
    view->right->onClick.Add([this] { OnRightAdjust(); });
    view->left->onClick.Add([this] { OnLeftAdjust(); });
    view->Show();
    SetCurrentPilot();
    view->select->gameObject()->SetActive(first != nullptr && first->available);

    bar_ = View::Get<Bar::ViewGlobalBars>();
    if (bar_ != nullptr) {
        barListeners_.Bind(bar_->btnCoins.Get(), [this] { OnCoins(); });
        barListeners_.Bind(bar_->back.Get(), [this] { OnBack(); });
        bar_->ShowBackButton(true);
        bar_->Show();
    }
    Sounds::PlayVoice("Voice_ChoosePilot");
    isSelectActivated = false;
}

// Safe to run twice: select leaves by itself before the scene changes.
void HomeChoosePilotState::OnLeave() {
    if (view == nullptr) return;
    for (engine::Button* button : {view->select.Get(), view->right.Get(), view->left.Get()})
        if (button != nullptr) button->onClick.RemoveAllListeners();
    view->Hide();
    barListeners_.Release();
    if (bar_ != nullptr) bar_->Hide();
}

// ---- carousel ----

void HomeChoosePilotState::OnUpdate() {
    if (pilots == nullptr || view == nullptr) return;
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
        OnBack();
        return;
    }
    // A swipe to the left brings in the next pilot from the right.
    switch (SingleTouchSwipeInput()) {
        case SwipeDirection::Left:
            OnRightAdjust();
            break;
        case SwipeDirection::Right:
            OnLeftAdjust();
            break;
        case SwipeDirection::None:
            break;
    }
    if (!pilots->ManageCurrentPilotIndex(selectedPilotIndex) || selectedPilotIndex == pastPilotIndex) return;
    currentPilotIndex = selectedPilotIndex;
    if (isRightSelecting)
        OnRight();
    else
        OnLeft();
    pastPilotIndex = currentPilotIndex;
}

HomeChoosePilotState::SwipeDirection HomeChoosePilotState::SingleTouchSwipeInput() {
    if (engine::Input::touchCount() == 0) return SwipeDirection::None;
    const engine::Touch& touch = engine::Input::GetTouch(0);
    switch (touch.phase) {
        case engine::TouchPhase::Began:
            touchStartPos = touch.position;
            // A tap must not count as the previous swipe once more.
            touchDirection = {0.0f, 0.0f};
            break;
        case engine::TouchPhase::Moved:
            touchDirection = touch.position - touchStartPos;
            break;
        case engine::TouchPhase::Ended:
            if (isSelectActivated) break;
            if (touchDirection.x > SwipeThreshold) return SwipeDirection::Right;
            if (touchDirection.x < -SwipeThreshold) return SwipeDirection::Left;
            break;
        default:
            break;
    }
    return SwipeDirection::None;
}

void HomeChoosePilotState::Adjust(int32_t step, bool toRight) {
    selectedPilotIndex = Core::Math::Repeat(selectedPilotIndex + step, pilotCount, false);
    isRightSelecting = toRight;
}

void HomeChoosePilotState::OnRightAdjust() {
    Adjust(1, true);
}

void HomeChoosePilotState::OnLeftAdjust() {
    Adjust(-1, false);
}

void HomeChoosePilotState::OnRight() {
    SetCurrentPilot();
    SetNextPilot();
    if (engine::Animator* box = view->selectionBox.Get()) box->SetTrigger("Right");
    UpdatePilot(currentPilotId);
}

void HomeChoosePilotState::OnLeft() {
    SetCurrentPilot();
    SetNextPilot();
    if (engine::Animator* box = view->selectionBox.Get()) box->SetTrigger("Left");
    UpdatePilot(currentPilotId);
}

void HomeChoosePilotState::SetCurrentPilot() {
    const PilotInformation* pilot = nullptr;
    if (pilots->ExtractFromIndex(pastPilotIndex, pilot))
        ShowInSlot(*pilot, view->pilot1.Get(), view->portrait1.Get());
    if (engine::Animator* box = view->selectionBox.Get()) box->Play("1", -1, 0.0f);
}

void HomeChoosePilotState::SetNextPilot() {
    const PilotInformation* pilot = nullptr;
    if (!pilots->ExtractFromIndex(currentPilotIndex, pilot)) return;
    ShowInSlot(*pilot, view->pilot2.Get(), view->portrait2.Get());
    currentPilotId = pilot->id;
    view->select->gameObject()->SetActive(pilot->available);
}

// Only the top bar follows the carousel: the choice is stored by select alone.
void HomeChoosePilotState::UpdatePilot(const std::string& id) {
    if (bar_ == nullptr) bar_ = View::Get<Bar::ViewGlobalBars>();
    if (bar_ == nullptr) return;
    std::string name;
    pilots->GetNameFromId(id, name);
    bar_->pilot->SetText(name);
}

// ---- handlers ----

void HomeChoosePilotState::OnSelect() {
    // Only a pilot of the roster that is available is ever stored.
    if (!pilots->StorePilot(currentPilotId)) return;
    isSelectActivated = true;
    OnLeave();
    Media::ShowMenuBackground(false);
    CoreMachine::LoadMap();
}

void HomeChoosePilotState::OnBack() {
    if (bar_ != nullptr) bar_->pilot->SetText("");
    pilots->ClearPilot();
    currentPilotIndex = 0;
    machine->ActivateBehaviour<HomeMainState>();
}

void HomeChoosePilotState::OnCoins() {
    machine->ActivateBehaviour<HomeBarState>();
    Bar::BarMachine::ShowBuyCoins(Bar::BackAction::Activate<HomeChoosePilotState>(machine));
}

}  // namespace Quorvin::Orvex::Home
