#include "framework/views/safe_area_rect.h"

#include "engine/render/screen.h"
#include "engine/ui/rect_transform.h"

namespace Quorvin::Orvex {

SafeAreaRect::Offsets SafeAreaRect::Compute() {
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    const engine::Rect& s = engine::Screen::safeArea();
    const float scale = s.width / w;
    // The top inset is the distance from the safe area's top to the screen's top, like the right one.
    return {{scale * s.xMin(), 0.0f}, {-scale * (w - s.xMax()), -scale * (h - s.yMax())}};
}

void SafeAreaRect::ApplySafeArea(engine::RectTransform* rect) {
    if (!engine::IsAlive(rect)) return;
    const Offsets o = Compute();
    rect->SetOffsetMin(o.min);
    rect->SetOffsetMax(o.max);
}

}  // namespace Quorvin::Orvex
