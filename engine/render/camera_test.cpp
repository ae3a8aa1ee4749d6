// Camera projection: known values (the centre, the edges of the field of view, viewports and
// target textures), round trips through screen and viewport space, rays that hit what they point
// at, and which camera is the main one.
#include "engine/render/camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "engine/render/screen.h"
#include "engine/testing/math_helpers.h"
#include "engine/testing/world.h"

namespace engine {
namespace {

using engine::testing::Near;

class CameraTest : public ::testing::Test {
protected:
    // The fixture's members are constructed before SetUp runs, so the world already exists when
    // the camera's object is created. The object gets no tag, which the test of Camera::main()
    // relies on.
    void SetUp() override {
        render::Install();
        physics::Install();
        camera = GameObject::Create("camera")->AddComponent<Camera>();
    }
    testing::World world;
    Camera* camera = nullptr;
};

TEST_F(CameraTest, KnownPointsLandOnTheCentreAndTheEdges) {
    // Half of the default 60 degree field of view. At depth 10 the half height is 10 * 0.577 =
    // 5.77 units, spread over 960 pixels; the half width is 5.77 * 0.5625 = 3.25 units, spread
    // over 540.
    const float t = std::tan(30.0f * Mathf::Deg2Rad);
    const float aspect = 1080.0f / 1920.0f;
    EXPECT_FLOAT_EQ(camera->aspect(), aspect);
    EXPECT_EQ(camera->pixelWidth(), 1080);
    struct Row {
        Vector3 world, screen;
    } rows[] = {
        {{0, 0, 10}, {540, 960, 10}},
        {{0, 10 * t, 10}, {540, 1920, 10}},           // top edge of the vertical field of view
        {{0, -4 * t, 4}, {540, 0, 4}},                // bottom edge
        {{10 * t * aspect, 0, 10}, {1080, 960, 10}},  // right edge, through the aspect
        {{-2 * t * aspect, 2 * t, 2}, {0, 1920, 2}},  // top left corner
        {{0, 0, -10}, {540, 960, -10}},               // behind: negative depth
    };
    for (const Row& r : rows) EXPECT_TRUE(Near(camera->WorldToScreenPoint(r.world), r.screen, 1e-2f));
    // The top edge again, as a fraction: 1 in place of 1920 pixels, so the tolerance can be much
    // tighter, while z stays a depth in world units.
    EXPECT_TRUE(Near(camera->WorldToViewportPoint({0, 10 * t, 10}), {0.5f, 1.0f, 10}, 1e-5f));
}

TEST_F(CameraTest, RoundTripsThroughScreenAndViewportFromAnyPose) {
    camera->transform()->SetPosition({3, 7, -2});
    camera->transform()->SetEulerAngles({35, -20, 5});
    camera->fieldOfView = 47.0f;
    // These points lie in front of the camera in this pose. A perspective round trip scales by the
    // depth carried in z, so a point at depth 0 could not be recovered.
    const Vector3 points[] = {{0, 0, 0}, {5, 1, 8}, {-3, 4, 20}, {10, -2, 3}};
    for (bool ortho : {false, true}) {
        camera->orthographic = ortho;
        for (const Vector3& p : points) {
            EXPECT_TRUE(Near(camera->ScreenToWorldPoint(camera->WorldToScreenPoint(p)), p, 1e-3f)) << ortho;
            EXPECT_TRUE(Near(camera->ViewportToWorldPoint(camera->WorldToViewportPoint(p)), p, 1e-3f))
                << ortho;
        }
    }
}

TEST_F(CameraTest, TargetTextureAndViewportRectDefineThePixels) {
    camera->SetTargetTexture(std::make_shared<RenderTexture>(500, 250, 24));
    EXPECT_EQ(camera->pixelWidth(), 500);
    EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
    EXPECT_TRUE(Near(camera->WorldToScreenPoint({0, 0, 5}), {250, 125, 5}, 1e-3f));
    camera->SetTargetTexture(nullptr);
    camera->rect = Rect{0.5f, 0.0f, 0.5f, 1.0f};
    EXPECT_EQ(camera->pixelWidth(), 540);
    // The right half starts at pixel 540 and is 540 wide, so its centre is 540 + 270 = 810: screen
    // points count from the target's corner, not from the viewport's.
    EXPECT_TRUE(Near(camera->WorldToScreenPoint({0, 0, 5}), {810, 960, 5}, 1e-3f));
    // The full viewport has to come back first; with the half-width rect the aspect below would be
    // 400 / 600.
    camera->rect = Rect{0, 0, 1, 1};
    Screen::SetResolution(800, 600);
    EXPECT_FLOAT_EQ(camera->aspect(), 800.0f / 600.0f);
    camera->SetAspect(1.0f);
    EXPECT_FLOAT_EQ(camera->aspect(), 1.0f);
}

TEST_F(CameraTest, OrthographicMapsItsSizeToTheTopEdge) {
    camera->orthographic = true;
    camera->orthographicSize = 5.0f;
    EXPECT_TRUE(Near(camera->WorldToScreenPoint({0, 5, 3}), {540, 1920, 3}, 1e-2f));
    // Pixel (0, 0) is the bottom left corner: 5 units down and 5 * 0.5625 = 2.8125 units left of
    // the axis. Orthographic rays run parallel to the view direction, so the offset shows in the
    // origin and not in the direction.
    const Ray r = camera->ScreenPointToRay({0, 0, 0});
    EXPECT_TRUE(Near(r.direction, {0, 0, 1}));
    EXPECT_TRUE(Near(r.origin, {-5 * 1080.0f / 1920.0f, -5, camera->nearClipPlane}, 1e-4f));
}

TEST_F(CameraTest, ScreenPointRayHitsTheColliderDrawnThere) {
    camera->transform()->SetPosition({0, 10, -10});
    camera->transform()->LookAt({0, 0, 0});
    GameObject* target = GameObject::Create("target");
    target->transform()->SetPosition({2, 0, 3});
    target->AddComponent<BoxCollider>();
    const Vector3 s = camera->WorldToScreenPoint({2, 0, 3});
    const Ray ray = camera->ScreenPointToRay(s);
    // Projected on the forward axis because the origin lies on the near plane; for a point off the
    // centre the straight distance from the camera is longer than nearClipPlane.
    EXPECT_NEAR(glm::dot(ray.origin - camera->transform()->position(), camera->transform()->forward()),
                camera->nearClipPlane, 1e-4f);
    RaycastHit hit;
    // The target is about 16.3 units deep, where 960 pixels cover 9.4 units, so the 300 pixel
    // shift in the miss below moves the ray about 2.9 units sideways.
    ASSERT_TRUE(Physics::Raycast(ray, hit, 1000.0f));
    EXPECT_EQ(hit.collider->gameObject(), target);
    // A pixel well to the side misses it.
    EXPECT_FALSE(Physics::Raycast(camera->ScreenPointToRay(s + Vector3(300, 0, 0)), hit, 1000.0f));
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMain) {
    EXPECT_EQ(Camera::main(), nullptr);
    GameObject* a = GameObject::Create("a");
    a->SetTag("MainCamera");
    Camera* first = a->AddComponent<Camera>();
    GameObject* b = GameObject::Create("b");
    b->SetTag("MainCamera");
    Camera* second = b->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), first);
    // Disabling the component and deactivating the object are separate ways out of the choice, so
    // one camera is taken out by each.
    first->SetEnabled(false);
    EXPECT_EQ(Camera::main(), second);
    b->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(CameraTest, RenderCreatesTheTargetAndCallsTheBackEnd) {
    auto texture = std::make_shared<RenderTexture>(64, 32, 0);
    camera->SetTargetTexture(texture);
    int drawn = 0;
    Camera::SetRenderFunction([&](Camera& c) { drawn += c.pixelWidth(); });
    camera->Render();
    // The render function is static and captures the local drawn by reference, so it must be
    // removed before this test returns.
    Camera::SetRenderFunction(nullptr);
    EXPECT_TRUE(texture->IsCreated());
    EXPECT_EQ(drawn, 64);
    EXPECT_EQ(camera->renderCount(), 1);
    texture->Release();
    EXPECT_FALSE(texture->IsCreated());
}

}  // namespace
}  // namespace engine
