// Sections: ui helpers | the screens | the scene
#include "menus/home/home_scene.h"

#include "core/core_data.h"
#include "core/core_machine.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "menus/home/home_machine.h"
#include "menus/home/view_ar_error.h"
#include "menus/home/view_choose_pilot.h"
#include "menus/home/view_main_menu.h"

namespace Quorvin::Orvex::Home {

namespace {

// ---- ui helpers ----

// Laid out on a portrait phone's reference size, below the top bars.
constexpr engine::Vector2 ReferenceSize{1080.0f, 1920.0f};

// Places a new object by fractions of its parent: min is the lower left corner and max the upper
// right. A box from {0.25, 0.4} to {0.75, 0.75} covers half the parent's width and 35 percent of
// its height.
engine::GameObject* Area(const char* name, engine::Transform* parent, engine::Vector2 min,
                         engine::Vector2 max) {
    engine::GameObject* object = engine::GameObject::Create(name, parent);
    engine::ui::RequireRect(*object)->Set(min, max, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    return object;
}

// A button across the screen between two heights (fractions of the screen), with its own animator.
engine::Button* MakeButton(const char* name, engine::Transform* parent, float left, float bottom, float right,
                           float top, engine::Ref<engine::Animator>* anim = nullptr) {
    engine::GameObject* object = Area(name, parent, {left, bottom}, {right, top});
    object->AddComponent<engine::Image>();
    // Added only when the caller passes a place to keep it. The main menu's buttons do; those of
    // the pilot and AR error screens pass nothing and get no animator.
    if (anim != nullptr) *anim = object->AddComponent<engine::Animator>();
    return object->AddComponent<engine::Button>();
}

// Returns the component without setting a string, so the wording is left to whoever holds the
// pointer.
engine::Text* MakeText(const char* name, engine::Transform* parent, engine::Vector2 min,
                       engine::Vector2 max) {
    return Area(name, parent, min, max)->AddComponent<engine::Text>();
}

// A full-screen view on the home canvas; hidden until its state shows it.
template <class T>
T* MakeView(const char* name, engine::Transform* canvas) {
    // The canvas group sits on the view's own object, so it covers whatever is later parented
    // under the view. T must have a canvasGroup field.
    engine::GameObject* object = Area(name, canvas, {0.0f, 0.0f}, {1.0f, 1.0f});
    T* view = object->AddComponent<T>();
    view->canvasGroup = object->AddComponent<engine::CanvasGroup>();
    return view;
}

// ---- the screens ----

void BuildMainMenu(engine::Canvas* canvas) {
    ViewMainMenu* menu = MakeView<ViewMainMenu>("MainMenu", canvas->transform());
    // The view's own animator runs the quick hide; the screen itself shows through its canvas group.
    menu->gameObject()->AddComponent<engine::Animator>();
    menu->canvas = canvas;
    engine::Transform* t = menu->transform();
    // At the reference size this is 0.6 * 1080 = 648 wide and 0.12 * 1920, about 230, high.
    menu->startButton = MakeButton("Play", t, 0.2f, 0.62f, 0.8f, 0.74f, &menu->startAnim);
    menu->challengesButton = MakeButton("Challenges", t, 0.2f, 0.48f, 0.8f, 0.58f, &menu->challengesAnim);
    // A child of the Challenges button, so its fractions are of that button, not of the screen: it
    // covers the top right corner and moves with the button.
    engine::GameObject* newIcon =
        Area("NewIcon", menu->challengesButton->transform(), {0.85f, 0.7f}, {1.0f, 1.0f});
    newIcon->AddComponent<engine::Image>();
    menu->newIcon = newIcon;
    // The last four buttons form two columns, 0.1 to 0.48 and 0.52 to 0.9, with a gap of 0.04
    // between them.
    menu->powerupsButton = MakeButton("Upgrades", t, 0.1f, 0.34f, 0.48f, 0.44f, &menu->powerupsAnim);
    menu->profileButton = MakeButton("Profile", t, 0.52f, 0.34f, 0.9f, 0.44f, &menu->profileAnim);
    menu->settingsButton = MakeButton("Settings", t, 0.1f, 0.2f, 0.48f, 0.3f, &menu->settingsAnim);
    menu->arButton = MakeButton("AR", t, 0.52f, 0.2f, 0.9f, 0.3f, &menu->arAnim);
}

void BuildChoosePilot(engine::Transform* canvas) {
    ViewChoosePilot* view = MakeView<ViewChoosePilot>("ChoosePilot", canvas);
    engine::Transform* t = view->transform();
    engine::GameObject* box = Area("SelectionBox", t, {0.25f, 0.4f}, {0.75f, 0.75f});
    // The animator is on the box that holds both slots, so one animation can move the two
    // together.
    view->selectionBox = box->AddComponent<engine::Animator>();
    // These hold the addresses of the view's fields, so what the loop assigns lands in the view
    // itself: index 0 fills pilot1 and portrait1, index 1 fills pilot2 and portrait2.
    engine::Ref<engine::Text>* names[] = {&view->pilot1, &view->pilot2};
    engine::Ref<engine::RawImage>* portraits[] = {&view->portrait1, &view->portrait2};
    const char* slots[] = {"Slot1", "Slot2"};
    for (int i = 0; i < 2; ++i) {
        // Both slots fill the whole box and so start on top of each other. In each, the portrait
        // takes the upper 80 percent and the name the lowest 18.
        engine::GameObject* slot = Area(slots[i], box->transform(), {0.0f, 0.0f}, {1.0f, 1.0f});
        *portraits[i] =
            Area("Portrait", slot->transform(), {0.0f, 0.2f}, {1.0f, 1.0f})->AddComponent<engine::RawImage>();
        *names[i] = MakeText("Name", slot->transform(), {0.0f, 0.0f}, {1.0f, 0.18f});
    }
    // The three buttons are children of the view, not of the box, so they stay put when the box is
    // animated. Previous and Next stand on either side of it.
    view->left = MakeButton("Previous", t, 0.05f, 0.5f, 0.2f, 0.65f);
    view->right = MakeButton("Next", t, 0.8f, 0.5f, 0.95f, 0.65f);
    view->select = MakeButton("Select", t, 0.25f, 0.2f, 0.75f, 0.32f);
}

// The message and both buttons hang under the view, so its one canvas group covers them all.
void BuildARError(engine::Transform* canvas) {
    ViewARError* view = MakeView<ViewARError>("ARError", canvas);
    engine::Transform* t = view->transform();
    MakeText("Message", t, {0.1f, 0.5f}, {0.9f, 0.7f});
    view->ok = MakeButton("Ok", t, 0.1f, 0.25f, 0.48f, 0.35f);
    view->back = MakeButton("Back", t, 0.52f, 0.25f, 0.9f, 0.35f);
}

}  // namespace

// ---- the scene ----

void BuildHomeScene(engine::Scene&) {
    engine::GameObject* root = Area("HomeCanvas", nullptr, {0.0f, 0.0f}, {1.0f, 1.0f});
    engine::Canvas* canvas = root->AddComponent<engine::Canvas>();
    canvas->SetScaleMode(engine::Canvas::ScaleMode::ScaleWithScreenSize);
    canvas->SetReferenceResolution(ReferenceSize);
    // 0.5 weighs width and height equally when the canvas is scaled from the reference size.
    canvas->SetMatchWidthOrHeight(0.5f);
    // The three views are built first, so they already exist when HomeMachine is added below.
    BuildMainMenu(canvas);
    BuildChoosePilot(root->transform());
    BuildARError(root->transform());

    engine::GameObject* object = engine::GameObject::Create("Home");
    HomeMachine* machine = object->AddComponent<HomeMachine>();
    // Without a core, both context fields keep the values HomeMachine gave them. levelList is
    // passed on unchecked and may be null, while gameSettings is set only when the core has its
    // data.
    if (Core::CoreMachine* core = Core::CoreMachine::instance()) {
        machine->context.levelList = core->levelList;
        if (core->data != nullptr) machine->context.gameSettings = core->data->gameSettings;
    }
}

}  // namespace Quorvin::Orvex::Home
