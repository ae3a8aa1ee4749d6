// The map's 3D view: drags move the point of interest inside its area and block taps past the
// threshold; taps click the nearest interactable 3D button.
#include "framework/views/view3d.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/testing/ui.h"
#include "framework/views/button3d.h"

namespace Quorvin::Orvex {
namespace {

using engine::GameObject;
using engine::Input;
using engine::Vector2;
using engine::Vector3;

struct MapView : View3D {};
// Stands in for the camera rig; the view only reads its enabled flag.
struct Rig : engine::Behaviour {};

constexpr int kClickLayer = 8;
// The middle of the 1000 x 500 screen, where the ray runs along the axis the targets stand on. The
// corner is far enough off to miss them.
const Vector2 kCentre{500, 250};
const Vector2 kCorner{5, 5};

class View3DTest : public engine::testing::UiTest {
protected:
    // The UI test's 1000 x 500 screen and finger helpers.
    View3DTest() {
        // The view is hidden in its creation step, and that hide can only switch the camera off if
        // the field is already set.
        engine::DeferAwakeScope scope;
        GameObject* go = GameObject::Create("Map");
        view = go->AddComponent<MapView>();
        camera = GameObject::Create("Camera", go->transform())->AddComponent<engine::Camera>();
        rig = GameObject::Create("Rig")->AddComponent<Rig>();
        poi = GameObject::Create("Poi")->transform();
        poi->SetPosition({0, 0, 10});
        view->camera = camera;
        view->observer = rig;
        view->pointOfInterest = poi;
        // One bit per layer, so only colliders on layer 8 can be hit.
        view->clickLayers.value = 1 << kClickLayer;
        view->poiAreaSize = 2;
        view->poiAreaStartDistance = 0;
        view->poiAreaDistance = 50;
        // Different strengths per axis, so a mix-up of x and y would show in the expected
        // positions.
        view->dragStrength = {10, 20};
    }

    // A box on the view's axis at depth z; with a button unless kind is "plain".
    GameObject* Target(const char* name, float z, const std::string& kind, int layer = kClickLayer) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(layer);
        go->transform()->SetPosition({0, 0, z});
        go->AddComponent<engine::BoxCollider>();
        if (kind != "plain") {
            auto* button = go->AddComponent<Button3D>();
            button->interactable = kind == "on";
            // The lambda keeps the pointer, not a copy of the text, so the name must outlive the
            // button. The callers pass string literals.
            button->onClick.Add([this, name] { clicked += name; });
        }
        return go;
    }

    MapView* view = nullptr;
    engine::Camera* camera = nullptr;
    Rig* rig = nullptr;
    engine::Transform* poi = nullptr;
    // Names are appended, so a tap that clicked two buttons would read "nearfar" and fail the
    // comparison.
    std::string clicked;
};

// The tolerance absorbs rounding from the division by the screen size.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(View3DTest, ShowAndHideSwitchTheCamera) {
    EXPECT_FALSE(camera->enabled());  // every screen starts hidden
    view->Show();
    EXPECT_TRUE(camera->enabled());
    view->Hide();
    EXPECT_FALSE(camera->enabled());
}

TEST_F(View3DTest, ClampKeepsHeightAndBoundsXAndZ) {
    struct Case {
        Vector3 in, out;
    };
    // The area is x from -2 to 2 and z from 0 to 50. The rows overshoot each bound once, then try
    // a point inside, which must come back unchanged.
    const Case cases[] = {
        {{10, 3, -5}, {2, 3, 0}},
        {{-10, -1, 60}, {-2, -1, 50}},
        {{1.5f, 0, 20}, {1.5f, 0, 20}},
    };
    for (const Case& c : cases) {
        view->ClampPoiPosition(c.in);
        ExpectNear(poi->position(), c.out);
    }
}

TEST_F(View3DTest, DragMovesAgainstTheFingerAndBlocksTapsPastTheThreshold) {
    struct StepCase {
        const char* what;
        char action;  // d down, m move, u up, n nothing, 2 second finger down
        Vector2 at;
        bool dragging;
        Vector3 poi;
        bool block;
    };
    // dragStrength (10, 20) on a 1000 x 500 screen: 100 px right is -1 in x, 25 px up is -1 in z.
    const StepCase steps[] = {
        {"press", 'd', kCentre, true, {0, 0, 10}, false},
        {"small move", 'm', {505, 250}, true, {-0.05f, 0, 10}, false},
        {"past threshold", 'm', {600, 250}, true, {-1, 0, 10}, true},
        {"up the screen", 'm', {600, 300}, true, {-1, 0, 8}, true},
        {"back to the start", 'm', kCentre, true, {0, 0, 10}, true},
        {"finger lifts (still seen this frame)", 'u', kCentre, true, {0, 0, 10}, true},
        {"no input", 'n', kCentre, false, {0, 0, 10}, false},
        {"new drag far right, clamped", 'd', {900, 250}, true, {0, 0, 10}, false},
        {"clamped in x", 'm', {100, 250}, true, {2, 0, 10}, true},
    };
    // The rows run in order on one view, and each builds on the drag the last one left. Moving 5
    // pixels gives 0.05, under the threshold of 0.1. In the last row 800 pixels left would give +8
    // in x, which is clamped to 2.
    for (const StepCase& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.action == 'd') Down(s.at);
        if (s.action == 'm') Move(s.at);
        if (s.action == 'u') Up(s.at);
        // A frame without new input, after which the lifted finger is gone from the touches and
        // the drag can end.
        if (s.action == 'n') world.Step();
        // This call does the work; the position and the flag below are its results.
        EXPECT_EQ(view->TryDrag(), s.dragging);
        ExpectNear(poi->position(), s.poi);
        EXPECT_EQ(view->dragClickBlock(), s.block);
    }
}

TEST_F(View3DTest, SecondFingerJumpsToTheMidpointWithoutRestarting) {
    Down(kCentre, 0);
    view->TryDrag();
    // The start stays at 500 although the tracked point changes from one finger to the midpoint,
    // so x moves by -1 at once.
    Down({700, 250}, 1);  // midpoint 600: 100 px right of the start
    EXPECT_TRUE(view->TryDrag());
    ExpectNear(poi->position(), {-1, 0, 10});

    // Both fingers stay down. The next call takes midpoint 600 and x = -1 as the new start, and
    // then 50 pixels more add -0.5.
    view->ResetInput();
    EXPECT_TRUE(view->TryDrag());  // starts over from where it is
    Move({800, 250}, 1);           // midpoint 650
    view->TryDrag();
    ExpectNear(poi->position(), {-1.5f, 0, 10});
}

TEST_F(View3DTest, DisabledRigIgnoresDragsAndChangesNothing) {
    Down(kCentre);
    view->TryDrag();
    Move({700, 250});
    view->TryDrag();
    ASSERT_TRUE(view->dragClickBlock());
    // From here TryDrag returns early, so it does not clear the flag even though no finger is left
    // on the screen.
    rig->SetEnabled(false);
    Up({700, 250});
    world.Step();
    EXPECT_FALSE(view->TryDrag());
    EXPECT_TRUE(view->dragClickBlock());
    ExpectNear(poi->position(), {-2, 0, 10});
}

TEST_F(View3DTest, TapClicksTheNearestInteractableButton) {
    struct Case {
        const char* nearKind;  // "plain" (no button), "off" (not interactable), "on", "" (none)
        const char* farKind;
        const char* clicked;
    };
    // An empty kind creates no target at all. Every other row has one box at z = 5 and one at z =
    // 20, both on the ray.
    const Case cases[] = {
        {"off", "on", "far"}, {"plain", "on", "far"}, {"on", "on", "near"},
        {"off", "off", ""},   {"", "", ""},           {"on", "off", "near"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nearKind << " in front of " << c.farKind);
        // Made far first, so physics order alone would not give the nearest.
        GameObject* far = *c.farKind ? Target("far", 20, c.farKind) : nullptr;
        GameObject* near = *c.nearKind ? Target("near", 5, c.nearKind) : nullptr;
        clicked.clear();
        Down(kCentre);
        Up(kCentre);
        // Called once per tap: nothing marks a tap as used, so a second call in the same frame
        // would click again.
        EXPECT_EQ(view->TryClick(), *c.clicked != '\0');
        EXPECT_EQ(clicked, c.clicked);
        world.Step();
        EXPECT_FALSE(view->TryClick());  // the tap is over
        // Destroyed at once, so the next row's ray cannot meet this row's boxes.
        if (far) GameObject::DestroyImmediate(far);
        if (near) GameObject::DestroyImmediate(near);
    }
}

TEST_F(View3DTest, TapsOnOtherLayersOrBeyondReachMiss) {
    // Layer 0 is not in the click mask, though the box is well within reach.
    Target("other layer", 5, "on", 0);
    // Beyond the 1000 units the click ray covers.
    Target("too far", 1200, "on");
    Down(kCentre);
    Up(kCentre);
    EXPECT_FALSE(view->TryClick());
    EXPECT_EQ(clicked, "");
}

TEST_F(View3DTest, OnlyTheFirstEndedTouchIsTried) {
    Target("button", 10, "on");
    struct Case {
        Vector2 first, second;
        bool clicks;
    };
    // In the first row the second finger ends on the button, but the first one ended in the corner
    // and uses up the tap.
    const Case cases[] = {{kCorner, kCentre, false}, {kCentre, kCorner, true}};
    for (const Case& c : cases) {
        clicked.clear();
        Input::FeedFingerDown(0, c.first);
        Input::FeedFingerDown(1, c.second);
        world.Step();
        // Both lifts are fed before one step, so both touches end in the same frame and their
        // order decides.
        Input::FeedFingerUp(0, c.first);
        Input::FeedFingerUp(1, c.second);
        world.Step();
        EXPECT_EQ(view->TryClick(), c.clicks);
        EXPECT_EQ(clicked, c.clicks ? "button" : "");
        // Lets the ended touches pass before the next row puts fingers down.
        world.Step();
    }
}

TEST_F(View3DTest, MouseReleaseTaps) {
    Target("button", 10, "on");
    // Either button taps, and both are checked for dragging as well.
    for (int button : {0, 1}) {
        clicked.clear();
        Input::FeedMouseMove(kCentre);
        Input::FeedMouseButton(button, true);
        world.Step();
        // A press alone is no tap, yet it already counts as drag input.
        EXPECT_FALSE(view->TryClick());
        EXPECT_TRUE(view->TryDrag());
        // The click comes from the release, seen in the one frame after it.
        Input::FeedMouseButton(button, false);
        world.Step();
        EXPECT_TRUE(view->TryClick());
        EXPECT_EQ(clicked, "button");
    }
}

TEST_F(View3DTest, ShortDragStillTaps) {
    Target("button", 10, "on");
    Down(kCentre);
    view->TryDrag();
    // Two pixels are 0.02 units, below the 0.1 that would block the tap.
    Move({502, 250});
    view->TryDrag();
    Up({502, 250});
    view->TryDrag();
    // The map's rule: taps count only while no drag blocks them.
    EXPECT_FALSE(view->dragClickBlock());
    EXPECT_TRUE(view->TryClick());
    EXPECT_EQ(clicked, "button");
}

}  // namespace
}  // namespace Quorvin::Orvex
