// The screen size the UI lays out against, as floats.
#pragma once

#include "engine/math/vector.h"
#include "engine/render/screen.h"

namespace engine::ui {

// While a camera draws its canvases into its render texture, the UI lays out against that texture.
inline Vector2 screenSizeOverride{0.0f, 0.0f};

inline Vector2 ScreenSize() {
    if (screenSizeOverride.x > 0.0f && screenSizeOverride.y > 0.0f) return screenSizeOverride;
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

}  // namespace engine::ui
