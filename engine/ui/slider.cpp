/*
 * Every change of value or range goes through Set, which clamps, compares and only then raises the
 * event. Pointer input becomes a fraction of the rectangle's screen width and takes the same path.
 */
#include "engine/ui/slider.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/ui/rect_transform.h"

namespace engine {

float Slider::Clamp(float v) const {
    // A range given backwards still holds the value between its ends.
    const float lo = min_ < max_ ? min_ : max_;
    const float hi = min_ < max_ ? max_ : min_;
    // NaN would pass through the comparisons of a clamp, so it becomes the low end first.
    if (std::isnan(v)) v = lo;
    v = Mathf::Clamp(v, lo, hi);
    if (whole_numbers_) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    const float clamped = Clamp(v);
    if (clamped == value_) return;
    // Stored before the event, so a listener that reads value() sees the new one.
    value_ = clamped;
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetMinValue(float v) {
    min_ = v;
    Set(value_, true);
}

void Slider::SetMaxValue(float v) {
    max_ = v;
    Set(value_, true);
}

void Slider::SetWholeNumbers(bool v) {
    whole_numbers_ = v;
    Set(value_, true);
}

float Slider::normalizedValue() const {
    return Mathf::InverseLerp(min_, max_, value_);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(Mathf::Lerp(min_, max_, t));
}

void Slider::SetFromPointer(const PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left || !isActiveAndEnabled() || !IsInteractable())
        return;
    const RectTransform* rt = GetComponent<RectTransform>();
    if (rt == nullptr) return;
    const Rect r = rt->screenRect();
    if (r.width <= 0.0f) return;
    // With the left edge at 100 and a width of 200, a pointer at 150 gives 0.25, or 2.5 in a range
    // of 0 to 10.
    SetNormalizedValue((eventData.position.x - r.x) / r.width);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    SetFromPointer(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    SetFromPointer(eventData);
}

}  // namespace engine
