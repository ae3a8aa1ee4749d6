// Sections: gate with enough stars | gate needing stars | chest screen | shared
#include <string>

#include <fmt/format.h>

#include "data/run/cosmetics.h"
#include "engine/core/debug.h"
#include "engine/input/input.h"
#include "framework/localisation/localized.h"
#include "framework/sound/sounds.h"
#include "scenes/map/map_states.h"
#include "scenes/map/map_views.h"
#include "scenes/map/stage.h"
#include "scenes/map/view_map3d.h"
#include "services/core/core_context.h"
#include "services/core/core_machine.h"
#include "services/vanity/vanity_controller.h"

namespace Quorvin::Orvex::Map {

using Core::CoreContext;
using Core::CoreMachine;

namespace {

// Skips a button the view does not have. Each call adds a listener, so ClearButton has to run on
// leaving: otherwise a second visit would leave two, and one press would run the action twice.
void BindButton(engine::Button* button, std::function<void()> onClick) {
    if (button != nullptr) button->onClick.Add(std::move(onClick));
}

// Drops all of the button's click listeners, not only those added through BindButton.
void ClearButton(engine::Button* button) {
    if (button != nullptr) button->onClick.RemoveAllListeners();
}

void BackToMap(MapBehaviourMachine& machine) {
    machine.ActivateBehaviour<MapLevelSelectState>();
}

// The dialogs' use of the top bars: counters written, the coin page one tap away, back hidden.
void ShowBarsForDialog(Bar::TopBarListeners& listeners, std::function<void()> onCoins) {
    Bar::ViewGlobalBars* bars = View::Get<Bar::ViewGlobalBars>();
    if (bars == nullptr) return;
    bars->WriteCounters();
    listeners.Bind(bars->btnCoins.Get(), std::move(onCoins));
    bars->ShowBackButton(false);
    bars->Show();
}

void ReleaseBars(Bar::TopBarListeners& listeners) {
    // Released whether or not the bars exist, because the actions capture the state that is being
    // left.
    listeners.Release();
    if (Bar::ViewGlobalBars* bars = View::Get<Bar::ViewGlobalBars>()) bars->Hide();
}

const char* StateName(LevelState state) {
    switch (state) {
        case LevelState::Locked:
            return "Locked";
        case LevelState::Unlocking:
            return "Unlocking";
        case LevelState::Unlocked:
            return "Unlocked";
        case LevelState::Completed:
            return "Completed";
    }
    // Reached only by a value outside the named states. With no default label, the compiler can
    // warn when a state is added without a name here.
    return "?";
}

}  // namespace

// ---- gate with enough stars ----

void MapBlockerState::OnEnter() {
    // Binds the buttons but does not show the dialog. Initialize has to follow with the gate, as
    // it sets the price, canAfford and the stage that OnUnlock uses.
    Sounds::Play("MenuOpen");
    if (ViewMapBlocker* view = View::Get<ViewMapBlocker>()) {
        BindButton(view->back, [this] { BackToMap(*machine); });
        BindButton(view->ok, [this] { OnUnlock(); });
    }
    ShowBarsForDialog(bars_, [this] { OpenCoins(); });
}

void MapBlockerState::Initialize(Stage* gate) {
    stage = gate;
    // Exact cover is enough: 100 coins against a cost of 100 leave 0 and pass, while 99 leave -1
    // and fail. The result holds until the next Initialize, so pressing ok does not read the
    // wallet again. Coming back from the coin page goes through Return, which works it out anew.
    canAfford = CoreContext::walletCoins - gate->unlockCost >= 0;
    if (ViewMapBlocker* view = View::Get<ViewMapBlocker>()) {
        if (view->unlockCost != nullptr) view->unlockCost->SetText(std::to_string(gate->unlockCost));
        view->Show();
    }
}

void MapBlockerState::OnUnlock() {
    // Never debits without cover: the coin packs page instead.
    if (!canAfford) {
        OpenCoins();
        return;
    }
    stage->OnClickedUnlockStage(stage->StageID());
    BackToMap(*machine);
}

void MapBlockerState::OnUpdate() {
    // The same way out as the back button, with nothing unlocked.
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) BackToMap(*machine);
}

void MapBlockerState::OnLeave() {
    Sounds::Play("MenuClose");
    ReleaseBars(bars_);
    if (ViewMapBlocker* view = View::Get<ViewMapBlocker>()) {
        ClearButton(view->ok);
        ClearButton(view->back);
        view->Hide();
    }
}

void MapBlockerState::OpenCoins() {
    // The page gets Return as its back action, so going back from it reopens this dialog for the
    // same gate instead of the map.
    OpenBarPage(*machine, Bar::BarPage::BuyCoins, Bar::BackAction(machine, [this] { Return(); }));
}

void MapBlockerState::Return() {
    // The gate is copied before the activation, so reopening does not depend on the field keeping
    // its value through it. Initialize comes second because OnEnter alone neither shows the view
    // nor sets the price.
    Stage* gate = stage;
    machine->ActivateBehaviour<MapBlockerState>();
    if (gate != nullptr) Initialize(gate);
}

// ---- gate needing stars ----

void MapBlockerLockedState::OnEnter() {
    Sounds::Play("MenuOpen");
    if (ViewMapBlockerLocked* view = View::Get<ViewMapBlockerLocked>())
        BindButton(view->ok, [this] { BackToMap(*machine); });
    ShowBarsForDialog(bars_, [this] {
        OpenBarPage(*machine, Bar::BarPage::BuyCoins, Bar::BackAction(machine, [this] { Return(); }));
    });
}

void MapBlockerLockedState::Initialize(Stage* gate) {
    stage = gate;
    ViewMapBlockerLocked* view = View::Get<ViewMapBlockerLocked>();
    if (view == nullptr) return;
    // The figures are copied from the gate's own labels and not counted again, so the dialog
    // repeats what the gate shows at this moment. Where a label is missing, the dialog's text
    // stays as it was.
    if (view->starsOwned != nullptr && gate->starsOwned != nullptr)
        view->starsOwned->SetText(gate->starsOwned->text());
    if (view->starsGoal != nullptr && gate->starsNeeded != nullptr)
        view->starsGoal->SetText(gate->starsNeeded->text());
    view->Show();
}

void MapBlockerLockedState::OnLeave() {
    Sounds::Play("MenuClose");
    ReleaseBars(bars_);
    if (ViewMapBlockerLocked* view = View::Get<ViewMapBlockerLocked>()) {
        ClearButton(view->ok);
        view->Hide();
    }
}

void MapBlockerLockedState::Return() {
    // As in the other gate dialog, entering alone does not show the view; Initialize with the
    // remembered gate does.
    Stage* gate = stage;
    machine->ActivateBehaviour<MapBlockerLockedState>();
    if (gate != nullptr) Initialize(gate);
}

// ---- chest screen ----

void MapChestState::OnEnter() {
    Sounds::Play("MenuOpen");
    ChestNode* chest = context->selectedChestNode;
    ViewMapChest* view = View::Get<ViewMapChest>();
    // With no chest or no view, nothing is bound or shown, but OnUpdate still takes Escape back to
    // the map.
    if (chest == nullptr || view == nullptr) return;
    engine::Debug::Log(fmt::format("Chest view. State: {0}, reward: {1}", StateName(chest->State()),
                                   chest->rewardItemIdentifier));

    Core::Vanity::Controller* vanity = CoreMachine::Vanity();
    // Written on each entry that gets this far, null included, so the previous chest's item is not
    // offered for this one.
    rewardItem_ = vanity != nullptr ? vanity->GetItem(chest->rewardItemIdentifier) : nullptr;
    const Game::CustomizableItemDefinition* definition =
        rewardItem_ != nullptr ? rewardItem_->itemDefinition : nullptr;
    if (definition != nullptr) {
        if (view->titleText != nullptr)
            view->titleText->SetText(Localized::GetCopy(definition->title_loc_string));
        if (view->iconImage != nullptr) view->iconImage->SetSprite(definition->icon);
    } else {
        // A chest naming no known reward stays closed: there is nothing to give.
        engine::Debug::LogError(
            fmt::format("Chest '{0}' has no reward item '{1}'.", chest->id, chest->rewardItemIdentifier));
    }

    const bool completed = chest->State() == LevelState::Completed;
    BindButton(view->back, [this] { BackToMap(*machine); });
    BindButton(view->open, [this] { OnOpen(); });
    // The button and the animation are set in both directions because one view serves one chest
    // after another: after a completed chest, an unopened one must look closed and have its button
    // back.
    if (view->open != nullptr) view->open->gameObject()->SetActive(!completed && rewardItem_ != nullptr);
    if (view->anim != nullptr) view->anim->SetBool(ANIMATOR_BOOL_OPEN, completed);

    if (Bar::ViewGlobalBars* bars = View::Get<Bar::ViewGlobalBars>()) {
        bars->WriteCounters();
        bars->ShowBackButton(true);
        // Unlike in the gate dialogs, back is available here. The bindings go through bars_, which
        // OnLeave releases, so they do not outlive the screen.
        bars_.Bind(bars->back.Get(), [this] { BackToMap(*machine); });
        bars_.Bind(bars->profile.Get(), [this] { OpenPage(Bar::BarPage::Profile); });
        bars_.Bind(bars->upgrades.Get(), [this] { OpenPage(Bar::BarPage::Upgrades); });
        bars_.Bind(bars->settings.Get(), [this] { OpenPage(Bar::BarPage::Settings); });
    }

    // The chest screen counts its own way, and the header keeps that count until the next map start.
    ViewMapHeader* header = View::Get<ViewMapHeader>();
    if (ViewMap3D* map3D = View::Get<ViewMap3D>(); map3D != nullptr && header != nullptr) {
        int32_t count = 0;
        for (const LevelNode* node : map3D->levelNodes) {
            if (node->level == nullptr) continue;
            // One point each for completion, all pickups and no damage: a completed level with
            // allPickups set and noDamage clear adds 1 + 1 + 0 = 2.
            count += (node->State() == LevelState::Completed) + node->level->data.allPickups +
                     node->level->data.noDamage;
        }
        if (header->stars != nullptr) header->stars->SetText(std::to_string(count));
        // Three points for each node, so 10 nodes give a maximum of 30.
        if (header->starsMax != nullptr)
            header->starsMax->SetText(std::to_string(map3D->levelNodes.size() * 3));
    }

    // Shown last, once the texts, buttons and counters are in place.
    if (header != nullptr) header->Show();
    view->Show();
    if (Bar::ViewGlobalBars* bars = View::Get<Bar::ViewGlobalBars>()) bars->Show();
}

void MapChestState::OnOpen() {
    ChestNode* chest = context->selectedChestNode;
    ViewMapChest* view = View::Get<ViewMapChest>();
    Core::Vanity::Controller* vanity = CoreMachine::Vanity();
    if (chest == nullptr || rewardItem_ == nullptr || vanity == nullptr) return;
    // The animation starts before the outcome is known; the failure branch below sets it back to
    // closed.
    if (view != nullptr && view->anim != nullptr) view->anim->SetBool(ANIMATOR_BOOL_OPEN, true);

    int32_t spent = 0;
    Core::Vanity::UnlockIssue issue = Core::Vanity::UnlockIssue::Success;
    const bool unlocked =
        vanity->TryUnlockItem(rewardItem_->Hash(), Core::Vanity::Currency::MapUnlockable, spent, issue);
    Core::Vanity::ItemStatus status = Core::Vanity::ItemStatus::AvailableForPurchase;
    // Asked after the unlock attempt, because a false result there does not settle the matter.
    // With unlocked false and a status other than AvailableForPurchase, the item counts as owned
    // and the chest is still completed. With AvailableForPurchase, or no status found, the chest
    // stays unspent.
    const bool owned = vanity->TryGetItemStatus(rewardItem_->Hash(), status) &&
                       status != Core::Vanity::ItemStatus::AvailableForPurchase;
    if (unlocked) engine::Debug::Log("Unlocked '" + rewardItem_->identifier + "'.");
    // A chest is spent only once its reward is the player's: a failed unlock leaves it to open again.
    if (!unlocked && !owned) {
        if (view != nullptr && view->anim != nullptr) view->anim->SetBool(ANIMATOR_BOOL_OPEN, false);
        return;
    }
    // The state is set before Save, so the chest is saved as completed. Hiding the button then
    // prevents a second press during this visit; on later visits OnEnter hides it because of the
    // state.
    chest->SetState(LevelState::Completed);
    chest->Save();
    if (view != nullptr && view->open != nullptr) view->open->gameObject()->SetActive(false);
}

void MapChestState::OnUpdate() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) BackToMap(*machine);
}

// Each view is checked before use, so leaving also works after OnEnter stopped early and bound
// nothing.
void MapChestState::OnLeave() {
    Sounds::Play("MenuClose");
    if (ViewMapChest* view = View::Get<ViewMapChest>()) {
        ClearButton(view->back);
        ClearButton(view->open);
        view->Hide();
    }
    if (ViewMapHeader* header = View::Get<ViewMapHeader>()) header->Hide();
    ReleaseBars(bars_);
}

void MapChestState::OpenPage(Bar::BarPage page) {
    OpenBarPage(*machine, page, Bar::BackAction(machine, [this] { Return(); }));
}

void MapChestState::Return() {
    // Needs no Initialize, unlike the gate dialogs: OnEnter takes the chest from
    // context->selectedChestNode, so activation alone rebuilds the screen from the chest's current
    // state.
    machine->ActivateBehaviour<MapChestState>();
}

}  // namespace Quorvin::Orvex::Map
