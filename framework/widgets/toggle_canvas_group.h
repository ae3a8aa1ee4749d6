// ToggleCanvasGroup: shows a canvas group while a toggle is on and hides it (no input either) while
// it is off. The scene binds ToggleCanvasAlpha to the toggle's change.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/toggle.h"

class ToggleCanvasGroup : public engine::Behaviour {
public:
    engine::Ref<engine::Toggle> toggle;
    engine::Ref<engine::CanvasGroup> canvasGroup;

    void Start() override { ToggleCanvasAlpha(); }
    void ToggleCanvasAlpha();
};
