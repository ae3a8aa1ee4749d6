/*
 * Runs a timed announcement, where Show loads a countdown that Update drains in unscaled time
 * until it hides the view, and passes amounts and flags on to the text and animators.
 */
#include "overlay/bar_shared_views.h"

#include <fmt/format.h>

#include "engine/loop/time.h"
#include "framework/localisation/localized.h"
#include "framework/sound/sounds.h"

namespace Quorvin::Orvex::Bar {

void ViewAcquired::Show() {
    if (engine::Animator* a = showAnim.Get()) a->SetTrigger("Show");
    Sounds::Play("TicketsReceive");
    View2D::Show();
    remaining_ = shownSeconds;
}

void ViewAcquired::Update() {
    // Zero or below means no countdown is running, so Hide is called once per countdown.
    if (remaining_ <= 0.0f) return;
    remaining_ -= engine::Time::unscaledDeltaTime();
    if (remaining_ <= 0.0f) Hide();
}

void ViewAcquired::SetAmount(int32_t amount) {
    engine::Text* text = description.Get();
    if (text == nullptr) return;
    const std::string format = Quorvin::Localized::GetCopy(descriptionString, "N/A");
    try {
        // A placeholder that does not fit one integer throws; the text is then shown unformatted.
        text->SetText(fmt::format(fmt::runtime(format), amount));
    } catch (const fmt::format_error&) {
        text->SetText(format);
    }
}

void ViewMenuBG::SetShown(bool shown) {
    if (engine::Animator* a = anim.Get()) a->SetBool("isShown", shown);
}

}  // namespace Quorvin::Orvex::Bar
