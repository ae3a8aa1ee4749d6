// The render stand-ins: particle systems through their duration, shared and own materials,
// primitive meshes wound the engine's way, trails that age, and bilinear texture sampling.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"
#include "engine/render/render.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/testing/math_helpers.h"
#include "engine/testing/world.h"

namespace engine {
namespace {

// The fixture builds `world` before SetUp runs, so Install comes after the world's own
// constructor, and returns at once if the hook is already in place.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override { render::Install(); }
    // The object is inactive while the component is added, so `main` is filled in before the
    // system can turn on. With playOnAwake off, only an explicit Play starts it.
    ParticleSystem* MakeSystem(float duration, bool loop, float lifetime) {
        GameObject* go = GameObject::Create("fx");
        go->SetActive(false);
        auto* p = go->AddComponent<ParticleSystem>();
        p->main.duration = duration;
        p->main.loop = loop;
        p->main.startLifetime = lifetime;
        p->main.playOnAwake = false;
        go->SetActive(true);
        return p;
    }
    testing::World world;
};

TEST_F(RenderTest, AParticleSystemThatDoesNotLoopEmitsForItsDurationThenLetsItsParticlesDie) {
    ParticleSystem* p = MakeSystem(1.0f, false, 0.5f);
    EXPECT_TRUE(p->isStopped());
    p->Play();
    EXPECT_TRUE(p->isPlaying());
    EXPECT_TRUE(p->isEmitting());
    // Nine steps end at 0.9 s, clearly short of the 1 s duration, so rounding in the summed steps
    // cannot decide the result.
    world.Step(9, 0.1f);
    EXPECT_TRUE(p->isEmitting());
    EXPECT_NEAR(p->time(), 0.9f, 1e-4f);
    // Now at 1.1 s: emission is over, but a particle born near the end lives another 0.5 s, so the
    // system still counts as playing.
    world.Step(2, 0.1f);
    EXPECT_FALSE(p->isEmitting());
    EXPECT_TRUE(p->isPlaying());
    // 1.6 s in total, past the duration plus one lifetime.
    world.Step(5, 0.1f);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(p->playCount(), 1);
}

TEST_F(RenderTest, LoopingStopAndClear) {
    ParticleSystem* p = MakeSystem(1.0f, true, 0.5f);
    p->Play();
    // 2.5 s over a 1 s cycle is two whole loops and half of the third, hence a time of 0.5.
    world.Step(25, 0.1f);
    EXPECT_TRUE(p->isEmitting());
    EXPECT_NEAR(p->time(), 0.5f, 1e-3f);
    p->Stop();
    EXPECT_FALSE(p->isEmitting());
    EXPECT_TRUE(p->isPlaying()) << "the last particles still fly";
    // 0.6 s outlasts the 0.5 s lifetime of particles born just before Stop.
    world.Step(6, 0.1f);
    EXPECT_FALSE(p->isPlaying());
    p->Play();
    // Clearing leaves no particles to wait for, so the system is stopped without another step.
    p->Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(p->isStopped());
    // Emit makes particles although the system was just stopped; the burst of 7 is gone after 0.6
    // s because it lives for 0.5 s.
    p->Emit(7);
    EXPECT_EQ(p->particleCount(), 7);
    world.Step(6, 0.1f);
    EXPECT_EQ(p->particleCount(), 0);
}

TEST_F(RenderTest, PlayOnAwakePlaysEachTimeTheObjectTurnsOnWithItsChildren) {
    GameObject* go = GameObject::Create("effect");
    go->SetActive(false);
    auto* p = go->AddComponent<ParticleSystem>();
    auto* child = GameObject::Create("sparks", go->transform())->AddComponent<ParticleSystem>();
    // The child opts out, so turning the object on must start the parent alone; only the explicit
    // Play further down reaches the child.
    child->main.playOnAwake = false;
    go->SetActive(true);
    EXPECT_TRUE(p->isPlaying());
    EXPECT_FALSE(child->isPlaying());
    go->SetActive(false);
    EXPECT_FALSE(p->isPlaying());
    go->SetActive(true);
    p->Stop();
    p->Play();
    EXPECT_TRUE(child->isPlaying()) << "Play reaches the children";
}

TEST_F(RenderTest, SharedMaterialsUntilARendererAsksForItsOwn) {
    auto shared = Material::Shared("DroneBody");
    EXPECT_EQ(Material::Shared("DroneBody"), shared);
    auto* a = GameObject::Create("a")->AddComponent<MeshRenderer>();
    auto* b = GameObject::Create("b")->AddComponent<MeshRenderer>();
    a->SetSharedMaterials({shared, Material::Shared("DroneLines")});
    b->SetSharedMaterial(shared);
    shared->SetColor("_BaseColor", Color(1, 0, 0, 1));
    EXPECT_EQ(b->sharedMaterial()->GetColor("_BaseColor"), Color(1, 0, 0, 1));

    // Asking for the own copy replaces slot 0, which is why sharedMaterial() returns `own`
    // afterwards while `shared` and renderer b keep the red.
    Material* own = a->material();
    EXPECT_EQ(a->material(), own) << "one copy, made once";
    own->SetColor("_BaseColor", Color(0, 1, 0, 1));
    own->SetMainTextureOffset({0.25f, 0});
    EXPECT_EQ(shared->GetColor("_BaseColor"), Color(1, 0, 0, 1));
    EXPECT_EQ(shared->mainTextureOffset(), Vector2(0, 0));
    EXPECT_EQ(a->sharedMaterial().get(), own);
    EXPECT_EQ(a->sharedMaterials()[1], Material::Shared("DroneLines")) << "other slots stay shared";
    EXPECT_EQ(own->GetTextureScale("_MainTex"), Vector2(1, 1));
    EXPECT_EQ(own->GetColor("_Missing"), Color(0));
    // Shared materials are looked up by name, so the red set here would otherwise still be there
    // for later users of "DroneBody".
    Material::ClearShared();
}

TEST_F(RenderTest, PrimitiveMeshesAreWoundSoTheirNormalsPointOut) {
    for (const auto& mesh :
         {Mesh::CreateCube(), Mesh::CreateSphere(), Mesh::CreateQuad(), Mesh::CreateCylinder()}) {
        Mesh copy = *mesh;
        // The copy's normals are worked out again and compared with the stored ones. For unit
        // normals a dot product above 0.5 means less than 60 degrees apart, so a triangle wound
        // the wrong way fails.
        copy.RecalculateNormals();
        ASSERT_EQ(copy.normals().size(), mesh->normals().size()) << mesh->name;
        for (size_t i = 0; i < copy.normals().size(); ++i) {
            // A pole vertex on the sphere's seam belongs to no triangle of any area: no normal to compare.
            if (copy.normals()[i] == Vector3(0.0f)) continue;
            EXPECT_GT(glm::dot(copy.normals()[i], mesh->normals()[i]), 0.5f) << mesh->name << " vertex " << i;
        }
    }
    EXPECT_EQ(Mesh::CreateCube()->bounds().extents, Vector3(0.5f));
    EXPECT_TRUE(testing::Near(Mesh::CreateCylinder()->bounds().extents, {0.5f, 1.0f, 0.5f}));
}

TEST_F(RenderTest, MeshRendererBoundsFollowTheTransform) {
    GameObject* go = GameObject::Create("box");
    go->AddComponent<MeshFilter>()->SetSharedMesh(Mesh::CreateCube());
    auto* r = go->AddComponent<MeshRenderer>();
    go->transform()->SetPosition({1, 2, 3});
    go->transform()->SetLocalScale({2, 4, 1});
    EXPECT_TRUE(testing::Near(r->bounds().center, {1, 2, 3}));
    // The cube's half size of 0.5 times the scale (2, 4, 1) gives (1, 2, 0.5).
    EXPECT_TRUE(testing::Near(r->bounds().extents, {1, 2, 0.5f}));
    // mesh() swaps in the filter's own copy, so cutting it to two vertices must not reach the cube
    // that CreateCube hands out.
    Mesh* own = go->GetComponent<MeshFilter>()->mesh();
    own->SetVertices({{0, 0, 0}, {2, 0, 0}});
    own->RecalculateBounds();
    EXPECT_EQ(Mesh::CreateCube()->vertexCount(), 24) << "the shared mesh is untouched";
}

TEST_F(RenderTest, TrailsRecordWhereTheObjectWasForTheirTime) {
    GameObject* go = GameObject::Create("trail");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    // Each step moves 1 unit, well over minVertexDistance, so every frame records a point. After
    // the tenth, the points from 0.5 s ago up to now remain: six of them, z = 4 to 9.
    for (int i = 0; i < 10; ++i) {
        go->transform()->SetPosition({0, 0, static_cast<float>(i)});
        world.Step(1, 0.1f);
    }
    EXPECT_EQ(trail->positionCount(), 6);
    EXPECT_EQ(trail->GetPosition(5), Vector3(0, 0, 9));
    // A trail that no longer emits still ages, so 1 s empties it.
    trail->emitting = false;
    world.Step(10, 0.1f);
    EXPECT_EQ(trail->positionCount(), 0);
    trail->emitting = true;
    world.Step(1, 0.1f);
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(RenderTest, BilinearSamplingBlendsNeighboursAndWraps) {
    Texture2D tex(2, 1);
    tex.SetPixel(0, 0, Color(0, 0, 0, 0));
    tex.SetPixel(1, 0, Color(1, 1, 1, 1));
    // On a texture 2 wide, u = 0.5 lands at 0.5 * 2 - 0.5 = 0.5, halfway between the two pixels; u
    // = 0.75 lands on pixel 1 itself.
    EXPECT_NEAR(tex.GetPixelBilinear(0.5f, 0.5f).a, 0.5f, 1e-2f);
    EXPECT_NEAR(tex.GetPixelBilinear(0.75f, 0.5f).a, 1.0f, 1e-2f);
    EXPECT_NEAR(tex.GetPixelBilinear(1.0f, 0.5f).a, 0.5f, 1e-2f) << "wraps round to the first pixel";
    tex.wrapMode = TextureWrapMode::Clamp;
    // u = 1 lands at 1.5, between pixel 1 and pixel 2. Repeat turns pixel 2 into pixel 0 and gives
    // 0.5; Clamp turns it into pixel 1 and gives 1.
    EXPECT_NEAR(tex.GetPixelBilinear(1.0f, 0.5f).a, 1.0f, 1e-2f);
}

}  // namespace
}  // namespace engine
