/*
 * Lays out UI rectangles on demand: nothing resolved is stored, so each query reflects the current
 * anchors, scales and screen size. A query climbs to the top of the transform chain, then works
 * back down, and each level turns its parent's mapping and local rectangle into its own. The
 * outermost canvas starts this off from the screen size. The cost of a query therefore grows with
 * the depth of the object, and callers that need several results do better to resolve once.
 */
#include "engine/ui/rect_transform.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/screen_size.h"

namespace engine {

// Moving the lower corner changes the size and also the pivot, which sits at a fraction of that
// size. With size 100, pivot 0.5 and position 0 the offsets are -50 and 50; setting the lower to
// -30 gives size 80 and position 10, so the upper stays at 50.
void RectTransform::SetOffsetMin(Vector2 v) {
    const Vector2 offset = v - offsetMin();
    size_delta_ -= offset;
    anchored_position_ += offset * (Vector2(1.0f) - pivot_);
}

void RectTransform::SetOffsetMax(Vector2 v) {
    const Vector2 offset = v - offsetMax();
    size_delta_ += offset;
    anchored_position_ += offset * pivot_;
}

void RectTransform::Set(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 anchoredPosition,
                        Vector2 sizeDelta) {
    anchor_min_ = anchorMin;
    anchor_max_ = anchorMax;
    pivot_ = pivot;
    anchored_position_ = anchoredPosition;
    size_delta_ = sizeDelta;
}

void RectTransform::Stretch() {
    Set(Vec2::zero, Vec2::one, Vector2(0.5f), Vec2::zero, Vec2::zero);
}

RectTransform::Resolved RectTransform::ResolveIn(const RectMapping& parentMap, const Rect& parentRect) const {
    const Vector2 parentMin = parentRect.min();
    const Vector2 parentSize = parentRect.size();
    const Vector2 anchorLow = parentMin + anchor_min_ * parentSize;
    const Vector2 anchorHigh = parentMin + anchor_max_ * parentSize;
    const Vector2 size = (anchorHigh - anchorLow) + size_delta_;
    // The anchored position is measured from the point of the anchor span that lines up with the pivot.
    const Vector2 pivotInParent = anchorLow + (anchorHigh - anchorLow) * pivot_ + anchored_position_;
    // Only x and y of the scale are used, and they go into the mapping, not the size. Scaling thus
    // leaves rect() unchanged and spreads out from the pivot, which is the local origin.
    const Vector3& scale = gameObject()->transform()->localScale();
    Resolved out;
    out.map.origin = parentMap.Apply(pivotInParent);
    out.map.scale = parentMap.scale * Vector2(scale.x, scale.y);
    out.local = Rect{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
    return out;
}

Rect RectTransform::rect() const {
    return ui::ResolveRect(*transform()).local;
}
RectMapping RectTransform::mapping() const {
    return ui::ResolveRect(*transform()).map;
}

// A negative scale swaps the mapped corners, so they are sorted per axis to keep width and height
// from going negative.
Rect RectTransform::Resolved::ScreenRect() const {
    const Vector2 a = map.Apply(local.min());
    const Vector2 b = map.Apply(local.max());
    return Rect::MinMaxRect(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

Rect RectTransform::screenRect() const {
    return ui::ResolveRect(*transform()).ScreenRect();
}

// Unlike ScreenRect, the corners are not sorted: they keep their local order, so under a negative
// scale the first one need not be the bottom left on screen.
void RectTransform::GetWorldCorners(std::array<Vector3, 4>& corners) const {
    const Resolved r = ui::ResolveRect(*transform());
    const Rect& l = r.local;
    const Vector2 local[4] = {
        {l.xMin(), l.yMin()}, {l.xMin(), l.yMax()}, {l.xMax(), l.yMax()}, {l.xMax(), l.yMin()}};
    for (int i = 0; i < 4; ++i) corners[static_cast<size_t>(i)] = Vector3(r.map.Apply(local[i]), 0.0f);
}

namespace ui {
namespace {

// Walks to the top first so that each level is laid out in its parent's result; `underCanvas` tells
// a canvas whether it is the root.
RectTransform::Resolved ResolveChain(const Transform& t, bool& underCanvas) {
    RectTransform::Resolved parent;  // outside every canvas: the screen origin, unit scale, no size
    bool parentUnder = false;
    if (const Transform* p = t.parent()) parent = ResolveChain(*p, parentUnder);
    const GameObject& go = *t.gameObject();
    // Only the outermost canvas takes the screen, and its own RectTransform is then ignored. A
    // nested canvas falls through and is laid out like any other rectangle.
    if (!parentUnder) {
        if (const Canvas* canvas = go.GetComponent<Canvas>()) {
            underCanvas = true;
            const Vector2 screen = ScreenSize();
            const float scale = canvas->scaleFactor();
            // Dividing by the scale gives the size in canvas units: a 1000 x 500 screen at scale 2
            // is 500 x 250 units around the centre pixel (500, 250).
            const Vector2 size = screen / scale;
            return {RectMapping{screen * 0.5f, Vector2(scale)},
                    Rect{-size.x * 0.5f, -size.y * 0.5f, size.x, size.y}};
        }
    }
    underCanvas = parentUnder;
    if (const RectTransform* rt = go.GetComponent<RectTransform>())
        return rt->ResolveIn(parent.map, parent.local);
    return parent;
}

}  // namespace

RectTransform::Resolved ResolveRect(const Transform& transform) {
    bool under = false;
    return ResolveChain(transform, under);
}

RectTransform* RequireRect(GameObject& object) {
    if (RectTransform* rt = object.GetComponent<RectTransform>()) return rt;
    return object.AddComponent<RectTransform>();
}

}  // namespace ui
}  // namespace engine
