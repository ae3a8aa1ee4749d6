// Sections: ui helpers · the screens · the drone · the scene
#include "gameplay/modes/tutorial/tutorial_scene.h"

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
#include "framework/localisation/localized.h"
#include "gameplay/modes/tutorial/game_tutorial_machine.h"
#include "gameplay/modes/tutorial/tutorial_views.h"
#include "gameplay/run/data/game_settings.h"
#include "gameplay/run/data/gameplay_chunk.h"
#include "gameplay/run/data/run_content.h"
#include "gameplay/run/data/world_chunk.h"
#include "gameplay/run/entities/entity_kinds.h"
#include "gameplay/run/player/player_entity.h"
#include "gameplay/run/triggers/tutorial_trigger.h"
#include "gameplay/run/views/camera_effects.h"
#include "gameplay/run/views/view_game_header.h"
#include "gameplay/run/views/view_game_pause.h"
#include "gameplay/run/views/view_low_performance.h"

namespace Quorvin::Orvex::Game::Tutorial {

namespace {

// --- ui helpers --------------------------------------------------------------------------------------

constexpr engine::Vector2 ReferenceSize{1080.0f, 1920.0f};

// Places an object by fractions of its parent, lower left to upper right, with a centred pivot and
// no offset. On a full-screen parent at 1080 x 1920, {0.25, 0.12} to {0.75, 0.2} spans x 270 to
// 810 and y 230.4 to 384. Siblings draw in the order they are created.
engine::GameObject* Area(const char* name, engine::Transform* parent, engine::Vector2 min,
                         engine::Vector2 max) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    engine::ui::RequireRect(*object)->Set(min, max, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    return object;
}

// With a key, the object also gets a LocalizedText that holds it. A null key leaves a plain text,
// as for the header's running values.
engine::Text* Label(const char* name, engine::Transform* parent, engine::Vector2 min, engine::Vector2 max,
                    const char* key) {
    engine::GameObject* object = Area(name, parent, min, max);
    engine::Text* text = object->AddComponent<engine::Text>();
    if (key != nullptr) object->AddComponent<LocalizedText>()->defaultKey = key;
    return text;
}

engine::Button* MakeButton(const char* name, engine::Transform* parent, engine::Vector2 min,
                           engine::Vector2 max, const char* key) {
    engine::GameObject* object = Area(name, parent, min, max);
    object->AddComponent<engine::Image>();
    engine::Button* button = object->AddComponent<engine::Button>();
    // First child of the button, with the key passed on; BuildPause takes child 0 to reach this
    // text.
    Label("Label", object->transform(), {0.0f, 0.0f}, {1.0f, 1.0f}, key);
    return button;
}

// Rows are 0.06 high, exactly the step used in BuildPause: Sfx runs from 0.79 to 0.85, where Music
// begins. A taller row would overlap its neighbour.
engine::Toggle* MakeToggle(const char* name, engine::Transform* parent, float bottom) {
    engine::GameObject* object = Area(name, parent, {0.1f, bottom}, {0.9f, bottom + 0.06f});
    object->AddComponent<engine::Image>();
    return object->AddComponent<engine::Toggle>();
}

// At 0.05 high, RenderScale in BuildPause runs from 0.31 to 0.36 and stays below the toggle at
// 0.37.
engine::Slider* MakeSlider(const char* name, engine::Transform* parent, float bottom) {
    engine::GameObject* object = Area(name, parent, {0.1f, bottom}, {0.9f, bottom + 0.05f});
    object->AddComponent<engine::Image>();
    return object->AddComponent<engine::Slider>();
}

// A full-screen view; a backdrop catches the touches under a shown pop-up.
template <class T>
T* MakeView(const char* name, engine::Transform* canvas, bool backdrop) {
    engine::GameObject* object = Area(name, canvas, {0.0f, 0.0f}, {1.0f, 1.0f});
    if (backdrop) object->AddComponent<engine::Image>();
    T* view = object->AddComponent<T>();
    // T must declare canvasGroup; the group sits on the view's root, so it acts on the view with
    // its children.
    view->canvasGroup = object->AddComponent<engine::CanvasGroup>();
    return view;
}

// Place of a lone Ok button, shared by the overlays and the result; screens with both Back and Ok
// split the same band, 0.12 to 0.2, between them.
constexpr engine::Vector2 OkMin{0.25f, 0.12f};
constexpr engine::Vector2 OkMax{0.75f, 0.2f};

// --- the screens -------------------------------------------------------------------------------------

template <class T>
void BuildOverlay(const char* name, engine::Transform* canvas, const char* textKey) {
    // An overlay is a text plus an Ok button. The tutorial's five step views differ here in type,
    // name and text key, so T needs an ok member besides canvasGroup.
    T* view = MakeView<T>(name, canvas, true);
    Label("Text", view->transform(), {0.1f, 0.4f}, {0.9f, 0.7f}, textKey);
    view->ok = MakeButton("Ok", view->transform(), OkMin, OkMax, "tutorial.ok");
}

// Leaves levelTitle and powerupGroup, which the defined scene's header sets, at their defaults, so
// header code that uses them must allow for that.
ViewGameHeader* BuildHeader(engine::Transform* canvas) {
    ViewGameHeader* header = MakeView<ViewGameHeader>("ViewGameHeader", canvas, false);
    engine::Transform* t = header->transform();
    header->distance = Label("Distance", t, {0.35f, 0.9f}, {0.6f, 0.97f}, nullptr);
    header->distanceDecimals = Label("DistanceDecimals", t, {0.6f, 0.9f}, {0.7f, 0.97f}, nullptr);
    header->scoreCurrent = Label("Energy", t, {0.05f, 0.9f}, {0.3f, 0.97f}, nullptr);
    header->scoreCurrent->SetText("0");
    header->walletEnergy = Label("Wallet", t, {0.05f, 0.84f}, {0.3f, 0.89f}, nullptr);
    header->effectsAnimator =
        Area("Effects", t, {0.0f, 0.0f}, {0.0f, 0.0f})->AddComponent<engine::Animator>();
    header->pause = MakeButton("Pause", t, {0.85f, 0.9f}, {0.97f, 0.97f}, nullptr);
    return header;
}

// Has the same rows and buttons as the defined scene's version, with a localised text above them.
void BuildLowPerformance(engine::Transform* canvas) {
    ViewLowPerformance* view = MakeView<ViewLowPerformance>("ViewLowPerformance", canvas, true);
    engine::Transform* t = view->transform();
    Label("Text", t, {0.1f, 0.8f}, {0.9f, 0.9f}, "tutorial.lowPerformance");
    view->bloom = MakeToggle("Bloom", t, 0.72f);
    view->glitch = MakeToggle("Glitch", t, 0.65f);
    view->targetFPS30 = MakeToggle("TargetFPS30", t, 0.58f);
    view->targetFPS60 = MakeToggle("TargetFPS60", t, 0.51f);
    view->dynamicResolution = MakeToggle("DynamicResolution", t, 0.44f);
    view->renderTextureScaleSlider = MakeSlider("RenderScale", t, 0.37f);
    view->dontAskAgain = MakeToggle("DontAskAgain", t, 0.29f);
    view->back = MakeButton("Back", t, {0.05f, 0.12f}, {0.45f, 0.2f}, "tutorial.back");
    view->ok = MakeButton("Ok", t, {0.55f, 0.12f}, {0.95f, 0.2f}, "tutorial.ok");
}

// Sets no canvasAnim, batteryGrp or battery fields, unlike the defined scene's pause screen, so
// the shared view has to work with those left at their defaults.
void BuildPause(engine::Transform* canvas) {
    ViewGamePause* view = MakeView<ViewGamePause>("ViewGamePause", canvas, true);
    engine::Transform* t = view->transform();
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
    view->resume = MakeButton("Resume", t, {0.05f, 0.12f}, {0.3f, 0.2f}, "tutorial.resume");
    view->restart = MakeButton("Restart", t, {0.375f, 0.12f}, {0.625f, 0.2f}, "tutorial.restart");
    // No key, so no LocalizedText sits on this label: the view gets the text itself and
    // levelSelectString below, and nothing else here sets the wording.
    view->quit = MakeButton("Quit", t, {0.7f, 0.12f}, {0.95f, 0.2f}, nullptr);
    // Child 0 is the label that MakeButton creates. Another child placed before it would make this
    // lookup miss the text.
    view->quitText =
        view->quit->gameObject()->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>();
    view->back = MakeButton("Back", t, {0.05f, 0.9f}, {0.2f, 0.97f}, "tutorial.back");
    view->levelSelectString = "tutorial.levelSelect";
}

// Builds the canvas and its screens; returns the header and hands the run's image back through
// runImage. The other views are not returned.
ViewGameHeader* BuildScreens(engine::RawImage*& runImage) {
    engine::GameObject* root = Area("TutorialUI", nullptr, {0.0f, 0.0f}, {1.0f, 1.0f});
    engine::Canvas* canvas = root->AddComponent<engine::Canvas>();
    canvas->SetScaleMode(engine::Canvas::ScaleMode::ScaleWithScreenSize);
    canvas->SetReferenceResolution(ReferenceSize);
    // Width and height count equally when the screen's shape is not 1080 x 1920.
    canvas->SetMatchWidthOrHeight(0.5f);
    engine::Transform* t = root->transform();

    // The run itself, drawn first so that every screen lies over it.
    runImage = Area("RunImage", t, {0.0f, 0.0f}, {1.0f, 1.0f})->AddComponent<engine::RawImage>();
    // Covers the whole canvas, so as a raycast target it would take touches that nothing above it
    // catches.
    runImage->SetRaycastTarget(false);

    // Created right after the run image, so the overlays, pop-up and result below draw over it;
    // low performance and pause come last and lie above those.
    ViewGameHeader* header = BuildHeader(t);
    BuildOverlay<ViewTutorialSteering>("ViewTutorialSteering", t, "tutorial.steering");
    BuildOverlay<ViewTutorialObstacles1>("ViewTutorialObstacles1", t, "tutorial.obstacles1");
    BuildOverlay<ViewTutorialObstacles2>("ViewTutorialObstacles2", t, "tutorial.obstacles2");
    BuildOverlay<ViewTutorialDrain>("ViewTutorialDrain", t, "tutorial.drain");
    BuildOverlay<ViewTutorialDrain2>("ViewTutorialDrain2", t, "tutorial.drain2");

    ViewPopupQuit* quit = MakeView<ViewPopupQuit>("ViewPopupQuit", t, true);
    Label("Text", quit->transform(), {0.1f, 0.45f}, {0.9f, 0.65f}, "tutorial.quit");
    quit->back = MakeButton("Back", quit->transform(), {0.05f, 0.12f}, {0.45f, 0.2f}, "tutorial.back");
    quit->ok = MakeButton("Ok", quit->transform(), {0.55f, 0.12f}, {0.95f, 0.2f}, "tutorial.quit.ok");

    ViewGameTutorialResult* result = MakeView<ViewGameTutorialResult>("ViewGameTutorialResult", t, true);
    Label("Text", result->transform(), {0.1f, 0.45f}, {0.9f, 0.65f}, "tutorial.result");
    result->ok = MakeButton("Ok", result->transform(), OkMin, OkMax, "tutorial.ok");
    // The animator sits on the view's own object, so it can drive the whole result screen.
    result->resultAnimator = result->gameObject()->AddComponent<engine::Animator>();

    BuildLowPerformance(t);
    BuildPause(t);
    return header;
}

// --- the drone ---------------------------------------------------------------------------------------

template <class T>
T* Add(const char* name, engine::Transform* parent) {
    return engine::GameObject::Create(name, parent)->AddComponent<T>();
}

// Takes the settings by reference for the camera poses, and needs the header first because the
// health bars are created under it.
PlayerEntity* BuildPlayer(engine::Transform* machine, const GameSettings& settings, ViewGameHeader* header) {
    engine::GameObject* root = engine::GameObject::Create("Player", machine);
    PlayerEntity* player = root->AddComponent<PlayerEntity>();
    player->drone = engine::GameObject::Create("Drone", root->transform())->transform();
    // drone and droneContainer name one transform, so a change through either moves the same
    // object.
    player->droneContainer = player->drone;
    player->cameras = engine::GameObject::Create("Cameras", root->transform())->transform();
    // Both cameras are created and assigned before SetupCameraSettings, which poses them.
    player->cameraPlayer = Add<engine::Camera>("PlayerCamera", player->cameras);
    player->cameraWorld = Add<engine::Camera>("WorldCamera", player->cameras);
    // The scene's own camera poses are the run's usual ones.
    player->SetupCameraSettings(settings);
    player->droneEffectsAnimator = Add<engine::Animator>("DroneEffects", root->transform());
    player->shieldAnimator = Add<engine::Animator>("Shield", player->drone);
    player->pickupParticle = Add<engine::ParticleSystem>("PickupParticle", player->drone);
    player->crashParticle = Add<engine::ParticleSystem>("CrashParticle", player->drone);
    player->goalParticle = Add<engine::ParticleSystem>("GoalParticle", player->drone);
    // Set in this scene and not in the defined one, whose BuildPlayer leaves it out.
    player->tutorialParticle = Add<engine::ParticleSystem>("TutorialParticle", player->drone);

    engine::GameObject* fx = engine::GameObject::Create("CameraEffects", player->cameraPlayer->transform());
    CameraEffects* effects = fx->AddComponent<CameraEffects>();
    effects->cam = player->cameraPlayer;
    effects->animator = fx->AddComponent<engine::Animator>();
    effects->glitch = fx->AddComponent<engine::GlitchEffect>();
    effects->bloom = fx->AddComponent<engine::BloomEffect>();
    player->cameraEffects = effects;
    // These are the components CameraEffects holds, not further copies, so the player and the
    // effects controller act on one glitch and one bloom.
    player->glitch = effects->glitch;
    player->bloom = effects->bloom;
    // Maps a value straight through, for example 0.25 to 0.25.
    player->healthBarCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    player->gameHeader = header;
    // Left and right bars lie at mirrored places, 0.05 to 0.3 and 0.7 to 0.95, and as children of
    // the header they are hidden along with it.
    player->healthLeft =
        Area("HealthLeft", header->transform(), {0.05f, 0.8f}, {0.3f, 0.83f})->AddComponent<engine::Image>();
    player->healthRight =
        Area("HealthRight", header->transform(), {0.7f, 0.8f}, {0.95f, 0.83f})->AddComponent<engine::Image>();
    return player;
}

}  // namespace

// --- the scene ---------------------------------------------------------------------------------------

void TutorialScene::Build(engine::Scene&) {
    // The course and its blobs are built through the run's prefabs and content kinds.
    RegisterEntityKinds();
    // SteeringChain serves as the test for the whole set, so a later Build does not register the
    // prefabs again. They must be there before the Instantiate below.
    if (!engine::Prefabs::Has(SteeringChain)) RegisterRunPrefabs();
    // Must load: BuildPlayer takes it by reference and the chain's position reads gameArea from
    // it.
    const GameSettings* settings = engine::Assets::Load<GameSettings>("GameSettings");

    engine::RawImage* runImage = nullptr;
    ViewGameHeader* header = BuildScreens(runImage);

    // The machine first: it hands the drone its cosmetics before the drone builds its model.
    engine::GameObject* machineObject = engine::GameObject::Create("TutorialMachine");
    GameTutorialMachine* machine = machineObject->AddComponent<GameTutorialMachine>();
    PlayerEntity* player = BuildPlayer(machineObject->transform(), *settings, header);

    // The steering blobs travel with the drone, laid out over its play area.
    engine::GameObject* chain = engine::Prefabs::Instantiate(SteeringChain, player->transform());
    // Half the width of the play area along x from the player: a gameArea.x of 6 gives x = 3. The
    // position is local, so the offset stays the same as the player moves.
    chain->transform()->SetLocalPosition({settings->gameArea.x * 0.5f, 0.0f, 0.0f});

    machine->player = player;
    machine->settings = settings;
    machine->worldTheme = engine::Assets::Load<WorldTheme>("City");
    // Looked up by name under the chain, so the prefab must keep a child called Blob1 with a
    // TutorialTrigger on it.
    machine->tutorialTriggerSteering =
        chain->transform()->Find("Blob1")->gameObject()->GetComponent<TutorialTrigger>();
    // tutorialChunks receives the chunks in this order, the two obstacle chunks before the energy
    // one.
    for (const char* name : {"ChunkObstacle1", "ChunkObstacle2", "ChunkEnergy"})
        machine->tutorialChunks.push_back(engine::Assets::Load<GameplayChunkTemplate>(name));
    machine->renderTextureTarget = runImage;
}

}  // namespace Quorvin::Orvex::Game::Tutorial
