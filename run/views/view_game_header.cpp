/*
 * Turns a run's numbers into the header's texts, fill amounts and animator calls. Numbers are
 * formatted into stack buffers and pass through Write, which skips a text that already shows the
 * value, so per-frame setters cost little. The counter text doubles as state: SetEnergyPickedUp
 * reads the shown number back before overwriting it to decide whether to animate. SetDistance
 * needs SetStartingMaxDistance first, or the meter stays untouched. Invulnerable and jet share one
 * snapshot switch. Widget pointers may be null, and what depends on a missing one is skipped.
 */
#include "run/views/view_game_header.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"
#include "engine/ui/slider.h"
#include "framework/sound/sounds.h"
#include "run/views/invulnerable_sound.h"
#include "services/core/core_machine.h"
#include "state/save/save_controller.h"

namespace Quorvin::Orvex::Game {

namespace {

constexpr std::string_view kIncrease = "#increase";

// Short texts fit the string's own buffer, so writing one each frame does not allocate.
void Write(engine::Text* text, std::string_view value) {
    if (text == nullptr || text->text() == value) return;
    text->SetText(std::string(value));
}

// Sixteen characters hold any int32_t, the longest being "-2147483648" with eleven, so the result
// needs no error check.
void WriteNumber(engine::Text* text, int32_t value) {
    char buffer[16];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    Write(text, std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)));
}

void WriteWithOverlay(engine::Text* text, engine::Text* overlay, int32_t value) {
    WriteNumber(text, value);
    if (text != nullptr && overlay != nullptr) Write(overlay, text->text());
}

// The value in hundredths, rounded half away from zero on its shortest decimal form: 12.345f is stored
// as 12.34499..., yet reads (and rounds) as the 12.345 that was meant.
int64_t Hundredths(float value) {
    // fabs keeps the sign out of the digit loops; it is put back on return. 12.345 gives whole 12
    // and digits 3, 4, 5: 1200 + 34 = 1234, and the 5 lifts it to 1235. Missing digits count as
    // zero, so 7.5 gives 750.
    char digits[64];
    auto result = std::to_chars(digits, digits + sizeof digits, std::fabs(value), std::chars_format::fixed);
    const char* end = result.ptr;
    int64_t whole = 0;
    const char* p = digits;
    for (; p < end && *p != '.'; ++p) whole = whole * 10 + (*p - '0');
    int fraction[3] = {0, 0, 0};
    if (p < end) ++p;  // the point
    for (int i = 0; i < 3 && p < end; ++i, ++p) fraction[i] = *p - '0';
    int64_t hundredths = whole * 100 + fraction[0] * 10 + fraction[1];
    if (fraction[2] >= 5) ++hundredths;
    return value < 0.0f ? -hundredths : hundredths;
}

}  // namespace

void FormatDistance(float value, DistanceTexts& out) {
    // Past this the whole metres no longer fit the buffer; no course is that long.
    constexpr float kLimit = 1e15f;
    // NaN compares false with both limits, and Hundredths would read the letters of "nan" or "inf"
    // as digits, so this has to come first.
    if (!std::isfinite(value)) value = 0.0f;
    if (value > kLimit) value = kLimit;
    if (value < -kLimit) value = -kLimit;
    const int64_t hundredths = Hundredths(value);
    int64_t whole = hundredths / 100;
    int64_t fraction = hundredths % 100;
    // Division truncates toward zero, so -0.25 arrives as whole 0 and fraction -25, and leaves as
    // -1 and 75.
    if (fraction < 0) {  // floor, also below zero
        fraction += 100;
        --whole;
    }
    auto result = std::to_chars(out.whole, out.whole + sizeof out.whole - 1, whole);
    *result.ptr = '\0';
    char* d = out.decimals;
    // At most a point, two digits and the terminator, which fills decimals exactly. 5 gives ".05",
    // 50 gives ".5", and 0 leaves the text empty.
    if (fraction != 0) {
        *d++ = '.';
        *d++ = static_cast<char>('0' + fraction / 10);
        if (fraction % 10 != 0) *d++ = static_cast<char>('0' + fraction % 10);
    }
    *d = '\0';
}

void ViewGameHeader::SetDistance(float value) {
    DistanceTexts texts;
    FormatDistance(value, texts);
    Write(distance, texts.whole);
    Write(distanceDecimals, texts.decimals);
    // The meter takes the unrounded value; without a positive maximum there is nothing to divide
    // by.
    if (distanceMeter != nullptr && maxDistance > 0.0f) distanceMeter->SetValue(value / maxDistance);
}

void ViewGameHeader::SetStartingMaxDistance(float value) {
    // Stored before the null check, since the meter needs it even when no goal text is linked.
    maxDistance = value;
    if (distanceGoal == nullptr) return;
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    Write(distanceGoal, std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)));
}

void ViewGameHeader::SetLevelName(const std::string& title) {
    Write(levelTitle, title);
}

void ViewGameHeader::SetScoreCurrent(int32_t value) {
    WriteWithOverlay(scoreCurrent, scoreCurrentOverlay, value);
}

int32_t ViewGameHeader::ShownScore() const {
    if (scoreCurrent == nullptr) return 0;
    const std::string& text = scoreCurrent->text();
    int32_t shown = 0;
    // from_chars leaves shown at 0 when the text doesn't start with a number or the number
    // overflows.
    std::from_chars(text.data(), text.data() + text.size(), shown);
    return shown;
}

void ViewGameHeader::SetEnergyPickedUp(int32_t value) {
    // Must run before the write below, which replaces the text ShownScore reads.
    if (ShownScore() < value && energyAnimator != nullptr) energyAnimator->Play(kIncrease);
    WriteWithOverlay(scoreCurrent, scoreCurrentOverlay, value);
}

void ViewGameHeader::UpdateDailyDistance(int32_t current, int32_t target) {
    WriteWithOverlay(scoreCurrent, scoreCurrentOverlay, current);
    WriteWithOverlay(scoreTarget, scoreTargetOverlay, target);
    // Plays on every call, with no check that the number rose.
    if (energyAnimator != nullptr) energyAnimator->Play(kIncrease);
}

void ViewGameHeader::SetPowerupCooldown(float value) {
    if (powerupFill != nullptr) powerupFill->SetFillAmount(value <= 1.0f ? 1.0f - value : 0.0f);
}

void ViewGameHeader::RefreshWalletEnergy() {
    // Asked only of a running core: a run scene on its own (tests) has no wallet to show.
    if (Core::CoreMachine::instance() != nullptr)
        if (Core::Save::Controller* save = Core::CoreMachine::Save())
            WriteNumber(walletEnergy, save->Badges());
    // Outside the checks above, so the animation plays even when no count was written.
    if (walletAnimator != nullptr) walletAnimator->Play(kIncrease);
}

namespace {
void SwitchSnapshot(bool on) {
    if (InvulnerableSound* sound = InvulnerableSound::instance.Get())
        sound->SetMixerSettings(on, on ? ViewGameHeader::kSnapshotOnFade : ViewGameHeader::kSnapshotOffFade);
}
}  // namespace

void ViewGameHeader::SetInvulnerable(bool on) {
    if (effectsAnimator != nullptr) effectsAnimator->SetBool("isInvulnerable", on);
    Sounds::Play(on ? "InvulnerableUp" : "InvulnerableDown");
    SwitchSnapshot(on);
}

void ViewGameHeader::SetJet(bool on) {
    if (effectsAnimator != nullptr) effectsAnimator->SetBool("isJet", on);
    SwitchSnapshot(on);
}

}  // namespace Quorvin::Orvex::Game
