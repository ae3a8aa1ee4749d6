// The drone's set-up, reset, distance and lifetime total, the model built from the cosmetics, the camera
// poses, and the health display.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/run/cosmetics.h"
#include "data/run/drone_models.h"
#include "data/run/game_settings.h"
#include "data/run/object_template.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "framework/behaviours/transform_helpers.h"
#include "run/testing/player_rig.h"

namespace player_test {
namespace {

using engine::Prefs;
using Quorvin::Orvex::Core::CoreContext;
using namespace Quorvin::Orvex::Game;

// --- distance ----------------------------------------------------------------------------------------

TEST(Distance, TheTutorialsTravelStaysOutOfTheLifetimeTotal) {
    // Thirty steps of 0.5 give 15 units, three times SavingDistance, so a call that wrongly
    // counted toward the total would show up as a flush as well as in the total.
    PlayerRig rig;
    for (int i = 0; i < 30; ++i) rig.player->IncreaseDistance(0.5f, false);
    EXPECT_FLOAT_EQ(rig.player->Distance(), 15.0f);
    EXPECT_FLOAT_EQ(CoreContext::distanceTraveled, 0.0f);
    EXPECT_EQ(Prefs::GetInt("distanceTraveled", -1), 0);  // as the rig's first frame left it
    EXPECT_EQ(rig.player->distanceAccumulated, 0.0f);
    EXPECT_EQ(Prefs::WriteCount(), 0);
}

TEST(Distance, LifetimeTotalIsWrittenEachCallAndFlushedEveryFiveUnits) {
    PlayerRig rig;
    // The total starts on a fraction so that rounding down can be told from rounding to nearest:
    // the first step makes 100.9, which must still be stored as 100.
    CoreContext::distanceTraveled = 100.4f;
    const int writes = Prefs::WriteCount();
    for (int i = 1; i <= 24; ++i) {
        rig.player->IncreaseDistance(0.5f, true);
        // The preference changes on every call, while WriteCount only moves on a flush, so reading
        // the new value back does not mean it has been flushed.
        EXPECT_EQ(Prefs::GetInt("distanceTraveled"), static_cast<int>(std::floor(100.4f + 0.5f * i))) << i;
        // Integer division gives the expected flushes: 9 steps are 4.5 units and give 0, 10 steps
        // are 5 units and give 1, 20 steps give 2. A step of 0.5 is exact in floating point, so
        // the threshold is met on the tenth call and not one later.
        EXPECT_EQ(Prefs::WriteCount() - writes, i / 10) << i;  // at 5 and 10 units
    }
    EXPECT_FLOAT_EQ(rig.player->Distance(), 12.0f);
    EXPECT_NEAR(CoreContext::distanceTraveled, 112.4f, 1e-3f);
    // 24 steps are 12 units, and the two flushes account for 10 of them.
    EXPECT_NEAR(rig.player->distanceAccumulated, 2.0f, 1e-5f);
    // A single long step flushes once and keeps the remainder.
    rig.player->IncreaseDistance(13.0f, true);
    // The 2 units left over and these 13 make 15, three thresholds crossed at once, yet only one
    // write joins the two from the loop. Taking SavingDistance off just once would leave 10
    // accumulated instead of 0.
    EXPECT_EQ(Prefs::WriteCount() - writes, 3);
    EXPECT_NEAR(rig.player->distanceAccumulated, 0.0f, 1e-5f);
}

TEST(Distance, ThePlayFramePlacesTheDroneOneFrameBehind) {
    PlayerRig rig;
    rig.player->speed = 6.0f;
    // Sixty frames at speed 6 cover 6 units, so each frame adds 0.1. The drone's z therefore ends
    // at 59 frames' worth, 5.9, because the position is set before the distance grows.
    rig.Step(60);
    EXPECT_NEAR(rig.player->Distance(), 6.0f, 1e-3f);
    // z is where the run stood before this frame's travel.
    EXPECT_NEAR(rig.player->transform()->localPosition().z, 5.9f, 1e-3f);
    EXPECT_NEAR(CoreContext::distanceTraveled, 6.0f, 1e-3f);
}

// --- set-up and reset ----------------------------------------------------------------------------------

TEST(Reset, PutsEverythingBackAtTheStart) {
    PlayerRig rig;
    rig.player->speed = 3.0f;
    // The touch and the values set below put the finger, the camera target and the cameras away
    // from their start state, so the checks after OnReset cannot pass on leftovers.
    rig.Down(0, {540.0f, 960.0f});
    rig.Move(0, {700.0f, 1000.0f});
    rig.player->cameraOffsetTarget = {9.0f, 9.0f, 9.0f};
    rig.player->cameras->SetLocalPosition({7.0f, 0.0f, 0.0f});
    rig.player->OnReset();
    EXPECT_EQ(rig.player->Distance(), 0.0f);
    EXPECT_EQ(rig.player->previousInputID, -1);
    ExpectNear(rig.player->transform()->localPosition(), {0.0f, 0.0f, 0.0f});
    ExpectNear(rig.DroneLocal(), {2.5f, 0.0f, 1.0f});
    ExpectNear(rig.player->cameras->localPosition(), {2.5f, 0.0f, 0.0f});
    ExpectNear(rig.player->cameraOffsetTarget, {2.5f, 0.0f, 0.0f});
    // Both sweep origins must sit at the drone's new position. An origin left at the old place
    // would make the next sweep cast a path from there to the start and list triggers the new run
    // never touched. The drone therefore has to be moved before ResetPowerups reads its position.
    ExpectNear(rig.player->lastTriggerCheck, rig.drone->position());
    ExpectNear(rig.player->lastTutorialTriggerCheck, rig.drone->position());
}

TEST(Setup, StoresTheUpgradesAndDerivesTheStartPoses) {
    PlayerRig rig;
    // Setup derives the start pose from droneStart, so the fractions are assigned first. With an
    // area of 8 by 6 they give x = 0.2 * 8 = 1.6 and z = 0.5 * 6 = 3.
    rig.player->droneStart = {0.2f, 0.5f};
    rig.player->Setup(0.3f, 6.0f, 0.4f, 2.5f, {8.0f, 6.0f}, 11.0f);
    EXPECT_FLOAT_EQ(rig.player->shieldDrainProtection, 0.3f);
    EXPECT_FLOAT_EQ(rig.player->invincibilityDuration, 6.0f);
    EXPECT_FLOAT_EQ(rig.player->shieldDurability, 0.4f);
    EXPECT_FLOAT_EQ(rig.player->jetDuration, 2.5f);
    EXPECT_FLOAT_EQ(rig.player->speed, 11.0f);
    ExpectNear(rig.player->startPosDrone, {1.6f, 0.0f, 3.0f});
    // The cameras start at half the area's width, 8 / 2 = 4, whatever droneStart says. The
    // off-centre 0.2 keeps the two x values apart.
    ExpectNear(rig.player->startPosCamera, {4.0f, 0.0f, 0.0f});
}

TEST(Setup, CameraSettingsPoseBothCameras) {
    PlayerRig rig;
    GameSettings settings;
    rig.player->SetupCameraSettings(settings);
    engine::Transform* player = rig.camera->transform();
    ExpectNear(player->localPosition(), {0.0f, settings.cameraPlayerY, settings.cameraPlayerZ});
    ExpectNear(player->localEulerAngles(), {settings.cameraPlayerPitch, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(rig.camera->fieldOfView, settings.cameraPlayerFov);
    engine::Transform* world = rig.worldCamera->transform();
    // Unlike the player camera, the world camera takes only a height and a pitch from the
    // settings, and its z stays 0.
    ExpectNear(world->localPosition(), {0.0f, settings.cameraWorldY, 0.0f});
    ExpectNear(world->localEulerAngles(), {settings.cameraWorldPitch, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(rig.worldCamera->fieldOfView, settings.cameraWorldFov);
}

// --- the model -------------------------------------------------------------------------------------------

class Model : public ::testing::Test {
protected:
    Model() {
        droneTemplate.name = "TestDrone";
        // Only the first trail has an anchor here, which is what lets the tests below expect the
        // second line to stay hidden. The offsets of Root and Anchor add up to the trail position
        // checked later.
        droneTemplate.tree = nlohmann::json::parse(R"({
            "components": [{"kind": "droneRig", "droneMesh": "Body", "rootJoint": "Root",
                            "trail1Pos": "Root/Anchor"}],
            "children": [
                {"name": "Body", "components": [{"kind": "mesh", "primitive": "cube"}]},
                {"name": "Root", "position": [0, 0.2, 0],
                 "children": [{"name": "Anchor", "position": [0.1, 0, -0.3]}]}
            ]})");
        trailTemplate.name = "TestTrail";
        trailTemplate.tree = nlohmann::json::parse(R"({
            "components": [{"kind": "droneTrails", "trail1": "Line1", "trail2": "Line2",
                            "trail1Renderers": ["Line1/Glow"], "trail2Renderers": ["Line2/Glow"]}],
            "children": [
                {"name": "Line1", "components": [{"kind": "trail"}],
                 "children": [{"name": "Glow", "components": [{"kind": "mesh", "primitive": "quad"}]}]},
                {"name": "Line2", "components": [{"kind": "trail"}],
                 "children": [{"name": "Glow", "components": [{"kind": "mesh", "primitive": "quad"}]}]}
            ]})");
        definition.drone = &droneTemplate;
        trail.droneTrails = &trailTemplate;
        skin.bodyMaterial = std::make_shared<engine::Material>("Body");
        skin.linesMaterial = std::make_shared<engine::Material>("Lines");
        skin.bodyColor = {255, 0, 0, 255};
        skin.linesColor = {0, 0, 255, 255};
        skin.linesColorString = "";  // the lines keep their authored colour

        GameObject* root = rig.player->gameObject();
        container = GameObject::Create("Container", rig.drone)->transform();
        GameObject* follower = GameObject::Create("EffectsFollower", root->transform());
        follow = follower->AddComponent<MatchTransformTranslation>();
        rig.effects->transform()->SetPosition({2.5f, 0.0f, 1.0f});
        rig.player->droneContainer = container;
        rig.player->effectsMatchTransform = follow;
        rig.player->droneDefinition = &definition;
        rig.player->droneTrail = &trail;
        rig.player->droneSkin = &skin;
        // The build reads the container, follower and cosmetics assigned above, so it has to come
        // last.
        rig.player->SetupDroneSkin();
    }

    PlayerRig rig;
    // The player keeps plain pointers to the cosmetics, so the fixture holds them as members and
    // they last through the test body.
    PieceTemplate droneTemplate, trailTemplate;
    DroneDefinition definition;
    TrailDefinition trail;
    SkinDefinition skin;
    engine::Transform* container = nullptr;
    MatchTransformTranslation* follow = nullptr;
};

// Returns whether the line's trail renderer is on, and also fails the test if any of its extra
// renderers disagrees, so a half-hidden line is caught even when the returned value is the
// expected one.
bool LineShown(const DroneTrails& trails, int line) {
    const engine::TrailRenderer* r = line == 1 ? trails.trail1 : trails.trail2;
    const auto& parts = line == 1 ? trails.trail1Renderers : trails.trail2Renderers;
    bool shown = r->enabled();
    for (const engine::Renderer* part : parts) EXPECT_EQ(part->enabled(), shown);
    return shown;
}

TEST_F(Model, IsBuiltFromTheSelectedCosmetics) {
    ASSERT_NE(rig.player->currentDrone, nullptr);
    engine::Transform* model = rig.player->currentDrone->transform();
    EXPECT_EQ(model->parent(), container);
    ExpectNear(model->position(), {2.5f, 0.0f, 1.0f});
    ExpectNear(model->localScale(), {1.0f, 1.0f, 1.0f});
    // Die and TakeDamage drive droneAnimator, so it must point at the newly built model's
    // animator.
    EXPECT_EQ(rig.player->droneAnimator, rig.player->currentDrone->animator);  // the rig's animator replaced
    EXPECT_NE(rig.player->droneAnimator, rig.model);
    EXPECT_EQ(follow->track.Get(), rig.player->currentDrone->rootJoint->transform());

    DroneTrails* trails = rig.player->trails;
    ASSERT_NE(trails, nullptr);
    EXPECT_EQ(trails->transform()->parent(), follow->transform());
    // The drone's (2.5, 0, 1) plus Root's 0.2 in y plus Anchor's (0.1, 0, -0.3) gives this point.
    ExpectNear(trails->trail1->transform()->position(), {2.6f, 0.2f, 0.7f});
    EXPECT_TRUE(LineShown(*trails, 1));
    EXPECT_FALSE(LineShown(*trails, 2));  // no anchor for the second line

    const auto& materials = rig.player->currentDrone->droneMesh->sharedMaterials();
    ASSERT_EQ(materials.size(), 2u);
    // Comparing shared pointers checks identity: the renderer uses the skin's own material, not a
    // copy, so the colour set on it is visible through the skin too.
    EXPECT_EQ(materials[0], skin.bodyMaterial);
    EXPECT_EQ(materials[1], skin.linesMaterial);
    EXPECT_EQ(skin.bodyMaterial->GetColor("_BaseColor"), skin.bodyColor.ToColor());
    EXPECT_FALSE(skin.linesMaterial->HasProperty("_Color"));
}

TEST_F(Model, DeathHidesTheTrailAndTheNextResetShowsIt) {
    DroneTrails* trails = rig.player->trails;
    rig.player->Die();
    EXPECT_FALSE(LineShown(*trails, 1));
    EXPECT_FALSE(LineShown(*trails, 2));
    rig.player->OnReset();
    // Die turns both lines off, but the reset may bring back only the one with an anchor;
    // switching both on would fail the next check.
    EXPECT_TRUE(LineShown(*trails, 1));
    EXPECT_FALSE(LineShown(*trails, 2));
}

// A reset puts the effects and the trail on the drone's start at once and starts the lines afresh, so
// no line streaks across the road from where the model stood before it.
TEST_F(Model, AResetStartsTheTrailAtTheDronesStart) {
    DroneTrails* trails = rig.player->trails;
    rig.drone->SetLocalPosition({-2.0f, 0.0f, 0.0f});
    engine::TrailRenderer::AdvanceAll();
    // Without recorded points, the zero count after the reset would prove nothing.
    ASSERT_GT(trails->trail1->positionCount(), 0);
    rig.player->OnReset();
    EXPECT_EQ(trails->trail1->positionCount(), 0);
    // Read after the reset, because the reset moves the drone and the joint with it.
    const engine::Vector3 joint = rig.player->currentDrone->rootJoint->transform()->position();
    EXPECT_FLOAT_EQ(follow->transform()->position().x, joint.x);
    EXPECT_FLOAT_EQ(follow->transform()->position().z, joint.z);
}

// --- health display ----------------------------------------------------------------------------------

TEST(HealthDisplay, ShowsTheFractionOfTheCurrentSegmentAndEmptyAtZero) {
    PlayerRig rig;
    struct Case {
        float health, fill;
    };
    // Whole values must give a full bar: 2.0 - 2 + 1 = 1, while 2.5 - 3 + 1 = 0.5. The last three
    // cases cover the guard for nothing left: without it 0 would give 1, -0.3 would give 0.7 and
    // -1 would give 1.
    for (const Case c : {Case{2.0f, 1.0f}, Case{2.5f, 0.5f}, Case{1.0f, 1.0f}, Case{0.3f, 0.3f},
                         Case{0.01f, 0.01f}, Case{0.0f, 0.0f}, Case{-0.3f, 0.0f}, Case{-1.0f, 0.0f}}) {
        SCOPED_TRACE(c.health);
        rig.player->UpdateHealth(c.health);
        EXPECT_NEAR(rig.healthLeft->fillAmount(), c.fill, 1e-5f);
        EXPECT_NEAR(rig.healthRight->fillAmount(), c.fill, 1e-5f);
        // The animator receives the raw health, negative values included; only the bar is cut off
        // at zero.
        EXPECT_FLOAT_EQ(rig.effects->GetFloat("Health"), c.health);
        EXPECT_TRUE(rig.effects->GetBool("Spawned"));
    }
}

TEST(Goal, EnteringItDespawnsTheDrone) {
    PlayerRig rig;
    // UpdateHealth sets Spawned to true, so the false checked below can only come from EnterGoal
    // and not from an untouched default.
    rig.player->UpdateHealth(1.0f);
    rig.player->EnterGoal();
    EXPECT_FALSE(rig.effects->GetBool("Spawned"));
    EXPECT_EQ(rig.effects->TriggerCount("Despawn"), 1);
}

}  // namespace
}  // namespace player_test
