// The simulated AR framework: availability answers (with the install), the session's states, the images a
// tracking session reports through the tracked-image manager, the camera flip and its controls file.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/platform/ar_framework.h"
#include "engine/storage/json.h"
#include "engine/testing/world.h"

namespace {

using namespace engine;

// The world member is built before the constructor body runs, so Install resets the simulation and
// hooks its frame end into a world that already exists.
class ARFrameworkTest : public ::testing::Test {
protected:
    ARFrameworkTest() { ARFramework::Install(); }
    static SimulatedARFramework& AR() { return ARFramework::Simulated(); }
    engine::testing::World world;
};

TEST_F(ARFrameworkTest, AvailabilityAndInstallEndInTheirStates) {
    // Each row holds the device's answer and the states expected after the check and after an
    // install attempt.
    struct Row {
        ARAvailability availability;
        ARSessionState afterCheck, afterInstall;
    } rows[] = {{ARAvailability::Supported, ARSessionState::Ready, ARSessionState::Ready},
                {ARAvailability::Unsupported, ARSessionState::Unsupported, ARSessionState::Unsupported},
                {ARAvailability::NeedsInstall, ARSessionState::NeedsInstall, ARSessionState::Ready},
                {ARAvailability::InstallFails, ARSessionState::NeedsInstall, ARSessionState::NeedsInstall}};
    for (const Row& row : rows) {
        // The simulation is one shared object, so each row starts from a reset one instead of the
        // state the previous row ended in.
        AR().Reset();
        AR().SetAvailability(row.availability);
        // A count of 0 is answered at the end of the next frame, so a count of 2 gets three steps
        // below.
        AR().SetCheckFrames(2);
        AR().CheckAvailability();
        EXPECT_EQ(AR().state(), ARSessionState::CheckingAvailability);
        world.Step(3);
        EXPECT_FALSE(AR().Checking());
        EXPECT_EQ(AR().state(), row.afterCheck);
        // Called on every row on purpose: an install only acts from NeedsInstall, so Ready and
        // Unsupported must come through unchanged.
        AR().Install();
        world.Step(2);
        EXPECT_FALSE(AR().Installing());
        EXPECT_EQ(AR().state(), row.afterInstall);
    }
}

TEST_F(ARFrameworkTest, ATrackingSessionReportsFoundChangedAndLostImages) {
    GameObject* object = GameObject::Create("Trackables");
    ARTrackedImageManager* manager = object->AddComponent<ARTrackedImageManager>();
    int added = 0, updated = 0;
    ARTrackingState last = ARTrackingState::None;
    manager->trackedImagesChanged.Add([&](const ARTrackedImagesChangedEventArgs& args) {
        added += static_cast<int>(args.added.size());
        updated += static_cast<int>(args.updated.size());
        // Reads the first entry only, which is enough with a single image; last keeps its value
        // when a frame reports no update.
        if (!args.updated.empty()) last = args.updated[0]->trackingState;
    });
    // Set before any session runs, so the camera holds the image but images() stays empty until
    // tracking starts.
    AR().SetImage({"poster", ARTrackingState::Tracking, {1.0f, 2.0f, 3.0f}});
    AR().CheckAvailability();
    world.Step(2);
    // Nothing is seen before the session runs.
    EXPECT_EQ(added, 0);
    AR().SetSessionEnabled(true);
    EXPECT_EQ(AR().state(), ARSessionState::SessionInitializing);
    // Covers the frame in which tracking starts and a later Update, in which the manager mirrors
    // the image.
    world.Step(3);
    EXPECT_EQ(AR().state(), ARSessionState::SessionTracking);
    EXPECT_EQ(added, 1);
    ASSERT_EQ(manager->trackables().size(), 1u);
    EXPECT_EQ(manager->trackables()[0]->transform()->position(), Vector3(1.0f, 2.0f, 3.0f));
    // The camera's news reach the scene in the frame after the one they happened in.
    AR().SetImageTracking("poster", ARTrackingState::Limited);
    world.Step(2);
    EXPECT_EQ(last, ARTrackingState::Limited);
    AR().RemoveImage("poster");
    world.Step(2);
    // The last value was Limited, so reading None proves that the removal arrived through updated.
    EXPECT_EQ(last, ARTrackingState::None);
    EXPECT_EQ(added, 1);
    EXPECT_GT(updated, 0);
    // Off: back to ready, the camera flips at the end of the frame.
    AR().SetSessionEnabled(false);
    // Switching off takes effect at once, with no step in between.
    EXPECT_EQ(AR().state(), ARSessionState::Ready);
    AR().RequestFacing(ARCameraFacing::User);
    EXPECT_EQ(AR().currentFacing(), ARCameraFacing::World);
    world.Step();
    EXPECT_EQ(AR().currentFacing(), ARCameraFacing::User);
}

TEST_F(ARFrameworkTest, ControlsFileSetsEverythingOrNothing) {
    AR().LoadControlsJson(nlohmann::json::parse(R"({"availability": "needsInstall", "checkFrames": 3,
        "trackingFrames": -1, "facing": "user", "images": [{"name": "poster", "position": [0, 1, 2]}]})"),
                          "file.json: section 'ar'");
    // The poster was loaded, but images() lists what a tracking session sees, and none has
    // started.
    ASSERT_EQ(AR().images().size(), 0u);  // seen only while a session tracks
    // The controls set the current facing directly, whereas RequestFacing waits for the end of the
    // frame.
    EXPECT_EQ(AR().currentFacing(), ARCameraFacing::User);
    const char* bad[] = {R"({"availability": "maybe"})", R"({"trackingFrames": -2})",
                         R"({"images": [{"position": [0, 1]}]})", R"([1])"};
    for (const char* text : bad) {
        try {
            AR().LoadControlsJson(nlohmann::json::parse(text), "file.json: section 'ar'");
            // Records the failure without leaving the loop, so the remaining texts are still
            // tried.
            ADD_FAILURE() << text;
        } catch (const JsonError& e) {
            EXPECT_NE(std::string(e.what()).find("file.json: section 'ar'"), std::string::npos) << e.what();
        }
    }
    // None of the bad texts names a facing, so this shows that a failed load does not put the
    // controls back to their defaults.
    EXPECT_EQ(AR().currentFacing(), ARCameraFacing::User);
}

}  // namespace
