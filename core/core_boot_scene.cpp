// Sections: ui helpers | the screens | the overlay bar | the core
#include "core/core_boot_scene.h"

#include <string>

#include "core/battery/battery_caller.h"
#include "core/core_data.h"
#include "core/core_machine.h"
#include "core/upgrades/upgrade_table.h"
#include "core/upgrades/upgrades.h"
#include "core/views/view_load.h"
#include "core/views/view_privacy.h"
#include "core/views/view_refund_energy.h"
#include "core/views/view_select_language.h"
#include "data/levels/level_list.h"
#include "data/run/drone.h"
#include "engine/animation/animator.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/toggle.h"
#include "framework/behaviours/canvas_layouter.h"
#include "framework/localisation/localized.h"
#include "framework/scenes/scene_link.h"
#include "framework/time/time_provider.h"
#include "menus/bar/bar_machine.h"
#include "menus/bar/view_global_bars.h"
#include "services/analytics/social_events.h"

namespace Quorvin::Orvex::Core {

namespace {

// ---- ui helpers ----

// Screens are laid out on a portrait phone's reference size.
constexpr engine::Vector2 ReferenceSize{1080.0f, 1920.0f};

// Places an object by its anchors alone: the pivot is central and the last two vectors are zero,
// so the rect fills the box between the anchors. Anchors are fractions of the parent, so 0.1 to
// 0.9 across a parent 1080 wide spans 108 to 972.
engine::RectTransform* Rect(engine::GameObject& object, engine::Vector2 anchorMin,
                            engine::Vector2 anchorMax) {
    engine::RectTransform* rect = engine::ui::RequireRect(object);
    rect->Set(anchorMin, anchorMax, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    return rect;
}

// A strip across the screen between two heights (fractions of the screen).
engine::GameObject* Strip(const char* name, engine::Transform* parent, float bottom, float top) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    Rect(*object, {0.1f, bottom}, {0.9f, top});
    object->AddComponent<engine::Image>();
    return object;
}

// The heights are fractions of the parent. They equal screen fractions here because the callers
// pass a view that fills its canvas.
engine::Button* MakeButton(const char* name, engine::Transform* parent, float bottom, float top) {
    return Strip(name, parent, bottom, top)->AddComponent<engine::Button>();
}

// A persistent root canvas holding one full-screen view of type T.
template <class T>
T* MakeView(const char* name, int sortingOrder) {
    // The canvas root and the view are separate objects: "ViewLoad" gives a root "ViewLoadCanvas"
    // with a child "ViewLoad". Layout scaling and persistence belong to the root, and the view
    // component sits on the child.
    engine::GameObject* root = engine::GameObject::Create(std::string(name) + "Canvas");
    Rect(*root, {0.0f, 0.0f}, {1.0f, 1.0f});
    engine::Canvas* canvas = root->AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(sortingOrder);
    canvas->SetScaleMode(engine::Canvas::ScaleMode::ScaleWithScreenSize);
    canvas->SetReferenceResolution(ReferenceSize);
    canvas->SetMatchWidthOrHeight(0.5f);
    // The core states load scenes in Replace mode. Keeping the root also keeps its children, so
    // the view stays available to those states after the boot scene is gone.
    engine::SceneManager::DontDestroyOnLoad(root);

    engine::GameObject* object = engine::GameObject::Create(name, root->transform());
    Rect(*object, {0.0f, 0.0f}, {1.0f, 1.0f});
    object->AddComponent<engine::Image>();
    T* view = object->AddComponent<T>();
    view->canvasGroup = object->AddComponent<engine::CanvasGroup>();
    return view;
}

// ---- the screens ----

void BuildLoadingView() {
    // Order 100 puts the loading view above the first-start and refund screens at 50 and the top
    // bars at 40. The returned pointer is not needed, as the core states fetch the view through
    // View::Get.
    MakeView<ViewLoad>("ViewLoad", 100);
}

// CorePrivacyState uses these five controls without null checks, so each must be assigned here.
// The strips run from top to bottom without overlapping.
void BuildPrivacyView() {
    ViewPrivacy* view = MakeView<ViewPrivacy>("ViewPrivacy", 50);
    engine::Transform* t = view->transform();
    view->termsOfService = MakeButton("TermsOfService", t, 0.62f, 0.70f);
    view->analyticsPolicy = MakeButton("AnalyticsPolicy", t, 0.52f, 0.60f);
    view->adNetworkPolicy = MakeButton("AdNetworkPolicy", t, 0.42f, 0.50f);
    view->personalizedAds = Strip("PersonalizedAds", t, 0.30f, 0.38f)->AddComponent<engine::Toggle>();
    view->agree = MakeButton("Agree", t, 0.10f, 0.20f);
}

void BuildLanguageView() {
    ViewSelectLanguage* view = MakeView<ViewSelectLanguage>("ViewSelectLanguage", 50);
    engine::Transform* t = view->transform();
    // The shared group keeps the entries exclusive, so switching one language on switches the
    // other off.
    engine::ToggleGroup* group = view->gameObject()->AddComponent<engine::ToggleGroup>();
    const char* languages[] = {"english", "german"};
    // Entries are 0.10 high with a step of 0.12: "english" takes 0.70 to 0.80 and "german" 0.58 to
    // 0.68. Five entries fit above the Ok button, the fifth at 0.22 to 0.32; a sixth would land on
    // the button's own 0.10 to 0.20.
    float top = 0.8f;
    for (const char* language : languages) {
        engine::GameObject* entry = Strip(language, t, top - 0.1f, top);
        engine::Toggle* toggle = entry->AddComponent<engine::Toggle>();
        toggle->SetGroup(group);
        LanguageSelector* selector = entry->AddComponent<LanguageSelector>();
        selector->toggle = toggle;
        engine::GameObject* title = engine::GameObject::Create("Title", entry->transform());
        Rect(*title, {0.0f, 0.0f}, {1.0f, 1.0f});
        selector->title = title->AddComponent<engine::Text>();
        // This name is more than a label: CoreSelectLanguageState compares it with the current
        // language's name to find the entry to switch on, so the spelling must match the
        // localisation's.
        selector->languageString = language;
        view->languages.push_back(selector);
        top -= 0.12f;
    }
    view->ok = MakeButton("Ok", t, 0.10f, 0.20f);
}

void BuildRefundView() {
    ViewRefundEnergy* view = MakeView<ViewRefundEnergy>("ViewRefundEnergy", 50);
    engine::Transform* t = view->transform();
    engine::GameObject* amount = engine::GameObject::Create("RefundAmount", t);
    Rect(*amount, {0.1f, 0.5f}, {0.9f, 0.6f});
    view->refundAmount = amount->AddComponent<engine::Text>();
    view->ok = MakeButton("Ok", t, 0.10f, 0.20f);
    // The earlier tables sit inactive below the view: only their prices are read.
    engine::GameObject* versions = engine::GameObject::Create("Versions", t);
    versions->SetActive(false);
    // CoreRefundUpgradesState searches this list from the front and takes the first table whose
    // version number equals the stored one, so the version numbers should be distinct. The tables
    // are built under the view's persistent canvas and stay available for that search.
    for (const std::string& name : Upgrades::EarlierTableNames())
        view->versions.push_back(
            engine::Assets::Load<Upgrades::UpgradeTable>(name)->Build(name, versions->transform()));
}

// ---- the overlay bar ----

engine::Text* MakeText(const char* name, engine::Transform* parent, engine::Vector2 anchorMin,
                       engine::Vector2 anchorMax) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    Rect(*object, anchorMin, anchorMax);
    return object->AddComponent<engine::Text>();
}

engine::Button* MakeBarButton(const char* name, engine::Transform* parent, float left, float right) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    Rect(*object, {left, 0.1f}, {right, 0.9f});
    object->AddComponent<engine::Image>();
    return object->AddComponent<engine::Button>();
}

// The top bars: a strip along the top of the screen, so that the screen below stays reachable.
engine::Canvas* BuildGlobalBars() {
    // The canvas is set up by hand rather than through MakeView, whose view fills the screen and
    // carries an image. Here the view covers just the strip and has no image of its own.
    engine::GameObject* root = engine::GameObject::Create("ViewGlobalBarsCanvas");
    Rect(*root, {0.0f, 0.0f}, {1.0f, 1.0f});
    engine::Canvas* canvas = root->AddComponent<engine::Canvas>();
    // Lower than the 50 and 100 of the other boot views, so those cover the bars whenever they are
    // shown.
    canvas->SetSortingOrder(40);
    canvas->SetScaleMode(engine::Canvas::ScaleMode::ScaleWithScreenSize);
    canvas->SetReferenceResolution(ReferenceSize);
    canvas->SetMatchWidthOrHeight(0.5f);
    engine::SceneManager::DontDestroyOnLoad(root);

    engine::GameObject* object = engine::GameObject::Create("ViewGlobalBars", root->transform());
    // The strip takes the top 8 percent of the canvas, about 154 units at the reference height of
    // 1920. The children below are anchored to this strip, so their fractions are of the bar and
    // not of the screen.
    Rect(*object, {0.0f, 0.92f}, {1.0f, 1.0f});
    Bar::ViewGlobalBars* view = object->AddComponent<Bar::ViewGlobalBars>();
    view->canvasGroup = object->AddComponent<engine::CanvasGroup>();
    view->canvasAnim = object->AddComponent<engine::Animator>();
    engine::Transform* t = object->transform();
    view->back = MakeBarButton("Back", t, 0.0f, 0.12f);
    view->pilot = MakeText("Pilot", t, {0.13f, 0.1f}, {0.35f, 0.9f});
    view->btnCoins = MakeBarButton("Coins", t, 0.36f, 0.54f);
    // The count is a child of the coins button, so its anchors are fractions of that button.
    // Starting at 0.3 of a button that runs from 0.36 to 0.54 puts its left edge at 0.414 of the
    // bar and leaves the button's left part free.
    view->coins = MakeText("CoinsCount", view->btnCoins->transform(), {0.3f, 0.0f}, {1.0f, 1.0f});
    // This animator sits on the coins button, apart from canvasAnim on the whole bar, so the two
    // can play independently.
    view->coinsAnim = view->btnCoins->gameObject()->AddComponent<engine::Animator>();
    view->energy = MakeText("EnergyCount", t, {0.55f, 0.1f}, {0.70f, 0.9f});
    view->profile = MakeBarButton("Profile", t, 0.71f, 0.80f);
    view->upgrades = MakeBarButton("Upgrades", t, 0.81f, 0.90f);
    view->settings = MakeBarButton("Settings", t, 0.91f, 1.0f);
    return canvas;
}

// Copies the settings and level list out of the core, so it must run after both have been loaded.
// Later changes to those machine fields would not reach the bar's context.
void BuildOverlayBar(const CoreMachine& core) {
    engine::Canvas* bars = BuildGlobalBars();
    engine::GameObject* object = engine::GameObject::Create("Bar");
    Bar::BarMachine* bar = object->AddComponent<Bar::BarMachine>();
    // The core data may have failed to load; the bar then gets null settings instead of a read
    // through a null pointer.
    bar->context.gameSettings = core.data != nullptr ? core.data->gameSettings : nullptr;
    bar->context.levelList = core.levelList;
    object->AddComponent<CanvasLayouter>()->canvases.emplace_back(bars);
}

// ---- the core ----

std::shared_ptr<engine::AudioMixer> GameMixer() {
    // Looks the mixer up by name first, so building the boot scene again while a mixer is
    // registered reuses it rather than making a second one with the same name.
    if (std::shared_ptr<engine::AudioMixer> existing = engine::AudioMixer::Find("GameMixer")) return existing;
    std::shared_ptr<engine::AudioMixer> mixer = engine::AudioMixer::Create("GameMixer");
    // The parameters are added before the groups that refer to them by name. The strings here and
    // in the AddGroup calls must match exactly.
    for (const char* parameter : {"Music/Volume", "SFX/Volume", "Voice/Volume"})
        mixer->AddParameter(parameter, 0.0f);
    // Master has no volume parameter of its own. Music, SFX and Voice hang below it, each with a
    // separate parameter, so their volumes can be set independently.
    engine::AudioMixerGroup* master = mixer->AddGroup("Master");
    mixer->AddGroup("Music", master, "Music/Volume");
    mixer->AddGroup("SFX", master, "SFX/Volume");
    mixer->AddGroup("Voice", master, "Voice/Volume");
    return mixer;
}

// Fills the scene pointers that the core's scene states return from Scene(). A pointer left null
// makes CoreSceneState log an error and stop before it shows the loading view, so the game stays
// in the scene it is in.
void LinkScenes(CoreContext& context) {
    // A link that cannot be read is logged with its file and left empty; only its state is lost.
    auto link = [](const char* name) { return engine::Assets::TryLoad<SceneLinks::SceneLink>(name); };
    context.sceneMap = link("map");
    context.sceneTutorial = link("tutorial");
    context.sceneEndless = link("endless");
    context.sceneDefined = link("defined");
    context.sceneDaily = link("daily");
    context.sceneHome = link("home");
    context.sceneScan = link("scan");
}

}  // namespace

// Builds the clock and the views first, then the core, and the bar last because it reads what the
// core has loaded. The scene argument is unused; objects are made through GameObject::Create.
void BuildBootScene(engine::Scene&) {
    engine::GameObject* clock = engine::GameObject::Create("TimeProvider");
    clock->AddComponent<TimeProvider>();
    engine::SceneManager::DontDestroyOnLoad(clock);

    BuildLoadingView();
    BuildPrivacyView();
    BuildLanguageView();
    BuildRefundView();

    engine::GameObject* core = engine::GameObject::Create("Core");
    CoreMachine* machine = core->AddComponent<CoreMachine>();
    // Energy price of one restart ticket on the tickets page.
    machine->ticketEnergyCost = 10;
    machine->mixer = GameMixer();
    // Content that cannot be read is logged with its file; the rest of the core is still built, so the
    // game starts on what it has instead of on a half-built scene.
    machine->data = engine::Assets::TryLoad<CoreData>(CoreData::DefaultName);
    machine->levelList = engine::Assets::TryLoad<Game::LevelList>(Game::LevelList::DefaultName);
    // The table is built under the core object and so shares its lifetime. If the asset cannot be
    // read, machine->upgrades is not assigned here.
    if (auto* table = engine::Assets::TryLoad<Upgrades::UpgradeTable>(Upgrades::UpgradeTable::CurrentName))
        machine->upgrades = table->Build("Upgrades", core->transform());
    engine::GameObject* drone = engine::GameObject::Create("Drone", core->transform());
    machine->drone = drone->AddComponent<Game::Drone>();
    LinkScenes(machine->context);

    engine::GameObject* clear = engine::GameObject::Create("ClearCamera", core->transform());
    engine::Camera* clearCamera = clear->AddComponent<engine::Camera>();
    clearCamera->clearFlags = engine::CameraClearFlags::SolidColor;
    clearCamera->backgroundColor = engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
    // Cameras draw in order of depth, so at -100 this one comes before cameras of greater depth
    // and paints opaque black beneath them.
    clearCamera->depth = -100.0f;
    // Starts disabled. The core states switch it through the context's SetClearCamera: on for a
    // scene load, the consent screen or the refund dialog, and off again afterwards.
    clearCamera->SetEnabled(false);
    machine->context.clearCamera = clearCamera;

    Battery::BatteryCaller* caller = core->AddComponent<Battery::BatteryCaller>();
    // The callbacks capture nothing and ask CoreMachine at the moment of the call, so they hold no
    // pointer fetched while the core was still being built.
    caller->fetchBattery = [] { return CoreMachine::Battery(); };
    caller->fetchStateHelper = [] { return CoreMachine::StateHelper(); };

    // Tutorial and purchase reports to the social network, for the whole app.
    core->AddComponent<SocialEvents>();

    // Must stay after the data and level list are loaded above; called earlier, it would copy
    // empty pointers into the bar.
    BuildOverlayBar(*machine);
}

}  // namespace Quorvin::Orvex::Core
