// RunSceneKit: what the scenes that fly a run build alike (the story level, the daily challenge, the
// endless mode, the tutorial, the run test scene): the run's canvas with the scaled picture of the run
// under every screen, the in-run header, the pause and low-performance screens, dialog cards, settings
// rows, the drone's rig with its cameras, and the run scene around a mode's machine. Built on the UI kit's
// palette so that the run's screens look like the menus.
//
// Sections: widgets · the run's canvas and screens · the drone's rig · the run scene
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>

#include "engine/animation/animator_controller.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/math/vector.h"
#include "framework/ui_kit/ui_kit.h"

namespace engine {
class Animator;
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RawImage;
class RectTransform;
class Slider;
class Text;
class Toggle;
class Transform;
}  // namespace engine

class GlobalLaser;

namespace Quorvin::Orvex::Game {

class PlayerEntity;
class ViewGameHeader;
class ViewGamePause;
class ViewLowPerformance;
class ViewGameSharing;
struct GameSettings;

namespace RunSceneKit {

using UiKit::Anchors;
using UiKit::Box;

// --- widgets -----------------------------------------------------------------------------------------

// A label: a localisation key, or empty for a text the code writes.
engine::Text* Label(engine::Transform* parent, const char* name, Anchors anchors, const char* key,
                    UiKit::LabelStyle style = {});
// A plain rectangle of that colour that lets the pointer through.
engine::Image* Picture(engine::Transform* parent, const char* name, Anchors anchors,
                       engine::Color color = UiKit::Palette::Text);
// A button with a "Label" child (its text from key; empty: none yet).
engine::Button* Button(engine::Transform* parent, const char* name, Anchors anchors, const char* key,
                       engine::Color color = UiKit::Palette::Primary);
// A settings row across the card, `bottom` up its parent, with the name's key on its left; the toggle's
// mark and the slider's fill follow their values.
engine::Toggle* ToggleRow(engine::Transform* parent, const char* name, float bottom, const char* key);
engine::Slider* SliderRow(engine::Transform* parent, const char* name, float bottom, const char* key);
engine::Animator* AnimatorNode(engine::Transform* parent, const char* name);

enum class Backdrop {
    None,  // the run shows through and touches reach it (the header)
    Dim,   // the run lightly dimmed behind a lesson, still in sight; the backdrop catches the touches
    Shade  // the run dimmed behind a dialog; the backdrop catches the touches
};
// A full-screen view with its canvas group.
engine::GameObject* ViewObject(engine::Transform* canvas, const char* name, Backdrop backdrop);
// A pop-up's animator: the named children hidden until the trigger "Show", then shown for `seconds`; the
// view's hide leaves it be.
std::unique_ptr<engine::AnimatorController> PopUpMotion(std::initializer_list<const char*> parts,
                                                        float seconds, const char* name);
// The shade of a dialog as a child of its view, for a view whose animator shows and hides its parts.
engine::Image* ShadeLayer(engine::Transform* view);
template <class T>
T* View(engine::Transform* canvas, const char* name, Backdrop backdrop) {
    engine::GameObject* object = ViewObject(canvas, name, backdrop);
    T* view = object->template AddComponent<T>();
    view->canvasGroup = object->template GetComponent<engine::CanvasGroup>();
    return view;
}
// The card a dialog's content sits on, and its title at the card's top. Buttons stay direct children
// of the view (their paths are what scripts click), laid over the card.
engine::Image* Card(engine::Transform* view, Anchors anchors, const char* titleKey = nullptr);

// Shows a toggle's state on a mark and a slider's value on a fill every frame, whoever set them.
class WidgetMark final : public engine::Behaviour {
public:
    engine::Toggle* toggle = nullptr;
    engine::Slider* slider = nullptr;
    engine::Image* mark = nullptr;

    void LateUpdate() override;
};

// --- the run's canvas and screens --------------------------------------------------------------------

struct RunCanvas {
    engine::Transform* root = nullptr;
    engine::RawImage* runImage = nullptr;  // the run's scaled render texture, under every screen
    engine::RectTransform* runRect = nullptr;
};
RunCanvas BuildCanvas(const char* name);

// The header's top bar: score or energy on the left (named scoreName), the distance in the middle,
// the pause button on the right, the wallet and the level title under them.
ViewGameHeader* BuildHeader(engine::Transform* canvas, const char* scoreName, bool levelTitle);
// The pause screen; the mode adds what is its own (battery, animators).
ViewGamePause* BuildPause(engine::Transform* canvas, const char* levelSelectKey);
ViewLowPerformance* BuildLowPerformance(engine::Transform* canvas);
// The result screens' sharing page: three picture shapes and the replay video.
ViewGameSharing* BuildSharing(engine::Transform* canvas);

// --- the drone's rig ---------------------------------------------------------------------------------

struct RigOptions {
    bool particles = true;          // pickup, crash and goal
    bool tutorialParticle = false;  // the tutorial's own
};
// "Player" under parent: the drone, its cameras and camera effects, the effects animators and the
// health gauges on the header (none without one).
PlayerEntity* BuildPlayer(engine::Transform* parent, ViewGameHeader* header, RigOptions options = {});
// The scene's replay recorder, filming the drone's world and player cameras in their drawing order.
void AddReplayRecorder(PlayerEntity& player);
// The world camera paints the sky first; the player camera draws the course over it.
void SetupCameraOrder(PlayerEntity& player);

// --- the run scene -----------------------------------------------------------------------------------

struct RunScene {
    RunCanvas canvas;
    ViewGameHeader* header = nullptr;
    PlayerEntity* player = nullptr;
    GlobalLaser* globalLaser = nullptr;
    const GameSettings* settings = nullptr;
};
struct RunSceneOptions {
    const char* canvasName = nullptr;
    const char* machineName = nullptr;
    bool replays = true;  // the drone's cameras feed the replay recorder
};
// What the scenes of a mode's run build alike, in this order: the run's content kinds and prefabs, the
// screens on the run's canvas (`screens` builds them and returns the header), the machine's object with
// `addMachine` run on it (first, so that the machine hands the drone its cosmetics before the drone
// builds its model), the drone's rig under it and the laser rig following the drone's run distance.
RunScene BuildRunScene(const RunSceneOptions& options,
                       const std::function<ViewGameHeader*(engine::Transform* canvas)>& screens,
                       const std::function<void(engine::GameObject& machineObject)>& addMachine);

// The same with the mode's machine on the object, handed the drone, the laser, the settings and the
// run's picture; `built` (when given) receives the rest.
template <class Machine>
Machine* BuildRunScene(const RunSceneOptions& options,
                       const std::function<ViewGameHeader*(engine::Transform* canvas)>& screens,
                       RunScene* built = nullptr) {
    Machine* machine = nullptr;
    const RunScene scene = BuildRunScene(options, screens, [&machine](engine::GameObject& machineObject) {
        machine = machineObject.AddComponent<Machine>();
    });
    machine->player = scene.player;
    machine->globalLaser = scene.globalLaser;
    machine->settings = scene.settings;
    machine->renderTextureTarget = scene.canvas.runImage;
    if (built != nullptr) *built = scene;
    return machine;
}

}  // namespace RunSceneKit

}  // namespace Quorvin::Orvex::Game
