// Sections: ui helpers | the screens | the drone | the scene
#include "gameplay/modes/defined/defined_scene.h"

#include <string>

#include "engine/animation/animator.h"
#include "engine/assets/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/image_effects.h"
#include "engine/render/particle_system.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "gameplay/modes/defined/game_defined_machine.h"
#include "gameplay/modes/defined/game_defined_states.h"
#include "gameplay/modes/defined/game_defined_views.h"
#include "gameplay/run/data/game_settings.h"
#include "gameplay/run/data/object_template.h"
#include "gameplay/run/data/run_content.h"
#include "gameplay/run/data/world_chunk.h"
#include "gameplay/run/entities/entity_kinds.h"
#include "gameplay/run/laser/global_laser.h"
#include "gameplay/run/player/player_entity.h"
#include "gameplay/run/views/camera_effects.h"
#include "gameplay/run/views/view_game_header.h"
#include "gameplay/run/views/view_game_pause.h"
#include "gameplay/run/views/view_game_sharing.h"
#include "gameplay/run/views/view_low_performance.h"

namespace Quorvin::Orvex::Game::Defined {

namespace {

// --- ui helpers --------------------------------------------------------------------------------------

constexpr engine::Vector2 ReferenceSize{1080.0f, 1920.0f};

// Creates a child object whose rectangle is given as fractions of its parent, from min (lower
// left) to max (upper right), with a centred pivot and no offset. At the 1080 x 1920 reference
// size, {0.35, 0.9} to {0.6, 0.97} on a full-screen parent is x 378 to 648 and y 1728 to 1862.4.
// Later children draw over earlier ones, so the order of calls decides what covers what.
engine::GameObject* Area(const char* name, engine::Transform* parent, engine::Vector2 min,
                         engine::Vector2 max) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    engine::ui::RequireRect(*object)->Set(min, max, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    return object;
}

engine::Text* Label(const char* name, engine::Transform* parent, engine::Vector2 min, engine::Vector2 max) {
    return Area(name, parent, min, max)->AddComponent<engine::Text>();
}

engine::Image* Picture(const char* name, engine::Transform* parent, engine::Vector2 min,
                       engine::Vector2 max) {
    return Area(name, parent, min, max)->AddComponent<engine::Image>();
}

// The Image gives the button its face and touch area. The label is the button's first child and
// fills it, which BuildPause relies on; name serves as both object name and visible text.
engine::Button* MakeButton(const char* name, engine::Transform* parent, engine::Vector2 min,
                           engine::Vector2 max) {
    engine::GameObject* object = Area(name, parent, min, max);
    object->AddComponent<engine::Image>();
    engine::Button* button = object->AddComponent<engine::Button>();
    Label("Label", object->transform(), {0.0f, 0.0f}, {1.0f, 1.0f})->SetText(name);
    return button;
}

// A toggle row 0.05 high across the middle 80 percent of the parent. Rows in the pause screen are
// 0.06 apart, so Sfx at 0.79 ends at 0.84, just under Music at 0.85.
engine::Toggle* MakeToggle(const char* name, engine::Transform* parent, float bottom) {
    engine::GameObject* object = Area(name, parent, {0.1f, bottom}, {0.9f, bottom + 0.05f});
    object->AddComponent<engine::Image>();
    return object->AddComponent<engine::Toggle>();
}

engine::Slider* MakeSlider(const char* name, engine::Transform* parent, float bottom) {
    engine::GameObject* object = Area(name, parent, {0.1f, bottom}, {0.9f, bottom + 0.04f});
    object->AddComponent<engine::Image>();
    return object->AddComponent<engine::Slider>();
}

// A full-screen view; a backdrop catches the touches under a shown screen.
template <class T>
T* MakeView(const char* name, engine::Transform* canvas, bool backdrop) {
    // The CanvasGroup on the view's root covers the view with its children, and T must have a
    // canvasGroup member to receive it.
    engine::GameObject* object = Area(name, canvas, {0.0f, 0.0f}, {1.0f, 1.0f});
    if (backdrop) object->AddComponent<engine::Image>();
    T* view = object->AddComponent<T>();
    view->canvasGroup = object->AddComponent<engine::CanvasGroup>();
    return view;
}

// Both anchors sit on one corner, so the object has no area and merely carries the animator.
engine::Animator* MakeAnimator(const char* name, engine::Transform* parent) {
    return Area(name, parent, {0.0f, 0.0f}, {0.0f, 0.0f})->AddComponent<engine::Animator>();
}

// The battery widget at the bottom of a screen.
BatteryWidget MakeBattery(engine::Transform* parent) {
    // Button, texts and cells are placed relative to this group, so moving or resizing the widget
    // means changing this one rectangle.
    engine::GameObject* group = Area("Battery", parent, {0.3f, 0.02f}, {0.7f, 0.1f});
    engine::Transform* t = group->transform();
    // Returned by value: the struct holds pointers to components that live in the hierarchy, and
    // the caller must store them in its view.
    BatteryWidget widget;
    widget.batteryAnim = group->AddComponent<engine::Animator>();
    widget.batteryButton = MakeButton("BatteryButton", t, {0.0f, 0.0f}, {0.3f, 1.0f});
    widget.batteryValue = Label("Value", t, {0.3f, 0.5f}, {0.7f, 1.0f});
    widget.batteryTimer = Label("Timer", t, {0.3f, 0.0f}, {0.7f, 0.5f});
    widget.batteryCells = Picture("Cells", t, {0.7f, 0.0f}, {1.0f, 1.0f});
    // A Filled image can be drawn in part, so its fill amount can show a partly charged battery.
    widget.batteryCells->SetType(engine::Image::Type::Filled);
    return widget;
}

// --- the screens -------------------------------------------------------------------------------------

ViewGameHeader* BuildHeader(engine::Transform* canvas) {
    // No backdrop: the header spans the whole screen, and an Image on it would catch touches
    // outside the pause button.
    ViewGameHeader* header = MakeView<ViewGameHeader>("ViewGameHeader", canvas, false);
    engine::Transform* t = header->transform();
    header->distance = Label("Distance", t, {0.35f, 0.9f}, {0.6f, 0.97f});
    header->distanceDecimals = Label("DistanceDecimals", t, {0.6f, 0.9f}, {0.7f, 0.97f});
    header->scoreCurrent = Label("Score", t, {0.05f, 0.9f}, {0.3f, 0.97f});
    header->scoreCurrent->SetText("0");
    header->walletEnergy = Label("Wallet", t, {0.05f, 0.84f}, {0.3f, 0.89f});
    header->levelTitle = Label("Level", t, {0.35f, 0.84f}, {0.65f, 0.89f});
    header->effectsAnimator = MakeAnimator("Effects", t);
    header->powerupGroup = Area("Powerup", t, {0.8f, 0.3f}, {0.95f, 0.4f});
    header->pause = MakeButton("Pause", t, {0.85f, 0.9f}, {0.97f, 0.97f});
    return header;
}

// Builds the pause screen and wires its controls into the view. Rows run down from 0.85 to 0.25 in
// steps of 0.06 and end just above the buttons, whose top is 0.22, so a further row needs the
// others moved or tightened.
void BuildPause(engine::Transform* canvas) {
    ViewGamePause* view = MakeView<ViewGamePause>("ViewGamePause", canvas, true);
    engine::Transform* t = view->transform();
    view->canvasAnim = MakeAnimator("Canvas", t);
    view->music = MakeToggle("Music", t, 0.85f);
    view->sfx = MakeToggle("Sfx", t, 0.79f);
    view->voice = MakeToggle("Voice", t, 0.73f);
    view->bloom = MakeToggle("Bloom", t, 0.67f);
    view->glitch = MakeToggle("Glitch", t, 0.61f);
    view->replay = MakeToggle("Replay", t, 0.55f);
    view->targetFPS30 = MakeToggle("TargetFPS30", t, 0.49f);
    view->targetFPS60 = MakeToggle("TargetFPS60", t, 0.43f);
    view->dynamicResolution = MakeToggle("DynamicResolution", t, 0.37f);
    view->renderTextureScaleSlider = MakeSlider("RenderScale", t, 0.31f);
    view->sensitivitySlider = MakeSlider("Sensitivity", t, 0.25f);
    view->resume = MakeButton("Resume", t, {0.05f, 0.14f}, {0.3f, 0.22f});
    view->restart = MakeButton("Restart", t, {0.375f, 0.14f}, {0.625f, 0.22f});
    view->quit = MakeButton("Quit", t, {0.7f, 0.14f}, {0.95f, 0.22f});
    // MakeButton creates the label before anything else under the button, so child 0 is the quit
    // text. Another child placed ahead of it would make GetComponent look at the wrong object.
    view->quitText =
        view->quit->gameObject()->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>();
    view->back = MakeButton("Back", t, {0.05f, 0.9f}, {0.2f, 0.97f});
    view->batteryGrp = view->gameObject()->AddComponent<engine::CanvasGroup>();
    // This view has separate battery fields, unlike the result views that keep the struct, so the
    // members are copied one by one; a new member of BatteryWidget needs its own line here.
    BatteryWidget battery = MakeBattery(t);
    view->batteryAnim = battery.batteryAnim;
    view->batteryButton = battery.batteryButton;
    view->batteryValue = battery.batteryValue;
    view->batteryTimer = battery.batteryTimer;
    view->batteryCells = battery.batteryCells;
    view->levelSelectString = "pause.levelSelect";
}

// Offers a part of the pause screen's settings. Rows are 0.07 apart here, and DontAskAgain sits
// 0.08 below the slider, which sets it off a little from the settings.
void BuildLowPerformance(engine::Transform* canvas) {
    ViewLowPerformance* view = MakeView<ViewLowPerformance>("ViewLowPerformance", canvas, true);
    engine::Transform* t = view->transform();
    view->bloom = MakeToggle("Bloom", t, 0.72f);
    view->glitch = MakeToggle("Glitch", t, 0.65f);
    view->targetFPS30 = MakeToggle("TargetFPS30", t, 0.58f);
    view->targetFPS60 = MakeToggle("TargetFPS60", t, 0.51f);
    view->dynamicResolution = MakeToggle("DynamicResolution", t, 0.44f);
    view->renderTextureScaleSlider = MakeSlider("RenderScale", t, 0.37f);
    view->dontAskAgain = MakeToggle("DontAskAgain", t, 0.29f);
    view->back = MakeButton("Back", t, {0.05f, 0.12f}, {0.45f, 0.2f});
    view->ok = MakeButton("Ok", t, {0.55f, 0.12f}, {0.95f, 0.2f});
}

void BuildResult(engine::Transform* canvas) {
    ViewGameDefinedResult* view = MakeView<ViewGameDefinedResult>("ViewGameDefinedResult", canvas, true);
    engine::Transform* t = view->transform();
    view->canvasAnim = MakeAnimator("Canvas", t);
    view->levelName = Label("LevelName", t, {0.2f, 0.85f}, {0.8f, 0.92f});
    // Pairs the addresses of the view's six image pointers with the names below, so one loop can
    // create the objects and fill the fields. Row k of stars must match row k of names.
    engine::Image** stars[3][2] = {{&view->starImage1, &view->starImage1Glow},
                                   {&view->starImage2, &view->starImage2Glow},
                                   {&view->starImage3, &view->starImage3Glow}};
    const char* names[3][2] = {{"Star1", "Star1Glow"}, {"Star2", "Star2Glow"}, {"Star3", "Star3Glow"}};
    for (int k = 0; k < 3; ++k) {
        // Stars stand side by side, 0.2 wide: k = 1 starts at 0.2 + 0.2 = 0.4 and ends at 0.6, and
        // the three together span 0.2 to 0.8. A glow has its star's rectangle and is created after
        // it, so it lies on top.
        const float left = 0.2f + 0.2f * static_cast<float>(k);
        *stars[k][0] = Picture(names[k][0], t, {left, 0.7f}, {left + 0.2f, 0.8f});
        *stars[k][1] = Picture(names[k][1], t, {left, 0.7f}, {left + 0.2f, 0.8f});
    }
    view->score = Label("Score", t, {0.2f, 0.6f}, {0.8f, 0.67f});
    view->highScore = Label("HighScore", t, {0.2f, 0.54f}, {0.8f, 0.59f});
    view->bonusGlimcoinsText = Label("Bonus", t, {0.3f, 0.46f}, {0.7f, 0.52f});
    // Same rectangle as the bonus text and created after it, so the two lie exactly on each other;
    // move them together.
    view->bonusGlimcoinsTextOverlay = Label("BonusOverlay", t, {0.3f, 0.46f}, {0.7f, 0.52f});
    view->shareImage = Picture("ShareImage", t, {0.0f, 0.0f}, {0.0f, 0.0f});
    view->share = MakeButton("Share", t, {0.05f, 0.3f}, {0.3f, 0.38f});
    view->restart = MakeButton("Restart", t, {0.375f, 0.3f}, {0.625f, 0.38f});
    view->nextLevel = MakeButton("NextLevel", t, {0.7f, 0.3f}, {0.95f, 0.38f});
    view->levelSelect = MakeButton("LevelSelect", t, {0.3f, 0.2f}, {0.7f, 0.28f});
    view->skip = MakeButton("Skip", t, {0.8f, 0.9f}, {0.97f, 0.97f});
    view->battery = MakeBattery(t);
}

// Keeps the animator, level name and battery where BuildResult has them, with a help text and help
// button in place of stars and score.
void BuildResultFailed(engine::Transform* canvas) {
    auto* view = MakeView<ViewGameDefinedResultFailed>("ViewGameDefinedResultFailed", canvas, true);
    engine::Transform* t = view->transform();
    view->canvasAnim = MakeAnimator("Canvas", t);
    view->levelName = Label("LevelName", t, {0.2f, 0.85f}, {0.8f, 0.92f});
    view->helpText = Label("HelpText", t, {0.1f, 0.5f}, {0.9f, 0.6f});
    view->helpButton = MakeButton("Help", t, {0.3f, 0.4f}, {0.7f, 0.48f});
    view->restart = MakeButton("Restart", t, {0.05f, 0.3f}, {0.45f, 0.38f});
    view->levelSelect = MakeButton("LevelSelect", t, {0.55f, 0.3f}, {0.95f, 0.38f});
    view->battery = MakeBattery(t);
}

void BuildSideScreens(engine::Transform* canvas) {
    ViewGameSharing* sharing = MakeView<ViewGameSharing>("ViewGameSharing", canvas, true);
    engine::Transform* s = sharing->transform();
    sharing->shareSquare = MakeButton("ShareSquare", s, {0.1f, 0.6f}, {0.9f, 0.68f});
    sharing->shareTall = MakeButton("ShareTall", s, {0.1f, 0.5f}, {0.9f, 0.58f});
    sharing->shareWide = MakeButton("ShareWide", s, {0.1f, 0.4f}, {0.9f, 0.48f});
    sharing->shareReplay = MakeButton("ShareReplay", s, {0.1f, 0.3f}, {0.9f, 0.38f});
    sharing->shareText = Label("ShareText", s, {0.1f, 0.22f}, {0.9f, 0.28f});
    sharing->shareImage = Picture("ShareImage", s, {0.1f, 0.3f}, {0.9f, 0.38f});

    auto* stars = MakeView<ViewGameDefinedStarTutorial>("ViewGameDefinedStarTutorial", canvas, true);
    stars->buttonOk = MakeButton("Ok", stars->transform(), {0.25f, 0.12f}, {0.75f, 0.2f});

    auto* coins = MakeView<ViewGameDefinedFreeGlimcoins>("ViewGameDefinedFreeGlimcoins", canvas, true);
    engine::Transform* c = coins->transform();
    coins->canvasAnim = MakeAnimator("Canvas", c);
    // Information1 and Information2 fill the same rectangle, and so do Next and Powerup below;
    // with both of a pair active, the later one covers the earlier.
    coins->information1Object = Area("Information1", c, {0.1f, 0.4f}, {0.9f, 0.8f});
    coins->information2Object = Area("Information2", c, {0.1f, 0.4f}, {0.9f, 0.8f});
    // Placed inside Information2, so it is shown and hidden with that panel; its fractions are of
    // the panel, not the screen.
    coins->textParameterA = Label("Gift", coins->information2Object->transform(), {0.0f, 0.0f}, {1.0f, 0.3f});
    coins->nextButton = MakeButton("Next", c, {0.25f, 0.12f}, {0.75f, 0.2f});
    coins->powerupButton = MakeButton("Powerup", c, {0.25f, 0.12f}, {0.75f, 0.2f});
}

// The countdown's texts, shown over the run while it counts.
void BuildCountdown(engine::Transform* canvas) {
    engine::GameObject* root = Area("Countdown", canvas, {0.0f, 0.4f}, {1.0f, 0.6f});
    // view is a static member of the start state, so the state reaches these objects without a
    // reference to the scene, and a new Build overwrites the pointers of the last.
    CountdownView& view = GameDefinedStartState::view;
    view.root = root;
    view.titleAnim = root->AddComponent<engine::Animator>();
    view.title = Label("Title", root->transform(), {0.0f, 0.4f}, {1.0f, 1.0f});
    view.titleOverlay = Label("TitleOverlay", root->transform(), {0.0f, 0.4f}, {1.0f, 1.0f});
    view.description = Label("Description", root->transform(), {0.0f, 0.0f}, {1.0f, 0.4f});
    // Switched off once its parts are wired; the texts stay hidden until something activates the
    // root.
    root->SetActive(false);
}

// Creates the canvas and the screens under it. The caller gets the run's image and the header
// through the two reference parameters and the image's rectangle as the result.
engine::RectTransform* BuildScreens(engine::RawImage*& runImage, ViewGameHeader*& header) {
    engine::GameObject* root = Area("DefinedUI", nullptr, {0.0f, 0.0f}, {1.0f, 1.0f});
    engine::Canvas* canvas = root->AddComponent<engine::Canvas>();
    canvas->SetScaleMode(engine::Canvas::ScaleMode::ScaleWithScreenSize);
    canvas->SetReferenceResolution(ReferenceSize);
    canvas->SetMatchWidthOrHeight(0.5f);
    engine::Transform* t = root->transform();

    // The run itself, drawn first so that every screen lies over it.
    engine::GameObject* image = Area("RunImage", t, {0.0f, 0.0f}, {1.0f, 1.0f});
    runImage = image->AddComponent<engine::RawImage>();
    // It spans the screen, so as a raycast target it would take the touches that no screen above
    // it takes.
    runImage->SetRaycastTarget(false);

    // From here on order is depth: the header lies lowest above the run, the result screens cover
    // the countdown, and the pause screen comes last and covers the rest.
    header = BuildHeader(t);
    BuildCountdown(t);
    BuildResult(t);
    BuildResultFailed(t);
    BuildSideScreens(t);
    BuildLowPerformance(t);
    BuildPause(t);
    return engine::ui::RequireRect(*image);
}

// --- the drone ---------------------------------------------------------------------------------------

template <class T>
T* Add(const char* name, engine::Transform* parent) {
    // Unlike Area, this adds no rectangle, since the drone's parts live in the world and not on
    // the canvas.
    return engine::GameObject::Create(name, parent)->AddComponent<T>();
}

// Creates the drone under the machine and wires its cameras, particles and effects. Needs a
// finished header, because the health bars become children of it. tutorialParticle, which the
// tutorial scene sets, is left at its default here.
PlayerEntity* BuildPlayer(engine::Transform* machine, ViewGameHeader* header) {
    engine::GameObject* root = engine::GameObject::Create("Player", machine);
    PlayerEntity* player = root->AddComponent<PlayerEntity>();
    player->drone = engine::GameObject::Create("Drone", root->transform())->transform();
    // The container and the drone are one transform here, so a move or turn through either field
    // acts on the same object.
    player->droneContainer = player->drone;
    player->cameras = engine::GameObject::Create("Cameras", root->transform())->transform();
    player->cameraPlayer = Add<engine::Camera>("PlayerCamera", player->cameras);
    player->cameraWorld = Add<engine::Camera>("WorldCamera", player->cameras);
    player->droneEffectsAnimator = Add<engine::Animator>("DroneEffects", root->transform());
    player->shieldAnimator = Add<engine::Animator>("Shield", player->drone);
    player->pickupParticle = Add<engine::ParticleSystem>("PickupParticle", player->drone);
    player->crashParticle = Add<engine::ParticleSystem>("CrashParticle", player->drone);
    player->goalParticle = Add<engine::ParticleSystem>("GoalParticle", player->drone);

    engine::GameObject* fx = engine::GameObject::Create("CameraEffects", player->cameraPlayer->transform());
    CameraEffects* effects = fx->AddComponent<CameraEffects>();
    effects->cam = player->cameraPlayer;
    effects->animator = fx->AddComponent<engine::Animator>();
    effects->glitch = fx->AddComponent<engine::GlitchEffect>();
    effects->bloom = fx->AddComponent<engine::BloomEffect>();
    player->cameraEffects = effects;
    // The player and CameraEffects point to the same two components, so a change made through one
    // is seen by the other.
    player->glitch = effects->glitch;
    player->bloom = effects->bloom;
    // A straight line from (0, 0) to (1, 1) passes a value through unchanged, so 0.4 gives 0.4.
    player->healthBarCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    player->gameHeader = header;
    // The bars mirror each other about the middle of the screen: 1 - 0.3 = 0.7 and 1 - 0.05 =
    // 0.95. As children of the header they are hidden along with it.
    player->healthLeft = Picture("HealthLeft", header->transform(), {0.05f, 0.8f}, {0.3f, 0.83f});
    player->healthRight = Picture("HealthRight", header->transform(), {0.7f, 0.8f}, {0.95f, 0.83f});
    return player;
}

}  // namespace

// --- the scene ---------------------------------------------------------------------------------------

void DefinedScene::Build(engine::Scene&) {
    RegisterEntityKinds();
    // GlobalLaser stands for the whole set: if it is registered, the run's prefabs are taken as
    // registered too. This has to come before the Instantiate below, which looks GlobalLaser up by
    // name.
    if (!engine::Prefabs::Has("GlobalLaser")) RegisterRunPrefabs();
    const GameSettings* settings = engine::Assets::Load<GameSettings>("GameSettings");

    engine::RawImage* runImage = nullptr;
    ViewGameHeader* header = nullptr;
    engine::RectTransform* runRect = BuildScreens(runImage, header);

    // The machine first: it hands the drone its cosmetics before the drone builds its model.
    engine::GameObject* machineObject = engine::GameObject::Create("DefinedMachine");
    GameDefinedMachine* machine = machineObject->AddComponent<GameDefinedMachine>();
    PlayerEntity* player = BuildPlayer(machineObject->transform(), header);
    // The laser rig follows the run distance with the drone.
    engine::GameObject* laser = engine::Prefabs::Instantiate("GlobalLaser", player->transform());

    // The machine's fields are filled last, when the player, laser and screens they point to
    // exist.
    machine->player = player;
    // A missing laser leaves globalLaser null. The argument true extends the search to inactive
    // children, so a laser that starts switched off is still found.
    machine->globalLaser = laser != nullptr ? laser->GetComponentInChildren<GlobalLaser>(true) : nullptr;
    machine->settings = settings;
    machine->worldTheme = engine::Assets::Load<WorldTheme>("City");
    for (const char* name : {"Shield", "Star", "Life"})
        machine->powerups.push_back(engine::Assets::Load<PieceTemplate>(name));
    machine->renderTextureTarget = runImage;
    machine->renderTextureTargetRect = runRect;
}

}  // namespace Quorvin::Orvex::Game::Defined
