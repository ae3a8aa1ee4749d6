// Canvas: the root of a UI tree. A root canvas (one with no canvas above it) fills the screen and
// orders its tree against the other canvases; its scale turns canvas units into pixels. A canvas
// inside another is laid out and hit-tested as part of the outer one, and hides its tree when disabled.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace engine {

class Camera;

class Canvas final : public Behaviour {
public:
    // Overlay canvases are drawn over every camera canvas; a camera canvas fills its camera's view,
    // which headless is the screen.
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };
    // ScaleWithScreenSize blends the width and height ratios to the reference resolution
    // geometrically by matchWidthOrHeight (0 = width, 1 = height).
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    Canvas();
    ~Canvas() override;

    RenderMode renderMode() const { return render_mode_; }
    void SetRenderMode(RenderMode mode) { render_mode_ = mode; }
    Camera* worldCamera() const { return world_camera_; }
    void SetWorldCamera(Camera* camera) { world_camera_ = camera; }
    // Higher draws on top.
    int sortingOrder() const { return sorting_order_; }
    void SetSortingOrder(int order) { sorting_order_ = order; }

    ScaleMode scaleMode() const { return scale_mode_; }
    void SetScaleMode(ScaleMode mode) { scale_mode_ = mode; }
    Vector2 referenceResolution() const { return reference_resolution_; }
    void SetReferenceResolution(Vector2 r) { reference_resolution_ = r; }
    float matchWidthOrHeight() const { return match_; }
    void SetMatchWidthOrHeight(float m) { match_ = m; }
    // The constant scale of ConstantPixelSize.
    void SetConstantScaleFactor(float s) { constant_scale_ = s; }

    // Pixels per canvas unit now (from the root canvas for a nested one).
    float scaleFactor() const;
    // The root canvas's size in canvas units.
    Vector2 size() const;

    bool isRootCanvas() const;
    // The outermost canvas above (or this).
    const Canvas* rootCanvas() const;

    // Every canvas alive, in creation order; creationIndex orders canvases that tie.
    static const std::vector<Canvas*>& All() { return all_; }
    long long creationIndex() const { return creation_index_; }

private:
    float OwnScaleFactor() const;

    RenderMode render_mode_ = RenderMode::ScreenSpaceOverlay;
    Camera* world_camera_ = nullptr;
    int sorting_order_ = 0;
    ScaleMode scale_mode_ = ScaleMode::ConstantPixelSize;
    Vector2 reference_resolution_{800.0f, 600.0f};
    float match_ = 0.0f;
    float constant_scale_ = 1.0f;
    long long creation_index_;

    inline static std::vector<Canvas*> all_;
    inline static long long next_index_ = 0;
};

}  // namespace engine
