// Sections: helpers | coin packs | store error | recharge | tickets | upgrades | settings | language |
// shared views
#include "overlay/bar_views.h"

#include <string>

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/platform/store.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/ui/toggle.h"
#include "framework/behaviours/transform_helpers.h"
#include "framework/localisation/localized.h"
#include "framework/ui_kit/ui_kit.h"
#include "overlay/bar_profile_page.h"
#include "overlay/bar_recharge_page.h"
#include "overlay/bar_settings_pages.h"
#include "overlay/bar_shared_views.h"
#include "overlay/bar_store_pages.h"
#include "overlay/bar_tickets_page.h"
#include "overlay/bar_upgrades_page.h"
#include "overlay/view_shop_error.h"
#include "run/views/run_scene_kit.h"

namespace Quorvin::Orvex::Bar {

using namespace UiKit;

namespace {

// ---- helpers ----

// The pages lie under the top bars, which keep the strip along the top.
constexpr int PageOrder = 35;
// Dialogs draw above the pages at 35. The acquired announcements take DialogOrder + 1, which is
// 46, so they stay visible over an open dialog, and the menu background uses 1. A new view has to
// fit into this order.
constexpr int DialogOrder = 45;
// Pages end at 93% of the screen height and leave the top 7% to the bars. Boxes inside a page are
// fractions of the page, not of the screen: a top edge of 0.9 lies at about 0.9 * 0.93 = 0.837 of
// the screen.
constexpr float BelowBars = 0.93f;

// A card offering one product: amount on top, the price on the button.
engine::Button* Offer(engine::Transform* parent, const std::string& name, Anchors anchors,
                      engine::Ref<engine::Text>& amount, engine::Ref<engine::Text>& price) {
    // The card gets the suffixed name and the button keeps the plain one. The two texts come back
    // through the reference parameters, so a single call fills three fields of the view: amount,
    // price and the returned button.
    engine::Image* card = Panel(parent, name + "Card", anchors, Palette::Surface);
    Icon(card->transform(), "Icon", Box(0.3f, 0.55f, 0.7f, 0.9f), Sprites::Glimcoin);
    amount = Label(card->transform(), "Amount", Box(0.05f, 0.35f, 0.95f, 0.55f), Literal("0"),
                   {FontSize::Title, Palette::Glimcoin});
    engine::Button* buy =
        PlainButton(card->transform(), name, Box(0.1f, 0.06f, 0.9f, 0.3f), Palette::Positive);
    price = Label(buy->transform(), "Price", Fill, Literal(""), {FontSize::Button});
    return buy;
}

// ---- coin packs ----

void BuildCoinPage() {
    // Only the widgets are made here. Prices start empty and amounts show "0" until other code
    // writes to the fields of the view.
    auto* view =
        CanvasView<ViewBuyCoins>("ViewBuyCoins", PageOrder, Palette::Background, Band(0.0f, BelowBars));
    engine::Transform* t = view->transform();
    TitleBar(t, Key("shop.title"));
    Label(t, "Text", Box(0.08f, 0.76f, 0.92f, 0.88f), Key("shop.text"), {FontSize::Body, Palette::TextMuted});
    // The two cards mirror each other around the middle, 0.06 to 0.48 and 0.52 to 0.94, with a gap
    // of 0.04. A third pack would need new boxes for both.
    view->bundle1 =
        Offer(t, "Bundle1", Box(0.06f, 0.36f, 0.48f, 0.72f), view->bundle1Amount, view->bundle1Price);
    view->bundle2 =
        Offer(t, "Bundle2", Box(0.52f, 0.36f, 0.94f, 0.72f), view->bundle2Amount, view->bundle2Price);
    view->back =
        ButtonWithLabel(t, "Back", Box(0.2f, 0.08f, 0.8f, 0.16f), Key("shop.back"), Palette::SurfaceRaised);
}

// ---- store error ----

void BuildStoreErrorView() {
    // The shade fills the whole screen and, unlike the backdrops of the announcements below, keeps
    // its raycast target, so touches beside the card do not fall through to the page underneath.
    auto* view = CanvasView<ViewShopError>("ViewShopError", DialogOrder, Palette::Shade, Fill);
    engine::Transform* t = view->transform();
    engine::Transform* card = Panel(t, "Card", Box(0.08f, 0.3f, 0.92f, 0.7f), Palette::Surface)->transform();
    TitleBar(card, Key("shopError.title"), 0.2f);
    view->message = Label(card, "Message", Box(0.06f, 0.3f, 0.94f, 0.76f), Literal(""));
    view->ok = ButtonWithLabel(card, "Ok", Box(0.25f, 0.06f, 0.75f, 0.24f), Key("shopError.ok"));
    view->back = ButtonWithLabel(card, "Back", Box(0.84f, 0.82f, 0.98f, 0.98f), Literal("X"),
                                 Palette::SurfaceRaised, {FontSize::Body});
    // The default and the table values are localisation keys in the same form as those given to
    // Key, not finished texts. The message label starts empty, so a key has to be resolved and
    // written to it before the dialog says anything.
    view->defaultMessage = "shopError.default";
    using R = engine::PurchaseFailureReason;
    view->errorMessages = {
        {R::PurchasingUnavailable, "shopError.unavailable"},
        {R::ExistingPurchasePending, "shopError.pending"},
        {R::ProductUnavailable, "shopError.product"},
        {R::SignatureInvalid, "shopError.signature"},
        {R::PaymentDeclined, "shopError.declined"},
        {R::DuplicateTransaction, "shopError.duplicate"},
    };
}

// ---- recharge ----

// A row of the recharge page: what it gives on the left, its price on the button.
engine::Button* RechargeOffer(engine::Transform* parent, const std::string& name, Anchors anchors,
                              const char* price, engine::Ref<engine::Text>& value,
                              engine::Ref<engine::Text>& cost, engine::Ref<engine::Image>* cells = nullptr) {
    // Two arguments are optional. A null price sprite leaves out the currency icon on the button,
    // and null cells mean that the caller keeps no handle on the fill image, though the image is
    // still created. The value and cost labels are handed back through their references.
    engine::Image* row = Panel(parent, name + "Row", anchors, Palette::Surface);
    engine::Image* icon =
        Panel(row->transform(), "Icon", Box(0.03f, 0.25f, 0.11f, 0.75f), Palette::SurfaceRaised);
    icon->SetRaycastTarget(false);
    engine::Image* fill = Panel(icon->transform(), "Cells", Fill, Palette::Energy);
    fill->SetRaycastTarget(false);
    // The Filled type with the horizontal method is what lets SetFillAmount show a share of the
    // width: 0.5 draws half of the cells. All three recharge packs rely on this to picture how
    // much they give.
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    if (cells != nullptr) *cells = fill;
    value = Label(row->transform(), "Value", Box(0.14f, 0.0f, 0.55f, 1.0f), Literal(""),
                  {FontSize::Heading, Palette::Text, engine::TextAnchor::MiddleLeft});
    engine::Button* buy =
        PlainButton(row->transform(), name, Box(0.6f, 0.12f, 0.97f, 0.88f), Palette::Positive);
    // The cost label starts at 0.22 whether or not there is an icon, so the costs of all rows stay
    // in one column even where the icon's place is empty.
    if (price != nullptr) Icon(buy->transform(), "PriceIcon", Box(0.04f, 0.2f, 0.2f, 0.8f), price);
    cost = Label(buy->transform(), "Cost", Box(0.22f, 0.0f, 0.96f, 1.0f), Literal(""), {FontSize::Body});
    return buy;
}

void BuildRechargePage() {
    auto* view = CanvasView<ViewBuyRecharges>("ViewBuyRecharges", PageOrder, Palette::Background,
                                              Band(0.0f, BelowBars));
    engine::Transform* t = view->transform();
    TitleBar(t, Key("recharge.title"));
    engine::Image* battery = Panel(t, "Battery", Box(0.25f, 0.72f, 0.75f, 0.88f), Palette::Surface);
    // The cells take the upper half of the battery, while the value and the timer share the lower
    // half side by side. The fill type is set as in RechargeOffer, so the charge can be shown as a
    // share of the width.
    view->batteryCells = Panel(battery->transform(), "Cells", Box(0.04f, 0.5f, 0.96f, 0.9f), Palette::Energy);
    view->batteryCells->SetType(engine::Image::Type::Filled);
    view->batteryCells->SetFillMethod(engine::Image::FillMethod::Horizontal);
    view->batteryValue = Label(battery->transform(), "Value", Box(0.0f, 0.05f, 0.5f, 0.48f), Literal(""),
                               {FontSize::Heading, Palette::Energy});
    view->batteryTimer = Label(battery->transform(), "Timer", Box(0.5f, 0.05f, 1.0f, 0.48f), Literal(""),
                               {FontSize::Body, Palette::TextMuted});
    view->batteryAnim = battery->gameObject()->AddComponent<engine::Animator>();
    // Receives the value label of the third pack, which has no field of its own in the view. The
    // reference parameter needs something to bind to, and the label is still needed below to set
    // its fixed text.
    engine::Ref<engine::Text> unused;
    view->recharge1 = RechargeOffer(t, "Recharge1", Box(0.06f, 0.6f, 0.94f, 0.69f), Sprites::Energy,
                                    view->recharge1Value, view->recharge1Cost, &view->recharge1Cells);
    // No second label is built for the overlay: both fields refer to the same Text. Code that
    // writes the cost and then the overlay writes one label twice, so the last text or colour
    // wins. The other packs and the upgrade, group and cosmetic displays do the same.
    view->recharge1CostOverlay = view->recharge1Cost;
    view->recharge2 = RechargeOffer(t, "Recharge2", Box(0.06f, 0.5f, 0.94f, 0.59f), Sprites::Glimcoin,
                                    view->recharge2Value, view->recharge2Cost, &view->recharge2Cells);
    // Pack 2's cells follow its own share (the page fills only packs 1 and 3).
    view->recharge2Cells->SetFillAmount(0.5f);
    view->recharge2CostOverlay = view->recharge2Cost;
    view->recharge3 = RechargeOffer(t, "Recharge3", Box(0.06f, 0.4f, 0.94f, 0.49f), Sprites::Glimcoin, unused,
                                    view->recharge3Cost, &view->recharge3Cells);
    // Has to come after the RechargeOffer call above, which fills this reference; before it there
    // is no label to write to. The text is fixed, so it is set once here.
    unused->SetText("FULL");
    view->recharge3CostOverlay = view->recharge3Cost;
    // The overcharge rows pass no sprite and no cells, so their buttons carry only the cost text.
    // Their cost labels go to the infinity1Cost and infinity2Cost fields, which do not share the
    // names of the buttons they sit on.
    view->overchargeSmall = RechargeOffer(t, "OverchargeSmall", Box(0.06f, 0.3f, 0.94f, 0.39f), nullptr,
                                          view->overchargeSmallValue, view->infinity1Cost);
    view->overchargeBig = RechargeOffer(t, "OverchargeBig", Box(0.06f, 0.2f, 0.94f, 0.29f), nullptr,
                                        view->overchargeBigValue, view->infinity2Cost);
    // The view keeps both the group node and the button inside it, so the whole slot can be
    // switched on or off through the node without touching the button. PlayGroup below is built
    // the same way in the right half.
    engine::GameObject* adGroup = Node(t, "AdGroup", Box(0.06f, 0.05f, 0.48f, 0.15f));
    view->adGroupObject = adGroup;
    view->watchAd = ButtonWithLabel(adGroup->transform(), "WatchAd", Fill, Key("recharge.watchAd"),
                                    Palette::Primary, {FontSize::Small});
    engine::GameObject* playGroup = Node(t, "PlayGroup", Box(0.52f, 0.05f, 0.94f, 0.15f));
    view->playGroupObject = playGroup;
    view->play = ButtonWithLabel(playGroup->transform(), "Play", Fill, Key("recharge.play"),
                                 Palette::Positive, {FontSize::Small});
}

// ---- tickets ----

void BuildTicketsPage() {
    // Although it is called a page, this view is a dialog: it uses the dialog order and a
    // full-screen shade, and its content sits on a card. It has two ways out, the X in the corner
    // and Back2 at the bottom, and both need a listener.
    auto* view = CanvasView<ViewNoTickets>("ViewNoTickets", DialogOrder, Palette::Shade, Fill);
    engine::Transform* card =
        Panel(view->transform(), "Card", Box(0.06f, 0.22f, 0.94f, 0.78f), Palette::Surface)->transform();
    TitleBar(card, Key("tickets.title"), 0.14f);
    view->back = ButtonWithLabel(card, "Back", Box(0.86f, 0.88f, 0.99f, 0.99f), Literal("X"),
                                 Palette::SurfaceRaised, {FontSize::Body});
    // This is a localisation key kept for later formatting; the label it belongs to is created
    // empty on the next line.
    view->currentCountString = "tickets.current";
    view->currentCount = Label(card, "CurrentCount", Box(0.05f, 0.72f, 0.95f, 0.84f), Literal(""));
    // The count is split 45/10/45 around the slash. The owned tickets are right-aligned and the
    // maximum left-aligned, so the digits stay next to the slash whatever their length, as in 3/5
    // or 12/5.
    engine::Image* count = Panel(card, "Count", Box(0.3f, 0.58f, 0.7f, 0.7f), Palette::SurfaceRaised);
    view->tickets = Label(count->transform(), "Tickets", Box(0.0f, 0.0f, 0.45f, 1.0f), Literal(""),
                          {FontSize::Title, Palette::Glimcoin, engine::TextAnchor::MiddleRight});
    Label(count->transform(), "Slash", Box(0.45f, 0.0f, 0.55f, 1.0f), Literal("/"), {FontSize::Title});
    view->ticketsMax = Label(count->transform(), "TicketsMax", Box(0.55f, 0.0f, 1.0f, 1.0f), Literal(""),
                             {FontSize::Title, Palette::Text, engine::TextAnchor::MiddleLeft});
    view->energyOne = PlainButton(card, "EnergyOne", Box(0.06f, 0.3f, 0.48f, 0.52f), Palette::Positive);
    Label(view->energyOne->transform(), "Label", Box(0.0f, 0.55f, 1.0f, 0.95f), Key("tickets.buyOne"),
          {FontSize::Small});
    Icon(view->energyOne->transform(), "EnergyIcon", Box(0.22f, 0.1f, 0.36f, 0.5f), Sprites::Energy);
    view->energyOneCost = Label(view->energyOne->transform(), "Cost", Box(0.38f, 0.05f, 0.9f, 0.55f),
                                Literal(""), {FontSize::Heading, Palette::TextOnLight});
    view->ad = PlainButton(card, "Ad", Box(0.52f, 0.3f, 0.94f, 0.52f), Palette::Primary);
    Label(view->ad->transform(), "Label", Box(0.0f, 0.55f, 1.0f, 0.95f), Key("tickets.watchAd"),
          {FontSize::Small});
    view->textAdCount = Label(view->ad->transform(), "AdCount", Box(0.0f, 0.05f, 1.0f, 0.55f), Literal(""),
                              {FontSize::Heading});
    Label(card, "EnergyLabel", Box(0.05f, 0.2f, 0.6f, 0.28f), Key("tickets.energy"),
          {FontSize::Small, Palette::TextMuted, engine::TextAnchor::MiddleRight});
    view->energy = Label(card, "Energy", Box(0.62f, 0.2f, 0.95f, 0.28f), Literal(""),
                         {FontSize::Body, Palette::Energy, engine::TextAnchor::MiddleLeft});
    view->back2 = ButtonWithLabel(card, "Back2", Box(0.25f, 0.04f, 0.75f, 0.16f), Key("tickets.back"),
                                  Palette::SurfaceRaised);
}

// ---- upgrades ----

UpgradeDisplay* MakeUpgradeDisplay(engine::Transform* parent) {
    // The row is created filling its parent, so several rows under one parent would cover each
    // other until they are placed. ViewUpgrades::Layout gives them their positions below the
    // header of their group.
    engine::Image* row = Panel(parent, "UpgradeDisplay", Fill, Palette::SurfaceRaised);
    auto* display = row->gameObject()->AddComponent<UpgradeDisplay>();
    engine::Transform* t = row->transform();
    display->icon = Panel(t, "Icon", Box(0.02f, 0.15f, 0.12f, 0.85f), Palette::Primary);
    display->icon->SetRaycastTarget(false);
    // This button has the same colour as the row, so it looks like plain background behind the
    // title and description, yet it is a second touch target next to Unlock. Both need a listener,
    // and both have to be blocked when a purchase must not happen.
    display->labelButton = PlainButton(t, "Label", Box(0.14f, 0.0f, 0.74f, 1.0f), Palette::SurfaceRaised);
    display->title = Label(display->labelButton->transform(), "Title", Box(0.0f, 0.55f, 1.0f, 0.95f),
                           Literal(""), {FontSize::Body, Palette::Text, engine::TextAnchor::MiddleLeft});
    display->desc =
        Label(display->labelButton->transform(), "Desc", Box(0.0f, 0.05f, 1.0f, 0.55f), Literal(""),
              {FontSize::Small - 6, Palette::TextMuted, engine::TextAnchor::MiddleLeft});
    display->unlock = PlainButton(t, "Unlock", Box(0.76f, 0.15f, 0.98f, 0.85f), Palette::Positive);
    Icon(display->unlock->transform(), "EnergyIcon", Box(0.06f, 0.2f, 0.26f, 0.8f), Sprites::Energy);
    display->cost = Label(display->unlock->transform(), "Cost", Box(0.28f, 0.0f, 0.95f, 1.0f), Literal(""),
                          {FontSize::Body, Palette::TextOnLight});
    display->costOverlay = display->cost;
    display->animator = row->gameObject()->AddComponent<engine::Animator>();
    return display;
}

// Header and Lines are siblings that both fill the root at first, so they overlap until
// ViewUpgrades::Layout puts the lines below the header. Because they are siblings, hiding the
// lines leaves the header, and with it the expand toggle, in place.
UpgradeGroupDisplay* MakeGroupDisplay(engine::Transform* parent) {
    engine::GameObject* root = Node(parent, "UpgradeGroupDisplay", Fill);
    auto* group = root->AddComponent<UpgradeGroupDisplay>();
    engine::Image* header = Panel(root->transform(), "Header", Fill, Palette::TitleBar);
    group->header = header->gameObject();
    group->title = Label(header->transform(), "Title", Box(0.03f, 0.0f, 0.6f, 1.0f), Literal(""),
                         {FontSize::Heading, Palette::Text, engine::TextAnchor::MiddleLeft});
    engine::Image* unlockGroup =
        Panel(header->transform(), "UnlockGroup", Box(0.62f, 0.1f, 0.98f, 0.9f), Palette::TitleBar);
    // The purchase part is kept as an object of its own, so it can be hidden once the category is
    // bought while the title stays. Its panel has the colour of the header and does not stand out
    // behind the button.
    group->unlockGroup = unlockGroup->gameObject();
    group->unlock = PlainButton(unlockGroup->transform(), "Unlock", Fill, Palette::Positive);
    Icon(group->unlock->transform(), "CoinIcon", Box(0.06f, 0.15f, 0.3f, 0.85f), Sprites::Glimcoin);
    group->cost = Label(group->unlock->transform(), "Cost", Box(0.32f, 0.0f, 0.95f, 1.0f), Literal(""),
                        {FontSize::Body, Palette::TextOnLight});
    group->costOverlay = group->cost;
    group->animator = root->AddComponent<engine::Animator>();
    engine::GameObject* lines = Node(root->transform(), "Lines", Fill);
    group->containerRoot = lines->transform();
    // A canvas group acts on everything below it, so the fading or blocking of a locked category
    // can be done once here instead of on every line.
    group->containerCanvas = lines->AddComponent<engine::CanvasGroup>();
    auto* expand = root->AddComponent<UpgradeToggle>();
    // The toggle sits on the header object itself, so the whole header is its touch area. The
    // unlock button is a child lying over the right part and takes its own touches there.
    expand->toggle = header->gameObject()->AddComponent<engine::Toggle>();
    // The panel starts expanded, which matches the lines being active when they are created.
    // Setting the state without notifying keeps this initial value from being reported as a change
    // made by the player.
    expand->toggle->SetIsOnWithoutNotify(true);
    // This is the same object as containerRoot, so the line displays parented there are shown and
    // hidden together with it. The on, off and unlockContainer references of the toggle are not
    // set here.
    expand->container = lines;
    group->expandToggle = expand;
    return group;
}

void BuildUpgradesPage() {
    auto* view =
        CanvasView<ViewUpgrades>("ViewUpgrades", PageOrder, Palette::Background, Band(0.0f, BelowBars));
    engine::Transform* t = view->transform();
    TitleBar(t, Key("upgrades.title"));
    // The panels are stacked inside this area, which ends at 0.15 and so stays clear of the Quit
    // button, whose top edge is at 0.11.
    view->rootDisplays = Node(t, "Displays", Box(0.04f, 0.15f, 0.96f, 0.9f))->transform();
    view->quit = ButtonWithLabel(t, "Quit", Box(0.2f, 0.03f, 0.8f, 0.11f), Key("upgrades.close"),
                                 Palette::SurfaceRaised);
    // Only the factory functions are stored; no group or line exists after this builder has run.
    // SetUpgrades creates them when it is called, and each call of a factory adds one new object
    // under the given parent.
    view->upgradeDisplayPrefab = MakeUpgradeDisplay;
    view->upgradeGroupDisplayPrefab = MakeGroupDisplay;
}

// ---- settings ----

void BuildSettingsPage() {
    namespace Kit = Game::RunSceneKit;
    auto* view =
        CanvasView<ViewSettings>("ViewSettings", PageOrder, Palette::Background, Band(0.0f, BelowBars));
    engine::Transform* t = view->transform();
    TitleBar(t, Key("settings.title"));
    // Lower edge of the next row, as a fraction of the page. The lambda below captures it by
    // reference and moves it down by 0.058 per call, so the order of the calls is the order on
    // screen: Music at 0.845, Sfx at 0.787, Voice at 0.729.
    float bottom = 0.845f;
    auto toggle = [&](const char* name, const char* key) {
        engine::Toggle* row = Kit::ToggleRow(t, name, bottom, key);
        bottom -= 0.058f;
        return row;
    };
    view->music = toggle("Music", "settings.music");
    view->sfx = toggle("Sfx", "settings.sfx");
    view->voice = toggle("Voice", "settings.voice");
    view->bloom = toggle("Bloom", "settings.bloom");
    view->glitch = toggle("Glitch", "settings.glitch");
    view->replay = toggle("Replay", "settings.replay");
    // The two frame rates: choosing one turns the other off.
    engine::ToggleGroup* rates = t->gameObject()->AddComponent<engine::ToggleGroup>();
    view->targetFPS30 = toggle("TargetFPS30", "settings.fps30");
    view->targetFPS60 = toggle("TargetFPS60", "settings.fps60");
    // Only these two join the group; the other toggles have none and stay independent of each
    // other. The group component sits on the root of the view, so any toggle added to it would
    // also exclude the frame rates.
    view->targetFPS30->SetGroup(rates);
    view->targetFPS60->SetGroup(rates);
    view->dynamicResolution = toggle("DynamicResolution", "settings.dynamicResolution");
    // After nine toggles bottom is 0.845 - 9 * 0.058 = 0.323, so this slider sits at 0.328 and
    // Sensitivity at 0.273. The buttons below reach up to 0.2: one more toggle would put
    // Sensitivity at 0.215, and a second one at 0.157, on top of the buttons.
    view->renderTextureScaleSlider =
        Kit::SliderRow(t, "RenderScale", bottom + 0.005f, "settings.renderScale");
    bottom -= 0.055f;
    view->sensitivitySlider = Kit::SliderRow(t, "Sensitivity", bottom + 0.005f, "settings.sensitivity");
    view->privacy = ButtonWithLabel(t, "Privacy", Box(0.1f, 0.13f, 0.48f, 0.2f), Key("settings.privacy"),
                                    Palette::SurfaceRaised, {FontSize::Small});
    view->language = ButtonWithLabel(t, "Language", Box(0.52f, 0.13f, 0.9f, 0.2f), Key("settings.language"),
                                     Palette::SurfaceRaised, {FontSize::Small});
    view->tutorial = ButtonWithLabel(t, "Tutorial", Box(0.1f, 0.04f, 0.48f, 0.11f), Key("settings.tutorial"),
                                     Palette::SurfaceRaised, {FontSize::Small});
    view->back = ButtonWithLabel(t, "Back", Box(0.52f, 0.04f, 0.9f, 0.11f), Key("settings.back"),
                                 Palette::Primary, {FontSize::Small});
}

// ---- language ----

void BuildLanguagePage() {
    auto* view = CanvasView<ViewChangeLanguage>("ViewChangeLanguage", PageOrder, Palette::Background,
                                                Band(0.0f, BelowBars));
    engine::Transform* t = view->transform();
    TitleBar(t, Key("language.title"));
    // LanguageList builds the entries from 0.82 downwards and returns their selectors. The view
    // keeps the pointers so that its entries can be reached later without searching the hierarchy.
    for (Quorvin::LanguageSelector* selector : LanguageList(t, 0.82f)) view->languages.push_back(selector);
    view->ok = ButtonWithLabel(t, "Ok", Box(0.15f, 0.07f, 0.85f, 0.16f), Key("language.ok"));
    view->back = ButtonWithLabel(t, "Back", Box(0.01f, 0.925f, 0.13f, 0.995f), Literal("<"),
                                 Palette::SurfaceRaised, {FontSize::Heading});
}

// ---- profile ----

// One cosmetic in the list: its icon and title, the price with its currency, the frame of the previewed
// entry and the mark of the equipped one.
ItemDisplay* MakeItemDisplay(engine::Transform* parent) {
    engine::Button* root = PlainButton(parent, "VanityEntry", Fill, Palette::Surface);
    auto* display = root->gameObject()->AddComponent<ItemDisplay>();
    display->itemButton = root;
    // The frame is a full-size panel with the slightly smaller Inner panel over it, so only a rim
    // of 2.5% at the sides and 5% at top and bottom shows. Border has to be created before Inner,
    // otherwise it would cover the content. Hiding borderImage removes the frame.
    display->borderImage = Panel(root->transform(), "Border", Fill, Palette::Primary);
    display->borderImage->SetRaycastTarget(false);
    engine::Image* inner =
        Panel(root->transform(), "Inner", Box(0.025f, 0.05f, 0.975f, 0.95f), Palette::Surface);
    inner->SetRaycastTarget(false);
    engine::Transform* t = inner->transform();
    display->icon = Icon(t, "Icon", Box(0.03f, 0.12f, 0.33f, 0.88f), Sprites::Lock);
    display->title = Label(t, "Title", Box(0.36f, 0.52f, 0.98f, 0.94f), Literal(""),
                           {FontSize::Small, Palette::Text, engine::TextAnchor::MiddleLeft});
    display->equippedIcon = Icon(t, "Equipped", Box(0.36f, 0.1f, 0.56f, 0.46f), Sprites::Check);
    display->price = Label(t, "Price", Box(0.74f, 0.08f, 0.98f, 0.48f), Literal(""),
                           {FontSize::Small, Palette::Text, engine::TextAnchor::MiddleLeft});
    display->priceOverlay = display->price;
    engine::Transform* price = display->price->transform();
    // The negative anchors place the icon to the left of its parent, the price label. That label
    // spans 0.74 to 0.98 of the entry, a width of 0.24, so the icon runs from 0.62 to about 0.73.
    // Being a child, it disappears with the price. Both currency icons use the same box, so only
    // one may be visible at a time.
    display->priceBadgeIcon = Icon(price, "BadgeIcon", Box(-0.5f, 0.1f, -0.05f, 0.9f), Sprites::Energy);
    display->priceCoinIcon = Icon(price, "CoinIcon", Box(-0.5f, 0.1f, -0.05f, 0.9f), Sprites::Glimcoin);
    return display;
}

// A tab of the list: a toggle with an underline while it is the open one.
engine::Toggle* Tab(engine::Transform* parent, const std::string& name, Anchors anchors, const char* key,
                    engine::ToggleGroup* group) {
    // The toggle, the underline and ToggleMark belong together: ToggleMark gets both the toggle
    // and the mark object so that the mark can follow the state. Joining the shared group makes
    // the tabs exclude each other.
    engine::Image* panel = Panel(parent, name, anchors, Palette::SurfaceRaised);
    engine::Toggle* toggle = panel->gameObject()->AddComponent<engine::Toggle>();
    engine::Image* mark = Panel(panel->transform(), "Mark", Box(0.0f, 0.0f, 1.0f, 0.1f), Palette::Primary);
    mark->SetRaycastTarget(false);
    auto* shows = panel->gameObject()->AddComponent<ToggleMark>();
    shows->toggle = toggle;
    shows->mark = mark->gameObject();
    Label(panel->transform(), "Label", Fill, Key(key), {FontSize::Body});
    toggle->SetGroup(group);
    return toggle;
}

// The preview: far below the courses, the copies of the drone and trail models on their own layer and a
// camera that sees only that layer, riding with the flying drone and drawing into the page's texture.
void BuildProfilePreview(ViewProfile& view) {
    engine::GameObject* root = engine::GameObject::Create("ProfilePreview");
    // The preview is a root object of its own, outside the canvas of the view. Without this call a
    // scene change would destroy it, and the view would be left with references to a flier and a
    // camera that no longer exist.
    engine::SceneManager::DontDestroyOnLoad(root);
    root->transform()->SetPosition({0.0f, -2000.0f, 0.0f});
    engine::GameObject* flier = engine::GameObject::Create("DroneFlier", root->transform());
    view.droneFlier = flier->AddComponent<DroneProfileFlyer>();
    view.droneContainer = engine::GameObject::Create("DroneContainer", flier->transform())->transform();
    // The trails node hangs under the root and not under the flier, so it does not inherit the
    // flier's motion through the hierarchy; its MatchTransformTranslation component is there for
    // the movement.
    view.trailsMatchTransform = engine::GameObject::Create("TrailsMatch", root->transform())
                                    ->AddComponent<MatchTransformTranslation>();
    engine::GameObject* eye = engine::GameObject::Create("PreviewCamera", flier->transform());
    eye->transform()->SetLocalPosition({1.7f, 1.1f, -2.0f});
    // LookAt takes a point in world space, hence the flier's world position plus an offset. It has
    // to follow SetLocalPosition, since the rotation is worked out from where the camera stands.
    // With the flier at (0, -2000, 0) the eye is at (1.7, -1998.9, -2) and looks at (0, -2000,
    // -0.25), about 2.7 units away, well inside the clip planes.
    eye->transform()->LookAt(flier->transform()->position() + engine::Vector3{0.0f, 0.0f, -0.25f});
    engine::Camera* camera = eye->AddComponent<engine::Camera>();
    camera->fieldOfView = 40.0f;
    camera->nearClipPlane = 0.1f;
    camera->farClipPlane = 50.0f;
    camera->clearFlags = engine::CameraClearFlags::SolidColor;
    camera->backgroundColor = Palette::Surface;
    // The mask has one bit per layer, so the shift turns the layer number into its bit; layer 5,
    // for instance, would give 32. Models left on any other layer do not appear in the preview,
    // child objects included.
    camera->cullingMask = 1 << ViewProfile::PreviewLayer;
    // The view shares ownership of the texture, while the RawImage of the page receives only a raw
    // pointer to it. The view therefore has to keep the texture for as long as that image can be
    // drawn.
    view.previewTexture = std::make_shared<engine::RenderTexture>(512, 512);
    view.previewTexture->name = "ProfilePreview";
    view.previewTexture->Create();
    camera->SetTargetTexture(view.previewTexture);
    // The camera starts switched off, so nothing is rendered into the texture while the page is
    // closed. The view keeps the camera so that it can be enabled when the preview is needed and
    // disabled again afterwards.
    camera->SetEnabled(false);
    view.previewCamera = camera;
}

void BuildProfilePage() {
    auto* view =
        CanvasView<ViewProfile>("ViewProfile", PageOrder, Palette::Background, Band(0.0f, BelowBars));
    engine::Transform* t = view->transform();
    TitleBar(t, Key("profile.title"));
    // Must run before the RawImage is set up below, because it creates the texture that image
    // shows; in the other order the image would be given a null pointer.
    BuildProfilePreview(*view);
    engine::GameObject* preview = Node(t, "Preview", Box(0.04f, 0.55f, 0.52f, 0.9f));
    preview->AddComponent<engine::RawImage>()->SetTexture(view->previewTexture.get());

    engine::Transform* stats =
        Panel(t, "Statistics", Box(0.55f, 0.55f, 0.96f, 0.9f), Palette::Surface)->transform();
    struct Row {
        const char* name;
        const char* key;
        engine::Ref<engine::Text>* value;
        const char* sprite;
    };
    // Each row points at the field of the view that its value label goes into, so the loop can
    // fill them all. A null sprite means no icon, and the label then starts at 0 instead of 0.14.
    const Row rows[] = {{"Levels", "profile.levels", &view->definedLevelsVal, Sprites::Level},
                        {"Objectives", "profile.stars", &view->definedObjectivesVal, Sprites::Star},
                        {"Distance", "profile.distance", &view->totalDistanceVal, Sprites::Distance},
                        {"Energy", "profile.energy", &view->totalEnergyVal, Sprites::Energy},
                        {"DailyHighscore", "profile.dailyHighscore", &view->dailyHighscore, nullptr},
                        {"BestEverHighscore", "profile.bestHighscore", &view->bestEverHighscore, nullptr}};
    // Each row is 0.15 high and the next one starts 0.16 lower. The first spans 0.82 to 0.97 and
    // the sixth 0.02 to 0.17, which fills the panel; a seventh would start at 0.01 and hang out
    // below it.
    float top = 0.97f;
    for (const Row& row : rows) {
        engine::Transform* line = Node(stats, row.name, Box(0.04f, top - 0.15f, 0.96f, top))->transform();
        if (row.sprite != nullptr) Icon(line, "Icon", Box(0.0f, 0.5f, 0.12f, 0.98f), row.sprite);
        Label(line, "Label", Box(row.sprite != nullptr ? 0.14f : 0.0f, 0.5f, 1.0f, 1.0f), Key(row.key),
              {FontSize::Small - 8, Palette::TextMuted, engine::TextAnchor::MiddleLeft});
        *row.value = Label(line, "Value", Box(0.0f, 0.0f, 1.0f, 0.52f), Literal("0"),
                           {FontSize::Small, Palette::Text, engine::TextAnchor::MiddleLeft});
        top -= 0.16f;
    }

    engine::GameObject* tabs = Node(t, "Tabs", Box(0.04f, 0.46f, 0.96f, 0.53f));
    engine::ToggleGroup* group = tabs->AddComponent<engine::ToggleGroup>();
    view->shellToggle = Tab(tabs->transform(), "Skins", Box(0.0f, 0.0f, 0.49f, 1.0f), "profile.skins", group);
    view->fuelToggle =
        Tab(tabs->transform(), "Trails", Box(0.51f, 0.0f, 1.0f, 1.0f), "profile.trails", group);
    view->entryParent = Node(t, "Entries", Box(0.04f, 0.04f, 0.96f, 0.44f))->transform();
    // As with the upgrade displays, only the factory is stored. The list is empty until entries
    // are made with it under entryParent, which also has to place them, since each is created
    // filling its parent.
    view->listEntryTemplate = MakeItemDisplay;
}

// ---- shared views ----

template <class T>
void BuildAcquired(const std::string& name, Anchors card, const char* key, engine::Color color) {
    // T has to offer descriptionString, description and showAnim. The backdrop is fully
    // transparent, but an invisible image still catches touches, so the raycast target is switched
    // off both on the card and on the backdrop; leaving out either would block part of the screen
    // below.
    auto* view = CanvasView<T>(name, DialogOrder + 1, engine::Color{0.0f, 0.0f, 0.0f, 0.0f}, Fill);
    engine::Image* panel = Panel(view->transform(), "Card", card, Palette::Surface);
    panel->SetRaycastTarget(false);
    view->descriptionString = key;
    view->description =
        Label(panel->transform(), "Description", Fill, Literal(""), {FontSize::Heading, color});
    // The type of view depends on T, so the template keyword is needed before AddComponent for the
    // compiler to read the angle bracket as a template argument and not as a comparison.
    view->showAnim = view->gameObject()->template AddComponent<engine::Animator>();
    // An announcement lets the touches through to the screen below.
    view->gameObject()->template GetComponent<engine::Image>()->SetRaycastTarget(false);
}

void BuildSharedViews() {
    BuildAcquired<ViewCoinsAcquired>("ViewCoinsAquired", Box(0.1f, 0.45f, 0.9f, 0.55f), "acquired.coins",
                                     Palette::Glimcoin);
    // The small variant sits near the top, at 0.8 to 0.86, away from the middle of the screen. The
    // large coin and the ticket announcements share one box in the centre, so they cover each
    // other if both are shown at once.
    BuildAcquired<ViewCoinsAcquiredSmall>("ViewCoinsAquiredSmall", Box(0.25f, 0.8f, 0.75f, 0.86f),
                                          "acquired.coinsSmall", Palette::Glimcoin);
    BuildAcquired<ViewTicketsAcquired>("ViewTicketsAquired", Box(0.1f, 0.45f, 0.9f, 0.55f),
                                       "acquired.tickets", Palette::Text);
    // Order 1 puts the background beneath all the other views built here, and it fills the whole
    // screen, including the strip that the pages leave free.
    auto* background = CanvasView<ViewMenuBG>("ViewMenuBG", 1, Palette::Background, Fill);
    background->anim = background->gameObject()->AddComponent<engine::Animator>();
    // The run countdown's card: a band across the middle with the number and "Get Ready!" below it. It lets
    // the touches through, so a finger already on the screen steers the moment the run starts.
    auto* card =
        CanvasView<ViewAdIntermediary>("ViewAdIntermediary", DialogOrder,
                                       engine::Color{0.0f, 0.0f, 0.0f, 0.0f}, Box(0.0f, 0.45f, 1.0f, 0.7f));
    card->gameObject()->GetComponent<engine::Image>()->SetRaycastTarget(false);
    card->titleAnim = card->gameObject()->AddComponent<engine::Animator>();
    // The canvas itself is transparent and this panel draws the visible band. It is created first
    // so that the labels lie over it.
    Panel(card->transform(), "Band", Box(0.0f, 0.05f, 1.0f, 0.95f), Palette::Shade)->SetRaycastTarget(false);
    // The overlay is the number's soft shadow, a little below it.
    card->titleOverlay = Label(card->transform(), "TitleOverlay", Box(0.0f, 0.33f, 1.0f, 0.93f), Literal(""),
                               {200, {0.0f, 0.0f, 0.0f, 0.5f}});
    // Created after the overlay, so the number is drawn on top of its shadow. Both boxes are
    // equally high and differ by 0.02, so a change to one has to be made to the other, and both
    // labels need the same text.
    card->title = Label(card->transform(), "Title", Box(0.0f, 0.35f, 1.0f, 0.95f), Literal(""), {200});
    card->description = Label(card->transform(), "Description", Box(0.0f, 0.08f, 1.0f, 0.35f), Literal(""),
                              {FontSize::Heading, Palette::Energy});
    card->ok = PlainButton(card->transform(), "Ok", Fill, engine::Color{0.0f, 0.0f, 0.0f, 0.0f});
    // The button fills the card, so its invisible image would catch every touch on the countdown.
    // Without the raycast target the touches pass, which also means that a touch does not press
    // this button.
    card->ok->GetComponent<engine::Image>()->SetRaycastTarget(false);
}

}  // namespace

// No builder reads a view made by another, so their order is not a dependency. The function is
// meant to run once: each further call would create another ProfilePreview root, with its own
// camera and texture, that outlives scene changes.
void BuildBarViews() {
    BuildCoinPage();
    BuildStoreErrorView();
    BuildUpgradesPage();
    BuildProfilePage();
    BuildSettingsPage();
    BuildLanguagePage();
    BuildRechargePage();
    BuildTicketsPage();
    BuildSharedViews();
}

}  // namespace Quorvin::Orvex::Bar
