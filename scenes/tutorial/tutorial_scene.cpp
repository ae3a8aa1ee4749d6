// Sections: ui helpers · the screens · the scene
#include "scenes/tutorial/tutorial_scene.h"

#include <string>

#include "data/run/game_settings.h"
#include "data/run/gameplay_chunk.h"
#include "data/run/run_content.h"
#include "data/run/world_chunk.h"
#include "data/triggers/tutorial_trigger.h"
#include "engine/animation/animator.h"
#include "engine/assets/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/loop/application.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/graphic.h"
#include "framework/ui_kit/ui_kit.h"
#include "run/entities/entity_kinds.h"
#include "run/player/player_entity.h"
#include "run/views/run_scene_kit.h"
#include "run/views/view_game_header.h"
#include "scenes/tutorial/game_tutorial_machine.h"
#include "scenes/tutorial/tutorial_views.h"

namespace Quorvin::Orvex::Game::Tutorial {

namespace {

// --- ui helpers --------------------------------------------------------------------------------------

namespace Kit = RunSceneKit;
namespace Palette = UiKit::Palette;
namespace FontSize = UiKit::FontSize;
using UiKit::Box;

// --- the screens -------------------------------------------------------------------------------------

// A lesson: a card over the far end of the course, so the drone and what comes at it stay in sight,
// with the lesson's text and the button that flies on.
template <class T>
void BuildOverlay(const char* name, engine::Transform* canvas, const char* textKey) {
    T* view = Kit::View<T>(canvas, name, Kit::Backdrop::Dim);
    engine::Transform* t = view->transform();
    Kit::Card(t, Box(0.06f, 0.56f, 0.94f, 0.87f));
    Kit::Picture(t, "Stripe", Box(0.06f, 0.86f, 0.94f, 0.87f), Palette::Energy);
    Kit::Label(t, "Caption", Box(0.1f, 0.81f, 0.9f, 0.85f), "tutorial.caption",
               {FontSize::Small, Palette::Energy});
    Kit::Label(t, "Text", Box(0.1f, 0.68f, 0.9f, 0.8f), textKey, {FontSize::Heading});
    view->ok = Kit::Button(t, "Ok", Box(0.25f, 0.58f, 0.75f, 0.655f), "tutorial.ok");
}

// A small dialog: a card with a text and its buttons, laid out by the caller.
engine::Transform* Dialog(engine::Transform* view, const char* textKey) {
    Kit::Card(view, Box(0.06f, 0.3f, 0.94f, 0.62f));
    Kit::Label(view, "Text", Box(0.1f, 0.46f, 0.9f, 0.58f), textKey, {FontSize::Heading});
    return view;
}

ViewGameHeader* BuildScreens(engine::RawImage*& runImage) {
    Kit::RunCanvas canvas = Kit::BuildCanvas("TutorialUI");
    engine::Transform* t = canvas.root;
    runImage = canvas.runImage;

    ViewGameHeader* header = Kit::BuildHeader(t, "Energy", false);
    // On a phone the finger steers; on a desktop the mouse stands in for it, and the lesson says so.
    BuildOverlay<ViewTutorialSteering>("ViewTutorialSteering", t,
                                       engine::Application::platform() == engine::RuntimePlatform::Android
                                           ? "tutorial.steering"
                                           : "tutorial.steering.desktop");
    BuildOverlay<ViewTutorialObstacles1>("ViewTutorialObstacles1", t, "tutorial.obstacles1");
    BuildOverlay<ViewTutorialObstacles2>("ViewTutorialObstacles2", t, "tutorial.obstacles2");
    BuildOverlay<ViewTutorialDrain>("ViewTutorialDrain", t, "tutorial.drain");
    BuildOverlay<ViewTutorialDrain2>("ViewTutorialDrain2", t, "tutorial.drain2");

    ViewPopupQuit* quit = Kit::View<ViewPopupQuit>(t, "ViewPopupQuit", Kit::Backdrop::Shade);
    Dialog(quit->transform(), "tutorial.quit");
    quit->back = Kit::Button(quit->transform(), "Back", Box(0.1f, 0.34f, 0.48f, 0.42f), "tutorial.back",
                             Palette::SurfaceRaised);
    quit->ok = Kit::Button(quit->transform(), "Ok", Box(0.52f, 0.34f, 0.9f, 0.42f), "tutorial.quit.ok",
                           Palette::Danger);

    auto* result = Kit::View<ViewGameTutorialResult>(t, "ViewGameTutorialResult", Kit::Backdrop::Shade);
    Dialog(result->transform(), "tutorial.result");
    result->ok = Kit::Button(result->transform(), "Ok", Box(0.25f, 0.34f, 0.75f, 0.42f), "tutorial.ok",
                             Palette::Positive);
    result->resultAnimator = result->gameObject()->AddComponent<engine::Animator>();

    Kit::BuildLowPerformance(t);
    Kit::BuildPause(t, "tutorial.levelSelect");
    return header;
}

}  // namespace

// --- the scene ---------------------------------------------------------------------------------------

void TutorialScene::Build(engine::Scene&) {
    // The course and its blobs are built through the run's prefabs and content kinds.
    RegisterEntityKinds();
    if (!engine::Prefabs::Has(SteeringChain)) RegisterRunPrefabs();
    const GameSettings* settings = engine::Assets::Load<GameSettings>("GameSettings");

    engine::RawImage* runImage = nullptr;
    ViewGameHeader* header = BuildScreens(runImage);

    // The machine first: it hands the drone its cosmetics before the drone builds its model.
    engine::GameObject* machineObject = engine::GameObject::Create("TutorialMachine");
    GameTutorialMachine* machine = machineObject->AddComponent<GameTutorialMachine>();
    PlayerEntity* player = Kit::BuildPlayer(machineObject->transform(), header, {true, true});
    // The scene's own camera poses are the run's usual ones.
    player->SetupCameraSettings(*settings);

    // The steering blobs travel with the drone, laid out over its play area.
    engine::GameObject* chain = engine::Prefabs::Instantiate(SteeringChain, player->transform());
    chain->transform()->SetLocalPosition({settings->gameArea.x * 0.5f, 0.0f, 0.0f});

    machine->player = player;
    machine->settings = settings;
    machine->worldTheme = engine::Assets::Load<WorldTheme>("City");
    // A chain without its first blob leaves the link unset, and the machine refuses to start.
    if (engine::Transform* first = chain->transform()->Find("Blob1"))
        machine->tutorialTriggerSteering = first->gameObject()->GetComponent<TutorialTrigger>();
    for (const char* name : {"ChunkObstacle1", "ChunkObstacle2", "ChunkEnergy"})
        machine->tutorialChunks.push_back(engine::Assets::Load<GameplayChunkTemplate>(name));
    machine->renderTextureTarget = runImage;
}

}  // namespace Quorvin::Orvex::Game::Tutorial
