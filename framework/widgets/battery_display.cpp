/*
 * Shows a battery reading on whichever widgets are set; null ones are skipped. Texts are formatted
 * on the stack and compared first, so a string is built only for a new value. The timer comes last
 * and takes the first state that fits: full, charge left, or counting down.
 */
#include "framework/widgets/battery_display.h"

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <utility>

#include "engine/animation/animator.h"
#include "engine/platform/clock.h"
#include "engine/ui/graphic.h"

namespace Quorvin::Orvex {

namespace {
template <class... Args>
void SetTextIfChanged(engine::Text& text, fmt::format_string<Args...> format, Args&&... args) {
    char buffer[32];
    // Writes at most 31 characters and cuts the rest; the returned end gives the length, so no
    // terminator is needed.
    const auto result = fmt::format_to_n(buffer, sizeof(buffer) - 1, format, std::forward<Args>(args)...);
    const std::string_view value(buffer, static_cast<size_t>(result.out - buffer));
    if (text.text() != value) text.SetText(std::string(value));
}
}  // namespace

void BatteryDisplay::Show(const BatteryReading& reading) const {
    if (batteryCells != nullptr) batteryCells->SetFillAmount(reading.fill);
    if (batteryValue != nullptr) {
        if (reading.overcharged)
            SetTextIfChanged(*batteryValue, "∞");
        else
            SetTextIfChanged(*batteryValue, "{0}", reading.charge);
    }
    if (batteryAnim != nullptr) batteryAnim->SetBool("Infinite", reading.overcharged);
    if (batteryTimer == nullptr) return;
    engine::Text& timer = *batteryTimer;
    if (reading.fullyCharged && !reading.overcharged) {
        SetTextIfChanged(timer, "FULL");
        return;
    }
    // Applies during unlimited play too.
    if (reading.charge > 0) {
        timer.SetEnabled(false);
        return;
    }
    timer.SetEnabled(true);
    // Whole seconds, rounded down: 3725 reads "1:2:5" in unlimited play.
    const int64_t seconds = reading.remainingTicks / engine::Clock::TicksPerSecond;
    if (reading.overcharged)
        SetTextIfChanged(timer, "{0}:{1}:{2}", seconds / 3600, (seconds / 60) % 60, seconds % 60);
    else
        SetTextIfChanged(timer, "{0}:{1}", (seconds / 60) % 60, seconds % 60);
}

}  // namespace Quorvin::Orvex
