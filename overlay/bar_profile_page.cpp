// Sections: preview flyer | list entry | view | page entry and leave | list | preview | events
#include "overlay/bar_profile_page.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "data/levels/level_definition.h"
#include "data/levels/level_list.h"
#include "data/run/cosmetics.h"
#include "data/run/drone_models.h"
#include "data/run/object_template.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "framework/behaviours/transform_helpers.h"
#include "framework/localisation/localized.h"
#include "framework/sound/sounds.h"
#include "framework/time/time_provider.h"
#include "framework/ui_kit/ui_kit.h"
#include "services/core/core_context.h"
#include "services/core/core_machine.h"
#include "services/rewards/reward_controller.h"
#include "state/save/save_controller.h"

// ---- preview flyer ----

void DroneProfileFlyer::Awake() {
    // Update works from the current position, so it needs a known start. OnLeave puts the flyer
    // back on this same point.
    transform()->SetLocalPosition(engine::Vec3::zero);
}

void DroneProfileFlyer::Update() {
    if (!isActive) return;
    const engine::Vector3 p = transform()->localPosition();
    // The target lies speed units ahead and the step covers a deltaTime fraction of the way, so z
    // grows by speed * deltaTime: at speed 2 and a 0.02 s frame, 0.04 units. x and y shrink
    // towards zero by the same fraction.
    transform()->SetLocalPosition(
        engine::Lerp(p, engine::Vector3{0.0f, 0.0f, p.z + speed}, ::TimeProvider::deltaTime));
}

namespace Quorvin::Orvex {

using Core::CoreMachine;
using Core::Vanity::Currency;
using Core::Vanity::ItemStatus;
using Core::Vanity::Type;
using Core::Vanity::UnlockIssue;

namespace {

const char* IssueName(UnlockIssue issue) {
    switch (issue) {
        case UnlockIssue::Success:
            return "Success";
        case UnlockIssue::Unaffordable:
            return "Unaffordable";
        case UnlockIssue::ItemNotFound:
            return "ItemNotFound";
    }
    // Reached only by a value outside the cases above, since each of them returns.
    return "Unknown";
}

// Switches the whole game object, so the graphic's children go with it. Null is ignored, which
// lets callers pass Ref::Get() unchecked.
void SetShown(engine::Graphic* graphic, bool shown) {
    if (graphic != nullptr) graphic->gameObject()->SetActive(shown);
}

// SetLayer is called on each descendant in turn, because a trail's renderers may sit at any depth
// and the preview camera draws by layer.
void SetLayerRecursively(engine::Transform& t, int layer) {
    t.gameObject()->SetLayer(layer);
    for (int i = 0; i < t.childCount(); ++i) SetLayerRecursively(*t.GetChild(i), layer);
}

void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.Get()) t->SetText(value);
}

}  // namespace

// ---- list entry ----

void ItemDisplay::Start() {
    if (engine::Button* button = itemButton.Get())
        clickToken_ = button->onClick.Add([this] { OnItemClicked(); });
}

void ItemDisplay::OnDestroy() {
    if (engine::Button* button = itemButton.Get()) button->onClick.RemoveAllListeners();
}

// Binds the entry to an item by address. The item is not copied, so it must outlive the entry, and
// IsItem matches only this very object. type_ is not set here but in UpdateEntry.
void ItemDisplay::Inject(const Core::Vanity::Item& item) {
    vanity_ = CoreMachine::Vanity();
    item_ = &item;
    if (const Game::CustomizableItemDefinition* definition = item.itemDefinition) {
        const std::string shown = Localized::GetCopy(definition->title_loc_string);
        // An empty translation leaves the label as the template made it; the icon below is treated
        // the same way.
        if (!shown.empty() && title.Get() != nullptr) title->SetText(shown);
        if (!definition->icon.empty() && icon.Get() != nullptr) icon->SetSprite(definition->icon);
    }
    isInPreviewState_ = false;
    if (engine::Image* mark = equippedIcon.Get()) mark->SetEnabled(false);
    SetShown(borderImage.Get(), false);
}

void ItemDisplay::UpdateEntry() {
    if (item_ == nullptr) return;
    const std::string amount = std::to_string(item_->price);
    SetText(price, amount);
    SetText(priceOverlay, amount);
    type_ = item_->type;
    // Each icon follows its own currency, so a MapUnlockable item shows neither.
    if (engine::Image* badge = priceBadgeIcon.Get()) badge->SetEnabled(item_->currency == Currency::Badges);
    if (engine::Image* coin = priceCoinIcon.Get()) coin->SetEnabled(item_->currency == Currency::Coin);
    ItemStatus status{};
    // The price label shows only while the item is for sale. If no status is found, the label
    // stays as it is.
    if (vanity_ != nullptr && vanity_->TryGetItemStatus(item_->Hash(), status))
        SetShown(price.Get(), status == ItemStatus::AvailableForPurchase);
}

// With isInvoking false the entry is marked but no event is raised; ApplyPreviewData uses this
// after updating the models itself.
void ItemDisplay::OnPreviewItem(bool isInvoking) {
    isInPreviewState_ = true;
    SetShown(borderImage.Get(), true);
    if (isInvoking && item_ != nullptr) OnItemPreview.Invoke(*item_);
}

void ItemDisplay::OnResetPreview() {
    SetShown(borderImage.Get(), false);
    isInPreviewState_ = false;
}

void ItemDisplay::OnResetEquiped() {
    SetShown(borderImage.Get(), false);
    if (engine::Image* mark = equippedIcon.Get()) mark->SetEnabled(false);
    isInPreviewState_ = false;
}

// The page's handler passes the item to the vanity controller but leaves this entry's own mark
// alone, so the mark is switched on here.
void ItemDisplay::OnEquipedItem() {
    if (item_ != nullptr) OnItemEquiped.Invoke(*item_);
    if (engine::Image* mark = equippedIcon.Get()) mark->SetEnabled(true);
}

void ItemDisplay::OnItemClicked() {
    if (item_ == nullptr) return;
    // This flag tells the first tap from the second. Previewing another entry clears it through
    // the page's handler, so tapping A, B, then A again previews A instead of buying it.
    if (!isInPreviewState_) {
        OnPreviewItem(true);
        return;
    }
    ItemStatus status{};
    // Without a known status the tap ends here, with nothing bought or equipped.
    if (vanity_ == nullptr || !vanity_->TryGetItemStatus(item_->Hash(), status)) return;
    if (status == ItemStatus::AvailableForPurchase) {
        int32_t spent = 0;
        UnlockIssue issue = UnlockIssue::Success;
        // A purchase also equips the item, through the same call as for one already owned.
        if (vanity_->TryUnlockItem(item_->Hash(), item_->currency, spent, issue)) {
            engine::Debug::Log(fmt::format("Spent {0} Badges.\n", spent));
            TriggerHud();
            OnEquipedItem();
        } else {
            engine::Debug::Log(fmt::format("Unlocking Issue: {0}\n", IssueName(issue)));
            // Only a Coin item leads on to the coin page. Any other failure just logs, and the
            // entry stays in preview, so the next tap tries again.
            if (issue == UnlockIssue::Unaffordable && item_->currency == Currency::Coin)
                Bar::BarMachine::ShowBuyCoins(
                    Bar::BackAction(Bar::BarMachine::Instance(), [this] { Return(); }));
            return;
        }
    } else {
        OnEquipedItem();
    }
    // Reads the status again, so the price label goes once the item is no longer for sale.
    UpdateEntry();
}

void ItemDisplay::TriggerHud() {
    Core::Save::Controller* save = CoreMachine::Save();
    Bar::ViewGlobalBars* bars = View::Get<Bar::ViewGlobalBars>();
    if (save == nullptr || bars == nullptr) return;
    // Both counters are read from the save instead of subtracting what was spent. The energy
    // counter carries the badge count.
    bars->SetEnergy(save->Badges());
    bars->SetCoins(save->Glimcoins());
}

void ItemDisplay::Return() {
    // The machine is looked up when the call comes, not captured earlier; if there is none,
    // nothing happens.
    if (Bar::BarMachine* bar = Bar::BarMachine::Instance()) bar->ActivateBehaviour<Bar::BarProfileState>();
}

namespace Bar {

// ---- view ----

void ViewProfile::ArrangeEntries() {
    engine::Transform* parent = entryParent.Get();
    if (parent == nullptr) return;
    constexpr int Columns = 2;
    constexpr float RowHeight = 0.3f;
    constexpr float Gap = 0.02f;
    int shown = 0;
    for (int i = 0; i < parent->childCount(); ++i) {
        engine::GameObject* entry = parent->GetChild(i)->gameObject();
        // Hidden entries take no slot, so the shown ones close up without gaps.
        if (!entry->activeSelf()) continue;
        const int column = shown % Columns;
        const int row = shown / Columns;
        const float left = static_cast<float>(column) / Columns;
        // Rows run down from 1 in steps of 0.32. The fifth shown entry has shown = 4, so column 0
        // and row 2: top is 0.36, and its box spans 0.01 to 0.49 across and 0.06 to 0.36 in
        // height. From the fourth row on, boxes reach below 0.
        const float top = 1.0f - static_cast<float>(row) * (RowHeight + Gap);
        UiKit::Place(*entry,
                     UiKit::Box(left + Gap / 2, top - RowHeight, left + 1.0f / Columns - Gap / 2, top));
        ++shown;
    }
}

// ---- page entry and leave ----

void BarProfileState::OnEnter() {
    view_ = View::Get<ViewProfile>();
    bars_ = View::Get<ViewGlobalBars>();
    // The tokens are kept because RemoveItemListeners needs them to take exactly these listeners
    // out of the static events.
    previewToken_ = ItemDisplay::OnItemPreview.Add(
        [this](const Core::Vanity::Item& item) { ItemDisplay_OnItemPreview(item); });
    equipToken_ = ItemDisplay::OnItemEquiped.Add(
        [this](const Core::Vanity::Item& item) { ItemDisplay_OnItemEquiped(item); });
    if (bars_ != nullptr) barListeners_.Bind(bars_->btnCoins.Get(), [this] { OnCoins(); });

    Core::Vanity::Controller* vanity = CoreMachine::Vanity();
    const Type tab = vanity != nullptr ? vanity->LastTab() : Type::Skin;
    if (view_ != nullptr) {
        // The toggles are set silently to match the remembered tab; the list itself is filtered by
        // the direct call below.
        if (engine::Toggle* shell = view_->shellToggle.Get()) shell->SetIsOnWithoutNotify(tab == Type::Skin);
        if (engine::Toggle* fuel = view_->fuelToggle.Get()) fuel->SetIsOnWithoutNotify(tab == Type::Fuel);
    }
    // Builds the list on the first visit. If the remembered tab is the one already laid out, the
    // call returns at once.
    UpdateListFilter(true, tab);
    if (view_ != nullptr) {
        // Listeners are added only after the first filtering. A toggle going off passes false,
        // which UpdateListFilter ignores, so only the one going on changes the list.
        if (engine::Toggle* fuel = view_->fuelToggle.Get())
            fuel->onValueChanged.Add([this](bool on) { UpdateListFilter(on, Type::Fuel); });
        if (engine::Toggle* shell = view_->shellToggle.Get())
            shell->onValueChanged.Add([this](bool on) { UpdateListFilter(on, Type::Skin); });
    }

    Sounds::Play("MenuOpen");
    if (bars_ != nullptr) {
        bars_->WriteCounters();
        bars_->ShowBackButton(true);
        barListeners_.Bind(bars_->back.Get(), [this] { OnClose(); });
        bars_->Show();
    }
    // Even without a view the top bar and its back button are set up by now, so the page can still
    // be closed.
    if (view_ == nullptr) return;
    if (DroneProfileFlyer* flier = view_->droneFlier.Get()) flier->isActive = true;
    if (engine::Camera* camera = view_->previewCamera.Get()) camera->SetEnabled(true);
    // The copies must exist before UpdateAllVisual, which searches them by definition. They are
    // made once and kept for later visits.
    if (!initialized) MakePreviewCopies();
    // Gives the models a first state from the core context; ApplyPreviewData then lays the
    // equipped items over it.
    UpdateAllVisual(Core::CoreContext::droneDefinition, Core::CoreContext::skinDefinition,
                    Core::CoreContext::trailDefinition);
    ApplyPreviewData();
    // Filtering lays a new list out in creation order, so the sort has to follow and arrange it
    // again.
    SortVanityItems();
}

void BarProfileState::OnLeave() {
    Sounds::Play("MenuClose");
    // Drops the coin and back button bindings made in OnEnter.
    barListeners_.Release();
    // Comes before the early return below, so the static events are cleared even when there is no
    // view.
    RemoveItemListeners();
    if (bars_ != nullptr) bars_->Hide();
    if (view_ == nullptr) return;
    view_->Hide();
    if (DroneProfileFlyer* flier = view_->droneFlier.Get()) {
        flier->isActive = false;
        // Without this reset, z would keep growing from one visit to the next.
        flier->transform()->SetLocalPosition(engine::Vec3::zero);
    }
    if (engine::Camera* camera = view_->previewCamera.Get()) camera->SetEnabled(false);
    // OnEnter adds these listeners on every visit, so leaving them would run the filter twice per
    // change on the second visit. Listeners added by other code to the two toggles go as well.
    for (engine::Toggle* toggle : {view_->shellToggle.Get(), view_->fuelToggle.Get()})
        if (toggle != nullptr) toggle->onValueChanged.RemoveAllListeners();
}

// The events are static: a page that goes with its bar while shown must not leave itself behind in them.
BarProfileState::~BarProfileState() {
    RemoveItemListeners();
}

void BarProfileState::RemoveItemListeners() {
    // Zero means no listener is held. Clearing the tokens makes a second call do nothing, as when
    // the destructor follows OnLeave.
    if (previewToken_ != 0) ItemDisplay::OnItemPreview.Remove(previewToken_);
    if (equipToken_ != 0) ItemDisplay::OnItemEquiped.Remove(equipToken_);
    previewToken_ = equipToken_ = 0;
}

void BarProfileState::OnClose() {
    bar().Close();
}

void BarProfileState::OnCoins() {
    // Hands Return on as the way back, so closing the coin page can bring this page up again.
    BarMachine::ShowBuyCoins(BackAction(&bar(), [this] { Return(); }));
}

void BarProfileState::Return() {
    bar().ActivateBehaviour<BarProfileState>();
}

// ---- list ----

void BarProfileState::UpdateListFilter(bool active, Type type) {
    if (!active || type == lastTabType) return;
    // A fill that stops early leaves listsMade_ false, so a later tab change tries again.
    if (!listsMade_) PopulateVanityList();
    // Must run before the filter: UpdateEntry sets type_, and a new entry would otherwise still
    // read None and be hidden.
    for (ItemDisplay* entry : vanityEntries) entry->UpdateEntry();
    SetVanityEntriesActive(type);
    if (Core::Vanity::Controller* vanity = CoreMachine::Vanity()) vanity->SetLastTab(type);
    lastTabType = type;
}

void BarProfileState::PopulateVanityList() {
    if (view_ == nullptr || !view_->listEntryTemplate) {
        engine::Debug::LogError("Missing vanity list entry template.\n");
        return;
    }
    engine::Transform* parent = view_->entryParent.Get();
    if (parent == nullptr) return;
    // Children already under the parent are hidden, not destroyed, and ArrangeEntries then passes
    // over them.
    for (int i = 0; i < parent->childCount(); ++i) parent->GetChild(i)->gameObject()->SetActive(false);
    Core::Vanity::Controller* vanity = CoreMachine::Vanity();
    // Stands in for the item list when there is no controller, so the loop below makes no entries.
    const std::vector<Core::Vanity::Item*> none;
    const std::vector<Core::Vanity::Item*>& items = vanity != nullptr ? vanity->Items() : none;
    vanityEntries.clear();
    vanityEntries.reserve(items.size());
    sortedEntries.reserve(items.size());
    for (const Core::Vanity::Item* item : items) {
        ItemDisplay* entry = view_->listEntryTemplate(parent);
        if (entry == nullptr) continue;
        entry->gameObject()->SetName("VanityEntry");
        vanityEntries.push_back(entry);
        // Every entry kept in vanityEntries gets an item here; the sort and the filter rely on
        // that when they use Item() without a null test.
        entry->Inject(*item);
    }
    listsMade_ = true;
}

void BarProfileState::SetVanityEntriesActive(Type type) {
    if (type == Type::None) return;
    Core::Vanity::Controller* vanity = CoreMachine::Vanity();
    for (ItemDisplay* entry : vanityEntries) {
        // Drone items get entries too, but these stay hidden whichever type is asked for.
        bool shown = entry->Type() == type && type != Type::Drone;
        // A MapUnlockable item is listed only once its status is Purchased or Free. An unknown
        // status or a missing controller hides it.
        if (shown && entry->Item()->currency == Currency::MapUnlockable) {
            ItemStatus status{};
            shown = vanity != nullptr && vanity->TryGetItemStatus(entry->Hash(), status) &&
                    (status == ItemStatus::Purchased || status == ItemStatus::Free);
        }
        entry->gameObject()->SetActive(shown);
    }
    if (view_ != nullptr) view_->ArrangeEntries();
}

void BarProfileState::SortVanityItems() {
    auto group = [](const ItemDisplay* entry) {
        switch (entry->Item()->currency) {
            case Currency::MapUnlockable:
                return 0;
            case Currency::Badges:
                return 1;
            case Currency::Coin:
                return 2;
        }
        return 3;
    };
    auto shownTitle = [](const ItemDisplay* entry) {
        // Uses the text on the label, so the order follows the language shown. An entry without a
        // label counts as an empty title and leads its group.
        std::string text = entry->title.Get() != nullptr ? entry->title->text() : std::string();
        // std::tolower needs a value in the unsigned char range; without the cast, a byte of a
        // non-ASCII character could be negative, which is undefined behaviour.
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    sortedEntries = vanityEntries;
    // Titles compare letters without regard to case, as a reader of the list would order them.
    std::stable_sort(sortedEntries.begin(), sortedEntries.end(),
                     [&](const ItemDisplay* a, const ItemDisplay* b) {
                         // Titles matter only within a group: a Badges item called Zenith (1)
                         // comes before a Coin item called Amber (2).
                         if (group(a) != group(b)) return group(a) < group(b);
                         return shownTitle(a) < shownTitle(b);
                     });
    for (size_t i = 0; i < sortedEntries.size(); ++i) {
        sortedEntries[i]->siblingIndex = static_cast<int>(i);
        // ArrangeEntries reads the child order, so moving the transforms is what changes the
        // layout. Going upwards from 0 puts the entries ahead of any other children.
        sortedEntries[i]->transform()->SetSiblingIndex(static_cast<int>(i));
    }
    if (view_ != nullptr) view_->ArrangeEntries();
}

// ---- preview ----

void BarProfileState::MakePreviewCopies() {
    // view_ is used unchecked here, because OnEnter calls this only after its own null test.
    view_->drones.clear();
    view_->trails.clear();
    Core::Vanity::Controller* vanity = CoreMachine::Vanity();
    if (vanity != nullptr && vanity->data != nullptr) {
        engine::Transform* trailParent =
            view_->trailsMatchTransform.Get() != nullptr ? view_->trailsMatchTransform->transform() : nullptr;
        for (const Core::Vanity::Item* item : vanity->data->allItems) {
            const Game::CustomizableItemDefinition* definition = item->itemDefinition;
            if (definition == nullptr) continue;
            if (item->type == Type::Fuel) {
                auto* trail = dynamic_cast<const Game::TrailDefinition*>(definition);
                // The item's type does not prove the class of its definition; dynamic_cast gives
                // null on a mismatch and the item is skipped.
                if (trail == nullptr || trail->droneTrails == nullptr || trailParent == nullptr) continue;
                engine::GameObject* copy = trail->droneTrails->Instantiate(trailParent);
                auto* trails = copy->GetComponent<DroneTrails>();
                if (trails == nullptr) continue;
                // This pointer is the key by which UpdateTrailsVisual finds the copy again.
                trails->trailDefinition = trail;
                SetLayerRecursively(*copy->transform(), ViewProfile::PreviewLayer);
                view_->trails.push_back(trails);
            } else if (item->type == Type::Drone) {
                auto* drone = dynamic_cast<const Game::DroneDefinition*>(definition);
                if (drone == nullptr || drone->drone == nullptr || view_->droneContainer.Get() == nullptr)
                    continue;
                engine::GameObject* copy = drone->drone->Instantiate(view_->droneContainer.Get());
                engine::Transform* t = copy->transform();
                // Clears any placement brought along from the model, so all drones share the
                // container's origin, scale and heading.
                t->SetLocalPosition(engine::Vec3::zero);
                t->SetLocalScale(engine::Vec3::one);
                t->SetLocalRotation(engine::Quat::identity);
                for (int i = 0; i < t->childCount(); ++i)
                    t->GetChild(i)->gameObject()->SetLayer(ViewProfile::PreviewLayer);
                auto* rig = copy->GetComponent<DroneRig>();
                if (rig != nullptr) {
                    rig->droneDefinition = drone;
                    view_->drones.push_back(rig);
                }
                // Drones start hidden until UpdateDroneVisuals picks one. A copy without a
                // DroneRig is not in the list and stays hidden.
                copy->SetActive(false);
            }
        }
    }
    initialized = true;
}

void BarProfileState::UpdateAllVisual(const Game::DroneDefinition* drone, const Game::SkinDefinition* skin,
                                      const Game::TrailDefinition* trail) {
    // The drone goes first: the skin is painted on currentDrone and the trails are placed by its
    // markers.
    UpdateDroneVisuals(drone);
    UpdateSkinVisuals(skin);
    UpdateTrailsVisual(trail);
    if (view_ == nullptr) return;
    int32_t stars = 0;
    int32_t played = 0;
    size_t levels = 0;
    Game::RewardController* reward = CoreMachine::Reward();
    if (context->levelList != nullptr) {
        levels = context->levelList->levels.size();
        for (const Game::LevelDefinition* level : context->levelList->levels) {
            // A null level adds no stars and no play, but it still counts in the totals, which
            // come from the list's size.
            if (level == nullptr) continue;
            if (reward != nullptr) stars += reward->ExtractStars(*level);
            if (level->data.bestScore > 0) ++played;
        }
    }
    SetText(view_->definedLevelsVal, fmt::format("{0}/{1}", played, levels));
    // Counts three stars as the most per level: with 12 levels and 20 stars the text reads 20/36.
    SetText(view_->definedObjectivesVal, fmt::format("{0}/{1}", stars, levels * 3));
    Core::Save::Controller* save = CoreMachine::Save();
    SetText(view_->bestEverHighscore, std::to_string(save != nullptr ? save->AllTimeBestDailyScore() : 0));
    SetText(view_->dailyHighscore, std::to_string(save != nullptr ? save->DailyScoreAccumulated() : 0));
    SetText(view_->totalEnergyVal, std::to_string(reward != nullptr ? reward->LifetimeEnergy() : 0));
    // Drops the fraction, so 1234.9 shows as 1234.
    SetText(view_->totalDistanceVal,
            std::to_string(static_cast<int64_t>(std::floor(Core::CoreContext::distanceTraveled))));
    view_->Show();
}

void BarProfileState::ApplyPreviewData() {
    Core::Vanity::Controller* vanity = CoreMachine::Vanity();
    if (vanity == nullptr) return;
    const int32_t skinHash = vanity->EquipedSkinHash();
    const int32_t trailHash = vanity->EquipedTrailHash();
    const int32_t droneHash = vanity->EquipedDroneHash();
    Core::Vanity::Item* item = nullptr;
    // Each lookup stands alone: a hash that finds no item leaves its part as UpdateAllVisual set
    // it.
    if (vanity->TryFindItem(skinHash, item))
        UpdateSkinVisuals(dynamic_cast<const Game::SkinDefinition*>(item->itemDefinition));
    if (vanity->TryFindItem(trailHash, item))
        UpdateTrailsVisual(dynamic_cast<const Game::TrailDefinition*>(item->itemDefinition));
    if (vanity->TryFindItem(droneHash, item))
        UpdateDroneVisuals(dynamic_cast<const Game::DroneDefinition*>(item->itemDefinition));
    for (ItemDisplay* entry : vanityEntries) {
        const int32_t hash = entry->Hash();
        if (hash == skinHash || hash == trailHash || hash == droneHash) {
            if (engine::Image* mark = entry->equippedIcon.Get()) mark->SetEnabled(true);
            // An equipped entry starts out in the preview state, so its first tap goes straight on
            // to the equip step. No event is needed, as the models are already set.
            entry->OnPreviewItem(false);
        } else {
            // Clears a preview left from an earlier visit, since the entries are kept when the
            // page closes.
            entry->OnResetPreview();
        }
    }
}

void BarProfileState::UpdateDroneVisuals(const Game::DroneDefinition* definition) {
    if (view_ == nullptr) return;
    for (DroneRig* drone : view_->drones) {
        // Matches by the definition's address. A null or unknown definition hides every copy,
        // while currentDrone keeps its last value.
        const bool active = drone->droneDefinition == definition;
        drone->gameObject()->SetActive(active);
        if (!active) continue;
        currentDrone = drone;
        // The trails follow the rig's root joint, or the rig itself when it has none.
        if (MatchTransformTranslation* match = view_->trailsMatchTransform.Get())
            match->track = drone->rootJoint != nullptr ? drone->rootJoint->transform() : drone->transform();
    }
}

void BarProfileState::UpdateSkinVisuals(const Game::SkinDefinition* definition) {
    // Needs currentDrone from UpdateDroneVisuals. A null definition, which is also what a failed
    // dynamic_cast passes, leaves the present skin on.
    if (currentDrone == nullptr || currentDrone->droneMesh == nullptr || definition == nullptr) return;
    currentDrone->droneMesh->SetSharedMaterials({definition->bodyMaterial, definition->linesMaterial});
    // The colour is written into the definition's own material, not a copy, so anything else drawn
    // with that material changes too.
    if (!definition->bodyColorString.empty() && definition->bodyMaterial)
        definition->bodyMaterial->SetColor(definition->bodyColorString, definition->bodyColor.ToColor());
    if (!definition->linesColorString.empty() && definition->linesMaterial)
        definition->linesMaterial->SetColor(definition->linesColorString, definition->linesColor.ToColor());
}

void BarProfileState::UpdateTrailsVisual(const Game::TrailDefinition* definition) {
    if (view_ == nullptr) return;
    for (DroneTrails* trail : view_->trails) {
        // Trail copies stay active and are shown or hidden through their renderers, unlike drones,
        // whose whole object is switched.
        const bool current = trail->trailDefinition == definition;
        for (const std::vector<engine::Renderer*>* list :
             {&trail->globalRenderers, &trail->trail1Renderers, &trail->trail2Renderers})
            for (engine::Renderer* renderer : *list)
                if (renderer != nullptr) renderer->SetEnabled(current);
        if (current) currentTrails = trail;
    }
    if (currentTrails == nullptr || currentDrone == nullptr) return;
    auto enable = [](const std::vector<engine::Renderer*>& list, bool on) {
        for (engine::Renderer* renderer : list)
            if (renderer != nullptr) renderer->SetEnabled(on);
    };
    if (currentTrails->trail1 != nullptr) {
        engine::Transform* line = currentTrails->trail1->transform();
        // A drone without trail1Pos gets its first trail half a unit below the local origin.
        line->SetLocalPosition(currentDrone->trail1Pos != nullptr
                                   ? currentDrone->trail1Pos->transform()->localPosition()
                                   : engine::Vector3{0.0f, -0.5f, 0.0f});
        enable(currentTrails->trail1Renderers, true);
    }
    if (currentTrails->trail2 != nullptr) {
        // The second trail is optional. The loop above has enabled its renderers with the rest, so
        // a drone without trail2Pos needs them switched off again.
        if (currentDrone->trail2Pos != nullptr) {
            currentTrails->trail2->transform()->SetLocalPosition(
                currentDrone->trail2Pos->transform()->localPosition());
            enable(currentTrails->trail2Renderers, true);
        } else {
            enable(currentTrails->trail2Renderers, false);
        }
    }
}

// ---- events ----

void BarProfileState::ItemDisplay_OnItemPreview(const Core::Vanity::Item& item) {
    // Leaves no other entry in the preview state. The tapped one is skipped because OnPreviewItem
    // marked it before raising the event.
    for (ItemDisplay* entry : vanityEntries)
        if (!entry->IsItem(item)) entry->OnResetPreview();
    // Only the part of the item's type changes, so a previewed trail is seen with the skin
    // previewed before it. Nothing is equipped here, and ApplyPreviewData puts the equipped items
    // back on the next visit.
    switch (item.type) {
        case Type::Skin:
            UpdateSkinVisuals(dynamic_cast<const Game::SkinDefinition*>(item.itemDefinition));
            break;
        case Type::Fuel:
            UpdateTrailsVisual(dynamic_cast<const Game::TrailDefinition*>(item.itemDefinition));
            break;
        case Type::Drone:
            UpdateDroneVisuals(dynamic_cast<const Game::DroneDefinition*>(item.itemDefinition));
            break;
        case Type::None:
            break;
    }
}

void BarProfileState::ItemDisplay_OnItemEquiped(const Core::Vanity::Item& item) {
    for (ItemDisplay* entry : vanityEntries)
        if (!entry->IsItem(item)) entry->OnResetEquiped();
    // This hands the choice to the controller, the same one ApplyPreviewData asks for the equipped
    // hashes when the page opens again.
    if (Core::Vanity::Controller* vanity = CoreMachine::Vanity()) vanity->Equip(item);
}

}  // namespace Bar
}  // namespace Quorvin::Orvex
