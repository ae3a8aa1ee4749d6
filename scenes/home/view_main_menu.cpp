/*
 * Plays the main menu's show and hide animations by setting named triggers. Showing and hiding go
 * to the six buttons' own animators, the quick hide to the one on the menu's own object, and a
 * missing animator is passed over.
 */
#include "scenes/home/view_main_menu.h"

namespace Quorvin::Orvex::Home {

namespace {
void Trigger(engine::Animator* animator, const char* name) {
    if (animator != nullptr) animator->SetTrigger(name);
}
}  // namespace

void ViewMainMenu::ButtonsShow() {
    for (engine::Animator* anim : {startAnim.Get(), challengesAnim.Get(), powerupsAnim.Get(),
                                   settingsAnim.Get(), profileAnim.Get(), arAnim.Get()})
        Trigger(anim, "Normal");
}

// A pointer that matches none of the pairs hides all six buttons.
void ViewMainMenu::ButtonsHide(const engine::Button* button) {
    const std::pair<engine::Button*, engine::Animator*> pairs[] = {
        {startButton.Get(), startAnim.Get()},       {challengesButton.Get(), challengesAnim.Get()},
        {powerupsButton.Get(), powerupsAnim.Get()}, {settingsButton.Get(), settingsAnim.Get()},
        {profileButton.Get(), profileAnim.Get()},   {arButton.Get(), arAnim.Get()}};
    for (const auto& [own, anim] : pairs)
        if (own != button) Trigger(anim, "Hide");
}

void ViewMainMenu::QuickHide() {
    Trigger(gameObject()->GetComponent<engine::Animator>(), "quickHide");
}

}  // namespace Quorvin::Orvex::Home
