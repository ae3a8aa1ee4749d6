// The small scene helpers: colour blending, following, spinning on the game's clock, waves, and the
// combined skinned mesh's late application.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/loop/time.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/render/renderer.h"
#include "engine/testing/world.h"
#include "engine/ui/canvas.h"
#include "framework/behaviours/canvas_layouter.h"
#include "framework/behaviours/material_colors.h"
#include "framework/behaviours/transform_helpers.h"
#include "framework/time/time_provider.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
void ExpectNear(Color a, Color b) {
    // Compares alpha as well, since blending toward a clear colour changes it too.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(a[i], b[i], 1e-5f) << "channel " << i;
}

// timeScale is static, so it is set to 1 before and after each test to keep one test's value from
// reaching the next. The world member is built before the constructor body, so the clock object is
// created inside it.
class BehavioursTest : public ::testing::Test {
protected:
    BehavioursTest() {
        TimeProvider::timeScale = 1.0f;
        GameObject::Create("Clock")->AddComponent<TimeProvider>();
    }
    ~BehavioursTest() override { TimeProvider::timeScale = 1.0f; }
    engine::testing::World world;
};

TEST_F(BehavioursTest, BlenderChainsEachBlendAboveZero) {
    const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1}, clear{1, 1, 1, 0};
    struct Case {
        float b1, b2, b3;
        Color expected;
    };
    // Each blend starts from the previous result: with 1, 0.5, 0 red becomes green, then goes
    // halfway to blue, giving (0, 0.5, 0.5, 1). In the last row a full third blend replaces
    // whatever came before it. The first row equals the saved values, so nothing is recomputed and
    // it checks the colour from Start.
    const Case cases[] = {
        {0, 0, 0, red},
        {1, 0, 0, green},
        {0.5f, 0, 0, {0.5f, 0.5f, 0, 1}},
        {1, 0.5f, 0, {0, 0.5f, 0.5f, 1}},
        {0, 0, 0.5f, {1, 0.5f, 0.5f, 0.5f}},
        {0.5f, 1, 1, clear},
    };
    auto material = std::make_shared<engine::Material>("Drone");
    auto* blender = GameObject::Create("Drone")->AddComponent<MaterialColorBlender>();
    blender->material = material;
    blender->stringName = "_Tint";
    blender->color = red;
    blender->color1 = green;
    blender->color2 = blue;
    blender->color3 = clear;
    world.Step();  // start
    ExpectNear(material->GetColor("_Tint"), red);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.b1 << " " << c.b2 << " " << c.b3);
        blender->blend1Value = c.b1;
        blender->blend2Value = c.b2;
        blender->blend3Value = c.b3;
        world.Step();
        ExpectNear(blender->colorNew, c.expected);
        ExpectNear(material->GetColor("_Tint"), c.expected);
    }
    // Unchanged blends leave the material alone.
    material->SetColor("_Tint", Color(0.25f));
    // The blends still hold the last row's values, so Update sees no change and the colour written
    // from outside stays.
    world.Step();
    ExpectNear(material->GetColor("_Tint"), Color(0.25f));
}

TEST_F(BehavioursTest, MatchTransformFollowsOnTheGroundPlane) {
    GameObject* rig = GameObject::Create("Rig");
    auto* follower = GameObject::Create("Effects")->AddComponent<MatchTransformTranslation>();
    follower->transform()->SetPosition({1, 2, 3});
    world.Step(3);  // no track: nothing moves
    ExpectNear(follower->transform()->position(), {1, 2, 3});

    follower->track = rig->transform();
    rig->transform()->SetPosition({5, 9, -4});
    rig->transform()->SetLocalEulerAngles({0, 30, 0});
    world.Step();
    // x and z come from the rig, while the follower keeps its own height of 2 and ignores the
    // rig's 9; the rotation is taken over as well.
    ExpectNear(follower->transform()->position(), {5, 2, -4});
    ExpectNear(follower->transform()->localEulerAngles(), {0, 30, 0});

    // A track that stands still from the start is joined on the first frame, not when it first moves.
    auto* late = GameObject::Create("Trail")->AddComponent<MatchTransformTranslation>();
    // The rig does not move after this follower is added, so the check fails if the follower waits
    // for a change in the track's position.
    late->track = rig->transform();
    world.Step(2);
    ExpectNear(late->transform()->position(), {5, 0, -4});
}

TEST_F(BehavioursTest, CanvasLayouterPutsCanvasesBackOnScreen) {
    GameObject* root = GameObject::Create("Layout");
    auto* a = GameObject::Create("A", root->transform())->AddComponent<engine::Canvas>();
    auto* b = GameObject::Create("B", root->transform())->AddComponent<engine::Canvas>();
    a->SetRenderMode(engine::Canvas::RenderMode::ScreenSpaceCamera);
    a->SetSortingOrder(3);
    CanvasLayouter* layouter = nullptr;
    {
        // Awake runs when the scope closes, by which time the canvas lists are filled; run inside
        // AddComponent, it would find them empty.
        engine::DeferAwakeScope scope;
        layouter = root->AddComponent<CanvasLayouter>();
        layouter->canvases = {a};
        layouter->ignoredCanvases = {b};
    }
    EXPECT_EQ(a->renderMode(), engine::Canvas::RenderMode::ScreenSpaceOverlay);
    // The order went to 4 and back to 3 during Awake.
    EXPECT_EQ(a->sortingOrder(), 3);

    auto* c = GameObject::Create("C", root->transform())->AddComponent<engine::Canvas>();
    layouter->updateCanvasList = true;
    // The rebuild keeps A, finds the new C, and leaves B out because it is on the ignored list.
    world.Step();
    ASSERT_EQ(layouter->canvases.size(), 2u);
    EXPECT_EQ(layouter->canvases[0].Get(), a);
    EXPECT_EQ(layouter->canvases[1].Get(), c);
    EXPECT_FALSE(layouter->updateCanvasList);
}

}  // namespace
