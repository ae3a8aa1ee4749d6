// Slider: a value between a minimum and a maximum, optionally whole numbers, set by code or by
// pressing and dragging across its rectangle (left = minimum).
#pragma once

#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace engine {

class Slider final : public Selectable, public IDragHandler {
public:
    // Raised with the new value whenever it changes, also when a new range moves it.
    Event<float> onValueChanged;

    float minValue() const { return min_; }
    void SetMinValue(float v);
    float maxValue() const { return max_; }
    void SetMaxValue(float v);
    bool wholeNumbers() const { return whole_numbers_; }
    void SetWholeNumbers(bool v);

    float value() const { return value_; }
    // Clamped to the range (and rounded with wholeNumbers).
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    // Where the value lies in the range, 0..1.
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

private:
    float Clamp(float v) const;
    void Set(float v, bool notify);
    void SetFromPointer(const PointerEventData& eventData);

    float min_ = 0.0f;
    float max_ = 1.0f;
    bool whole_numbers_ = false;
    float value_ = 0.0f;
};

}  // namespace engine
