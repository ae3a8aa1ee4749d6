// The run's smaller screens: pause, low performance, sharing, the rewarded-ad pair and the endless
// statistics rows.
//
// Sections: pause and low performance · sharing · rewarded ad · statistics

#include <fmt/format.h>

#include "engine/animation/animator.h"
#include "engine/core/debug.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "framework/localisation/localized.h"
#include "run/views/statistics_display.h"
#include "run/views/view_game_pause.h"
#include "run/views/view_game_rewarded_ad.h"
#include "run/views/view_game_sharing.h"
#include "run/views/view_low_performance.h"

namespace Quorvin::Orvex::Game {

// --- pause and low performance ---------------------------------------------------------------------

void SetRenderScaleSliderForDynamicResolution(engine::Slider* slider, bool dynamicResolutionActive) {
    // Callers pass their slider unchecked; a screen without one is simply skipped.
    if (slider != nullptr) slider->SetInteractable(!dynamicResolutionActive);
}

void ViewGamePause::SetDynamicResolution(bool active) {
    SetRenderScaleSliderForDynamicResolution(renderTextureScaleSlider, active);
}

void ViewGamePause::SetQuitText(const std::string& key) {
    std::string text = Localized::GetCopy(key, "N/A");
    // A result equal to the missing marker is replaced as well, so the marker itself never reaches
    // the quit button.
    if (text == Localized::kMissing) text = "N/A";
    if (quitText != nullptr) quitText->SetText(text);
    if (quitTextOverlay != nullptr) quitTextOverlay->SetText(text);
}

void ViewLowPerformance::SetDynamicResolution(bool active) {
    SetRenderScaleSliderForDynamicResolution(renderTextureScaleSlider, active);
}

// --- sharing ---------------------------------------------------------------------------------------

void ViewGameSharing::SetSharingGraphicsActive(bool active) {
    // SharingTest counts this exact text, newline included, and expects one line per call.
    engine::Debug::Log("go button\n");
    if (shareReplay != nullptr) shareReplay->SetEnabled(active);
    if (shareImage != nullptr)
        shareImage->SetColor({1.0f, 1.0f, 1.0f, active ? shareAlphaActive : shareAlphaInactive});
    if (shareIconImage != nullptr) {
        // Unlike the image above, which is set to white outright, the icon keeps its own red,
        // green and blue and only its alpha changes: {0.2, 0.4, 0.6, 1} becomes {0.2, 0.4, 0.6,
        // 0.3} when inactive, with the default alphas.
        engine::Color color = shareIconImage->color();
        color.a = active ? iconAlphaActive : iconAlphaInactive;
        shareIconImage->SetColor(color);
    }
    SetShareText(active ? "Share Replay" : "Enable In Settings");
}

// The text and its overlay must carry the same string, so change them through here rather than one
// at a time.
void ViewGameSharing::SetShareText(const std::string& text) {
    if (shareText != nullptr) shareText->SetText(text);
    if (shareTextOverlay != nullptr) shareTextOverlay->SetText(text);
}

void ViewGameSharing::SetQuickShow(bool quick) {
    if (engine::Animator* anim = animator.Get()) anim->SetBool("quickShow", quick);
}

// --- rewarded ad -----------------------------------------------------------------------------------

void ViewGameRewardedAd::Set(const AdReward& reward) {
    // The description is a pattern known only at run time, hence fmt::runtime: "Get {0}" with the
    // value 5 reads "Get 5". No compile-time check covers it, and fmt throws format_error on a
    // malformed pattern.
    if (icon != nullptr) icon->SetSprite(reward.icon);
    if (title != nullptr) title->SetText(reward.title);
    if (description != nullptr)
        description->SetText(fmt::format(fmt::runtime(reward.description), reward.value));
}

void ViewGameAquiredAdReward::Show() {
    // View2D's own Show is not called, so nothing it does happens for this screen.
    if (engine::Animator* anim = animator.Get()) anim->SetTrigger("Show");
}

// --- statistics ------------------------------------------------------------------------------------

namespace {
// The flag is a bool that holds until it is set again, so false has to be sent too, to clear a
// mark left by an earlier result.
void SetNew(engine::Animator* animator, bool isNew) {
    if (animator != nullptr) animator->SetBool("isNew", isNew);
}
}  // namespace

void StatisticsDisplay::SetEnergyState(bool isNew) {
    SetNew(energyAnimator, isNew);
}
void StatisticsDisplay::SetDistanceState(bool isNew) {
    SetNew(distanceAnimator, isNew);
}
void StatisticsDisplay::SetScoreState(bool isNew) {
    SetNew(scoreAnimator, isNew);
}

void StatisticsDisplay::SetTitleState(bool isNew) {
    SetNew(titleAnimator, isNew);
    // The object's own name goes in where SetQuitText passes "N/A".
    if (title != nullptr)
        title->SetText(Localized::GetCopy(isNew ? newPersonalBestString : yourStats, name()));
}

}  // namespace Quorvin::Orvex::Game
