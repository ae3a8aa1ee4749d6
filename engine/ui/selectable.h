// Selectable: the base of UI widgets a player can press, with the interactable flag (combined with
// the canvas groups above) and the visual state drawing uses. Button: a Selectable that raises
// onClick when pressed and released over it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/ui/pointer_events.h"

namespace engine {

class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

    bool interactable() const { return interactable_; }
    void SetInteractable(bool v);
    // Its own flag and every canvas group above allow it.
    bool IsInteractable() const;
    // For drawing: pressed while held with the pointer over it, highlighted while a pointer is over it.
    SelectionState currentSelectionState() const;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnDisable() override;

protected:
    bool pointer_down_ = false;

private:
    bool interactable_ = true;
};

class Button final : public Selectable, public IPointerClickHandler {
public:
    Event<> onClick;

    // The click itself: raises onClick when active, enabled and interactable.
    void Press();
    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace engine
