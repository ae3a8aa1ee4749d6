// HoldButton: a UI button that tells a tap from a hold. A short press clicks; a press held past
// holdDelay starts a hold that shows a filling ring and ends on release or after holdMaxDuration.
#pragma once

#include "engine/core/event.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/routine/routine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"

namespace Quorvin::Orvex {

class HoldButton : public engine::Behaviour,
                   public engine::IPointerDownHandler,
                   public engine::IPointerUpHandler {
public:
    engine::Event<> onClick;
    engine::Event<> onHoldBegin;
    engine::Event<> onHoldEnd;

    // Seconds of game time before a press becomes a hold.
    float holdDelay = 0.18f;
    // Seconds of the application clock that a hold lasts at most.
    float holdMaxDuration = 2.0f;
    // Optional: shown while holding.
    engine::Ref<engine::GameObject> holdDisplay;
    // Optional: its fill shows the hold's progress from 0 to 1.
    engine::Ref<engine::Image> fillImage;

    // A press is in progress and has not yet become a hold.
    bool isClick() const { return is_click_; }
    bool isHolding() const { return is_holding_; }

    void Start() override;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;

private:
    engine::Routine Hold();
    void ResetDisplay();

    bool is_click_ = false;
    bool is_holding_ = false;
};

}  // namespace Quorvin::Orvex
