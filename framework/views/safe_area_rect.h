// SafeAreaRect: fits a UI rectangle to the part of the screen that no notch, cutout or home bar
// covers.
#pragma once

#include "engine/core/component.h"
#include "engine/math/vector.h"

namespace engine {
class RectTransform;
}

namespace Quorvin::Orvex {

class SafeAreaRect : public engine::Component {
public:
    // Sets the offsets of a stretched rectangle from the screen's safe area; nothing for null. The
    // bottom edge is never inset.
    static void ApplySafeArea(engine::RectTransform* rect);

    struct Offsets {
        engine::Vector2 min;
        engine::Vector2 max;
    };
    // The offsets ApplySafeArea sets, for the present screen.
    static Offsets Compute();
};

}  // namespace Quorvin::Orvex
