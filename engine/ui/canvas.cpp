/*
 * Finds the canvas that governs a tree and the scale it gives. Size and scale questions go up to
 * the outermost canvas, whose own settings answer them against the current screen. Constructor and
 * destructor keep the shared list of living canvases.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/screen_size.h"

namespace engine {

Canvas::Canvas() : creation_index_(next_index_++) {
    all_.push_back(this);
}

Canvas::~Canvas() {
    // Without this the list would keep a dangling pointer.
    std::erase(all_, this);
}

float Canvas::OwnScaleFactor() const {
    if (scale_mode_ == ScaleMode::ConstantPixelSize) return constant_scale_ > 0.0f ? constant_scale_ : 1.0f;
    const Vector2 screen = ui::ScreenSize();
    // A zero or negative size has no usable logarithm, so the scale falls back to 1.
    if (reference_resolution_.x <= 0.0f || reference_resolution_.y <= 0.0f || screen.x <= 0.0f ||
        screen.y <= 0.0f)
        return 1.0f;
    // Blending the logarithms keeps the scale between the two ratios in a way that treats growing
    // and shrinking alike.
    const float logWidth = std::log2(screen.x / reference_resolution_.x);
    const float logHeight = std::log2(screen.y / reference_resolution_.y);
    const float m = std::clamp(match_, 0.0f, 1.0f);
    // A 1600x600 screen against 800x600 has logarithms 1 and 0; a match of 0.5 gives 2^0.5, about
    // 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * m);
}

const Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    // The walk goes on to the top, so the last canvas found wins.
    for (const Transform* t = transform()->parent(); t != nullptr; t = t->parent())
        if (const Canvas* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

bool Canvas::isRootCanvas() const {
    return rootCanvas() == this;
}

float Canvas::scaleFactor() const {
    return rootCanvas()->OwnScaleFactor();
}

Vector2 Canvas::size() const {
    return ui::ScreenSize() / scaleFactor();
}

}  // namespace engine
