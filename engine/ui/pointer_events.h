// Pointer events: what the event system tells UI components about touches and the mouse. A component
// takes an event by deriving from its handler interface; the event goes to the nearest object, from
// the one hit upwards, that has an active and enabled handler, and to every handler on that object.
#pragma once

#include "engine/core/object.h"
#include "engine/math/vector.h"

namespace engine {

class GameObject;

struct PointerEventData {
    enum class InputButton { Left, Right, Middle };

    // A touch's finger id, or -1 for the left mouse button.
    int pointerId = 0;
    InputButton button = InputButton::Left;
    Vector2 position{0.0f};
    Vector2 pressPosition{0.0f};
    // Since the last frame.
    Vector2 delta{0.0f};
    bool dragging = false;
    // Cleared when a drag takes the pointer from the object it pressed.
    bool eligibleForClick = false;

    // The topmost object under the pointer now, the object that took the press (a down or, failing
    // that, a click handler), and the object that takes the drag.
    Ref<GameObject> pointerEnter;
    Ref<GameObject> pointerPress;
    Ref<GameObject> pointerDrag;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

// Goes to the object that took the press, wherever the pointer is released.
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

// Pressed and released over the same object.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

// Once the pointer has moved the drag threshold from where it pressed.
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine
