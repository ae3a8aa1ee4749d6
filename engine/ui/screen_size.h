// The screen size the UI lays out against, as floats.
#pragma once

#include "engine/math/vector.h"
#include "engine/render/screen.h"

namespace engine::ui {

inline Vector2 ScreenSize() {
    return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

}  // namespace engine::ui
