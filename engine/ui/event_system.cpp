/*
 * Turns touches, or the mouse when there are none, into events for handlers on UI objects. Once a
 * frame Process updates a pointer for each finger and passes it to Press, Drag or Release, which
 * look for a handler from the object under the pointer upwards. That object comes from a cast
 * through the root canvases and down their trees, topmost first. Pointers keep their press and
 * drag targets between frames, and casts that only queries need are put off until asked for. The
 * click helpers at the end send a press and release through the same path without any input.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/loop/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen_size.h"
#include "engine/ui/selectable.h"

namespace engine {
namespace {

// --- raycast -------------------------------------------------------------------------------------

// Visits the graphics under `point` topmost first (children over their parent, later siblings over
// earlier ones); `hit` returns true to stop the walk. `group` already holds the node's own groups.
// A subtree whose groups let the pointer through is left out whole while no group anywhere ignores
// its parents: nothing below it could block the ray again.
template <class Hit>
bool Walk(const Transform& t, const RectTransform::Resolved& here, ui::GroupState group, Vector2 point,
          Hit& hit) {
    const GameObject& go = *t.gameObject();
    const bool skipPassThrough = CanvasGroup::IgnoringParentsCount() == 0;
    for (int i = t.childCount() - 1; i >= 0; --i) {
        const Transform& child = *t.GetChild(i);
        const GameObject& cgo = *child.gameObject();
        // An inactive or dying object takes its whole subtree out of the walk.
        if (!cgo.activeInHierarchy() || cgo.IsDestroyRequested()) continue;
        // Each child starts from a copy, so one sibling's groups do not affect the next.
        ui::GroupState inner = group;
        inner.Inherit(cgo);
        if (!inner.blocksRaycasts && skipPassThrough) continue;
        if (const Canvas* nested = cgo.GetComponent<Canvas>(); nested != nullptr && !nested->enabled())
            continue;
        const RectTransform* rt = cgo.GetComponent<RectTransform>();
        // An object without a rectangle hands on its parent's, so rectangles further down still
        // resolve.
        const RectTransform::Resolved rect = rt != nullptr ? rt->ResolveIn(here.map, here.local) : here;
        if (Walk(child, rect, inner, point, hit)) return true;
    }
    // Tested only after the children, since one with a group that ignores its parents can block
    // the ray even when this node does not.
    if (!group.blocksRaycasts) return false;
    Graphic* graphic = go.GetComponent<Graphic>();
    if (graphic == nullptr || !graphic->enabled() || !graphic->raycastTarget() ||
        !here.ScreenRect().Contains(point))
        return false;
    return hit(const_cast<GameObject*>(&go), graphic);
}

// --- handlers ------------------------------------------------------------------------------------

bool Receives(const Component& c) {
    if (!c.IsAlive() || c.IsDestroyRequested()) return false;
    const auto* b = CachedCast<const Behaviour>(&c);
    // A component that is not a Behaviour has no enabled state, so being alive is enough.
    return b == nullptr || b->isActiveAndEnabled();
}

// A disabled handler counts as absent, which lets the search go on to the parent.
template <class I>
bool HasHandler(const GameObject& go) {
    for (const auto& c : go.components())
        if (CachedCast<const I>(c.get()) != nullptr && Receives(*c)) return true;
    return false;
}

// The nearest object, from `go` up, with a live handler of I.
template <class I>
GameObject* FindHandler(GameObject* go) {
    // Starts at the object itself. A null start gives null, so callers can pass the result of a
    // cast that hit nothing.
    for (; go != nullptr; go = go->transform()->parent() ? go->transform()->parent()->gameObject() : nullptr)
        if (HasHandler<I>(*go)) return go;
    return nullptr;
}

// Every live handler of I on `go`. A handler that throws is logged; the others still hear the event.
template <class I, class Call>
void Send(GameObject* go, Call call) {
    if (go == nullptr) return;
    // A handler may destroy its own object; the loop asks this reference before touching the
    // components again.
    const Ref<GameObject> alive(go);
    // Index and size are read afresh each round, because a handler may add or remove components
    // and so invalidate an iterator.
    for (size_t i = 0; alive && i < go->components().size(); ++i) {
        Component* c = go->components()[i].get();
        I* handler = CachedCast<I>(c);
        if (handler == nullptr || !Receives(*c)) continue;
        try {
            call(*handler);
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
    }
}

// A root canvas can still sit below ordinary objects that carry groups. Its own groups are left
// for the caller to fold in.
ui::GroupState GroupsAbove(const Canvas& canvas) {
    const Transform* parent = canvas.transform()->parent();
    return parent != nullptr ? ui::EffectiveGroupState(*parent->gameObject()) : ui::GroupState{};
}

bool Before(const Canvas* a, const Canvas* b) {
    // Topmost first: overlays over camera canvases, then higher sorting order, then the newer one.
    const bool aOverlay = a->renderMode() == Canvas::RenderMode::ScreenSpaceOverlay;
    const bool bOverlay = b->renderMode() == Canvas::RenderMode::ScreenSpaceOverlay;
    // The mode outranks the order: an overlay at order 0 comes before a camera canvas at order 10.
    if (aOverlay != bOverlay) return aOverlay;
    if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() > b->sortingOrder();
    // Creation indices are unique, so no two canvases tie and the sort gives the same order each
    // time.
    return a->creationIndex() > b->creationIndex();
}

}  // namespace

EventSystem* EventSystem::current() {
    static EventSystem system;
    return &system;
}

// Rebuilt for every cast, so changes of order, mode or enabled state take effect at once. Nested
// canvases are left to the walk of their root.
void EventSystem::CollectRootCanvases() {
    canvases_.clear();
    for (Canvas* c : Canvas::All()) {
        if (c->IsDestroyRequested() || !c->enabled() || !c->gameObject()->activeInHierarchy()) continue;
        if (c->isRootCanvas()) canvases_.push_back(c);
    }
    std::sort(canvases_.begin(), canvases_.end(), Before);
}

template <class Hit>
void EventSystem::Cast(Vector2 point, Hit& hit) {
    const Vector2 screen = ui::ScreenSize();
    // Phrased as a negated "inside" so that NaN coordinates are rejected too. The far edges are
    // outside: on a screen 1000 wide, x = 999.5 counts and 1000 does not.
    if (!(point.x >= 0.0f && point.y >= 0.0f && point.x < screen.x && point.y < screen.y)) return;
    CollectRootCanvases();
    for (const Canvas* canvas : canvases_) {
        auto withCanvas = [&](GameObject* go, Graphic* graphic) {
            return hit(RaycastResult{go, graphic, canvas});
        };
        const Transform& t = *canvas->transform();
        ui::GroupState group = GroupsAbove(*canvas);
        // Walk expects the state to include the node's own groups already.
        group.Inherit(*canvas->gameObject());
        if (!group.blocksRaycasts && CanvasGroup::IgnoringParentsCount() == 0) continue;
        if (Walk(t, ui::ResolveRect(t), group, point, withCanvas)) return;
    }
}

void EventSystem::RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& out) {
    out.clear();
    // Returning false keeps the walk going, so every hit is gathered, topmost first.
    auto collect = [&](const RaycastResult& r) {
        out.push_back(r);
        return false;
    };
    Cast(screenPoint, collect);
}

RaycastResult EventSystem::Raycast(Vector2 screenPoint) {
    RaycastResult result;
    // Returning true ends the cast at the topmost hit; with no hit the result stays as it was
    // constructed.
    auto first = [&](const RaycastResult& r) {
        result = r;
        return true;
    };
    Cast(screenPoint, first);
    return result;
}

// --- pointer processing --------------------------------------------------------------------------

void EventSystem::ResolveStale() const {
    // Fills in the casts that Process put off. The queries are const to their callers, hence the
    // casts; each stale pointer is looked up once and then answers from its stored result.
    for (const Pointer& p : pointers_)
        if (p.overStale) const_cast<EventSystem*>(this)->UpdateOver(const_cast<Pointer&>(p));
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    ResolveStale();
    // Here -1 asks for the primary pointer: the first finger in the touch list, or the mouse when
    // there is none.
    if (pointerId == -1) pointerId = primary_;
    for (const Pointer& p : pointers_)
        if (p.data.pointerId == pointerId) return p.over;
    return false;
}

bool EventSystem::IsHovering(const GameObject* object) const {
    if (object == nullptr) return false;
    ResolveStale();
    for (const Pointer& p : pointers_) {
        const GameObject* over = p.data.pointerEnter.Get();
        // Being over a descendant counts as hovering its ancestors, so a pointer on a button's
        // label hovers the button.
        if (over != nullptr && over->transform()->IsChildOf(object->transform())) return true;
    }
    return false;
}

EventSystem::Pointer& EventSystem::PointerFor(int id) {
    for (Pointer& p : pointers_)
        if (p.data.pointerId == id) return p;
    // Adding a pointer can move the others in memory, so references from earlier calls must not be
    // kept across this one.
    Pointer& p = pointers_.emplace_back();
    p.data.pointerId = id;
    return p;
}

void EventSystem::UpdateOver(Pointer& p) {
    p.overStale = false;
    ++pointerCasts_;
    // Uses the stored position, which must be brought up to date first.
    const RaycastResult hit = Raycast(p.data.position);
    p.data.pointerEnter = hit.gameObject;
    p.over = static_cast<bool>(hit);
}

void EventSystem::Press(Pointer& p) {
    PointerEventData& d = p.data;
    p.pressed = true;
    d.pressPosition = d.position;
    d.eligibleForClick = true;
    d.dragging = false;
    // The caller must have refreshed pointerEnter for this position, or the press goes to an old
    // target.
    GameObject* over = d.pointerEnter.Get();
    GameObject* target = FindHandler<IPointerDownHandler>(over);
    Send<IPointerDownHandler>(target, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    // An object that only clicks still owns the press, so that its click can come on release.
    if (target == nullptr) target = FindHandler<IPointerClickHandler>(over);
    // Set after the handlers have run, so OnPointerDown does not yet see its own object here.
    d.pointerPress = target;
    // Searched apart from the press target: for a button inside a draggable list, the button can
    // own the press and the list the drag.
    d.pointerDrag = FindHandler<IDragHandler>(over);
}

void EventSystem::Release(Pointer& p, bool canClick) {
    PointerEventData& d = p.data;
    GameObject* press = d.pointerPress.Get();
    Send<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    // Read again because OnPointerUp may have destroyed the object.
    press = d.pointerPress.Get();
    // The click goes out only if the nearest click handler under the pointer now is the pressed
    // object. Pressing A and lifting over B gives A its up event and nobody a click.
    if (canClick && press != nullptr && d.eligibleForClick &&
        FindHandler<IPointerClickHandler>(d.pointerEnter.Get()) == press)
        Send<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    // Sent only when a drag really began, so begin and end stay paired.
    if (d.dragging) Send<IEndDragHandler>(d.pointerDrag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    p.pressed = false;
    d.dragging = false;
    d.eligibleForClick = false;
    d.pointerPress.Reset();
    d.pointerDrag.Reset();
}

void EventSystem::Drag(Pointer& p) {
    PointerEventData& d = p.data;
    GameObject* drag = d.pointerDrag.Get();
    if (!p.pressed || drag == nullptr || d.delta == Vec2::zero) return;
    if (!d.dragging) {
        const Vector2 moved = d.position - d.pressPosition;
        // Compares squares to avoid a root. With a threshold of 10, a move of (6, 7) gives 85
        // against 100 and is no drag yet; (6, 8) reaches 100 and starts one.
        if (glm::dot(moved, moved) < pixelDragThreshold * pixelDragThreshold) return;
        Send<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        // Set after OnBeginDrag, so later moves skip the threshold even if the pointer comes back
        // to where it was pressed.
        d.dragging = true;
    }
    // A drag taken by another object than the pressed one ends the press without a click.
    GameObject* press = d.pointerPress.Get();
    if (press != nullptr && press != drag) {
        Send<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        d.eligibleForClick = false;
        // With the press cleared, the up event is not sent again on the next move or on release.
        d.pointerPress.Reset();
    }
    // Fetched again, since the handlers above may have destroyed the dragged object; Send ignores
    // null.
    Send<IDragHandler>(d.pointerDrag.Get(), [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::Process() {
    // A lifted finger is kept through the frame it lifted in, for IsPointerOverGameObject.
    std::erase_if(pointers_, [](const Pointer& p) { return p.ended; });
    // Pointers still unmarked after the touches are read belong to fingers that vanished.
    for (Pointer& p : pointers_) p.seen = false;
    const std::vector<Touch>& touches = Input::touches();
    primary_ = touches.empty() ? -1 : touches.front().fingerId;
    for (const Touch& touch : touches) {
        Pointer& p = PointerFor(touch.fingerId);
        p.seen = true;
        p.data.position = touch.position;
        p.data.delta = touch.deltaPosition;
        // A press and a lift need what the finger is over; a held finger only drags, so it is cast
        // only if asked.
        if (touch.phase == TouchPhase::Moved || touch.phase == TouchPhase::Stationary)
            p.overStale = true;
        else
            UpdateOver(p);
        switch (touch.phase) {
            case TouchPhase::Began:
                Press(p);
                break;
            case TouchPhase::Ended:
            case TouchPhase::Canceled:
                // A cancelled touch still gets its up event, but no click.
                Release(p, touch.phase == TouchPhase::Ended);
                // Removed at the start of the next Process. Until then the stored over flag still
                // answers for this finger.
                p.ended = true;
                p.data.pointerEnter.Reset();  // a lifted finger hovers over nothing
                break;
            default:
                Drag(p);
                break;
        }
    }
    if (touches.empty()) {
        Pointer& p = PointerFor(-1);
        p.seen = true;
        const glm::vec3 mouse = Input::mousePosition();
        // Must come before the position is overwritten: from (100, 50) to (103, 50) the delta is
        // (3, 0).
        p.data.delta = Vector2(mouse) - p.data.position;
        p.data.position = Vector2(mouse);
        // Only a press and a release need what the mouse is over; otherwise it is cast only if asked.
        if (Input::GetMouseButtonDown(0) || Input::GetMouseButtonUp(0))
            UpdateOver(p);
        else
            p.overStale = true;
        // The press is handled before the release, so a button that goes down and up within one
        // frame still clicks.
        if (Input::GetMouseButtonDown(0)) Press(p);
        if (Input::GetMouseButtonUp(0))
            Release(p, true);
        else if (Input::GetMouseButton(0))
            Drag(p);
    }
    // A finger that vanished without an end (input reset) lets go without a click.
    for (Pointer& p : pointers_) {
        // The mouse pointer is exempt, so it keeps its state while touches take over.
        if (p.seen || p.data.pointerId == -1) continue;
        if (p.pressed) Release(p, false);
        p.ended = true;
    }
}

// Works on a pointer of its own, so the stored fingers and mouse keep their state.
void EventSystem::Tap(Vector2 screenPoint) {
    Pointer p;
    p.data.pointerId = -1;
    p.data.position = screenPoint;
    UpdateOver(p);
    Press(p);
    // Cast again because the down handler may have moved or hidden what was there; the release
    // then clicks only if the target is still reached.
    UpdateOver(p);
    Release(p, true);
}

void EventSystem::Reset() {
    // Drops pointers without sending up or end-drag events.
    pointers_.clear();
    pointers_.reserve(16);
    canvases_.reserve(64);
    primary_ = -1;
}

// --- installation and test helpers ---------------------------------------------------------------

namespace ui {

void Install() {
    // Keeps the hook's id between calls. While the engine still has that hook, another call
    // changes nothing, not even the pointers.
    static int hook = 0;
    if (Engine::Instance().HasHook(hook)) return;
    EventSystem::current()->Reset();
    Engine::Instance().AddHookOnce(hook, FramePhase::AfterInput,
                                   [](float) { EventSystem::current()->Process(); });
}

const char* ToString(ClickResult result) {
    switch (result) {
        case ClickResult::Clicked:
            return "clicked";
        case ClickResult::NotFound:
            return "no such object";
        case ClickResult::NoButton:
            return "no button on the object";
        case ClickResult::Inactive:
            return "the button is inactive";
        case ClickResult::NotInteractable:
            return "the button is not interactable";
        case ClickResult::Blocked:
            return "the button is not what the pointer reaches at its centre";
    }
    // Reached only by a value outside the enum.
    return "?";
}

ClickResult ClickPath(std::string_view path) {
    GameObject* go = GameObject::Find(path);
    if (go == nullptr) return ClickResult::NotFound;
    // Stricter than ClickObject, which accepts any Selectable.
    if (go->GetComponent<Button>() == nullptr) return ClickResult::NoButton;
    return ClickObject(go);
}

ClickResult ClickObject(GameObject* go) {
    if (go == nullptr) return ClickResult::NotFound;
    Selectable* widget = go->GetComponent<Selectable>();
    if (widget == nullptr) return ClickResult::NoButton;
    if (!widget->isActiveAndEnabled()) return ClickResult::Inactive;
    if (!widget->IsInteractable()) return ClickResult::NotInteractable;
    const RectTransform* rt = go->GetComponent<RectTransform>();
    if (rt == nullptr) return ClickResult::Blocked;
    const Vector2 centre = rt->screenRect().center();
    EventSystem& events = *EventSystem::current();
    // The cast at the centre may hit a child such as a label, as long as the nearest click handler
    // above it is this object. A panel lying over the centre leads elsewhere and gives Blocked.
    if (FindHandler<IPointerClickHandler>(events.Raycast(centre).gameObject) != go)
        return ClickResult::Blocked;
    events.Tap(centre);
    return ClickResult::Clicked;
}

}  // namespace ui
}  // namespace engine
