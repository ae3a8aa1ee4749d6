// EventSystem: turns this frame's touches (or, with no touches, the mouse as pointer -1) into pointer
// events on UI objects. Each pointer is cast against the root canvases in drawing order reversed:
// overlay canvases over camera ones, higher sorting order first, and within a canvas later siblings
// and children over what they cover. The first graphic hit takes the pointer; graphics that are off,
// not raycast targets or under a group that does not block raycasts are passed over. A group that is
// not interactable still catches the pointer; its widgets just ignore it.
//
// Sections: raycast · pointer processing · installation and test helpers
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/math/vector.h"
#include "engine/ui/pointer_events.h"

namespace engine {

class Canvas;
class Graphic;

struct RaycastResult {
    GameObject* gameObject = nullptr;
    Graphic* graphic = nullptr;
    const Canvas* canvas = nullptr;  // the root canvas
    explicit operator bool() const { return gameObject != nullptr; }
};

class EventSystem {
public:
    // The one event system; it acts only once ui::Install has hooked it into the frame.
    static EventSystem* current();

    // How far (pixels) a pressed pointer moves before a drag begins.
    float pixelDragThreshold = 10.0f;

    // --- raycast ---
    // Every graphic under a screen point, topmost first; `out` is cleared first.
    void RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& out);
    RaycastResult Raycast(Vector2 screenPoint);

    // Whether the pointer (a finger id) was over a UI graphic this frame; -1 asks of the primary
    // pointer: the first touch, or the mouse when nothing touches. A pointer that neither presses nor
    // lifts this frame (a held finger, a mouse with no button acting) is cast only when one of these
    // two is asked, once a frame, at the first question.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    // Whether any pointer is over the object or one of its children.
    bool IsHovering(const GameObject* object) const;

    // --- pointer processing ---
    // The frame's work: runs after input.
    void Process();
    // A whole press and release at one point, now, through the same path as a real pointer (-1).
    void Tap(Vector2 screenPoint);
    // Forgets every pointer.
    void Reset();
    // How many pointer casts the frames have made since the start (for profiling and tests).
    uint64_t pointerCasts() const { return pointerCasts_; }

private:
    struct Pointer {
        PointerEventData data;
        bool seen = false;
        bool pressed = false;
        bool over = false;       // over a graphic this frame
        bool ended = false;      // a finger that lifted this frame; forgotten at the next
        bool overStale = false;  // an idle mouse not cast yet this frame
    };

    Pointer& PointerFor(int id);
    void UpdateOver(Pointer& p);
    // Casts the idle mouse if a question needs it.
    void ResolveStale() const;
    void Press(Pointer& p);
    void Release(Pointer& p, bool canClick);
    void Drag(Pointer& p);
    void CollectRootCanvases();
    // Calls hit(result) for each graphic under the point, topmost first, until it returns true.
    template <class Hit>
    void Cast(Vector2 point, Hit& hit);

    std::vector<Pointer> pointers_;
    std::vector<Canvas*> canvases_;
    int primary_ = -1;  // the first touch this frame, or the mouse
    uint64_t pointerCasts_ = 0;
};

namespace ui {

// Hooks the event system into the frame (after input). Call after every Engine::ResetAll.
void Install();

// Why ClickPath did or did not click.
enum class ClickResult { Clicked, NotFound, NoButton, Inactive, NotInteractable, Blocked };
const char* ToString(ClickResult result);

// Clicks the Button at an object path (as GameObject::Find takes it) the way a finger would: a press
// and release at the centre of its rectangle through the raycast, at once. Refuses, without sending
// anything, a button that is missing, inactive or disabled, not interactable (itself or by a canvas
// group), or not the one the raycast reaches at its centre (covered, off screen, under a group that
// lets the pointer through).
ClickResult ClickPath(std::string_view path);
// The same for the widget on an object (a button or a toggle), for objects that share their name.
ClickResult ClickObject(GameObject* go);

}  // namespace ui
}  // namespace engine
