// The trigger sweep: what the drone sits in, what its path crossed, the alternate-frame listing of a volume
// it stays inside, the enabled test, stacking, the wide variant, and the tutorial's own sweep.
#include <gtest/gtest.h>

#include "data/triggers/tutorial_trigger.h"
#include "run/testing/player_rig.h"

namespace player_test {
namespace {

using Quorvin::Orvex::Game::TutorialTrigger;

class Sweep : public ::testing::Test {
protected:
    Sweep() { rig.frame->sweep = false; }

    // Moves the drone to a world point on its plane and sweeps, as a play frame would after steering.
    const std::vector<Trigger*>& FlyTo(Vector3 world) {
        rig.drone->SetPosition(world);
        return rig.player->CheckTriggers();
    }

    PlayerRig rig;
};

TEST_F(Sweep, AThinVolumeCrossedWithinOneFrameIsFoundOnThePath) {
    Trigger* wall = rig.AddTrigger("Wall", {2.5f, 0.0f, 3.0f}, {5.0f, 0.0f, 0.05f});
    EXPECT_TRUE(FlyTo({2.5f, 0.0f, 2.0f}).empty());
    const auto& found = FlyTo({2.5f, 0.0f, 4.0f});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], wall);
    EXPECT_TRUE(FlyTo({2.5f, 0.0f, 5.0f}).empty());
}

TEST_F(Sweep, AVolumeTheDroneStaysInsideIsListedOnAlternateFrames) {
    Trigger* block = rig.AddTrigger("Block", {2.5f, 0.0f, 5.0f}, {2.0f, 0.0f, 4.0f});
    std::vector<bool> listed;
    FlyTo({2.5f, 0.0f, 3.5f});  // enters across the face: the path finds it
    for (float z = 3.6f; z < 6.5f; z += 0.1f) {
        const auto& found = FlyTo({2.5f, 0.0f, z});
        listed.push_back(found.size() == 1 && found[0] == block);
    }
    for (size_t i = 0; i < listed.size(); ++i) EXPECT_EQ(listed[i], i % 2 == 1) << i;
}

TEST_F(Sweep, TheInsideLookSkipsADisabledTriggerButThePathDoesNot) {
    Trigger* block = rig.AddTrigger("Block", {2.5f, 0.0f, 3.0f}, {2.0f, 0.0f, 1.0f});
    block->SetEnabled(false);
    // Crossing: found on the path, enabled or not.
    const auto& crossed = FlyTo({2.5f, 0.0f, 3.0f});
    ASSERT_EQ(crossed.size(), 1u);
    EXPECT_EQ(crossed[0], block);
    // Sitting inside from the last point: the inside look finds it, and drops it for being disabled.
    EXPECT_TRUE(FlyTo({2.5f, 0.0f, 3.1f}).empty());
    EXPECT_TRUE(FlyTo({2.5f, 0.0f, 3.2f}).empty());
    block->SetEnabled(true);
    ASSERT_EQ(FlyTo({2.5f, 0.0f, 3.3f}).size(), 1u);
}

TEST_F(Sweep, OfStackedVolumesTheInsideLookTakesTheHigher) {
    rig.player->lastTriggerCheck = {1.0f, 0.0f, 8.0f};
    rig.AddTrigger("Low", {1.0f, 0.0f, 8.0f}, {1.0f, 0.0f, 1.0f});
    Trigger* high = rig.AddTrigger("High", {1.0f, 0.5f, 8.0f}, {1.0f, 0.0f, 1.0f});
    const auto& found = FlyTo({1.0f, 0.0f, 8.0f});
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], high);
}

TEST_F(Sweep, APathListsEachTriggerOnceNearestFirst) {
    Trigger* far = rig.AddTrigger("Far", {2.5f, 0.0f, 6.0f}, {1.0f, 0.0f, 0.2f}, TriggerType::Goal);
    Trigger* near = rig.AddTrigger("Near", {2.5f, 0.0f, 3.0f}, {1.0f, 0.0f, 0.2f}, TriggerType::Pickup);
    // A trigger whose volume is a child: found through its parent chain, twice crossed, listed once.
    Trigger* twin = rig.AddTrigger("Twin", {2.5f, 0.0f, 4.5f}, {1.0f, 0.0f, 0.2f});
    GameObject* part = GameObject::Create("Part", twin->transform());
    part->transform()->SetLocalPosition({0.0f, 0.0f, 0.5f});
    auto* box = part->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->size = {1.0f, 3.0f, 0.2f};
    // A plain collider with no trigger is crossed without a listing.
    GameObject::Create("Scenery")->AddComponent<engine::BoxCollider>()->center = {2.5f, 0.0f, 3.5f};

    FlyTo({2.5f, 0.0f, 1.0f});
    const auto& found = FlyTo({2.5f, 0.0f, 7.0f});
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0], near);
    EXPECT_EQ(found[1], twin);
    EXPECT_EQ(found[2], far);
}

TEST_F(Sweep, StandingStillFindsNothingNewAndDoesNotFail) {
    rig.AddTrigger("Block", {5.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 1.0f});
    rig.player->lastTriggerCheck = {5.0f, 0.0f, 0.0f};
    rig.drone->SetPosition({5.0f, 0.0f, 0.0f});
    EXPECT_EQ(rig.player->CheckTriggers().size(), 1u);
    EXPECT_TRUE(rig.player->CheckTriggers().empty());
    // Leaving: the last point was still inside, so the volume is listed once more.
    EXPECT_EQ(FlyTo({3.0f, 0.0f, 3.0f}).size(), 1u);
    EXPECT_TRUE(FlyTo({3.0f, 0.0f, 3.0f}).empty());
}

TEST_F(Sweep, TheWidePathReachesTriggersBesideIt) {
    Trigger* side = rig.AddTrigger("Side", {4.0f, 0.0f, 4.0f}, {0.5f, 0.0f, 0.5f}, TriggerType::Pickup);
    rig.drone->SetPosition({2.5f, 0.0f, 1.0f});
    rig.player->lastTriggerCheck = {2.5f, 0.0f, 1.0f};
    rig.drone->SetPosition({2.5f, 0.0f, 7.0f});
    EXPECT_TRUE(rig.player->CheckTriggers().empty());  // 1.25 beside the line: the plain sweep misses it

    rig.player->lastTriggerCheck = {2.5f, 0.0f, 1.0f};
    const auto& found = rig.player->CheckTriggers(1.5f);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], side);
}

TEST_F(Sweep, TheTutorialSweepsItsOwnTriggersFromItsOwnPoint) {
    GameObject* blob = GameObject::Create("Blob");
    blob->transform()->SetPosition({2.5f, 0.0f, 3.0f});
    auto* box = blob->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->center = {0.0f, 0.5f, 0.0f};
    box->size = {1.0f, 3.0f, 1.0f};
    TutorialTrigger* tutorial = blob->AddComponent<TutorialTrigger>();
    tutorial->collider = box;

    rig.drone->SetPosition({2.5f, 0.0f, 3.0f});
    const auto& crossed = rig.player->CheckTutorialTriggers();
    ASSERT_EQ(crossed.size(), 1u);
    EXPECT_EQ(crossed[0], tutorial);
    EXPECT_TRUE(rig.player->CheckTriggers().empty());  // not a Trigger
    ExpectNear(rig.player->lastTutorialTriggerCheck, {2.5f, 0.0f, 3.0f});
    // Inside: alternate calls, no enabled test.
    tutorial->SetEnabled(false);
    EXPECT_TRUE(rig.player->CheckTutorialTriggers().empty());
    EXPECT_EQ(rig.player->CheckTutorialTriggers().size(), 1u);
}

// The sweep inside the play frame: the first frame's path from the drone's start.
TEST_F(Sweep, RunsInThePlayFrameAfterTheDroneMoved) {
    rig.frame->sweep = true;
    Trigger* pickup = rig.AddTrigger("Pickup", {2.5f, 0.0f, 1.6f}, {1.0f, 0.0f, 0.2f}, TriggerType::Pickup);
    rig.Down(0, {540.0f, 960.0f});
    EXPECT_TRUE(rig.frame->lastSweep.empty());
    rig.Move(0, {540.0f, 960.0f + 1.0f / PlayerRig::UnitsPerScreenPixel()});  // one unit ahead
    ASSERT_EQ(rig.frame->lastSweep.size(), 1u);
    EXPECT_EQ(rig.frame->lastSweep[0], pickup);
}

}  // namespace
}  // namespace player_test
