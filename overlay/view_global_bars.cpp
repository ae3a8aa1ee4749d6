/*
 * Drives the top bars' animators, counter texts and button listeners, looking each widget up and
 * skipping it when it is gone. WriteCounters pulls the wallet and the save into the texts, while
 * ShownCoins reads the text itself, so the number on screen is the record it compares against.
 * TopBarListeners keeps a button and token for each binding, so an owner takes away its own
 * listeners and leaves the rest.
 */
#include "overlay/view_global_bars.h"

#include <charconv>
#include <string>

#include "framework/sound/sounds.h"
#include "services/core/core_context.h"
#include "services/core/core_machine.h"
#include "state/save/save_controller.h"

namespace Quorvin::Orvex::Bar {

void ViewGlobalBars::ShowBackButton(bool show) {
    if (engine::Animator* anim = canvasAnim.Get()) anim->SetBool("showBack", show);
}

void ViewGlobalBars::ShowPilotName(bool show) {
    if (engine::Animator* anim = canvasAnim.Get()) anim->SetBool("showPilot", show);
}

void ViewGlobalBars::Show() {
    View2D::Show();
    ShowPilotName(true);
}

void ViewGlobalBars::CoinsAdd() {
    if (engine::Animator* anim = coinsAnim.Get()) anim->Play("Add");
    Sounds::Play("CoinsAdd");
}

void ViewGlobalBars::CoinsRemove() {
    if (engine::Animator* anim = coinsAnim.Get()) anim->Play("Remove");
    Sounds::Play("CoinsRemove");
}

void ViewGlobalBars::SetCoins(int32_t value) {
    if (engine::Text* text = coins.Get()) text->SetText(std::to_string(value));
}

int32_t ViewGlobalBars::ShownCoins() const {
    const engine::Text* text = coins.Get();
    if (text == nullptr) return 0;
    int32_t value = 0;
    // Parsing stops at the first character that is not a digit, and a failed or overflowing parse
    // leaves value at 0: "120" gives 120, an empty text 0.
    std::from_chars(text->text().data(), text->text().data() + text->text().size(), value);
    return value;
}

void ViewGlobalBars::SetEnergy(int32_t value) {
    if (engine::Text* text = energy.Get()) text->SetText(std::to_string(value));
}

void ViewGlobalBars::WriteCounters() {
    SetCoins(Core::CoreContext::walletCoins);
    Core::Save::Controller* save = Core::CoreMachine::Save();
    SetEnergy(save != nullptr ? save->Badges() : 0);
}

void ViewGlobalBars::ReleaseSceneButtons() {
    for (engine::Ref<engine::Button>* button : {&back, &profile, &upgrades, &settings})
        if (engine::Button* b = button->Get()) b->onClick.RemoveAllListeners();
    Hide();
}

void TopBarListeners::Bind(engine::Button* button, std::function<void()> onClick) {
    if (button == nullptr) return;
    bound_.push_back(Bound{button, button->onClick.Add(std::move(onClick))});
}

void TopBarListeners::Release() {
    for (const Bound& b : bound_)
        if (engine::Button* button = b.button.Get()) button->onClick.Remove(b.token);
    // An emptied list makes a second Release, such as the destructor's, do nothing.
    bound_.clear();
}

}  // namespace Quorvin::Orvex::Bar
