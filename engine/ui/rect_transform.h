// RectTransform: the layout rectangle of a UI object, kept beside its Transform. The rectangle sits in
// its parent's rectangle by anchors and offsets; a canvas at the top of the chain fills the screen.
// Of the Transform only the local scale counts for UI (about the pivot); UI rectangles stay
// axis-aligned, and plain transforms between two rectangles pass their parent's rectangle through.
#pragma once

#include <array>

#include "engine/core/component.h"
#include "engine/math/rect.h"
#include "engine/math/vector.h"

namespace engine {

class Transform;

// How a rectangle's local space maps to screen pixels: screen = origin + scale * local.
struct RectMapping {
    Vector2 origin{0.0f};
    Vector2 scale{1.0f};

    Vector2 Apply(Vector2 local) const { return origin + scale * local; }
};

class RectTransform final : public Component {
public:
    // Anchors are fractions of the parent's rectangle; the pivot a fraction of this one.
    Vector2 anchorMin() const { return anchor_min_; }
    void SetAnchorMin(Vector2 v) { anchor_min_ = v; }
    Vector2 anchorMax() const { return anchor_max_; }
    void SetAnchorMax(Vector2 v) { anchor_max_ = v; }
    Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 v) { pivot_ = v; }
    // The pivot's offset from the point the anchors give it, in canvas units.
    Vector2 anchoredPosition() const { return anchored_position_; }
    void SetAnchoredPosition(Vector2 v) { anchored_position_ = v; }
    // The size beyond the span of the anchors.
    Vector2 sizeDelta() const { return size_delta_; }
    void SetSizeDelta(Vector2 v) { size_delta_ = v; }

    // The corners' offsets from their anchors; setting one keeps the other corner where it is.
    Vector2 offsetMin() const { return anchored_position_ - size_delta_ * pivot_; }
    void SetOffsetMin(Vector2 v);
    Vector2 offsetMax() const { return anchored_position_ + size_delta_ * (Vector2(1.0f) - pivot_); }
    void SetOffsetMax(Vector2 v);

    // Sets all five at once, for builders.
    void Set(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 anchoredPosition,
             Vector2 sizeDelta);
    // Anchors and pivot at (0,0)-(1,1), offsets zero: the parent's whole rectangle.
    void Stretch();

    // The rectangle in its own space (the pivot at the origin), in canvas units.
    Rect rect() const;
    // Where the rectangle lands on the screen (pixels, y up) and how its space maps there.
    Rect screenRect() const;
    RectMapping mapping() const;
    // Bottom-left, top-left, top-right, bottom-right, in screen pixels (z = 0).
    void GetWorldCorners(std::array<Vector3, 4>& corners) const;

    // The layout of one rectangle inside its parent's, the step the getters above chain. parentRect
    // is in the parent's own space, as rect() gives it.
    struct Resolved {
        RectMapping map;
        Rect local;

        // The local rectangle on the screen, whichever way the scale turns it.
        Rect ScreenRect() const;
    };
    Resolved ResolveIn(const RectMapping& parentMap, const Rect& parentRect) const;

private:
    Vector2 anchor_min_{0.5f};
    Vector2 anchor_max_{0.5f};
    Vector2 pivot_{0.5f};
    Vector2 anchored_position_{0.0f};
    Vector2 size_delta_{100.0f};
};

namespace ui {

// The rectangle of any transform in the UI chain: its RectTransform's, a root canvas's screen, or the
// parent's for a plain transform. Outside any canvas, the screen origin with unit scale.
RectTransform::Resolved ResolveRect(const Transform& transform);

// The object's RectTransform, added when it has none.
RectTransform* RequireRect(GameObject& object);

}  // namespace ui
}  // namespace engine
