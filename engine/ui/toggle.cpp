#include "engine/ui/toggle.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace engine {

Toggle::~Toggle() {
    // Through the handle only: when a whole tree goes, the group may already be gone, and it never
    // reaches back into its toggles on its own way out.
    if (ToggleGroup* g = group_.Get()) std::erase(g->toggles_, this);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = group_.Get()) std::erase(old->toggles_, this);
    group_ = group;
    if (group == nullptr) return;
    group->toggles_.push_back(this);
    if (is_on_ && group->Governs()) group->TurnOthersOff(this, true);
}

void Toggle::Set(bool value, bool notify) {
    if (value == is_on_) return;
    ToggleGroup* g = group_.Get();
    const bool grouped = g != nullptr && g->Governs();
    if (grouped && !value && !g->allowSwitchOff()) return;  // the last one on stays on
    if (grouped && value) g->TurnOthersOff(this, notify);
    is_on_ = value;
    if (notify) onValueChanged.Invoke(is_on_);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!is_on_);
}

bool ToggleGroup::Governs() const {
    return enabled() && gameObject()->activeInHierarchy();
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Toggle* t) { return t->is_on_; });
}

void ToggleGroup::TurnOthersOff(Toggle* on, bool notify) {
    // By index: a listener may move a toggle between groups.
    for (size_t i = 0; i < toggles_.size(); ++i) {
        Toggle* t = toggles_[i];
        if (t == on || !t->is_on_) continue;
        t->is_on_ = false;
        if (notify) t->onValueChanged.Invoke(false);
    }
}

void ToggleGroup::SetAllTogglesOff() {
    if (!allow_switch_off_) return;
    for (size_t i = 0; i < toggles_.size(); ++i) toggles_[i]->SetIsOn(false);
}

}  // namespace engine
