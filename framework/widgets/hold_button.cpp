/*
 * Tells a click from a hold with a coroutine started on press. A release before the delay is a
 * click; after it, the hold ends on release or when its duration runs out. Two flags carry that
 * state from the coroutine to the release handler.
 */
#include "framework/widgets/hold_button.h"

#include "engine/math/mathf.h"
#include "engine/routine/enumerator.h"
#include "engine/routine/scheduler.h"
#include "framework/time/time_provider.h"

namespace Quorvin::Orvex {

void HoldButton::ResetDisplay() {
    if (engine::GameObject* display = holdDisplay.Get()) display->SetActive(false);
    if (engine::Image* fill = fillImage.Get()) fill->SetFillAmount(0.0f);
}

void HoldButton::Start() {
    ResetDisplay();
}

void HoldButton::OnPointerDown(engine::PointerEventData&) {
    StartCoroutine(Hold());
}

void HoldButton::OnPointerUp(engine::PointerEventData&) {
    if (is_click_)
        onClick.Invoke();
    else if (is_holding_)
        onHoldEnd.Invoke();
    is_click_ = false;
    is_holding_ = false;
    // Without this a quick click would still turn into a hold once the delay had passed.
    StopAllCoroutines();
    ResetDisplay();
}

engine::Routine HoldButton::Hold() {
    is_click_ = true;
    // The delay is on game time, which nothing scales; the hold itself runs on the game's clock.
    co_yield engine::WaitForSeconds{holdDelay};
    if (engine::GameObject* display = holdDisplay.Get()) display->SetActive(true);
    is_click_ = false;
    is_holding_ = true;
    onHoldBegin.Invoke();
    float t = 0.0f;
    while (t < holdMaxDuration) {
        if (engine::Image* fill = fillImage.Get())
            fill->SetFillAmount(engine::Mathf::Clamp01(t / holdMaxDuration));
        t += TimeProvider::deltaTime;
        co_yield nullptr;
    }
    // Cleared before the event, so the release that follows does not report the end again.
    is_holding_ = false;
    onHoldEnd.Invoke();
    ResetDisplay();
}

}  // namespace Quorvin::Orvex
