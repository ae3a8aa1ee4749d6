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
#include "framework/behaviours/combined_skinned_mesh.h"
#include "framework/behaviours/material_colors.h"
#include "framework/behaviours/transform_helpers.h"
#include "framework/behaviours/wavegen.h"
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
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(a[i], b[i], 1e-5f) << "channel " << i;
}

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
    world.Step();
    ExpectNear(material->GetColor("_Tint"), Color(0.25f));
}

TEST_F(BehavioursTest, MaterialColorRewritesOnlyOnChange) {
    auto material = std::make_shared<engine::Material>("Rock");
    auto* mc = GameObject::Create("Rock")->AddComponent<MaterialColor>();
    mc->material = material;
    mc->color = {0, 1, 0, 1};
    world.Step();
    ExpectNear(material->color(), {0, 1, 0, 1});
    material->SetColor(Color(0.5f));
    world.Step();
    ExpectNear(material->color(), Color(0.5f));
    mc->color = {0, 0, 1, 1};
    world.Step();
    ExpectNear(material->color(), {0, 0, 1, 1});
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
    ExpectNear(follower->transform()->position(), {5, 2, -4});
    ExpectNear(follower->transform()->localEulerAngles(), {0, 30, 0});

    // A track that stands still from the start is joined on the first frame, not when it first moves.
    auto* late = GameObject::Create("Trail")->AddComponent<MatchTransformTranslation>();
    late->track = rig->transform();
    world.Step(2);
    ExpectNear(late->transform()->position(), {5, 0, -4});
}

TEST_F(BehavioursTest, SimpleRotationRunsOnTheGamesClock) {
    auto* spinner = GameObject::Create("Fan")->AddComponent<SimpleRotation>();
    spinner->RotationAxis = {0, 90, 0};
    world.Step();  // the clock's first step
    const float start = spinner->transform()->localEulerAngles().y;
    world.Step(30);
    EXPECT_NEAR(spinner->transform()->localEulerAngles().y - start, 45.0f, 0.01f);

    TimeProvider::timeScale = 0.0f;
    const Vector3 held = spinner->transform()->localEulerAngles();
    world.Step(30);
    ExpectNear(spinner->transform()->localEulerAngles(), held);
}

TEST_F(BehavioursTest, LookAtTurnsOnceOnStart) {
    world.Step();
    GameObject* target = GameObject::Create("Target");
    target->transform()->SetPosition({10, 0, 0});
    auto* look = GameObject::Create("Eye")->AddComponent<SimpleTransformLookAt>();
    look->target = target->transform();
    look->speed = 1000.0f;  // the whole way in one step
    world.Step();
    ExpectNear(look->transform()->forward(), {1, 0, 0});
    target->transform()->SetPosition({0, 0, -10});
    world.Step(5);
    ExpectNear(look->transform()->forward(), {1, 0, 0});
}

TEST_F(BehavioursTest, WavegenRipplesFromTheFirstVertices) {
    GameObject* water = GameObject::Create("Water");
    water->AddComponent<engine::MeshFilter>()->SetSharedMesh(engine::Mesh::CreateQuad());
    auto* wave = water->AddComponent<Wavegen>();
    wave->scale = 0.5f;
    wave->speed = 2.0f;
    wave->noiseStrength = 0.25f;
    world.Step(10);
    const engine::Mesh* mesh = water->GetComponent<engine::MeshFilter>()->mesh();
    ASSERT_EQ(wave->baseHeight.size(), 4u);
    const float tau = engine::Time::time();
    for (size_t i = 0; i < wave->baseHeight.size(); ++i) {
        const Vector3 v = wave->baseHeight[i];
        const float noise = engine::Mathf::PerlinNoise(v.x + 1.0f, v.y + std::sin(tau * 0.1f));
        const float y = v.y + std::sin(tau * 2.0f + v.x + v.y + v.z) * 0.5f + noise * 0.25f;
        ExpectNear(mesh->vertices()[i], {v.x, y, v.z}, 1e-5f);
    }
    EXPECT_EQ(mesh->normals().size(), 4u);
}

class CombinedMeshTest : public BehavioursTest {
protected:
    CombinedMeshTest() {
        engine::DeferAwakeScope scope;
        character = GameObject::Create("Pilot");
        character->transform()->SetLocalPosition({1, 2, 3});
        GameObject* root = GameObject::Create("Hips", character->transform());
        GameObject::Create("Spine", root->transform());
        GameObject* child = GameObject::Create("CombinedSkinnedMeshRenderer", character->transform());
        skinned = child->AddComponent<engine::SkinnedMeshRenderer>();
        renderer = character->AddComponent<CombinedSkinnedMeshRenderer>();
        renderer->rootBone = root->transform();
        renderer->combinedSkinnedMR = child->transform();
        renderer->material = std::make_shared<engine::Material>("Skin");
        renderer->generation = 1;
        asset->generation = 2;
        asset->combinedMesh = engine::Mesh::CreateCube();
        asset->texture = std::make_shared<engine::Texture2D>(4, 4);
        asset->bones = {"", "Spine"};
        renderer->combinedSkinnedMesh = asset;
    }
    GameObject* character = nullptr;
    engine::SkinnedMeshRenderer* skinned = nullptr;
    CombinedSkinnedMeshRenderer* renderer = nullptr;
    std::shared_ptr<CombinedSkinnedMesh> asset = std::make_shared<CombinedSkinnedMesh>();
};

TEST_F(CombinedMeshTest, NewerAssetIsAppliedWithAWarning) {
    world.Step();
    EXPECT_TRUE(
        world.log().Contains("Setting CombinedSkinnedMeshRenderer in runtime. Generations: 1 (this) != 2 "
                             "(combinedSkinnedMesh). This "
                             "might be slow and should be avoided. Please update prefab Pilot."));
    EXPECT_EQ(skinned->sharedMesh, asset->combinedMesh);
    ASSERT_EQ(skinned->bones.size(), 2u);
    EXPECT_EQ(skinned->bones[0], renderer->rootBone.Get());
    EXPECT_EQ(skinned->bones[1]->name(), "Spine");
    EXPECT_EQ(skinned->rootBone, renderer->rootBone.Get());
    EXPECT_EQ(skinned->sharedMaterial(), renderer->material);
    EXPECT_EQ(renderer->material->mainTexture(), asset->texture);
    EXPECT_EQ(renderer->generation, 2);
    ExpectNear(character->transform()->localPosition(), {1, 2, 3});
}

TEST_F(CombinedMeshTest, SameGenerationOrNoMeshLeavesThePrefab) {
    struct Case {
        const char* name;
        int generation;
        bool mesh;
        bool warns;
    };
    for (const Case& c : {Case{"same generation", 2, true, false}, Case{"no mesh", 1, false, true}}) {
        SCOPED_TRACE(c.name);
        renderer->generation = c.generation;
        if (!c.mesh) asset->combinedMesh.reset();
        renderer->Start();
        EXPECT_EQ(world.log().Contains("Setting CombinedSkinnedMeshRenderer"), c.warns);
        EXPECT_EQ(skinned->sharedMesh, nullptr);
        EXPECT_EQ(renderer->generation, c.generation);
    }
}

TEST_F(BehavioursTest, CanvasLayouterPutsCanvasesBackOnScreen) {
    GameObject* root = GameObject::Create("Layout");
    auto* a = GameObject::Create("A", root->transform())->AddComponent<engine::Canvas>();
    auto* b = GameObject::Create("B", root->transform())->AddComponent<engine::Canvas>();
    a->SetRenderMode(engine::Canvas::RenderMode::ScreenSpaceCamera);
    a->SetSortingOrder(3);
    CanvasLayouter* layouter = nullptr;
    {
        engine::DeferAwakeScope scope;
        layouter = root->AddComponent<CanvasLayouter>();
        layouter->canvases = {a};
        layouter->ignoredCanvases = {b};
    }
    EXPECT_EQ(a->renderMode(), engine::Canvas::RenderMode::ScreenSpaceOverlay);
    EXPECT_EQ(a->sortingOrder(), 3);

    auto* c = GameObject::Create("C", root->transform())->AddComponent<engine::Canvas>();
    layouter->updateCanvasList = true;
    world.Step();
    ASSERT_EQ(layouter->canvases.size(), 2u);
    EXPECT_EQ(layouter->canvases[0].Get(), a);
    EXPECT_EQ(layouter->canvases[1].Get(), c);
    EXPECT_FALSE(layouter->updateCanvasList);
}

}  // namespace
