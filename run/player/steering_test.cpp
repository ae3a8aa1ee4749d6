// Steering by finger through the player camera, frame by frame with scripted touches: the finger's offset,
// sensitivity, the play-area edge, several fingers, render-scale changes, guards on the ray, and the
// camera follow, tilt and texture scroll that ride along.
#include <gtest/gtest.h>

#include "engine/render/material.h"
#include "run/testing/player_rig.h"

namespace player_test {
namespace {

constexpr Vector2 kCentre{540.0f, 960.0f};  // the drone's start on screen

class Steering : public ::testing::Test {
protected:
    PlayerRig rig;
    const Vector3 start{2.5f, 0.0f, 1.0f};
    const float u = PlayerRig::UnitsPerScreenPixel();
};

TEST_F(Steering, TheRigSeesTheDroneAtTheCentreOfItsTexture) {
    const Vector3 screen = rig.camera->WorldToScreenPoint(rig.drone->position());
    ExpectNear(screen, {270.0f, 480.0f, PlayerRig::kCameraHeight}, 1e-2f);
}

TEST_F(Steering, FirstFrameRecordsTheOffsetAndADragKeepsIt) {
    // Touch down 100 px left of and 50 px below the drone: nothing moves, the offset is remembered.
    rig.Down(0, kCentre + Vector2(-100.0f, -50.0f));
    ExpectNear(rig.DroneLocal(), start);
    ExpectNear(rig.player->extraInput, {50.0f, 25.0f, PlayerRig::kCameraHeight}, 1e-2f);
    ExpectNear(rig.player->inputStart, {220.0f, 455.0f, 0.0f}, 1e-3f);

    // Drag 60 px right and 30 px up over three frames: the drone follows, the offset stays.
    for (int i = 1; i <= 3; ++i) {
        rig.Move(0, kCentre + Vector2(-100.0f + 20.0f * i, -50.0f + 10.0f * i));
        ExpectNear(rig.DroneLocal(), start + Vector3(20.0f * i * u, 0.0f, 10.0f * i * u));
    }
    // Held still, it stays.
    rig.Step(5);
    ExpectNear(rig.DroneLocal(), start + Vector3(60.0f * u, 0.0f, 30.0f * u));
}

TEST_F(Steering, SensitivityScalesTheTravelAtEveryRenderScale) {
    struct Case {
        float renderScale;
        float sensitivity;
    };
    for (const Case c : {Case{0.5f, 1.0f}, Case{0.5f, 2.0f}, Case{1.0f, 2.0f}, Case{0.37f, 1.5f}}) {
        SCOPED_TRACE(testing::Message() << "scale " << c.renderScale << " sensitivity " << c.sensitivity);
        PlayerRig local(c.renderScale);
        local.player->inputSensitivity = c.sensitivity;
        local.Down(0, kCentre);
        local.Move(0, kCentre + Vector2(40.0f, 0.0f));
        ExpectNear(local.DroneLocal(), start + Vector3(40.0f * c.sensitivity * u, 0.0f, 0.0f), 2e-3f);
    }
}

TEST_F(Steering, LiftingAndTouchingElsewhereDoesNotJump) {
    rig.Down(0, kCentre);
    rig.Move(0, kCentre + Vector2(50.0f, 0.0f));
    const Vector3 moved = rig.DroneLocal();
    rig.Up(0, kCentre + Vector2(50.0f, 0.0f));
    rig.Down(1, {100.0f, 300.0f});
    ExpectNear(rig.DroneLocal(), moved);
    rig.Move(1, {110.0f, 300.0f});
    ExpectNear(rig.DroneLocal(), moved + Vector3(10.0f * u, 0.0f, 0.0f));
}

TEST_F(Steering, TheSteeringFingerKeepsControlUntilItLifts) {
    rig.Down(0, kCentre);
    rig.Down(1, {900.0f, 1500.0f});  // a second finger lands: ignored
    ExpectNear(rig.DroneLocal(), start);
    rig.Move(1, {950.0f, 1500.0f});
    ExpectNear(rig.DroneLocal(), start);
    EXPECT_EQ(rig.player->previousInputID, 0);

    rig.Move(0, kCentre + Vector2(-30.0f, 0.0f));
    const Vector3 moved = start + Vector3(-30.0f * u, 0.0f, 0.0f);
    ExpectNear(rig.DroneLocal(), moved);

    // The first finger lifts: the other takes over as a new finger, so this frame only records it.
    rig.Up(0, kCentre + Vector2(-30.0f, 0.0f));
    EXPECT_EQ(rig.player->previousInputID, 1);
    ExpectNear(rig.DroneLocal(), moved);
    rig.Move(1, {960.0f, 1500.0f});
    ExpectNear(rig.DroneLocal(), moved + Vector3(10.0f * u, 0.0f, 0.0f));

    rig.Up(1, {960.0f, 1500.0f});
    rig.Step();
    EXPECT_EQ(rig.player->previousInputID, -1);
}

TEST_F(Steering, TheEdgeHoldsTheDroneAndTurningBackActsAtOnce) {
    rig.Down(0, kCentre);
    // 2.5 units to the right edge; drag 4 units' worth.
    const float beyond = 4.0f / u;
    rig.Move(0, kCentre + Vector2(beyond, 0.0f));
    ExpectNear(rig.DroneLocal(), {PlayerRig::kArea.x, 0.0f, 1.0f});
    rig.Move(0, kCentre + Vector2(beyond + 100.0f, 0.0f));
    ExpectNear(rig.DroneLocal(), {PlayerRig::kArea.x, 0.0f, 1.0f});
    // Back 50 px: the drone leaves the edge by exactly that, without undoing the overshoot first.
    rig.Move(0, kCentre + Vector2(beyond + 50.0f, 0.0f));
    ExpectNear(rig.DroneLocal(), {PlayerRig::kArea.x - 50.0f * u, 0.0f, 1.0f});

    // The near edge in depth, and both axes at once.
    rig.Move(0, kCentre + Vector2(-beyond * 3.0f, -beyond));
    ExpectNear(rig.DroneLocal(), {0.0f, 0.0f, 0.0f});
}

TEST_F(Steering, MovementOffLeavesTheDroneButFollowsTheFinger) {
    rig.player->enableMovement = false;
    rig.Down(3, kCentre);
    rig.Move(3, kCentre + Vector2(80.0f, 0.0f));
    ExpectNear(rig.DroneLocal(), start);
    EXPECT_EQ(rig.player->previousInputID, 3);
}

// A level camera sees the horizon: a finger dragged onto or above it casts rays that never meet the
// drone's plane in front of the camera (along it: no meeting at all; above it: behind the camera). The
// drone waits where it is instead of taking an infinite point or a mirrored one clamped to the near edge.
TEST_F(Steering, RaysAlongOrAboveTheHorizonLeaveTheDroneWhereItIs) {
    engine::Transform* cam = rig.camera->transform();
    cam->SetLocalPosition({0.0f, 1.0f, -11.0f});
    cam->SetLocalRotation(engine::Quat::identity);
    const Vector3 seen = rig.camera->WorldToScreenPoint(rig.drone->position());
    ASSERT_LT(seen.y, 480.0f);  // below the horizon row, the texture's middle
    // Touching exactly on the drone leaves no offset, so the cast rows below are exact.
    rig.Down(0, {seen.x * 2.0f, seen.y * 2.0f});
    ASSERT_EQ(rig.player->extraInput.y, 0.0f);

    for (float row : {480.0f, 600.0f, 959.0f}) {
        SCOPED_TRACE(row);
        rig.Move(0, {seen.x * 2.0f, row * 2.0f});
        ExpectNear(rig.DroneLocal(), start, 1e-6f);
        EXPECT_TRUE(IsFinite(rig.player->cameraOffsetTarget));
        EXPECT_TRUE(IsFinite(rig.player->cameras->localPosition()));
        EXPECT_TRUE(IsFinite(rig.player->DroneScreenPoint()));
        EXPECT_TRUE(IsFinite(rig.player->smooth));
        EXPECT_TRUE(IsFinite(rig.player->extraInput));
    }
    // Back below the horizon, steering goes on from where the drone waited.
    rig.Move(0, {seen.x * 2.0f, (seen.y - 2.0f) * 2.0f});
    EXPECT_TRUE(IsFinite(rig.DroneLocal()));
    EXPECT_LT(rig.DroneLocal().z, start.z);
    EXPECT_GT(rig.DroneLocal().z, 0.0f);
}

// The render texture is made again mid-drag (the render scale changed): the drone must not move.
TEST_F(Steering, ARenderScaleChangeMidDragDoesNotJump) {
    for (float sensitivity : {1.0f, 2.0f, 0.5f}) {
        SCOPED_TRACE(sensitivity);
        PlayerRig local;
        local.player->inputSensitivity = sensitivity;
        local.Down(0, kCentre + Vector2(-200.0f, -100.0f));
        local.Move(0, kCentre + Vector2(-180.0f, -100.0f));
        const Vector3 before = local.DroneLocal();
        local.SetRenderScale(0.8f);
        local.Step();  // same finger, same place
        ExpectNear(local.DroneLocal(), before, 2e-3f);
        local.Move(0, kCentre + Vector2(-160.0f, -100.0f));
        ExpectNear(local.DroneLocal(),
                   before + Vector3(20.0f * sensitivity * PlayerRig::UnitsPerScreenPixel(), 0, 0), 2e-3f);
    }
}

TEST_F(Steering, CamerasFollowTheirShareAndTheModelTilts) {
    rig.player->cameraFollow = {0.5f, 0.0f, 0.25f};
    rig.player->cameraOffsetSmooth = 60.0f;  // dt * 60 = 1: the cameras reach the target each frame
    rig.Down(0, kCentre);
    rig.Move(0, kCentre + Vector2(-60.0f, 0.0f));
    const Vector3 moved = rig.DroneLocal() - start;
    ExpectNear(rig.player->cameraOffsetTarget,
               rig.player->startPosCamera + Vector3(moved.x * 0.5f, 0.0f, 0.0f));
    ExpectNear(rig.player->cameras->localPosition(), rig.player->cameraOffsetTarget);
    // smooth moved a sixth of the way (dt * 10) toward this frame's movement; the tilt follows it.
    EXPECT_NEAR(rig.player->smooth.x, moved.x / 6.0f, 1e-4f);
    EXPECT_NEAR(rig.model->GetFloat("x_movement"), 10.0f * rig.player->smooth.x, 1e-5f);
    // A frame without a finger eases the tilt back toward zero.
    rig.Up(0, kCentre + Vector2(-60.0f, 0.0f));
    EXPECT_NEAR(rig.player->smooth.x, moved.x / 6.0f * (5.0f / 6.0f), 1e-4f);
}

TEST(TextureScroll, OffsetFollowsTheDistanceUpToOne) {
    PlayerRig rig;
    auto structures = std::make_shared<engine::Material>("Structures");
    auto roads = std::make_shared<engine::Material>("Roads");
    rig.player->structuresMaterial = structures;
    rig.player->roadsLinesMaterial = std::make_shared<engine::Material>("RoadLines");
    rig.player->roadsMaterial = roads;
    struct Case {
        float distance, offset;
    };
    for (const Case c : {Case{-5, 0}, Case{0, 0}, Case{700, 0.5f}, Case{1400, 1}, Case{5000, 1}}) {
        SCOPED_TRACE(c.distance);
        rig.player->SetDistance(c.distance);
        rig.player->Tick();
        EXPECT_FLOAT_EQ(structures->mainTextureOffset().x, c.offset);
        EXPECT_FLOAT_EQ(rig.player->roadsLinesMaterial->mainTextureOffset().x, c.offset);
        EXPECT_FLOAT_EQ(structures->mainTextureOffset().y, 0.0f);
        EXPECT_FALSE(roads->HasProperty("_MainTex"));
    }
}

}  // namespace
}  // namespace player_test
