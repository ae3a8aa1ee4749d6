// Sections: widgets · the run's canvas and screens · the drone's rig
#include "run/views/run_scene_kit.h"

#include <memory>
#include <string>

#include "data/run/game_settings.h"
#include "data/run/run_content.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/image_effects.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "framework/behaviours/material_colors.h"
#include "framework/behaviours/transform_helpers.h"
#include "run/entities/entity_kinds.h"
#include "run/laser/global_laser.h"
#include "run/player/player_entity.h"
#include "run/views/camera_effects.h"
#include "run/views/invulnerable_sound.h"
#include "run/views/view_game_header.h"
#include "run/views/view_game_pause.h"
#include "run/views/view_game_sharing.h"
#include "run/views/view_low_performance.h"
#include "services/video/video_recorder.h"

namespace Quorvin::Orvex::Game::RunSceneKit {

namespace Palette = UiKit::Palette;
namespace FontSize = UiKit::FontSize;

namespace {
constexpr engine::Color kHeaderBar{0.04f, 0.05f, 0.10f, 0.55f};
constexpr engine::Color kTrack{0.04f, 0.05f, 0.10f, 0.6f};
// The two backdrops a screen can lay over the run: kShade covers it at 0.72 opacity, kDim at 0.3,
// so that much more of the flight shows through.
constexpr engine::Color kShade{0.02f, 0.03f, 0.07f, 0.72f};
constexpr engine::Color kDim{0.02f, 0.03f, 0.07f, 0.3f};
// Opaque, as it is the box or track that a check or fill is drawn on; it is what remains to be
// seen when the widget is off or at its minimum.
constexpr engine::Color kMarkOff{0.09f, 0.11f, 0.19f, 1.0f};
}  // namespace

// --- widgets -----------------------------------------------------------------------------------------

engine::Text* Label(engine::Transform* parent, const char* name, Anchors anchors, const char* key,
                    UiKit::LabelStyle style) {
    // A null key is allowed and selects a literal in place of a keyed text. The header's numbers
    // are made this way, since they change during the run and have no key of their own.
    return UiKit::Label(parent, name, anchors, key != nullptr ? UiKit::Key(key) : UiKit::Literal(""), style);
}

engine::Image* Picture(engine::Transform* parent, const char* name, Anchors anchors, engine::Color color) {
    engine::Image* image = UiKit::Panel(parent, name, anchors, color);
    // Pictures are decoration. A check or fill lies on top of its row, and with raycasts left on
    // it would be hit in place of the row that carries the widget.
    image->SetRaycastTarget(false);
    return image;
}

engine::Button* Button(engine::Transform* parent, const char* name, Anchors anchors, const char* key,
                       engine::Color color) {
    return UiKit::ButtonWithLabel(parent, name, anchors,
                                  key != nullptr ? UiKit::Key(key) : UiKit::Literal(""), color);
}

namespace {
// The row's background (the widget's own hit area), its label and the mark at its right.
engine::GameObject* Row(engine::Transform* parent, const char* name, float bottom, float height,
                        const char* key, Anchors markAnchors, engine::Image*& mark) {
    // Made with Panel and not with Picture, which would switch raycasts off and leave the toggle
    // or slider without a surface to press. The boxes of the label and the mark below are
    // fractions of this row, not of the screen.
    engine::Image* row =
        UiKit::Panel(parent, name, Box(0.1f, bottom, 0.9f, bottom + height), Palette::SurfaceRaised);
    Label(row->transform(), "Label", Box(0.04f, 0.0f, 0.6f, 1.0f), key,
          {FontSize::Small, Palette::Text, engine::TextAnchor::MiddleLeft});
    // The mark goes back through the reference while the row's object is the result: callers put
    // the widget on the row but draw its state inside the mark.
    mark = Picture(row->transform(), "Mark", markAnchors, kMarkOff);
    return row->gameObject();
}
}  // namespace

// Turns the row's mark into a box with a check inside. Nothing here connects the check to the
// toggle directly; the WidgetMark on the same object copies the state over, so the two pointers
// set on it are what keeps the picture true to the value.
engine::Toggle* ToggleRow(engine::Transform* parent, const char* name, float bottom, const char* key) {
    engine::Image* box = nullptr;
    engine::GameObject* row = Row(parent, name, bottom, 0.05f, key, Box(0.84f, 0.18f, 0.97f, 0.82f), box);
    engine::Image* check =
        Picture(box->transform(), "Check", Box(0.1f, 0.15f, 0.9f, 0.85f), Palette::Positive);
    engine::Toggle* toggle = row->AddComponent<engine::Toggle>();
    WidgetMark* mark = row->AddComponent<WidgetMark>();
    mark->toggle = toggle;
    mark->mark = check;
    return toggle;
}

// Wired like ToggleRow, with a fill in place of the check. The fill is made a horizontal Filled
// image because WidgetMark expresses the slider's position as a fill amount and leaves the image's
// size alone.
engine::Slider* SliderRow(engine::Transform* parent, const char* name, float bottom, const char* key) {
    engine::Image* track = nullptr;
    engine::GameObject* row = Row(parent, name, bottom, 0.045f, key, Box(0.5f, 0.35f, 0.97f, 0.65f), track);
    engine::Image* fill = Picture(track->transform(), "Fill", UiKit::Fill, Palette::Primary);
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    engine::Slider* slider = row->AddComponent<engine::Slider>();
    WidgetMark* mark = row->AddComponent<WidgetMark>();
    mark->slider = slider;
    mark->mark = fill;
    return slider;
}

engine::Animator* AnimatorNode(engine::Transform* parent, const char* name) {
    // The box has no extent because the node only carries the animator and draws nothing itself.
    // No controller is assigned here.
    return UiKit::Node(parent, name, Box(0.0f, 0.0f, 0.0f, 0.0f))->AddComponent<engine::Animator>();
}

engine::GameObject* ViewObject(engine::Transform* canvas, const char* name, Backdrop backdrop) {
    engine::GameObject* object = UiKit::Node(canvas, name, UiKit::Fill);
    // With Backdrop::None the object gets no image at all, which is how the header leaves the run
    // visible behind it. The CanvasGroup is added in either case, so a view can be faded as one
    // whole.
    if (backdrop != Backdrop::None)
        object->AddComponent<engine::Image>()->SetColor(backdrop == Backdrop::Shade ? kShade : kDim);
    object->AddComponent<engine::CanvasGroup>();
    return object;
}

// Builds a controller with two states that differ only in whether the listed parts are active.
// Hidden is the default, so the parts start switched off; Show leads to Shown from any state, and
// Shown falls back to Hidden by itself. The paths in `parts` are looked up from the object that
// carries the animator, so they must match the names below it.
std::unique_ptr<engine::AnimatorController> PopUpMotion(std::initializer_list<const char*> parts,
                                                        float seconds, const char* name) {
    auto clip = [&](bool on) {
        nlohmann::json curves = nlohmann::json::array();
        for (const char* path : parts)
            curves.push_back({{"path", path}, {"property", "active"}, {"keys", {{0.0f, on ? 1.0f : 0.0f}}}});
        return nlohmann::json{{"curves", curves}};
    };
    nlohmann::json shown = clip(true);
    // The curves have a single key at time 0 and so carry no duration of their own. The explicit
    // length gives the exit time something to measure: exitTime 1.0 means the whole clip, so with
    // `seconds` at 2 the parts stay up for about 2 s.
    shown["length"] = seconds;
    const nlohmann::json data = {
        // "isShown" is the flag every view's hide clears; the pop-up leaves on its own time instead.
        {"parameters", {{{"name", "Show"}, {"type", "trigger"}}, {{"name", "isShown"}, {"type", "bool"}}}},
        {"defaultState", "Hidden"},
        {"states", {{{"name", "Hidden"}, {"clip", clip(false)}}, {{"name", "Shown"}, {"clip", shown}}}},
        {"transitions",
         {{{"from", "*"}, {"to", "Shown"}, {"conditions", {{{"parameter", "Show"}, {"mode", "if"}}}}},
          {{"from", "Shown"}, {"to", "Hidden"}, {"exitTime", 1.0f}}}}};
    return engine::AnimatorController::FromJson(data, name);
}

engine::Image* ShadeLayer(engine::Transform* view) {
    // Built without Picture, so raycasts are not switched off here as they are for the
    // decorations.
    engine::Image* shade = UiKit::Node(view, "Shade", UiKit::Fill)->AddComponent<engine::Image>();
    shade->SetColor(kShade);
    return shade;
}

engine::Image* Card(engine::Transform* view, Anchors anchors, const char* titleKey) {
    // The card is only a background. Screens put their rows and buttons on the view, not on the
    // card, so those boxes are fractions of the view; the card has to be made before them to lie
    // behind. Only the title is a child of the card and is measured against it.
    engine::Image* card = Picture(view, "Card", anchors, Palette::Surface);
    if (titleKey != nullptr)
        Label(card->transform(), "Title", Box(0.05f, 0.9f, 0.95f, 0.98f), titleKey,
              {FontSize::Heading, Palette::Text, engine::TextAnchor::MiddleCenter});
    return card;
}

// Polls the widget instead of listening to it, so the picture follows a value set from code as
// well as one set by a press. Running late in the frame lets it pick up changes made during that
// frame's updates. The row builders set either the toggle or the slider, and the other stays null
// and is skipped. A slider from 0.5 to 1 standing at 0.75 has a normalized value of 0.5 and fills
// half its track.
void WidgetMark::LateUpdate() {
    if (mark == nullptr) return;
    if (toggle != nullptr) mark->SetEnabled(toggle->isOn());
    if (slider != nullptr) mark->SetFillAmount(slider->normalizedValue());
}

// --- the run's canvas and screens --------------------------------------------------------------------

RunCanvas BuildCanvas(const char* name) {
    RunCanvas out;
    out.root = UiKit::ScreenCanvas(name, 0)->transform();
    // Created before any screen, so that screens added to the same root later lie over it. It
    // covers the full canvas, which is why its raycasts are switched off: it must not take presses
    // meant for the interface. No texture is set here; the image and its rect are handed out for
    // whoever sizes and fills the render texture.
    engine::GameObject* image = UiKit::Node(out.root, "RunImage", UiKit::Fill);
    out.runImage = image->AddComponent<engine::RawImage>();
    out.runImage->SetRaycastTarget(false);
    out.runRect = image->GetComponent<engine::RectTransform>();
    return out;
}

ViewGameHeader* BuildHeader(engine::Transform* canvas, const char* scoreName, bool levelTitle) {
    // `scoreName` only names scene objects: "Score" would give "Score" and "ScoreIcon". The icon
    // and the colour are those of energy whatever name is passed.
    ViewGameHeader* header = View<ViewGameHeader>(canvas, "ViewGameHeader", Backdrop::None);
    engine::Transform* t = header->transform();
    Picture(t, "Bar", Box(0.0f, 0.915f, 1.0f, 1.0f), kHeaderBar);
    // Each number with its icon, in the colour of what it counts.
    UiKit::Icon(t, scoreName + std::string("Icon"), Box(0.025f, 0.932f, 0.085f, 0.982f),
                UiKit::Sprites::Energy);
    header->scoreCurrent = Label(t, scoreName, Box(0.095f, 0.925f, 0.3f, 0.99f), nullptr,
                                 {FontSize::Heading, Palette::Energy, engine::TextAnchor::MiddleLeft});
    // Gives the score a figure to show before the first value is reported.
    header->scoreCurrent->SetText("0");
    header->distance = Label(t, "Distance", Box(0.3f, 0.922f, 0.6f, 0.993f), nullptr,
                             {72, Palette::Text, engine::TextAnchor::MiddleRight});
    header->distanceDecimals = Label(t, "DistanceDecimals", Box(0.6f, 0.922f, 0.72f, 0.982f), nullptr,
                                     {FontSize::Small, Palette::TextMuted, engine::TextAnchor::MiddleLeft});
    UiKit::Icon(t, "DistanceIcon", Box(0.72f, 0.937f, 0.77f, 0.975f), UiKit::Sprites::Distance,
                Palette::TextMuted);
    UiKit::Icon(t, "WalletIcon", Box(0.03f, 0.886f, 0.075f, 0.913f), UiKit::Sprites::WalletEnergy);
    header->walletEnergy = Label(t, "Wallet", Box(0.085f, 0.885f, 0.3f, 0.915f), nullptr,
                                 {FontSize::Small, Palette::Energy, engine::TextAnchor::MiddleLeft});
    // Modes without a level title get neither the icon nor the label, and header->levelTitle is
    // then not assigned here, so code that writes the title has to allow for that.
    if (levelTitle) {
        UiKit::Icon(t, "LevelIcon", Box(0.425f, 0.888f, 0.46f, 0.912f), UiKit::Sprites::Level,
                    Palette::TextMuted);
        header->levelTitle = Label(t, "Level", Box(0.47f, 0.885f, 0.7f, 0.915f), nullptr,
                                   {FontSize::Small, Palette::TextMuted, engine::TextAnchor::MiddleLeft});
    }
    header->effectsAnimator = AnimatorNode(t, "Effects");
    header->pause = UiKit::ButtonWithLabel(t, "Pause", Box(0.86f, 0.93f, 0.96f, 0.985f), UiKit::Literal("II"),
                                           Palette::SurfaceRaised);
    return header;
}

namespace {
// One row of a settings card: a toggle or a slider, its object's name and its label's key.
struct SettingRow {
    // Points at a field of the view, so that SettingRows can store the widget it creates straight
    // into it. In each table entry one of the two pointers is set and the other is null, and that
    // choice decides which kind of row is built.
    engine::Toggle** toggle;
    engine::Slider** slider;
    const char* name;
    const char* key;
};

// The rows down the card from `top`, one under the other.
template <size_t N>
void SettingRows(engine::Transform* t, const SettingRow (&rows)[N], float top) {
    // Slightly more than a row's height, 0.05 for a toggle and 0.045 for a slider, so neighbouring
    // rows keep a gap of 0.005 or 0.01. Raising a row height past this step would make rows
    // overlap.
    constexpr float kStep = 0.055f;
    // `top` is the bottom edge of the first row, not its upper edge: with 0.84 a first toggle row
    // covers 0.84 to 0.89.
    float bottom = top;
    for (const SettingRow& row : rows) {
        if (row.toggle != nullptr) *row.toggle = ToggleRow(t, row.name, bottom, row.key);
        if (row.slider != nullptr) *row.slider = SliderRow(t, row.name, bottom, row.key);
        bottom -= kStep;
    }
}
}  // namespace

ViewGamePause* BuildPause(engine::Transform* canvas, const char* levelSelectKey) {
    ViewGamePause* view = View<ViewGamePause>(canvas, "ViewGamePause", Backdrop::Shade);
    engine::Transform* t = view->transform();
    Card(t, Box(0.05f, 0.11f, 0.95f, 0.96f), "run.pause.title");
    // The order here is the order down the card. Eleven rows starting at 0.84 put the last one at
    // 0.84 - 10 x 0.055 = 0.29, just above the Resume button, which ends at 0.27. A twelfth would
    // start at 0.235 and run into that button, so adding a setting means moving something else.
    const SettingRow rows[] = {
        {&view->music, nullptr, "Music", "run.settings.music"},
        {&view->sfx, nullptr, "Sfx", "run.settings.sfx"},
        {&view->voice, nullptr, "Voice", "run.settings.voice"},
        {&view->bloom, nullptr, "Bloom", "run.settings.bloom"},
        {&view->glitch, nullptr, "Glitch", "run.settings.glitch"},
        {&view->replay, nullptr, "Replay", "run.settings.replay"},
        {&view->targetFPS30, nullptr, "TargetFPS30", "run.settings.fps30"},
        {&view->targetFPS60, nullptr, "TargetFPS60", "run.settings.fps60"},
        {&view->dynamicResolution, nullptr, "DynamicResolution", "run.settings.dynamicResolution"},
        {nullptr, &view->renderTextureScaleSlider, "RenderScale", "run.settings.renderScale"},
        {nullptr, &view->sensitivitySlider, "Sensitivity", "run.settings.sensitivity"}};
    SettingRows(t, rows, 0.84f);
    view->resume = Button(t, "Resume", Box(0.1f, 0.2f, 0.9f, 0.27f), "run.resume", Palette::Primary);
    view->restart =
        Button(t, "Restart", Box(0.1f, 0.13f, 0.49f, 0.19f), "run.restart", Palette::SurfaceRaised);
    view->quit = Button(t, "Quit", Box(0.51f, 0.13f, 0.9f, 0.19f), levelSelectKey, Palette::Danger);
    // Relies on the button's label being its first child. Anything inserted before the label would
    // make this lookup return another object's text, or null.
    view->quitText = view->quit->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>();
    view->back = UiKit::ButtonWithLabel(t, "Back", Box(0.07f, 0.905f, 0.2f, 0.95f), UiKit::Literal("<"),
                                        Palette::SurfaceRaised);
    // Keeps the key and not the displayed text, the same key the quit button's label was built
    // with.
    view->levelSelectString = levelSelectKey;
    return view;
}

ViewGameSharing* BuildSharing(engine::Transform* canvas) {
    ViewGameSharing* sharing = View<ViewGameSharing>(canvas, "ViewGameSharing", Backdrop::Shade);
    engine::Transform* s = sharing->transform();
    // The card reaches from 0.15 to 0.8, and the buttons step down inside it by 0.1 with a height
    // of 0.08, which leaves gaps of 0.02.
    Card(s, Box(0.06f, 0.15f, 0.94f, 0.8f), "defined.share");
    sharing->shareSquare = Button(s, "ShareSquare", Box(0.1f, 0.6f, 0.9f, 0.68f), "defined.share.square");
    sharing->shareTall = Button(s, "ShareTall", Box(0.1f, 0.5f, 0.9f, 0.58f), "defined.share.tall");
    sharing->shareWide = Button(s, "ShareWide", Box(0.1f, 0.4f, 0.9f, 0.48f), "defined.share.wide");
    // The replay button's face is the share image: bright while replays are recorded, dim when they
    // are off; its icon dims with it.
    sharing->shareReplay =
        Button(s, "ShareReplay", Box(0.1f, 0.3f, 0.9f, 0.38f), "defined.share.replay", Palette::Text);
    sharing->shareImage = sharing->shareReplay->gameObject()->GetComponent<engine::Image>();
    sharing->shareIconImage =
        UiKit::Icon(sharing->shareReplay->transform(), "Icon", Box(0.04f, 0.15f, 0.16f, 0.85f), "icon_replay",
                    Palette::TextOnLight);
    // The icon was added after the button was built, so child 0 is still the label. Creating the
    // icon first would break this lookup.
    if (auto* label =
            sharing->shareReplay->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>())
        label->SetColor(Palette::Text);
    sharing->shareText = Label(s, "ShareText", Box(0.1f, 0.22f, 0.9f, 0.28f), nullptr, {FontSize::Small});
    return sharing;
}

ViewLowPerformance* BuildLowPerformance(engine::Transform* canvas) {
    ViewLowPerformance* view = View<ViewLowPerformance>(canvas, "ViewLowPerformance", Backdrop::Shade);
    engine::Transform* t = view->transform();
    Card(t, Box(0.05f, 0.1f, 0.95f, 0.9f), "run.lowPerformance.title");
    Label(t, "Text", Box(0.1f, 0.78f, 0.9f, 0.86f), "tutorial.lowPerformance", {FontSize::Body});
    // The first six rows repeat settings of the pause screen under the same keys, so both screens
    // share their wording; only DontAskAgain is particular to this one. Seven rows from 0.71 end
    // at 0.71 - 6 x 0.055 = 0.38, well above the buttons, whose upper edge is at 0.21.
    const SettingRow rows[] = {
        {&view->bloom, nullptr, "Bloom", "run.settings.bloom"},
        {&view->glitch, nullptr, "Glitch", "run.settings.glitch"},
        {&view->targetFPS30, nullptr, "TargetFPS30", "run.settings.fps30"},
        {&view->targetFPS60, nullptr, "TargetFPS60", "run.settings.fps60"},
        {&view->dynamicResolution, nullptr, "DynamicResolution", "run.settings.dynamicResolution"},
        {nullptr, &view->renderTextureScaleSlider, "RenderScale", "run.settings.renderScale"},
        {&view->dontAskAgain, nullptr, "DontAskAgain", "run.settings.dontAskAgain"}};
    SettingRows(t, rows, 0.71f);
    view->back = Button(t, "Back", Box(0.1f, 0.14f, 0.48f, 0.21f), "tutorial.back", Palette::SurfaceRaised);
    view->ok = Button(t, "Ok", Box(0.52f, 0.14f, 0.9f, 0.21f), "tutorial.ok", Palette::Primary);
    return view;
}

// --- the drone's rig ---------------------------------------------------------------------------------

namespace {
template <class T>
T* Add(const char* name, engine::Transform* parent) {
    // The new object is not returned separately; it is reached through the component.
    return engine::GameObject::Create(name, parent)->AddComponent<T>();
}

// A short puff around the drone each time the run plays it.
engine::ParticleSystem* Puff(engine::Transform* drone, const char* name, engine::Color color, float size) {
    // Neither starts by itself nor repeats, so each Play gives one burst. Emission lasts 0.4 s and
    // a particle lives 0.4 s, so the last ones are gone about 0.8 s after the start. At speed 2.5
    // a particle covers about 2.5 x 0.4 = 1 unit in its life.
    engine::ParticleSystem* puff = Add<engine::ParticleSystem>(name, drone);
    puff->main.playOnAwake = false;
    puff->main.loop = false;
    puff->main.duration = 0.4f;
    puff->main.startLifetime = 0.4f;
    puff->main.startSpeed = 2.5f;
    puff->main.startSize = size;
    puff->main.startColor = color;
    return puff;
}

// A see-through sphere around the drone, hidden until its animator shows it.
engine::GameObject* Bubble(engine::Transform* parent, const char* name, engine::Color color, float scale) {
    // The mesh is created on the first call and shared by later bubbles, which differ only in
    // scale and material.
    static const std::shared_ptr<engine::Mesh> sphere = engine::Mesh::CreateSphere();
    engine::GameObject* bubble = engine::GameObject::Create(name, parent);
    bubble->transform()->SetLocalScale(engine::Vector3{scale});
    bubble->AddComponent<engine::MeshFilter>()->SetSharedMesh(sphere);
    // The material's key contains the bubble's name, "drone#Bubble" for the shield, so bubbles
    // with different names ask for different materials and can keep their own colours. Reusing a
    // name with another colour would put both colours on one key.
    std::shared_ptr<engine::Material> material = engine::Material::Shared(std::string("drone#") + name);
    material->SetColor(color);
    bubble->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(std::move(material));
    // From here on the "active" curves of the controllers switch it, finding it by name below the
    // animator. Renaming a bubble in BuildPlayer therefore means changing the paths in
    // ShieldMotion or DroneEffectsMotion too.
    bubble->SetActive(false);
    return bubble;
}

nlohmann::json Shows(const char* path, bool on) {
    // One key at time 0 holds the value for the whole clip. The states use it for both on and off,
    // so that entering an off state really hides what the state before it had shown.
    return {{"path", path}, {"property", "active"}, {"keys", {{0.0f, on ? 1.0f : 0.0f}}}};
}

// Scales from `from` to `to` at half time and back again. Ending on the starting value lets a
// looping clip repeat without a jump. Pulse("Bubble", 1.35, 1.45, 1.2) is at 1.35 at 0 s, 1.45 at
// 0.6 s and 1.35 again at 1.2 s; the three equal numbers after each time are the x, y and z scale.
nlohmann::json Pulse(const char* path, float from, float to, float seconds) {
    return {{"path", path},
            {"property", "scale"},
            {"keys", {{0.0f, from, from, from}, {seconds * 0.5f, to, to, to}, {seconds, from, from, from}}}};
}

// The shield's animator: "Active" raises the bubble around the drone; "TakeDamage" makes it flare
// once (the shield held a hit).
const engine::AnimatorController* ShieldMotion() {
    // Built once, on the first call. The static pointer owns the controller for the rest of the
    // program, so callers hold the raw pointer without owning it, and players built later share
    // it. Clearing "Active" leads to Off from any state, even in the middle of a flare. Hit can be
    // entered only from On and goes back there when its 0.3 s pulse has played.
    static const std::unique_ptr<engine::AnimatorController> controller = [] {
        const nlohmann::json data = {
            {"parameters",
             {{{"name", "Active"}, {"type", "bool"}}, {{"name", "TakeDamage"}, {"type", "trigger"}}}},
            {"defaultState", "Off"},
            {"states",
             {{{"name", "Off"}, {"clip", {{"curves", {Shows("Bubble", false)}}}}},
              {{"name", "On"},
               {"clip",
                {{"loop", true}, {"curves", {Shows("Bubble", true), Pulse("Bubble", 1.35f, 1.45f, 1.2f)}}}}},
              {{"name", "Hit"},
               {"clip", {{"curves", {Shows("Bubble", true), Pulse("Bubble", 1.4f, 1.9f, 0.3f)}}}}}}},
            {"transitions",
             {{{"from", "*"}, {"to", "Off"}, {"conditions", {{{"parameter", "Active"}, {"mode", "ifNot"}}}}},
              {{"from", "Off"}, {"to", "On"}, {"conditions", {{{"parameter", "Active"}, {"mode", "if"}}}}},
              {{"from", "On"},
               {"to", "Hit"},
               {"conditions", {{{"parameter", "TakeDamage"}, {"mode", "if"}}}}},
              {{"from", "Hit"}, {"to", "On"}, {"exitTime", 1.0f}}}}};
        return engine::AnimatorController::FromJson(data, "DroneShield");
    }();
    return controller.get();
}

// The drone's effects: while a star is active ("isInvulnerable") a golden glow pulses around it. The
// states the reset plays by name end it at once.
const engine::AnimatorController* DroneEffectsMotion() {
    // Only "isInvulnerable" decides the transitions, and they start from any state. Playing an off
    // state by name while the flag is still true would therefore let the glow come back, so a
    // reset has to clear the flag too. DroneJetOff is the target of no transition and is entered
    // by name alone.
    static const std::unique_ptr<engine::AnimatorController> controller = [] {
        const nlohmann::json off = {{"curves", {Shows("StarAura", false)}}};
        const nlohmann::json data = {
            {"parameters",
             {{{"name", "isInvulnerable"}, {"type", "bool"}},
              {{"name", "isJet"}, {"type", "bool"}},
              {{"name", "Health"}, {"type", "float"}},
              {{"name", "Spawned"}, {"type", "bool"}},
              {{"name", "hpDisabled"}, {"type", "bool"}},
              {{"name", "Despawn"}, {"type", "trigger"}}}},
            {"defaultState", "InvulnerableOff"},
            {"states",
             {{{"name", "InvulnerableOff"}, {"clip", off}},
              {{"name", "DroneJetOff"}, {"clip", off}},
              {{"name", "InvulnerableOn"},
               {"clip",
                {{"loop", true},
                 {"curves", {Shows("StarAura", true), Pulse("StarAura", 1.5f, 1.8f, 0.5f)}}}}}}},
            {"transitions",
             {{{"from", "*"},
               {"to", "InvulnerableOn"},
               {"conditions", {{{"parameter", "isInvulnerable"}, {"mode", "if"}}}}},
              {{"from", "*"},
               {"to", "InvulnerableOff"},
               {"conditions", {{{"parameter", "isInvulnerable"}, {"mode", "ifNot"}}}}}}}};
        return engine::AnimatorController::FromJson(data, "DroneEffects");
    }();
    return controller.get();
}

// A gauge up one side of the screen, emptying downwards as the health segment runs out.
engine::Image* HealthGauge(engine::Transform* header, const char* name, float left) {
    // The track comes first so that the gauge is drawn over it. The gauge is inset by 0.004 at the
    // sides and 0.003 at the ends, which leaves the track showing as a thin frame: with `left` at
    // 0.012 the track covers 0.012 to 0.034 and the gauge 0.016 to 0.030.
    Picture(header, (std::string(name) + "Track").c_str(), Box(left, 0.3f, left + 0.022f, 0.82f), kTrack);
    engine::Image* gauge =
        Picture(header, name, Box(left + 0.004f, 0.303f, left + 0.018f, 0.817f), Palette::Energy);
    gauge->SetType(engine::Image::Type::Filled);
    gauge->SetFillMethod(engine::Image::FillMethod::Vertical);
    return gauge;
}
}  // namespace

void AddReplayRecorder(PlayerEntity& player) {
    engine::GameObject* object = engine::GameObject::Create("Recorder");
    auto* recorder = object->AddComponent<Core::Video::Recorder>();
    // Copies the camera pointers as they are now, so the player's cameras must exist before this
    // is called. They are listed in the order they draw, world first, as SetupCameraOrder sets
    // their depths.
    recorder->gameplayCamera = {player.cameraWorld, player.cameraPlayer};
}

PlayerEntity* BuildPlayer(engine::Transform* parent, ViewGameHeader* header, RigOptions options) {
    // The tree decides what moves with what. The shield and the puffs are children of the drone
    // and ride along. The star's glow has to sit below the effects' animator, where the curve path
    // finds it, and so follows the drone through a component instead. The cameras have their own
    // node beside the drone, which lets them take up only part of its movement.
    engine::GameObject* root = engine::GameObject::Create("Player", parent);
    PlayerEntity* player = root->AddComponent<PlayerEntity>();
    player->drone = engine::GameObject::Create("Drone", root->transform())->transform();
    // Container and drone are one and the same transform in this rig, so moving, turning or
    // scaling either affects both.
    player->droneContainer = player->drone;
    player->cameras = engine::GameObject::Create("Cameras", root->transform())->transform();
    player->cameraPlayer = Add<engine::Camera>("PlayerCamera", player->cameras);
    player->cameraWorld = Add<engine::Camera>("WorldCamera", player->cameras);
    // Has to follow the two lines that add the cameras: it skips a camera that is null, so an
    // earlier call would silently set nothing.
    SetupCameraOrder(*player);
    // The cameras take up half of a sideways move and a little of a forward one, so that the drone
    // stays in view at the edges of the play area while the road still reads as fixed under it.
    player->cameraFollow = {0.55f, 0.0f, 0.2f};
    player->cameraOffsetSmooth = 6.0f;
    player->droneEffectsAnimator = Add<engine::Animator>("DroneEffects", root->transform());
    player->droneEffectsAnimator->SetRuntimeAnimatorController(DroneEffectsMotion());
    // The star's glow rides with the drone, below the effects' animator that shows it.
    engine::GameObject* aura =
        Bubble(player->droneEffectsAnimator->transform(), "StarAura", {1.0f, 0.82f, 0.25f, 0.38f}, 1.5f);
    aura->AddComponent<MatchTransformTranslation>()->track = player->drone;
    // Carries the trail lines after the drone's model as it steers.
    player->effectsMatchTransform = Add<MatchTransformTranslation>("DroneFollow", root->transform());
    player->shieldAnimator = Add<engine::Animator>("Shield", player->drone);
    player->shieldAnimator->SetRuntimeAnimatorController(ShieldMotion());
    Bubble(player->shieldAnimator->transform(), "Bubble", {0.3f, 0.62f, 1.0f, 0.35f}, 1.4f);
    // Tints the drone's body: toward gold, red and cyan by the three blend values.
    MaterialColorBlender* tint = player->drone->gameObject()->AddComponent<MaterialColorBlender>();
    tint->color1 = {1.0f, 0.85f, 0.3f, 1.0f};
    tint->color2 = {1.0f, 0.3f, 0.3f, 1.0f};
    tint->color3 = {0.3f, 0.9f, 1.0f, 1.0f};
    player->droneMaterialColorBlender = tint;
    // Without this option the three puffs are not created and their pointers are not assigned
    // here, so code that plays them has to allow for their absence.
    if (options.particles) {
        player->pickupParticle = Puff(player->drone, "PickupParticle", Palette::Energy, 0.12f);
        player->crashParticle = Puff(player->drone, "CrashParticle", {1.0f, 0.45f, 0.2f, 1.0f}, 0.22f);
        player->goalParticle = Puff(player->drone, "GoalParticle", Palette::Glimcoin, 0.2f);
    }
    if (options.tutorialParticle)
        player->tutorialParticle = Puff(player->drone, "TutorialParticle", Palette::Positive, 0.15f);

    engine::GameObject* fx = engine::GameObject::Create("CameraEffects", player->cameraPlayer->transform());
    CameraEffects* effects = fx->AddComponent<CameraEffects>();
    effects->cam = player->cameraPlayer;
    effects->animator = fx->AddComponent<engine::Animator>();
    // The image effects belong to the camera they draw on; the feedback and its animations stay on
    // their own object below it.
    effects->glitch = player->cameraPlayer->gameObject()->AddComponent<engine::GlitchEffect>();
    effects->bloom = player->cameraPlayer->gameObject()->AddComponent<engine::BloomEffect>();
    // The run's resting look: a short, faint glitch every few seconds. A hit or a crash swaps in its own
    // preset for a moment.
    effects->glitch->randomEvery = {1.5f, 4.0f};
    effects->glitch->randomDuration = {0.05f, 0.12f};
    effects->glitch->interferenceDensity = 24.0f;
    effects->glitch->interferenceMaxDisplacement = 24.0f;
    effects->glitch->tearingIntensity = 0.5f;
    effects->glitch->tearingSpeed = 2.0f;
    effects->glitch->tearingMaxDisplacement = 0.25f;
    player->cameraEffects = effects;
    // The star's and the jet's music snapshot, on the game's mixer.
    auto* invulnerable = fx->AddComponent<InvulnerableSound>();
    // If the mixer is not found, both snapshots stay null and InvulnerableSound::SetMixerSettings
    // leaves the music as it is; the run is built all the same.
    if (std::shared_ptr<engine::AudioMixer> mixer = engine::AudioMixer::Find("GameMixer")) {
        invulnerable->snapNormal = mixer->FindSnapshot("Normal");
        invulnerable->snapInvulnerable = mixer->FindSnapshot("Invulnerable");
    }
    // The player and CameraEffects point at the same two components, so a setting changed through
    // one is seen through the other.
    player->glitch = effects->glitch;
    player->bloom = effects->bloom;
    // A straight line from 0 to 1 that passes values through unchanged: 0.5 in gives 0.5 out.
    player->healthBarCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    player->gameHeader = header;
    // The gauges live under the header and share its visibility. A rig built without a header gets
    // none, and its health pointers are not assigned here.
    if (header != nullptr) {
        player->healthLeft = HealthGauge(header->transform(), "HealthLeft", 0.012f);
        // Mirrors the left gauge: 0.966 + 0.022 = 0.988, which leaves the same margin of 0.012 at
        // the right edge.
        player->healthRight = HealthGauge(header->transform(), "HealthRight", 0.966f);
    }
    return player;
}

// Both cameras draw into the run's texture. The world camera, high above the course, only paints the
// sky; drawing the course a second time from there would cost a pass and lie over the player's view.
void SetupCameraOrder(PlayerEntity& player) {
    if (engine::Camera* world = player.cameraWorld) {
        // The lower depth makes this camera draw first, so the sky is in the texture before the
        // player camera adds the course.
        world->depth = -1.0f;
        world->clearFlags = engine::CameraClearFlags::Skybox;
        world->cullingMask = 0;
    }
    if (engine::Camera* camera = player.cameraPlayer) {
        camera->depth = 0.0f;
        // Clears depth only. Clearing colour as well would wipe out the sky that the world camera
        // has just painted into the same texture.
        camera->clearFlags = engine::CameraClearFlags::Depth;
        camera->farClipPlane = 400.0f;
    }
}

// --- the run scene -----------------------------------------------------------------------------------

RunScene BuildRunScene(const RunSceneOptions& options,
                       const std::function<ViewGameHeader*(engine::Transform* canvas)>& screens,
                       const std::function<void(engine::GameObject& machineObject)>& addMachine) {
    // Registration comes first because the laser is instantiated by prefab name further down. The
    // run prefabs are registered only while "GlobalLaser" is unknown, which makes a second scene
    // build skip them; that one name stands for the whole set.
    RegisterEntityKinds();
    if (!engine::Prefabs::Has("GlobalLaser")) RegisterRunPrefabs();
    RunScene scene;
    scene.settings = engine::Assets::Load<GameSettings>("GameSettings");
    scene.canvas = BuildCanvas(options.canvasName);
    // The screens are built before the player because BuildPlayer hangs the health gauges on the
    // header returned here. A null header is accepted and gives a rig without gauges.
    scene.header = screens(scene.canvas.root);

    engine::GameObject* machineObject = engine::GameObject::Create(options.machineName);
    // Runs before there is a player, since the player becomes a child of this object. The callback
    // is given the object alone, so links from the machine to the player are made later, from the
    // returned scene.
    addMachine(*machineObject);
    scene.player = BuildPlayer(machineObject->transform(), scene.header);
    if (options.replays) AddReplayRecorder(*scene.player);
    // The laser rig follows the run distance with the drone.
    engine::GameObject* laser = engine::Prefabs::Instantiate("GlobalLaser", scene.player->transform());
    // A laser that could not be instantiated leaves globalLaser null and does not stop the build,
    // so users of the scene have to check it.
    scene.globalLaser = laser != nullptr ? laser->GetComponentInChildren<GlobalLaser>(true) : nullptr;
    return scene;
}

}  // namespace Quorvin::Orvex::Game::RunSceneKit
