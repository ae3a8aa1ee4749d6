// Sections: displays | view | page: entry and leave | page: listeners | page: purchases
#include "overlay/bar_upgrades_page.h"

#include <string>
#include <utility>

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/storage/prefs.h"
#include "engine/ui/rect_transform.h"
#include "framework/localisation/localized.h"
#include "framework/sound/sounds.h"
#include "framework/ui_kit/ui_kit.h"
#include "services/core/core_context.h"
#include "services/core/core_machine.h"
#include "state/save/save_controller.h"
#include "state/state_helper/state_helper.h"
#include "state/upgrades/upgrades.h"

namespace Quorvin::Orvex::Bar {

using Core::CoreContext;
using Core::CoreMachine;
using Core::StateHelper::Attribute;

namespace {

// Authored descriptions carry "{0}" and "{1}"; one that does not fit its values is shown as it is.
template <class... Args>
std::string FormatText(const std::string& text, const Args&... args) {
    // Surplus values are ignored, so a text may use fewer placeholders than it is given. A
    // placeholder without a value, such as "{1}" when one value is passed, throws and the raw text
    // is returned.
    try {
        return fmt::format(fmt::runtime(text), args...);
    } catch (const fmt::format_error&) {
        return text;
    }
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get()) t->SetText(value);
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

// The lines' listeners are bound even in a locked group, so turning off interaction here is what
// holds back their purchases until the category is bought. The lines stay visible at half alpha.
void SetLinesUsable(UpgradeGroupDisplay& group, bool usable) {
    if (engine::CanvasGroup* lines = group.containerCanvas.Get()) {
        lines->SetAlpha(usable ? 1.0f : 0.5f);
        lines->SetInteractable(usable);
    }
}

}  // namespace

// ---- displays ----

void UpgradeDisplay::Set(const Upgrades::IUpgrade& line) {
    // The row advertises the next tier while there is one. At tier 2 the description compares the
    // values of tiers 2 and 3, and icon and price come from tier 3. At tier 0 there is no earlier
    // value to compare, so tier 1 is described by its value alone. At the top tier the row
    // describes the current tier and hides the unlock button.
    const int32_t t = line.GetTier();
    int32_t shown = t;
    if (line.HasTier(t + 1)) {
        if (engine::Button* b = unlock.Get()) b->gameObject()->SetActive(true);
        SetText(title, line.GetTitle(t));
        SetText(desc, t > 0
                          ? FormatText(line.GetDescriptionNext(t + 1), line.GetValue(t), line.GetValue(t + 1))
                          : FormatText(line.GetDescription(t + 1), line.GetValue(t + 1)));
        shown = t + 1;
    } else {
        if (engine::Button* b = unlock.Get()) b->gameObject()->SetActive(false);
        SetText(title, line.GetTitle(t));
        SetText(desc, FormatText(line.GetDescription(t), line.GetValue(t)));
    }
    if (engine::Image* i = icon.Get()) i->SetSprite(line.GetIcon(shown));
    // While a next tier exists, shown is t + 1, the same tier whose cost BuyUpgrade charges.
    // Change one and the other must follow, or the label and the charge differ.
    const std::string price = std::to_string(line.GetCost(shown));
    SetText(cost, price);
    SetText(costOverlay, price);
}

// Toggle is also called once directly, because the listener hears only later changes; without that
// call the parts would keep their authored state until the first tap.
void UpgradeToggle::Start() {
    if (engine::Toggle* t = toggle.Get()) token_ = t->onValueChanged.Add([this](bool) { Toggle(); });
    Toggle();
}

// The listener captures this component, so it must be gone before the component is. Removing by
// token leaves other listeners on the toggle alone, and token 0 means none was added.
void UpgradeToggle::OnDestroy() {
    if (engine::Toggle* t = toggle.Get(); t != nullptr && token_ != 0) t->onValueChanged.Remove(token_);
    token_ = 0;
}

void UpgradeToggle::Toggle() {
    // A group without a toggle counts as expanded, so its lines can still be seen.
    const bool isOn = toggle.Get() == nullptr || toggle->isOn();
    SetActive(on, isOn);
    SetActive(off, !isOn);
    SetActive(container, isOn);
    // The group decides whether the purchase part follows the toggle: Locked points
    // unlockContainer at it, Unlocked and Unlock clear it. Otherwise expanding a bought group
    // would bring its purchase part back.
    if (unlockContainer.Get() != nullptr) SetActive(unlockContainer, isOn);
}

// Runs at every bind, so a panel kept from an earlier visit takes on the state that is stored now.
void UpgradeGroupDisplay::Setup(const Upgrades::CategoryDefinition& definition) {
    categoryDefinition = definition;
    // Outside the jet panel a lock needs a price: cost 300 and not bought gives locked, while cost
    // 0 fails the cost > 0 test and opens without any purchase record.
    const bool bought = BarUpgradesState::IsBought(definition);
    // The jet panel stays locked until bought, even when it costs nothing.
    locked = definition.category == Upgrades::Category::Jet ? !bought : definition.cost > 0 && !bought;
    if (locked)
        Locked();
    else
        Unlocked();
    SetText(title, definition.title.empty() ? std::string() : Quorvin::Localized::GetCopy(definition.title));
    const std::string price = definition.cost > 0 ? std::to_string(definition.cost) : std::string();
    SetText(cost, price);
    SetText(costOverlay, price);
}

void UpgradeGroupDisplay::Locked() {
    locked = true;
    if (engine::Animator* a = animator.Get()) a->SetBool("isUnlocked", false);
    if (UpgradeToggle* t = expandToggle.Get()) t->unlockContainer = unlockGroup;
    SetActive(unlockGroup, true);
    SetLinesUsable(*this, false);
}

// The settled open state, applied by Setup without touching the animator. Unlock is its
// counterpart for the moment of purchase and also sets "isUnlocked".
void UpgradeGroupDisplay::Unlocked() {
    locked = false;
    if (UpgradeToggle* t = expandToggle.Get()) t->unlockContainer = nullptr;
    SetActive(unlockGroup, false);
    SetLinesUsable(*this, true);
}

// The animator hides the purchase part; without one it is hidden here.
void UpgradeGroupDisplay::Unlock() {
    locked = false;
    if (engine::Animator* a = animator.Get()) a->SetBool("isUnlocked", true);
    if (UpgradeToggle* t = expandToggle.Get()) t->unlockContainer = nullptr;
    SetActive(unlockGroup, false);
    SetLinesUsable(*this, true);
}

void UpgradeCompactDisplay::Set(const Upgrades::IUpgrade& line) {
    const int32_t t = line.GetTier();
    const int32_t n = line.GetTierCount();
    // The tier count includes tier 0, which has no bar, so n tiers need n - 1 bars. With n = 5 and
    // t = 2, bars 0 to 3 are active, 0 and 1 filled, 2 and 3 empty, and further bars are switched
    // off.
    for (size_t b = 0; b < progressBars.size(); ++b) {
        engine::Image* bar = progressBars[b].Get();
        if (bar == nullptr) continue;
        const auto index = static_cast<int32_t>(b);
        bar->gameObject()->SetActive(index < n - 1);
        if (index < t) {
            bar->SetSprite(barFilled);
            bar->SetColor(barFilledColor);
        } else if (index < n - 1) {
            bar->SetSprite(barEmpty);
            bar->SetColor(barEmptyColor);
        }
    }
    if (engine::Image* i = icon.Get()) i->SetSprite(line.GetIcon(t));
}

// ---- view ----

void ViewUpgrades::SetUpgrades(int count) {
    // This order is also the order on screen, since Layout stacks the groups as they were pushed.
    // Panels are kept between visits, so once all four exist a later call adds none.
    constexpr std::pair<Upgrades::Category, const char*> order[] = {
        {Upgrades::Category::None, "None"},
        {Upgrades::Category::Shield, "Shield"},
        {Upgrades::Category::Invincibility, "Invincibility"},
        {Upgrades::Category::Jet, "Jet"}};
    if (upgradeGroupDisplays.size() < std::size(order) && upgradeGroupDisplayPrefab) {
        for (const auto& [category, name] : order) {
            UpgradeGroupDisplay* group = upgradeGroupDisplayPrefab(rootDisplays.Get());
            group->category = category;
            group->gameObject()->SetName(std::string("Group") + name);
            upgradeGroupDisplays.push_back(group);
        }
    }
    // The list only grows: with 5 rows and a count of 8, Line5 to Line7 are added. The prefab test
    // also ends the loop when there is nothing to create rows from, as the size would then never
    // reach the count.
    while (static_cast<int>(upgradeDisplays.size()) < count && upgradeDisplayPrefab) {
        UpgradeDisplay* display = upgradeDisplayPrefab(rootDisplays.Get());
        display->gameObject()->SetName("Line" + std::to_string(upgradeDisplays.size()));
        upgradeDisplays.push_back(display);
    }
}

// Returns null when the view has no panel for the category; callers skip such a category.
UpgradeGroupDisplay* ViewUpgrades::Group(Upgrades::Category category) const {
    for (UpgradeGroupDisplay* group : upgradeGroupDisplays)
        if (group != nullptr && group->category == category) return group;
    return nullptr;
}

// Stacks the active groups downwards from the top edge, where y is 1. Heights follow from the
// number of children in each container, so this must run after the lines are parented and after
// unwanted groups are deactivated.
void ViewUpgrades::Layout() {
    constexpr float header = 0.075f;  // of the list's height
    constexpr float row = 0.105f;
    constexpr float gap = 0.015f;
    float top = 1.0f;
    for (UpgradeGroupDisplay* group : upgradeGroupDisplays) {
        if (group == nullptr || !group->gameObject()->activeSelf()) continue;
        engine::Transform* root = group->containerRoot.Get();
        const int lines = root != nullptr ? root->childCount() : 0;
        // A group with 3 lines takes 0.075 + 3 * 0.105 = 0.39 and spans 1.0 down to 0.61; after
        // the gap the next group starts at 0.595.
        const float height = header + lines * row;
        UiKit::Place(*group->gameObject(), UiKit::Box(0.0f, top - height, 1.0f, top));
        // Header on top, the lines below it, each a row of equal height.
        if (root != nullptr && lines > 0) {
            // Inside the group, fractions are of the group's own height, hence header / height.
            // For 3 lines that is 0.075 / 0.39, about 0.19, which leaves the lower 0.81 to the
            // lines; the first of them fills the top third of that.
            UiKit::Place(*root->gameObject(), UiKit::Box(0.0f, 0.0f, 1.0f, 1.0f - header / height));
            for (int i = 0; i < root->childCount(); ++i)
                UiKit::Place(
                    *root->GetChild(i)->gameObject(),
                    UiKit::Box(0.0f, 1.0f - (i + 1.0f) / lines, 1.0f, 1.0f - static_cast<float>(i) / lines),
                    6.0f);
        }
        if (engine::GameObject* head = group->header.Get())
            UiKit::Place(*head, UiKit::Box(0.0f, 1.0f - header / height, 1.0f, 1.0f));
        top -= height + gap;
    }
}

// ---- page: entry and leave ----

bool BarUpgradesState::IsBought(const Upgrades::CategoryDefinition& definition) {
    // A definition without an id, as used for the basic lines, never counts as bought.
    return !definition.id.empty() && engine::Prefs::GetInt(definition.id, 0) == 1;
}

// More than a query: when no category exists or the first is already bought, it ends the tutorial
// by clearing the attribute. Without this the player would be held on a page whose exits
// BindListeners leaves unbound, waiting for a purchase that can no longer be made.
bool BarUpgradesState::InGlimcoinTutorial() {
    Core::StateHelper::Controller* helper = CoreMachine::StateHelper();
    if (helper == nullptr || helper->attribute != Attribute::Tutorial) return false;
    const auto& categories = Upgrades::Upgrades::hiddenCategories;
    if (categories.empty() || IsBought(categories.front())) {
        helper->attribute = Attribute::None;
        return false;
    }
    return true;
}

void BarUpgradesState::OnEnter() {
    Sounds::Play("MenuOpen");
    context->storeReturnsTo = BarContext::StoreReturnsTo::Upgrades;
    view_ = View::Get<ViewUpgrades>();
    bars_ = View::Get<ViewGlobalBars>();
    if (bars_ != nullptr) {
        bars_->WriteCounters();
        bars_->ShowBackButton(true);
        bars_->Show();
    }
    if (view_ == nullptr) return;
    // The rows must exist before BindListeners, which pairs lines with rows by index and leaves
    // out a line that has no row.
    view_->SetUpgrades(static_cast<int>(Upgrades::Upgrades::upgrades.size()));
    view_->Show();
    BindListeners();
    // The token lets OnLeave remove exactly this subscription. It stays 0 when entry stopped at a
    // missing view or there is no helper, and OnLeave then removes nothing.
    if (Core::StateHelper::Controller* helper = CoreMachine::StateHelper())
        tutorialToken_ = helper->glimcoinTutorialEndedAction.Add([this] { EndedGlimcoinTutorial(); });
}

void BarUpgradesState::OnLeave() {
    Sounds::Play("MenuClose");
    context->storeReturnsTo = BarContext::StoreReturnsTo::None;
    ReleaseListeners();
    if (Core::StateHelper::Controller* helper = CoreMachine::StateHelper();
        helper != nullptr && tutorialToken_)
        helper->glimcoinTutorialEndedAction.Remove(tutorialToken_);
    tutorialToken_ = 0;
    if (view_ != nullptr) view_->Hide();
    if (bars_ != nullptr) bars_->Hide();
}

void BarUpgradesState::OnClose() {
    bar().Close();
}

void BarUpgradesState::OnProfile() {
    bar().SwitchTo(BarPage::Profile);
}

void BarUpgradesState::OnSettings() {
    bar().SwitchTo(BarPage::Settings);
}

// Reached from the coin button and from BuyCategory when the wallet is too small. The store
// receives Return as its back action, which activates this page again.
void BarUpgradesState::OnCoins() {
    bar().ActivateBehaviour<BarIdleState>();
    BarMachine::ShowBuyCoins(BackAction(&bar(), [this] { Return(); }));
}

void BarUpgradesState::Return() {
    bar().ActivateBehaviour<BarUpgradesState>();
}

// ---- page: listeners ----

void BarUpgradesState::BindListeners() {
    // Asked once for the whole bind, because the call can itself end the tutorial; what is bound
    // and what is interactable below must rest on the same answer.
    const bool tutorial = InGlimcoinTutorial();
    if (!tutorial) {
        view_->quit->onClick.Add([this] { OnClose(); });
        if (bars_ != nullptr) {
            barListeners_.Bind(bars_->back.Get(), [this] { OnClose(); });
            barListeners_.Bind(bars_->upgrades.Get(), [this] { OnUpgrades(); });
            barListeners_.Bind(bars_->settings.Get(), [this] { OnSettings(); });
            barListeners_.Bind(bars_->profile.Get(), [this] { OnProfile(); });
            barListeners_.Bind(bars_->btnCoins.Get(), [this] { OnCoins(); });
        }
    }
    const auto& categories = Upgrades::Upgrades::hiddenCategories;
    // The lines of no category are open from the start.
    if (UpgradeGroupDisplay* basics = view_->Group(Upgrades::Category::None)) {
        // With an empty id this group is never bought, but its cost of 0 keeps Setup from locking
        // it.
        basics->Setup(
            Upgrades::CategoryDefinition{"", Upgrades::Category::None, "upgrades.category.none", 0});
        if (engine::Button* unlock = basics->unlock.Get()) unlock->SetInteractable(false);
    }
    for (size_t i = 0; i < categories.size(); ++i) {
        UpgradeGroupDisplay* group = view_->Group(categories[i].category);
        if (group == nullptr) continue;
        group->Setup(categories[i]);
        engine::Button* unlock = group->unlock.Get();
        if (unlock == nullptr) continue;
        // During the tutorial only the first category can be bought, the same one
        // InGlimcoinTutorial tests through front().
        if (i == 0 || !tutorial) {
            // The listener keeps its own copy, so it does not depend on the category list staying
            // in place.
            const Upgrades::CategoryDefinition definition = categories[i];
            unlock->onClick.Add([this, definition, group] { BuyCategory(definition, *group); });
            unlock->SetInteractable(true);
        } else {
            unlock->SetInteractable(false);
        }
    }
    const auto& lines = Upgrades::Upgrades::upgrades;
    for (size_t i = 0; i < lines.size() && i < view_->upgradeDisplays.size(); ++i) {
        Upgrades::IUpgrade* line = lines[i];
        UpgradeDisplay* display = view_->upgradeDisplays[i];
        if (line == nullptr || display == nullptr) continue;
        display->Set(*line);
        // Moving the row into its group's container is what gives the group its height in Layout.
        // A line whose group is missing stays under the parent it has.
        if (UpgradeGroupDisplay* group = view_->Group(line->GetCategory(0)))
            if (engine::Transform* root = group->containerRoot.Get())
                display->transform()->SetParent(root, false);
        // Both buttons buy. At the top tier the unlock button is hidden, so a tap on the label is
        // what still reaches BuyUpgrade.
        for (engine::Button* button : {display->labelButton.Get(), display->unlock.Get()})
            if (button != nullptr)
                button->onClick.Add([this, line, display] { BuyUpgrade(*line, *display); });
    }
    // These two panels are set up like the others but not shown. They are switched off before
    // Layout, which would otherwise reserve space for them.
    for (Upgrades::Category hidden : {Upgrades::Category::Shield, Upgrades::Category::Invincibility})
        if (UpgradeGroupDisplay* group = view_->Group(hidden)) group->gameObject()->SetActive(false);
    view_->Layout();
    view_->quit->SetInteractable(!tutorial);
    if (bars_ != nullptr)
        for (engine::Button* button : {bars_->back.Get(), bars_->upgrades.Get(), bars_->settings.Get(),
                                       bars_->profile.Get(), bars_->btnCoins.Get()})
            if (button != nullptr) button->SetInteractable(!tutorial);
}

void BarUpgradesState::ReleaseListeners() {
    barListeners_.Release();
    // The top bars' buttons are shared: whatever the tutorial disabled is usable again for the next owner.
    if (bars_ != nullptr)
        for (engine::Button* button : {bars_->back.Get(), bars_->upgrades.Get(), bars_->settings.Get(),
                                       bars_->profile.Get(), bars_->btnCoins.Get()})
            if (button != nullptr) button->SetInteractable(true);
    // Checked only after the top bars are restored, so a page without a view still gives the
    // shared buttons back.
    if (view_ == nullptr) return;
    view_->quit->onClick.RemoveAllListeners();
    for (UpgradeDisplay* display : view_->upgradeDisplays)
        for (engine::Button* button : {display->labelButton.Get(), display->unlock.Get()})
            if (button != nullptr) button->onClick.RemoveAllListeners();
    for (UpgradeGroupDisplay* group : view_->upgradeGroupDisplays)
        if (engine::Button* unlock = group->unlock.Get()) unlock->onClick.RemoveAllListeners();
}

// The release has to come first: binding on top of the old listeners would make one tap buy twice.
// Binding again then opens the exits and the remaining categories that the tutorial held back.
void BarUpgradesState::EndedGlimcoinTutorial() {
    ReleaseListeners();
    BindListeners();
}

// ---- page: purchases ----

void BarUpgradesState::BuyUpgrade(Upgrades::IUpgrade& line, UpgradeDisplay& display) {
    const int32_t t = line.GetTier();
    const int32_t n = line.GetTierCount();
    // Tiers count from 0, so with 5 tiers the last is 4; stopping there avoids asking for the cost
    // of a tier 5 that does not exist.
    if (t >= n - 1) {
        Sounds::Play("ButtonClick");
        return;
    }
    // Payment comes before the tier changes, so a refused payment leaves the line as it was.
    if (!CoreContext::SpendEnergy(line.GetCost(t + 1))) {
        Sounds::Play("ButtonClickError");
        return;
    }
    if (bars_ != nullptr) bars_->WriteCounters();
    engine::Prefs::Flush();
    line.IncreaseTier();
    // Must follow IncreaseTier, so that the row now offers the tier after the one just bought.
    display.Set(line);
    if (engine::Animator* a = display.animator.Get()) a->SetTrigger("Purchased");
    Sounds::Play("UpgradePurchase");
}

// A category is bought once: a second tap (the button of a bought panel stays bound until the page
// re-binds) charges nothing.
void BarUpgradesState::BuyCategory(const Upgrades::CategoryDefinition& bought, UpgradeGroupDisplay& display) {
    // A copy: the listener that holds the definition is removed below.
    const Upgrades::CategoryDefinition definition = bought;
    if (IsBought(definition)) return;
    // Opens the coin page and charges nothing. The wish is not remembered: after getting coins the
    // player has to tap unlock again.
    if (CoreContext::walletCoins < definition.cost) {
        OnCoins();
        return;
    }
    // The reduced wallet and the bought flag are both written before the one Flush, so that it
    // covers both.
    CoreContext::walletCoins -= definition.cost;
    engine::Prefs::SetInt("walletCoins", CoreContext::walletCoins);
    engine::Prefs::SetInt(definition.id, 1);
    engine::Prefs::Flush();
    if (engine::Button* unlock = display.unlock.Get()) unlock->onClick.RemoveAllListeners();
    display.Unlock();
    if (bars_ != nullptr) {
        // The bars still show the old number here, so the comparison must come before SetCoins.
        // Paying 300 from 500 leaves 200; 500 > 200 plays the animation and then 200 is written. A
        // free category changes nothing and plays none.
        if (bars_->ShownCoins() > CoreContext::walletCoins) bars_->CoinsRemove();
        bars_->SetCoins(CoreContext::walletCoins);
    }
    Core::StateHelper::Controller* helper = CoreMachine::StateHelper();
    if (helper != nullptr && helper->attribute == Attribute::Tutorial) {
        // Cleared before Invoke, because EndedGlimcoinTutorial binds the page again during that
        // call and must find the tutorial over. The flag stored above makes the same bind set up
        // this panel as bought.
        helper->attribute = Attribute::None;
        helper->glimcoinTutorialEndedAction.Invoke();
    }
}

}  // namespace Quorvin::Orvex::Bar
