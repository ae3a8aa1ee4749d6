// The listeners a run screen puts on its widgets when it is entered, each removed again when it is left.
#pragma once

#include <functional>
#include <vector>

#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"

namespace Quorvin::Orvex::Game {

using Unbinders = std::vector<std::function<void()>>;

inline void OnClick(Unbinders& unbind, engine::Button* button, std::function<void()> action) {
    if (button == nullptr) return;
    const engine::EventToken token = button->onClick.Add(std::move(action));
    unbind.push_back([button, token] { button->onClick.Remove(token); });
}

// Set from the settings without raising the handler, then bound.
inline void OnToggle(Unbinders& unbind, engine::Toggle* toggle, bool value,
                     std::function<void(bool)> action) {
    if (toggle == nullptr) return;
    toggle->SetIsOnWithoutNotify(value);
    const engine::EventToken token = toggle->onValueChanged.Add(std::move(action));
    unbind.push_back([toggle, token] { toggle->onValueChanged.Remove(token); });
}

// Range and value set without raising the handler; bound when action is given.
inline void OnSlide(Unbinders& unbind, engine::Slider* slider, float min, float max, float value,
                    std::function<void(float)> action) {
    if (slider == nullptr) return;
    slider->SetMinValue(min);
    slider->SetMaxValue(max);
    slider->SetValueWithoutNotify(value);
    if (!action) return;
    const engine::EventToken token = slider->onValueChanged.Add(std::move(action));
    unbind.push_back([slider, token] { slider->onValueChanged.Remove(token); });
}

inline void Release(Unbinders& unbind) {
    for (auto& remove : unbind) remove();
    unbind.clear();
}

}  // namespace Quorvin::Orvex::Game
