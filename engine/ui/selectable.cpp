/*
 * Tracks whether the left button is held on a widget and derives the visual state from that on
 * each query. The held flag is set by a press and cleared by a release, by disabling the component
 * or by turning its own interactable flag off.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"

namespace engine {

void Selectable::SetInteractable(bool v) {
    interactable_ = v;
    if (!v) pointer_down_ = false;
}

bool Selectable::IsInteractable() const {
    return interactable_ && ui::EffectiveGroupState(*gameObject()).interactable;
}

Selectable::SelectionState Selectable::currentSelectionState() const {
    // The order decides: a widget that is not interactable reads Disabled even while held or
    // hovered.
    if (!IsInteractable()) return SelectionState::Disabled;
    const bool over = EventSystem::current()->IsHovering(gameObject());
    if (pointer_down_ && over) return SelectionState::Pressed;
    if (over) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::OnPointerDown(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
    pointer_down_ = true;
}

// There is no interactable check here, so a release still ends the hold if a canvas group was
// switched off meanwhile.
void Selectable::OnPointerUp(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    pointer_down_ = false;
}

void Selectable::OnDisable() {
    pointer_down_ = false;
}

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    Press();
}

}  // namespace engine
