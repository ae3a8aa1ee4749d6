/*
 * Checks the hand-over note on its own and then its camera glide inside a small test world. The
 * note tests cover the starting values, what Clear resets and the numbers of the enumerations. The
 * glide tests step the controller by hand with a fixed frame time of a 60th of a second and
 * compare the camera with the same sums done alongside.
 */
#include "state/state_helper/state_helper.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/testing/world.h"

namespace Quorvin::Orvex::Core::StateHelper {
namespace {

TEST(StateHelperTest, ANewNoteIsEmptyWithNoRank) {
    Controller note;
    EXPECT_EQ(static_cast<int>(note.launch), 0);
    EXPECT_EQ(static_cast<int>(note.origin), 0);
    EXPECT_EQ(static_cast<int>(note.attribute), 0);
    EXPECT_EQ(note.LevelResult().rank, -1);
    EXPECT_EQ(note.lastSelectedLevel, nullptr);
    EXPECT_FALSE(note.IsHome());
    note.origin = Origin::Home;
    EXPECT_TRUE(note.IsHome());
    note.launch = Launch::TapStart;
    note.attribute = Attribute::NextLevel;
    // Written through the returned reference, so it lands in the note itself and gives Clear
    // something to leave alone.
    note.LevelResult().score = 120;
    note.Clear();
    EXPECT_EQ(note.launch, Launch::None);
    EXPECT_EQ(note.origin, Origin::None);
    EXPECT_EQ(note.attribute, Attribute::None);
    EXPECT_EQ(note.LevelResult().score, 120);  // only the three hand-over values are cleared
}

// Pins the numbers, so putting a new value in the middle of an enumeration fails here.
TEST(StateHelperTest, TheEnumerationsKeepTheirNumbers) {
    EXPECT_EQ(static_cast<int>(Launch::CountdownStart), 1);
    EXPECT_EQ(static_cast<int>(Launch::TapStart), 2);
    EXPECT_EQ(static_cast<int>(Origin::MapSelect), 1);
    EXPECT_EQ(static_cast<int>(Origin::BatteryButton), 2);
    EXPECT_EQ(static_cast<int>(Origin::Stats), 3);
    EXPECT_EQ(static_cast<int>(Origin::Share), 4);
    EXPECT_EQ(static_cast<int>(Origin::Pause), 5);
    EXPECT_EQ(static_cast<int>(Origin::Home), 6);
    EXPECT_EQ(static_cast<int>(Attribute::Restarting), 1);
    EXPECT_EQ(static_cast<int>(Attribute::NextLevel), 2);
    EXPECT_EQ(static_cast<int>(Attribute::SubMenu), 3);
    EXPECT_EQ(static_cast<int>(Attribute::Tutorial), 4);
}

class EaseOutTest : public ::testing::Test {
protected:
    void SetUp() override {
        camera_ = engine::GameObject::Create("Camera")->transform();
        world_.Step(1, Dt);  // the frame time the glide reads
    }
    static constexpr float Dt = 1.0f / 60.0f;
    engine::testing::World world_;
    engine::Transform* camera_ = nullptr;
    Controller note_;
};

TEST_F(EaseOutTest, TheGlideBrakesBeforeEachStepAndEndsWithTheLastRemainder) {
    note_.SetEaseOutPosition(camera_);
    EXPECT_EQ(note_.speed, Controller::StartSpeed);
    float speed = Controller::StartSpeed;
    float z = 0.0f;
    int moving = 0;
    while (note_.speed > 0.0f) {
        note_.RunEaseOutPosition();
        // Repeats the controller's order, brake first and then move; the other order would put z
        // ahead from the first frame.
        speed -= Controller::BrakeForce * Dt;
        z += speed;
        ++moving;
        ASSERT_FLOAT_EQ(camera_->position().z, z) << moving;
        ASSERT_LT(moving, 200);
    }
    // 0.12 / (0.07 / 60) is about 103 frames; the last one moves by the non-positive remainder.
    EXPECT_EQ(moving, 103);
    // After 102 steps the speed is 0.12 - 0.119 = 0.001. Step 103 takes off about 0.00117 and
    // leaves about -0.00017, a tiny move back.
    EXPECT_LE(speed, 0.0f);
    note_.RunEaseOutPosition();  // over: the speed settles at 0 and nothing moves
    EXPECT_EQ(note_.speed, 0.0f);
    EXPECT_FLOAT_EQ(camera_->position().z, z);
}

TEST_F(EaseOutTest, ACameraGoneWithItsSceneStopsTheGlide) {
    note_.SetEaseOutPosition(camera_);
    note_.RunEaseOutPosition();
    engine::Object::DestroyImmediate(camera_->gameObject());
    // The note holds a Ref, not a bare pointer, so the destroyed camera reads as null and this
    // step only sets the speed to 0.
    note_.RunEaseOutPosition();
    EXPECT_EQ(note_.speed, 0.0f);
}

}  // namespace
}  // namespace Quorvin::Orvex::Core::StateHelper
