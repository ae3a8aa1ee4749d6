// ViewGamePause: the run's pause screen (sound, image and performance settings, sensitivity, resume,
// restart and quit). Which state shows it and what its buttons do belongs to the modes.
#pragma once

#include <string>

#include "framework/views/view2d.h"
#include "framework/widgets/battery_display.h"

namespace engine {
class Animator;
class Button;
class CanvasGroup;
class Image;
class Slider;
class Text;
class Toggle;
}  // namespace engine

namespace Quorvin::Orvex::Game {

class ViewGamePause : public View2D {
public:
    engine::Animator* canvasAnim = nullptr;
    engine::Toggle* music = nullptr;
    engine::Toggle* sfx = nullptr;
    engine::Toggle* voice = nullptr;
    engine::Toggle* dynamicResolution = nullptr;
    engine::Toggle* targetFPS30 = nullptr;
    engine::Toggle* targetFPS60 = nullptr;
    engine::Toggle* bloom = nullptr;
    engine::Toggle* replay = nullptr;
    engine::Toggle* glitch = nullptr;
    engine::Slider* sensitivitySlider = nullptr;
    engine::Slider* renderTextureScaleSlider = nullptr;
    engine::Button* resume = nullptr;
    engine::Button* restart = nullptr;
    engine::Button* quit = nullptr;
    engine::Button* back = nullptr;
    engine::Text* quitText = nullptr;
    engine::Text* quitTextOverlay = nullptr;
    engine::CanvasGroup* batteryGrp = nullptr;
    BatteryDisplay battery;
    std::string onString;
    std::string offString;
    std::string quitToHomeString;
    std::string levelSelectString;

    // The render-scale slider can be moved only while dynamic resolution is off.
    void SetDynamicResolution(bool active);
    // Both quit texts = the localized text of key.
    void SetQuitText(const std::string& key);
};

}  // namespace Quorvin::Orvex::Game
