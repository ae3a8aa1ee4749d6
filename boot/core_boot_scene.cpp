// Sections: ui helpers | the screens | the overlay bar | the core
#include "boot/core_boot_scene.h"

#include <memory>
#include <string>

#include "boot/scene_table.h"
#include "boot/views/view_load.h"
#include "boot/views/view_refund_energy.h"
#include "boot/views/view_select_language.h"
#include "data/daily/daily_definition.h"
#include "data/levels/level_list.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/platform/ar_framework.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/prefs.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/toggle.h"
#include "framework/behaviours/canvas_layouter.h"
#include "framework/localisation/localized.h"
#include "framework/scenes/scene_link.h"
#include "framework/sound/sound_library.h"
#include "framework/sound/sounds.h"
#include "framework/time/time_provider.h"
#include "framework/ui_kit/ui_kit.h"
#include "overlay/bar_machine.h"
#include "overlay/bar_views.h"
#include "overlay/view_global_bars.h"
#include "overlay/view_privacy.h"
#include "run/views/camera_effects.h"
#include "scenes/daily/drone.h"
#include "services/analytics/social_events.h"
#include "services/ar/ar_support_checker.h"
#include "services/core/core_data.h"
#include "services/core/core_machine.h"
#include "state/battery/battery_caller.h"
#include "state/settings/settings_controller.h"
#include "state/upgrades/upgrade_table.h"
#include "state/upgrades/upgrades.h"

namespace Quorvin::Orvex::Core {

namespace {

// ---- ui helpers ----

using namespace UiKit;

// ---- the screens ----

void BuildLoadingView() {
    // The canvas numbers stack the screens: the top bars at 40, full pages at 50, loading at 100
    // over both, and the save notice at 200 over everything.
    ViewLoad* view = CanvasView<ViewLoad>("ViewLoad", 100, Palette::Background);
    Label(view->transform(), "Text", Band(0.45f, 0.55f), Key("loading.text"),
          {FontSize::Heading, Palette::TextMuted});
}

// Boxes are fractions of the parent, given as left, bottom, right, top with y growing upward, so
// the agree button at 0.07 to 0.16 sits near the bottom. The three link rows are 0.07 tall and
// step down by 0.09; a fourth would span 0.29 to 0.36 and run into the check row, whose top is at
// 0.32.
void BuildPrivacyView() {
    ViewPrivacy* view = CanvasView<ViewPrivacy>("ViewPrivacy", 50, Palette::Background);
    engine::Transform* t = view->transform();
    TitleBar(t, Key("privacy.title"));
    Label(t, "Text", Box(0.08f, 0.66f, 0.92f, 0.88f), Key("privacy.text"),
          {FontSize::Body, Palette::Text, engine::TextAnchor::UpperLeft});
    const LabelStyle link{FontSize::Body, Palette::Link};
    view->termsOfService = ButtonWithLabel(t, "TermsOfService", Box(0.08f, 0.56f, 0.92f, 0.63f),
                                           Key("privacy.termsOfService"), Palette::Surface, link);
    view->analyticsPolicy = ButtonWithLabel(t, "AnalyticsPolicy", Box(0.08f, 0.47f, 0.92f, 0.54f),
                                            Key("privacy.analyticsPolicy"), Palette::Surface, link);
    view->adNetworkPolicy = ButtonWithLabel(t, "AdNetworkPolicy", Box(0.08f, 0.38f, 0.92f, 0.45f),
                                            Key("privacy.adNetworkPolicy"), Palette::Surface, link);
    view->personalizedAds =
        CheckRow(t, "PersonalizedAds", Box(0.08f, 0.25f, 0.92f, 0.32f), Key("privacy.personalizedAds"));
    view->agree = ButtonWithLabel(t, "Agree", Box(0.15f, 0.07f, 0.85f, 0.16f), Key("privacy.agree"));
}

void BuildLanguageView() {
    ViewSelectLanguage* view = CanvasView<ViewSelectLanguage>("ViewSelectLanguage", 50, Palette::Background);
    engine::Transform* t = view->transform();
    TitleBar(t, Key("language.title"));
    // The view keeps the selectors in the order the list returns them.
    for (LanguageSelector* selector : LanguageList(t, 0.82f)) view->languages.push_back(selector);
    view->ok = ButtonWithLabel(t, "Ok", Box(0.15f, 0.07f, 0.85f, 0.16f), Key("language.ok"));
}

void BuildRefundView() {
    ViewRefundEnergy* view = CanvasView<ViewRefundEnergy>("ViewRefundEnergy", 50, Palette::Shade);
    engine::Transform* t = view->transform();
    // Two parents are in play here. The title and text lie in the card and use its fractions,
    // while the amount and the button lie in the view and use the whole screen's. The card spans
    // 0.25 to 0.75, so its text at 0.58 to 0.8 lands at 0.54 to 0.65 of the screen, just above the
    // amount, which ends at 0.52. Moving or resizing the card therefore moves only the first two.
    engine::Transform* card =
        Panel(t, "Card", Box(0.08f, 0.25f, 0.92f, 0.75f), Palette::Surface)->transform();
    TitleBar(card, Key("refund.title"), 0.18f);
    Label(card, "Text", Box(0.06f, 0.58f, 0.94f, 0.8f), Key("refund.text"));
    view->refundAmount = Label(t, "RefundAmount", Box(0.1f, 0.44f, 0.9f, 0.52f), Literal(""),
                               {FontSize::Title * 3 / 2, Palette::Energy});
    view->ok = ButtonWithLabel(t, "Ok", Box(0.2f, 0.29f, 0.8f, 0.37f), Key("refund.ok"), Palette::Positive);
    // The earlier tables sit inactive below the view: only their prices are read.
    engine::GameObject* versions = engine::GameObject::Create("Versions", t);
    // Switched off before the tables are built under it, so their objects are below an inactive
    // parent from the start. The view's list follows the order of the table names.
    versions->SetActive(false);
    for (const std::string& name : Upgrades::EarlierTableNames())
        view->versions.push_back(
            engine::Assets::Load<Upgrades::UpgradeTable>(name)->Build(name, versions->transform()));
}

// A line over every screen while the player's progress is kept in memory only (a save that could not be
// read nor moved aside, or another game using the data directory), for the whole session.
void BuildSaveNotice() {
    // Asked once, while the boot scene is built. When saving works no canvas is made at all, so a
    // later change would not bring the line up.
    if (engine::Prefs::Saving()) return;
    engine::Canvas* canvas = ScreenCanvas("SaveNoticeCanvas", 200, true);
    Label(canvas->transform(), "SaveNotice", Band(0.005f, 0.035f), Key("save.notSaving"),
          {FontSize::Small, Palette::Danger});
}

// ---- the overlay bar ----

// The bars' own animator: "showBack" and "showPilot" show or hide the back button and the pilot name,
// each on its own (four states, one for each pair of values). Both are shown until told otherwise.
const engine::AnimatorController* GlobalBarsMotion() {
    // Built on the first call and kept until the program ends, so the raw pointer handed out stays
    // valid and every caller shares one controller.
    static const std::unique_ptr<engine::AnimatorController> controller = [] {
        nlohmann::json states = nlohmann::json::array(), transitions = nlohmann::json::array();
        for (const bool back : {true, false}) {
            for (const bool pilot : {true, false}) {
                // Gives BackPilot, BackNoPilot, NoBackPilot and NoBackNoPilot. The default state
                // further down is named by its text, so a change to this scheme has to be made
                // there too.
                const std::string name =
                    std::string(back ? "Back" : "NoBack") + (pilot ? "Pilot" : "NoPilot");
                // Each state sets both objects, so entering it leaves nothing over from the state
                // before. The single key at time 0 holds 1 for shown or 0 for hidden. In these
                // brace lists nlohmann makes an object of a list whose entries are all pairs
                // starting with a string and an array of others, which is why a key starting with
                // a number stays an array.
                states.push_back(
                    {{"name", name},
                     {"clip",
                      {{"curves",
                        {{{"path", "Back"}, {"property", "active"}, {"keys", {{0.0f, back ? 1.0f : 0.0f}}}},
                         {{"path", "Pilot"},
                          {"property", "active"},
                          {"keys", {{0.0f, pilot ? 1.0f : 0.0f}}}}}}}}});
                // Reached from any state when both conditions hold. The four pairs of conditions
                // cover every combination and exclude one another: with showBack false and
                // showPilot true only NoBackPilot matches. The parameters keep their values, so
                // without the ban on self transitions the matching state could be entered again
                // and again.
                transitions.push_back({{"from", "*"},
                                       {"to", name},
                                       {"canTransitionToSelf", false},
                                       {"conditions",
                                        {{{"parameter", "showBack"}, {"mode", back ? "if" : "ifNot"}},
                                         {{"parameter", "showPilot"}, {"mode", pilot ? "if" : "ifNot"}}}}});
            }
        }
        const nlohmann::json data = {{"parameters",
                                      {{{"name", "showBack"}, {"type", "bool"}, {"default", true}},
                                       {{"name", "showPilot"}, {"type", "bool"}, {"default", true}}}},
                                     {"defaultState", "BackPilot"},
                                     {"states", states},
                                     {"transitions", transitions}};
        return engine::AnimatorController::FromJson(data, "GlobalBars");
    }();
    return controller.get();
}

// The top bars: a strip along the top of the screen, so that the screen below stays reachable.
engine::Canvas* BuildGlobalBars() {
    // The strip object carries the view and the animator, and the pieces are its children, so
    // their boxes are fractions of the strip and not of the screen. The back button's 0.12 to 0.88
    // of a strip spanning 0.93 to 1.0 is about 0.938 to 0.992 of the screen's height.
    engine::Canvas* canvas = ScreenCanvas("ViewGlobalBarsCanvas", 40, true);
    engine::Image* strip = Panel(canvas->transform(), "ViewGlobalBars", Band(0.93f, 1.0f), Palette::TitleBar);
    engine::GameObject* object = strip->gameObject();
    Bar::ViewGlobalBars* view = AddView<Bar::ViewGlobalBars>(*object);
    engine::Animator* motion = object->AddComponent<engine::Animator>();
    motion->SetRuntimeAnimatorController(GlobalBarsMotion());
    view->canvasAnim = motion;
    engine::Transform* t = object->transform();
    const LabelStyle small{FontSize::Small - 8};
    // The names "Back" and "Pilot" are the paths the animator's curves look for below the strip.
    // Renaming either child without its curve would leave it out of the show and hide states.
    view->back = ButtonWithLabel(t, "Back", Box(0.01f, 0.12f, 0.11f, 0.88f), Literal("<"),
                                 Palette::SurfaceRaised, {FontSize::Heading});
    view->pilot = Label(t, "Pilot", Box(0.12f, 0.1f, 0.29f, 0.9f), Literal(""),
                        {FontSize::Small, Palette::Text, engine::TextAnchor::MiddleLeft});
    view->btnCoins = PlainButton(t, "Coins", Box(0.30f, 0.12f, 0.46f, 0.88f), Palette::Surface);
    Icon(view->btnCoins->transform(), "Icon", Box(0.04f, 0.15f, 0.28f, 0.85f), Sprites::Glimcoin);
    view->coins = Label(view->btnCoins->transform(), "CoinsCount", Box(0.3f, 0.0f, 0.96f, 1.0f), Literal("0"),
                        {FontSize::Small, Palette::Glimcoin, engine::TextAnchor::MiddleLeft});
    view->coinsAnim = view->btnCoins->gameObject()->AddComponent<engine::Animator>();
    // The pieces fill the strip from left to right with gaps of about 0.01 or less, so widening
    // one means narrowing a neighbour.
    Icon(t, "EnergyIcon", Box(0.465f, 0.22f, 0.505f, 0.78f), Sprites::WalletEnergy);
    view->energy = Label(t, "EnergyCount", Box(0.51f, 0.1f, 0.63f, 0.9f), Literal("0"),
                         {FontSize::Small, Palette::Energy, engine::TextAnchor::MiddleLeft});
    view->profile = ButtonWithLabel(t, "Profile", Box(0.64f, 0.12f, 0.75f, 0.88f), Key("bar.profile"),
                                    Palette::SurfaceRaised, small);
    view->upgrades = ButtonWithLabel(t, "Upgrades", Box(0.76f, 0.12f, 0.875f, 0.88f), Key("bar.upgrades"),
                                     Palette::SurfaceRaised, small);
    view->settings = ButtonWithLabel(t, "Settings", Box(0.885f, 0.12f, 0.99f, 0.88f), Key("bar.settings"),
                                     Palette::SurfaceRaised, small);
    return canvas;
}

// Copies the settings and the level list from the core once, so both must be loaded before this
// call. Either may be null when its content could not be read.
void BuildOverlayBar(const CoreMachine& core) {
    engine::Canvas* bars = BuildGlobalBars();
    Bar::BuildBarViews();
    engine::GameObject* object = engine::GameObject::Create("Bar");
    Bar::BarMachine* bar = object->AddComponent<Bar::BarMachine>();
    bar->context.gameSettings = core.data != nullptr ? core.data->gameSettings : nullptr;
    bar->context.levelList = core.levelList;
    object->AddComponent<CanvasLayouter>()->canvases.emplace_back(bars);
}

// ---- the core ----

std::shared_ptr<engine::AudioMixer> GameMixer() {
    // A mixer that already exists under this name is returned as it is, so a repeated call adds no
    // second set of groups, parameters or snapshots.
    if (std::shared_ptr<engine::AudioMixer> existing = engine::AudioMixer::Find("GameMixer")) return existing;
    std::shared_ptr<engine::AudioMixer> mixer = engine::AudioMixer::Create("GameMixer");
    // Volumes are in decibels: 0 leaves the level unchanged and -80 is practically silent. The
    // groups below refer to these parameters by the same text.
    for (const char* parameter : {"Music/Volume", "SFX/Volume", "Voice/Volume"})
        mixer->AddParameter(parameter, 0.0f);
    engine::AudioMixerGroup* master = mixer->AddGroup("Master");
    mixer->AddGroup("Music", master, "Music/Volume");
    mixer->AddGroup("SFX", master, "SFX/Volume");
    mixer->AddGroup("Voice", master, "Voice/Volume");
    // The laser beams' hum: closed until a beam is on.
    mixer->AddParameter("LaserIdle", -80.0f);
    // Sits below the effects group, so the hum passes through both volumes: opening the laser
    // parameter to 0 still gives silence while the effects are turned down.
    mixer->AddGroup("Laser", mixer->FindGroup("SFX"), "LaserIdle");
    // The music dulls while the drone is invulnerable or on the jet.
    mixer->AddParameter("Music/Lowpass", 22000.0f, false);
    // Both snapshots set the cutoff, so going back to the normal one undoes the dulling. At 22000
    // Hz the filter lies above hearing and removes nothing audible; at 1800 Hz it takes away the
    // treble.
    mixer->AddSnapshot("Normal")->SetValue("Music/Lowpass", 22000.0f);
    mixer->AddSnapshot("Invulnerable")->SetValue("Music/Lowpass", 1800.0f);
    return mixer;
}

// Every effect and voice line as a prefab and a source below the core, which keeps them across scene
// loads; the sound player plays pooled copies and follows the player's settings.
void BuildSoundLibrary(engine::GameObject& core, const std::shared_ptr<engine::AudioMixer>& mixer) {
    // A failure in any of the three steps ends the remaining ones and is logged, and the boot goes
    // on. The settings source is set outside the block, so it is in place either way.
    try {
        const std::vector<SoundLibrary::Entry> library = SoundLibrary::Read();
        SoundLibrary::RegisterPrefabs(library, mixer);
        SoundLibrary::Build(core.transform(), library);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("The sound library could not be read: ") + e.what());
    }
    // The functions look up the settings each time they are asked, so a changed setting counts at
    // once and no pointer is kept. While there are no settings yet, sound counts as on.
    Sounds::SetSettingsSource(
        [] {
            Settings::Controller* settings = CoreMachine::Settings();
            return settings == nullptr || settings->SFX();
        },
        [] {
            Settings::Controller* settings = CoreMachine::Settings();
            return settings == nullptr || settings->Voice();
        });
}

}  // namespace

// The order matters in places: the mixer comes before the sound library that plays through it, and
// the core's data and levels come before the overlay bar, which copies their pointers.
void BuildBootScene(engine::Scene&) {
    engine::GameObject* clock = engine::GameObject::Create("TimeProvider");
    clock->AddComponent<TimeProvider>();
    // A root object of its own, not a child of the core, so it has to be kept across scene loads
    // separately.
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
    // These loads give null on failure, so whatever reads the data, the levels or the daily
    // definition from the core must check first. The upgrades are built only when their table was
    // loaded.
    machine->levelList = engine::Assets::TryLoad<Game::LevelList>(Game::LevelList::DefaultName);
    machine->daily = engine::Assets::TryLoad<Game::DailyDefinition>(Game::DailyDefinition::DefaultName);
    if (auto* table = engine::Assets::TryLoad<Upgrades::UpgradeTable>(Upgrades::UpgradeTable::CurrentName))
        machine->upgrades = table->Build("Upgrades", core->transform());
    engine::GameObject* drone = engine::GameObject::Create("Drone", core->transform());
    machine->drone = drone->AddComponent<Game::Drone>();
    LinkScenes(*machine);
    // The leading colons name the class in the global namespace. The core holds only these
    // functions and no pointer to an effect.
    machine->switchBloom = [](bool on) { ::CameraEffects::SwitchBloom(on); };
    machine->switchGlitch = [](bool on) { ::CameraEffects::SwitchGlitch(on); };

    // Paints the screen plain black. Its depth of -100 puts it before cameras of greater depth, so
    // they draw over it. It starts disabled and is reached through the machine's context by
    // whatever needs it on.
    engine::GameObject* clear = engine::GameObject::Create("ClearCamera", core->transform());
    engine::Camera* clearCamera = clear->AddComponent<engine::Camera>();
    clearCamera->clearFlags = engine::CameraClearFlags::SolidColor;
    clearCamera->backgroundColor = engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
    clearCamera->depth = -100.0f;
    clearCamera->SetEnabled(false);
    machine->context.clearCamera = clearCamera;

    Battery::BatteryCaller* caller = core->AddComponent<Battery::BatteryCaller>();
    // Passed as functions, so the battery and the state helper are looked up when needed and need
    // not exist at this point.
    caller->fetchBattery = [] { return CoreMachine::Battery(); };
    caller->fetchStateHelper = [] { return CoreMachine::StateHelper(); };

    // Tutorial and purchase reports to the social network, for the whole app.
    core->AddComponent<SocialEvents>();

    BuildSoundLibrary(*core, machine->mixer);
    // The click of every interactable button and toggle, in every scene the core outlives.
    core->AddComponent<AudioManager>();

    BuildOverlayBar(*machine);
    BuildSaveNotice();

    // The app's one AR session and the check of the phone's support, for the home and the scan scenes.
    engine::GameObject* ar = engine::GameObject::Create("ARSession");
    // Like the clock, this object stands outside the core and needs its own mark to outlive the
    // boot scene. The checker and the session share it, so they live and go together and the
    // checker's pointer stays good.
    engine::SceneManager::DontDestroyOnLoad(ar);
    ARSupportChecker* checker = ar->AddComponent<ARSupportChecker>();
    checker->arSession = ar->AddComponent<engine::ARSession>();
}

}  // namespace Quorvin::Orvex::Core
