/*
 * Keeps the display's shared values: a new size is at least 1 by 1, and a reset restores every
 * value to its default.
 */
#include "engine/render/screen.h"

namespace engine {

void Screen::SetResolution(int width, int height) {
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
    safe_area_ = Rect{0.0f, 0.0f, static_cast<float>(width_), static_cast<float>(height_)};
}

void Screen::Reset() {
    width_ = kDefaultWidth;
    height_ = kDefaultHeight;
    dpi_ = kDefaultDpi;
    safe_area_ = kDefaultSafeArea;
    orientation_ = ScreenOrientation::Portrait;
}

}  // namespace engine
