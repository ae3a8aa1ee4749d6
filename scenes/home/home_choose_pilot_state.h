// HomeChoosePilotState: the pilot choice before the first map visit: a carousel of the roster moved by
// the arrows or by swipes, whose select button stores the pilot shown (an available one) and goes on to
// the map.
#pragma once

#include <string>

#include "engine/core/event.h"
#include "engine/math/vector.h"
#include "overlay/view_global_bars.h"
#include "scenes/home/home_machine.h"

namespace Quorvin::Orvex::Core::Pilots {
class Controller;
}

namespace Quorvin::Orvex::Home {

class ViewChoosePilot;

class HomeChoosePilotState final : public HomeUpdateBehaviour {
public:
    enum class SwipeDirection { None = 0, Left = 1, Right = 2 };

    // A finger must travel further than this, in pixels, to count as a swipe.
    static constexpr float SwipeThreshold = 10.0f;

    // Authored, but the threshold above is what counts.
    float swipePixelSensitivity = 0.0f;
    ViewChoosePilot* view = nullptr;
    Core::Pilots::Controller* pilots = nullptr;
    engine::Vector2 touchStartPos{0.0f, 0.0f};
    engine::Vector2 touchDirection{0.0f, 0.0f};
    std::string currentPilotId;
    int32_t selectedPilotIndex = 0;
    int32_t currentPilotIndex = 0;
    int32_t pastPilotIndex = -1;
    int32_t pilotCount = 0;
    bool isRightSelecting = true;
    bool isSelectActivated = false;

    void OnEnter() override;
    void OnUpdate() override;
    void OnLeave() override;

    void OnSelect();
    void OnLeftAdjust();
    void OnRightAdjust();
    void OnBack();
    void OnCoins();

private:
    // The first touch: where it began and how far it has travelled; on its end, the swipe it made.
    SwipeDirection SingleTouchSwipeInput();
    void OnLeft();
    void OnRight();
    void SetCurrentPilot();
    void SetNextPilot();
    void UpdatePilot(const std::string& id);
    void Adjust(int32_t step, bool toRight);

    Bar::ViewGlobalBars* bar_ = nullptr;
    Bar::TopBarListeners barListeners_;
};

}  // namespace Quorvin::Orvex::Home
