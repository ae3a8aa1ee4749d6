// Sections: content | the screens | the scene
#include "scenes/endless/endless_scene.h"

#include <memory>
#include <string>
#include <vector>

#include "data/run/object_template.h"
#include "data/run/reward_ad.h"
#include "data/run/run_content.h"
#include "data/run/world_chunk.h"
#include "engine/animation/animator.h"
#include "engine/assets/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/json.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "framework/ui_kit/ui_kit.h"
#include "run/views/run_scene_kit.h"
#include "run/views/statistics_display.h"
#include "run/views/view_game_header.h"
#include "run/views/view_game_pause.h"
#include "run/views/view_game_rewarded_ad.h"
#include "run/views/view_low_performance.h"
#include "scenes/endless/game_endless_machine.h"
#include "scenes/endless/game_endless_states.h"
#include "scenes/endless/game_endless_views.h"

namespace Quorvin::Orvex::Game::Endless {

namespace {

namespace Kit = RunSceneKit;
namespace Palette = UiKit::Palette;
namespace FontSize = UiKit::FontSize;
using UiKit::Box;

// --- content -----------------------------------------------------------------------------------------

// The machine's authored values: the ramp, the bonuses offered for a rewarded video, the scenery and
// the power-ups the plan places.
struct EndlessDefinition {
    // Joined with the file name given to Assets::Load, this yields the content path, here
    // content/endless/Endless.json. RegisterLoaders registers the loader under the same string.
    static constexpr std::string_view Folder = "endless";
    // Measured in engine seconds, not in the sped-up time of the run. The initial values of these
    // fields double as the defaults for content that leaves them out.
    float timeUntilMaxTimeScale = 120.0f;
    float maxTimeScale = 2.0f;
    // Maps the share of the ramp's time to the share of the speed-up. With these defaults, 60 of
    // 120 seconds give 0.5, so the clock runs at 1 + 0.5 x (2 - 1) = 1.5.
    engine::AnimationCurve timeScaleCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    // Plain pointers to loaded assets that this struct does not own. The machine takes over the
    // same pointers, so the assets have to outlive the scene.
    std::vector<const AdReward*> adRewards;
    const WorldTheme* worldTheme = nullptr;
    std::vector<const PieceTemplate*> powerups;
};

// Reads one content file into a fresh definition. The numbers, the curve and both lists are
// optional, while the theme is read without a default. The assets named in the file are loaded
// here too, so their loaders have to be registered before this runs.
std::unique_ptr<EndlessDefinition> LoadDefinition(const nlohmann::json& data, const std::string&) {
    engine::JsonView v(data);
    auto d = std::make_unique<EndlessDefinition>();
    d->timeUntilMaxTimeScale = v.Float("timeUntilMaxTimeScale", d->timeUntilMaxTimeScale);
    // The negated comparison also catches a NaN, which a plain "<= 0" would let through. The ramp
    // divides by this time.
    if (!(d->timeUntilMaxTimeScale > 0.0f)) v.Member("timeUntilMaxTimeScale").Fail("expected a time above 0");
    d->maxTimeScale = v.Float("maxTimeScale", d->maxTimeScale);
    // A value below 1 would slow the clock down over the run: with 0.5 the ramp would end at half
    // speed. Exactly 1 is allowed and keeps the speed constant.
    if (!(d->maxTimeScale >= 1.0f)) v.Member("maxTimeScale").Fail("expected 1 or more");
    if (v.Has("timeScaleCurve")) d->timeScaleCurve = ReadCurve(v.Member("timeScaleCurve"));
    // Collects a list of names in file order. An absent field gives an empty list, so a mode
    // without bonuses or without power-ups is valid content.
    auto names = [&v](std::string_view field) {
        std::vector<std::string> out;
        if (!v.Has(field)) return out;
        engine::JsonView list = v.Member(field);
        for (size_t i = 0; i < list.Size(); ++i) out.push_back(list.Element(i).AsString());
        return out;
    };
    for (const std::string& name : names("adRewards"))
        d->adRewards.push_back(engine::Assets::Load<AdReward>(name));
    for (const std::string& name : names("powerups"))
        d->powerups.push_back(engine::Assets::Load<PieceTemplate>(name));
    d->worldTheme = engine::Assets::Load<WorldTheme>(v.String("worldTheme"));
    return d;
}

// --- the screens -------------------------------------------------------------------------------------

// The header's jet button: its group, the cooldown's fill and the button's animator.
void BuildJetButton(ViewGameHeader* header) {
    // Boxes run left, bottom, right, top. The names "Powerup" and "Jet" are part of the path in
    // EndlessScene::JetButton, so renaming either one means changing that constant as well.
    engine::GameObject* group = UiKit::Node(header->transform(), "Powerup", Box(0.78f, 0.8f, 0.96f, 0.87f));
    header->powerupGroup = group;
    engine::Transform* g = group->transform();
    header->powerup = Kit::Button(g, "Jet", UiKit::Fill, "endless.jet", Palette::SurfaceRaised);
    header->powerupAnimator = header->powerup->gameObject()->AddComponent<engine::Animator>();
    header->powerupFill = Kit::Picture(g, "Cooldown", Box(0.0f, 0.0f, 1.0f, 0.12f), Palette::Energy);
    // A filled image can be drawn in part, which lets this thin strip along the bottom edge of the
    // button show a cooldown as a bar that changes in width.
    header->powerupFill->SetType(engine::Image::Type::Filled);
    header->powerupFill->SetFillMethod(engine::Image::FillMethod::Horizontal);
}

// The pause offers only what this mode reads: resolution, sensitivity, resume, restart and home.
void BuildPause(engine::Transform* canvas) {
    // The view comes ready-made from the shared kit; what follows adapts it to this mode. The home
    // caption uses one text key both for the builder and for the view's own string, so the two
    // have to stay equal.
    ViewGamePause* view = Kit::BuildPause(canvas, "endless.home");
    view->quitToHomeString = "endless.home";
    view->canvasAnim = Kit::AnimatorNode(view->transform(), "Canvas");
    // The controls are switched off rather than destroyed, so the view's pointers to them stay
    // valid for code that reads them. The null check covers controls the view does not have.
    for (engine::Toggle* unused : {view->music, view->sfx, view->voice, view->bloom, view->glitch,
                                   view->replay, view->targetFPS30, view->targetFPS60})
        if (unused != nullptr) unused->gameObject()->SetActive(false);
}

// One row of the result: caption, this run's value and the best, with the row's new-best animator.
engine::Animator* StatRow(engine::Transform* t, const char* name, float bottom, const char* key,
                          engine::Text*& round, engine::Text*& best, engine::Color color) {
    // Each row is 0.08 high. The callers place the bottoms at 0.7, 0.6 and 0.5, which leaves a gap
    // of 0.02 between rows; a taller row would need new spacing there.
    engine::Image* row =
        Kit::Picture(t, name, Box(0.1f, bottom, 0.9f, bottom + 0.08f), Palette::SurfaceRaised);
    engine::Transform* r = row->transform();
    Kit::Label(r, "Caption", Box(0.04f, 0.55f, 0.6f, 0.95f), key,
               {FontSize::Small, Palette::TextMuted, engine::TextAnchor::MiddleLeft});
    // The two value labels get no text key because their numbers are unknown while the scene is
    // built. They go back to the caller through the reference parameters, the animator through the
    // return value.
    round = Kit::Label(r, "Round", Box(0.04f, 0.05f, 0.6f, 0.6f), nullptr,
                       {FontSize::Heading, color, engine::TextAnchor::MiddleLeft});
    Kit::Label(r, "BestCaption", Box(0.6f, 0.55f, 0.96f, 0.95f), "endless.result.best",
               {FontSize::Small, Palette::TextMuted, engine::TextAnchor::MiddleRight});
    best = Kit::Label(r, "Best", Box(0.6f, 0.05f, 0.96f, 0.6f), nullptr,
                      {FontSize::Body, Palette::Text, engine::TextAnchor::MiddleRight});
    return row->gameObject()->AddComponent<engine::Animator>();
}

// Puts two components on one object: the view, which holds labels and buttons, and the statistics
// display, which holds the animators and caption keys. The names "Restart", "Upgrades" and "Quit"
// have to match the Result constants in the header.
void BuildResult(engine::Transform* canvas) {
    auto* view = Kit::View<ViewGameEndlessResult>(canvas, "ViewGameEndlessResult", Kit::Backdrop::Shade);
    engine::Transform* t = view->transform();
    view->canvasAnim = Kit::AnimatorNode(t, "Canvas");
    Kit::Card(t, Box(0.06f, 0.12f, 0.93f, 0.93f));
    auto* stats = view->gameObject()->AddComponent<StatisticsDisplay>();
    stats->newPersonalBestString = "endless.result.newBest";
    stats->yourStats = "endless.result.title";
    stats->title = Kit::Label(t, "Title", Box(0.1f, 0.84f, 0.9f, 0.9f), nullptr, {FontSize::Heading});
    stats->titleAnimator = Kit::AnimatorNode(t, "TitleAnimator");
    view->statisticsDisplay = stats;
    // One call wires both components: the row's labels land in the view's fields and its animator
    // in the statistics display.
    stats->energyAnimator = StatRow(t, "EnergyRow", 0.7f, "endless.result.energy", view->roundEnergy,
                                    view->bestEnergy, Palette::Energy);
    stats->distanceAnimator = StatRow(t, "DistanceRow", 0.6f, "endless.result.distance", view->roundDistance,
                                      view->bestDistance, Palette::Text);
    stats->scoreAnimator = StatRow(t, "ScoreRow", 0.5f, "endless.result.score", view->roundScore,
                                   view->bestScore, Palette::Glimcoin);
    // The score row's animator is reachable from both components; it is the same object, not a
    // second one.
    view->scoreAnimator = stats->scoreAnimator;
    Kit::Label(t, "WalletCaption", Box(0.1f, 0.43f, 0.5f, 0.47f), "endless.result.wallet",
               {FontSize::Small, Palette::TextMuted, engine::TextAnchor::MiddleRight});
    view->walletEnergy = Kit::Label(t, "Wallet", Box(0.52f, 0.43f, 0.9f, 0.47f), nullptr,
                                    {FontSize::Small, Palette::Energy, engine::TextAnchor::MiddleLeft});
    view->restart = Kit::Button(t, "Restart", Box(0.12f, 0.31f, 0.88f, 0.39f), "run.restart");
    view->upgrades = Kit::Button(t, "Upgrades", Box(0.12f, 0.22f, 0.49f, 0.29f), "endless.upgrades",
                                 Palette::SurfaceRaised);
    view->quit =
        Kit::Button(t, "Quit", Box(0.51f, 0.22f, 0.88f, 0.29f), "endless.home", Palette::SurfaceRaised);
}

// The granted-bonus pop-up: hidden until "Show", then up for the two seconds the results give it.
const engine::AnimatorController* GrantedMotion() {
    // Built on the first call and kept until the program ends. Animators receive a plain pointer
    // to it, so it must outlive each scene that uses it. The names listed are the parts that it
    // moves, and "Icon" and "Description" have to match the objects made in BuildAdScreens.
    static const std::unique_ptr<engine::AnimatorController> controller =
        Kit::PopUpMotion({"Shade", "Card", "Icon", "Description"}, 2.0f, "EndlessGrantedBonus");
    return controller.get();
}

// Builds the offer and the confirmation as two separate views. Their icons and texts start without
// content, since which reward they describe is decided during play. "Watch" and "Back" are fixed
// by the Offer constants in the header.
void BuildAdScreens(engine::Transform* canvas) {
    auto* offer = Kit::View<ViewGameRewardedAd>(canvas, "ViewGameRewardedAd", Kit::Backdrop::Shade);
    engine::Transform* o = offer->transform();
    Kit::Card(o, Box(0.08f, 0.25f, 0.92f, 0.75f), "endless.ad.offer");
    // The reward's icon in its own colours and shape.
    offer->icon = Kit::Picture(o, "Icon", Box(0.4f, 0.58f, 0.6f, 0.66f), engine::Color(1.0f));
    // The box need not have the proportions of the icon, so without this the picture would be
    // stretched to fill it.
    offer->icon->SetPreserveAspect(true);
    offer->title = Kit::Label(o, "RewardTitle", Box(0.12f, 0.5f, 0.88f, 0.56f), nullptr, {FontSize::Heading});
    offer->description = Kit::Label(o, "Description", Box(0.12f, 0.42f, 0.88f, 0.5f), nullptr,
                                    {FontSize::Body, Palette::TextMuted});
    offer->watch =
        Kit::Button(o, "Watch", Box(0.15f, 0.32f, 0.85f, 0.39f), "endless.ad.watch", Palette::Positive);
    offer->back =
        Kit::Button(o, "Back", Box(0.3f, 0.27f, 0.7f, 0.31f), "endless.ad.decline", Palette::SurfaceRaised);

    // The granted bonus shows through its animator alone, so its shade is one of the parts it shows.
    auto* granted =
        Kit::View<ViewGameAquiredAdReward>(canvas, "ViewGameAquiredAdReward", Kit::Backdrop::None);
    engine::Transform* g = granted->transform();
    engine::Animator* anim = g->gameObject()->AddComponent<engine::Animator>();
    anim->SetRuntimeAnimatorController(GrantedMotion());
    granted->animator = anim;
    Kit::ShadeLayer(g);
    Kit::Card(g, Box(0.1f, 0.4f, 0.9f, 0.6f), "endless.ad.granted");
    granted->icon = Kit::Picture(g, "Icon", Box(0.42f, 0.5f, 0.58f, 0.56f), engine::Color(1.0f));
    granted->icon->SetPreserveAspect(true);
    granted->description =
        Kit::Label(g, "Description", Box(0.12f, 0.42f, 0.88f, 0.49f), nullptr, {FontSize::Body});
}

// Handed to Kit::BuildRunScene as the builder of the canvas contents. The views become children of
// that canvas, which gives the paths in the header their "EndlessUI/View..." form. The header view
// is returned because the kit's builder expects it.
ViewGameHeader* BuildScreens(engine::Transform* t) {
    ViewGameHeader* header = Kit::BuildHeader(t, "Energy", false);
    BuildJetButton(header);
    BuildResult(t);
    BuildAdScreens(t);
    Kit::BuildLowPerformance(t);
    BuildPause(t);
    return header;
}

}  // namespace

// Has to run before Build, which loads an EndlessDefinition, and loading that in turn loads the
// rewards it names.
void EndlessScene::RegisterLoaders() {
    RegisterAdRewardLoader();
    engine::Assets::RegisterLoader<EndlessDefinition>(std::string(EndlessDefinition::Folder), LoadDefinition);
}

// --- the scene ---------------------------------------------------------------------------------------

void EndlessScene::Build(engine::Scene&) {
    // Loaded before anything is built, so the content is read before any object of the scene
    // exists.
    const EndlessDefinition* definition = engine::Assets::Load<EndlessDefinition>(Definition);
    GameEndlessMachine* machine = Kit::BuildRunScene<GameEndlessMachine>(
        {.canvasName = "EndlessUI", .machineName = "EndlessMachine", .replays = false}, BuildScreens);
    // The values go onto the machine, not into its context: GameEndlessMachine::Start copies them
    // over. They therefore have to be in place before Start runs. The two lists are copied as
    // lists of pointers, so the assets themselves are shared.
    machine->timeUntilMaxTimeScale = definition->timeUntilMaxTimeScale;
    machine->maxTimeScale = definition->maxTimeScale;
    machine->timeScaleCurve = definition->timeScaleCurve;
    machine->adRewards = definition->adRewards;
    machine->worldTheme = definition->worldTheme;
    machine->powerups = definition->powerups;
}

}  // namespace Quorvin::Orvex::Game::Endless
