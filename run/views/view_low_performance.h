// ViewLowPerformance: the prompt a play state opens when the frame rate stays low, offering the
// performance settings.
#pragma once

#include "framework/views/view2d.h"

namespace engine {
class Button;
class Slider;
class Toggle;
}  // namespace engine

namespace Quorvin::Orvex::Game {

class ViewLowPerformance : public View2D {
public:
    engine::Button* back = nullptr;
    engine::Button* ok = nullptr;
    engine::Toggle* dontAskAgain = nullptr;
    engine::Toggle* dynamicResolution = nullptr;
    engine::Toggle* targetFPS30 = nullptr;
    engine::Toggle* targetFPS60 = nullptr;
    engine::Toggle* bloom = nullptr;
    engine::Toggle* glitch = nullptr;
    engine::Slider* renderTextureScaleSlider = nullptr;

    // The render-scale slider can be moved only while dynamic resolution is off.
    void SetDynamicResolution(bool active);
};

// Shared by the pause and low-performance screens.
void SetRenderScaleSliderForDynamicResolution(engine::Slider* slider, bool dynamicResolutionActive);

}  // namespace Quorvin::Orvex::Game
