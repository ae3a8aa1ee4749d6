// The AR scan in the real game, entered from the home screen's AR button: the support check's answers,
// the session that never tracks, denied permissions, found and lost images, placing by hand, the photo
// and the video handed to the share sheet, and leaving mid-recording.
//
// Sections: fixture | support and entry | markers | photo and video | leaving
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/game.h"
#include "boot/states/core_scene_states.h"
#include "engine/input/input.h"
#include "engine/media/media.h"
#include "engine/platform/ar_framework.h"
#include "engine/platform/intents.h"
#include "engine/platform/mp4_recorder.h"
#include "engine/platform/permissions.h"
#include "engine/platform/share_sheet.h"
#include "engine/render/screen.h"
#include "engine/storage/prefs.h"
#include "engine/testing/world.h"
#include "engine/ui/pointer_events.h"
#include "scenes/home/home_ar_error_state.h"
#include "scenes/home/home_machine.h"
#include "scenes/home/home_main_state.h"
#include "scenes/scan/marker.h"
#include "scenes/scan/scan_machine.h"
#include "services/ar/ar_support_checker.h"
#include "services/core/core_context.h"
#include "services/core/core_machine.h"
#include "tests/scenario_support.h"

namespace {

using namespace Quorvin::Orvex;
using Core::CoreMachine;
using engine::ARFramework;
using Scan::ScanAcquireState;
using Scan::ScanMachine;

constexpr const char* ARPath = "HomeCanvas/MainMenu/AR";

// ---- fixture ----

class ScanRoad : public ::testing::Test {
protected:
    ~ScanRoad() override {
        world.reset();
        CoreMachine::ResetStatics();
        scenario::ResetGameStatics();
        engine::Prefs::ResetForTests();
    }

    static engine::SimulatedARFramework& AR() { return ARFramework::Simulated(); }

    // Boots a returning player with the AR controls `controls` and both permissions granted (unless not).
    void Launch(const nlohmann::json& controls = nlohmann::json::object(), bool granted = true) {
        scenario::LaunchReturningPlayer(world, dir.path(), nlohmann::json::object(), [&] {});
        AR().LoadControlsJson(controls, "test");
        engine::Permissions::Simulated().SetGranted(engine::Permission::Camera, granted);
        engine::Permissions::Simulated().SetGranted(engine::Permission::Microphone, granted);
        ASSERT_TRUE(world->StepUntil(
            [] {
                return Home::HomeMachine::instance() != nullptr &&
                       Home::HomeMachine::instance()->IsInForeground<Home::HomeMainState>();
            },
            5.0f));
    }

    // From the home screen into the scan, as a player taps the AR button.
    void EnterScan() {
        ASSERT_TRUE(world->StepUntil([] { return ARSupportChecker::SupportAnswer().has_value(); }, 2.0f));
        world->Step();
        ASSERT_EQ(engine::testing::Click(ARPath), engine::ui::ClickResult::Clicked);
        ASSERT_TRUE(world->StepUntil([] { return Acquiring(); }, 3.0f)) << scenario::MachineStates();
    }

    static bool Acquiring() {
        return ScanMachine::instance() != nullptr &&
               ScanMachine::instance()->IsInForeground<ScanAcquireState>();
    }
    static Scan::ScanContext& Context() { return ScanMachine::instance()->context; }
    static HoldButton& Capture() { return *Context().mainView->screenshot.Get(); }
    static void Press() {
        engine::PointerEventData e;
        Capture().OnPointerDown(e);
    }
    static void Release() {
        engine::PointerEventData e;
        Capture().OnPointerUp(e);
    }
    static const std::vector<engine::SimulatedShareSheet::Record>& Shares() {
        return engine::ShareSheet::Simulated().Records();
    }
    static bool AtHome() {
        return Home::HomeMachine::instance() != nullptr &&
               Home::HomeMachine::instance()->GetCurrentBehaviour() != nullptr;
    }

    engine::testing::TempDir dir;
    std::optional<engine::testing::World> world;
};

// ---- support and entry ----

TEST_F(ScanRoad, TheSupportCheckDecidesTheButton) {
    struct Row {
        const char* availability;
        bool supported;
        bool installLogged;
    } rows[] = {{"supported", true, false},
                {"unsupported", false, false},
                {"needsInstall", true, true},
                {"installFails", false, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.availability);
        Launch({{"availability", row.availability}, {"checkFrames", 2}, {"installFrames", 2}});
        ASSERT_TRUE(world->StepUntil([] { return ARSupportChecker::SupportAnswer().has_value(); }, 2.0f));
        world->Step(2);
        EXPECT_EQ(*ARSupportChecker::SupportAnswer(), row.supported);
        EXPECT_EQ(world->log().Contains("Attempting install..."), row.installLogged);
        // The session stays off until the scan needs it.
        EXPECT_FALSE(AR().sessionEnabled());
        engine::GameObject* button = engine::GameObject::Find(ARPath);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->activeSelf(), row.supported);
    }
}

TEST_F(ScanRoad, DeniedPermissionsKeepThePlayerHome) {
    Launch(nlohmann::json::object(), false);
    engine::Permissions::Simulated().SetAnswer(engine::Permission::Camera, engine::PermissionAnswer::Deny);
    engine::Permissions::Simulated().SetAnswer(engine::Permission::Microphone,
                                               engine::PermissionAnswer::Deny);
    ASSERT_TRUE(world->StepUntil([] { return ARSupportChecker::SupportAnswer().has_value(); }, 2.0f));
    world->Step();
    ASSERT_EQ(engine::testing::Click(ARPath), engine::ui::ClickResult::Clicked);
    world->Step(30);
    EXPECT_EQ(ScanMachine::instance(), nullptr);
    EXPECT_FALSE(AR().sessionEnabled());
    EXPECT_TRUE(Home::HomeMachine::instance()->IsInForeground<Home::HomeMainState>());
}

TEST_F(ScanRoad, ASessionThatNeverTracksGivesUpAfterTenSeconds) {
    Launch({{"trackingFrames", -1}});
    ASSERT_TRUE(world->StepUntil([] { return ARSupportChecker::SupportAnswer().has_value(); }, 2.0f));
    world->Step();
    ASSERT_EQ(engine::testing::Click(ARPath), engine::ui::ClickResult::Clicked);
    ASSERT_TRUE(world->StepUntil([] { return ScanMachine::instance() != nullptr; }, 2.0f));
    EXPECT_TRUE(AR().sessionEnabled());
    world->Step(60 * 9);
    EXPECT_NE(ScanMachine::instance(), nullptr);
    ASSERT_TRUE(world->StepUntil(
        [] {
            return Home::HomeMachine::instance() != nullptr &&
                   Home::HomeMachine::instance()->IsInForeground<Home::HomeARErrorState>();
        },
        3.0f));
    EXPECT_TRUE(world->log().Contains("AR initialization timed out!"));
    EXPECT_FALSE(AR().sessionEnabled());
}

// ---- markers ----

TEST_F(ScanRoad, FoundImagesShowOneMarkerAtATimeAndHandPlacingWraps) {
    Launch();
    EnterScan();
    // Seen but not yet tracked: it waits without a marker.
    AR().SetImage({"marker1_poster", engine::ARTrackingState::None, {0.0f, 0.0f, 2.0f}});
    world->Step(3);
    EXPECT_TRUE(world->log().Contains("Acquired target: marker1_poster"));
    EXPECT_EQ(Scan::Marker::activeMarker(), nullptr);
    AR().SetImageTracking("marker1_poster", engine::ARTrackingState::Tracking);
    world->Step(3);
    ASSERT_NE(Scan::Marker::activeMarker(), nullptr);
    EXPECT_EQ(Scan::Marker::activeMarker()->gameObject()->name(), "marker1_poster");
    EXPECT_TRUE(Scan::Marker::activeMarker()->content->activeSelf());
    // Lost, and a second image tracked: the second one takes over, one marker shown.
    AR().SetImageTracking("marker1_poster", engine::ARTrackingState::Limited);
    AR().SetImage({"marker2_cover", engine::ARTrackingState::Tracking, {1.0f, 0.0f, 2.0f}});
    world->Step(3);
    ASSERT_NE(Scan::Marker::activeMarker(), nullptr);
    EXPECT_EQ(Scan::Marker::activeMarker()->gameObject()->name(), "marker2_cover");
    int shown = 0;
    for (const auto& m : Scan::Marker::instances) shown += m->content->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1);

    // Three hand-placed templates: "previous" from the first wraps to the third, the avatar; placed (with
    // no image in sight, which would take over at once), it shows its option list.
    AR().RemoveImage("marker1_poster");
    AR().RemoveImage("marker2_cover");
    world->Step();
    ASSERT_EQ(engine::testing::Click("ScanCanvas/ViewScanMain/Previous"), engine::ui::ClickResult::Clicked);
    EXPECT_EQ(Context().manuallySpawnedPrefabIndex, 2);
    ASSERT_EQ(engine::testing::Click("ScanCanvas/ViewScanMain/Place"), engine::ui::ClickResult::Clicked);
    world->Step(2);
    EXPECT_TRUE(Scan::Marker::IsOmbrelActive());
    EXPECT_TRUE(Context().ombrelActive);
    // The flip asks for the front camera.
    ASSERT_EQ(engine::testing::Click("ScanCanvas/ViewScanMain/Flip"), engine::ui::ClickResult::Clicked);
    world->Step();
    EXPECT_EQ(AR().currentFacing(), engine::ARCameraFacing::User);
    ASSERT_EQ(engine::testing::Click("ScanCanvas/ViewScanMain/Gallery"), engine::ui::ClickResult::Clicked);
    ASSERT_EQ(engine::Intents::Started().size(), 1u);
    EXPECT_EQ(engine::Intents::Started()[0].type, "image/jpeg");
}

// ---- photo and video ----

TEST_F(ScanRoad, ATapSharesAPhotoAndAHoldSharesAClip) {
    Launch({{"images", {{{"name", "marker1_poster"}}}}});
    EnterScan();
    world->Step(3);
    ASSERT_NE(Scan::Marker::activeMarker(), nullptr);

    Press();
    world->Step(2);
    Release();
    world->Step(3);
    ASSERT_EQ(Shares().size(), 1u);
    const auto photo = Shares()[0];
    // The picture alone, at the screen's size, no text.
    EXPECT_TRUE(photo.texts.empty());
    ASSERT_EQ(photo.imageSizes.size(), 1u);
    EXPECT_EQ(photo.imageSizes[0], std::make_pair(engine::Screen::width(), engine::Screen::height()));

    Press();
    world->Step(60);
    EXPECT_TRUE(Context().videoRecording.Recording());
    Release();
    engine::Mp4Recorders::WaitForEncoders();
    ASSERT_TRUE(world->StepUntil([] { return Shares().size() == 2; }, 1.0f));
    const auto clip = Shares()[1];
    ASSERT_EQ(clip.files.size(), 1u);
    EXPECT_TRUE(clip.imageSizes.empty());
    EXPECT_TRUE(std::filesystem::exists(clip.files[0]));
    engine::media::MediaInfo info;
    ASSERT_TRUE(engine::media::Probe(clip.files[0], info));
    EXPECT_EQ(info.width, engine::Screen::width() / 2 / 2 * 2);
    EXPECT_EQ(info.height, engine::Screen::height() / 2 / 2 * 2);
    EXPECT_FALSE(info.hasAudio);
    EXPECT_NEAR(info.frameRate, 30.0, 0.5);
}

// ---- leaving ----

TEST_F(ScanRoad, LeavingMidRecordingStopsItAndTurnsTheSessionOff) {
    struct Row {
        const char* way;
    } rows[] = {{"back"}, {"escape"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.way);
        Launch();
        EnterScan();
        EXPECT_TRUE(AR().sessionEnabled());
        Press();
        world->Step(30);
        ASSERT_TRUE(Context().videoRecording.Recording());
        if (std::string(row.way) == "back")
            ASSERT_EQ(engine::testing::Click("ScanCanvas/ViewScanMain/Back"),
                      engine::ui::ClickResult::Clicked);
        else {
            engine::Input::FeedKey(engine::KeyCode::Escape, true);
            engine::Input::FeedKey(engine::KeyCode::Escape, false);
        }
        ASSERT_TRUE(world->StepUntil([] { return ScanMachine::instance() == nullptr && AtHome(); }, 3.0f));
        EXPECT_TRUE(world->log().Contains("VideoRecording.Cancel"));
        EXPECT_FALSE(AR().sessionEnabled());
        EXPECT_EQ(AR().state(), engine::ARSessionState::Ready);
        // Nothing reached the share sheet, and no clip file is left behind.
        EXPECT_TRUE(Shares().empty());
        engine::Mp4Recorders::WaitForEncoders();
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path()))
            EXPECT_NE(entry.path().extension(), ".mp4") << entry.path();
    }
}

// A second hold begins while the first clip's file is still being closed: both clips reach the share sheet.
TEST_F(ScanRoad, AHoldWhileTheLastClipIsWrittenKeepsBothClips) {
    Launch();
    EnterScan();
    for (int hold = 0; hold < 2; ++hold) {
        Press();
        world->Step(60);
        ASSERT_TRUE(Context().videoRecording.Recording());
        Release();
    }
    engine::Mp4Recorders::WaitForEncoders();
    ASSERT_TRUE(world->StepUntil([] { return Shares().size() == 2; }, 1.0f)) << Shares().size();
    ASSERT_EQ(Shares()[0].files.size(), 1u);
    ASSERT_EQ(Shares()[1].files.size(), 1u);
    EXPECT_NE(Shares()[0].files[0], Shares()[1].files[0]);
    for (const auto& share : Shares()) EXPECT_TRUE(std::filesystem::exists(share.files[0]));
}

// The clip's file is still being closed when the player leaves: its answer finds the scene gone, so
// nothing reaches the share sheet, nothing is touched that the scene owned, and no clip is left behind.
TEST_F(ScanRoad, LeavingWhileTheClipIsWrittenSharesNothing) {
    Launch();
    EnterScan();
    Press();
    world->Step(60);
    ASSERT_TRUE(Context().videoRecording.Recording());
    Release();
    ASSERT_EQ(engine::testing::Click("ScanCanvas/ViewScanMain/Back"), engine::ui::ClickResult::Clicked);
    ASSERT_TRUE(world->StepUntil([] { return ScanMachine::instance() == nullptr && AtHome(); }, 3.0f));
    engine::Mp4Recorders::WaitForEncoders();
    world->Step(10);
    EXPECT_TRUE(Shares().empty());
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path()))
        EXPECT_NE(entry.path().extension(), ".mp4") << entry.path();
}

}  // namespace
