// The sharing service over the simulated share sheet: what each call hands over, the empty or unwritten
// clip that is never shared, and the storage permission of the gallery saves.
#include "services/video/sharing_service.h"

#include <fstream>

#include <gtest/gtest.h>

#include "engine/platform/permissions.h"
#include "engine/platform/share_sheet.h"
#include "engine/render/texture.h"
#include "engine/testing/world.h"

namespace Quorvin::Orvex::Core {
namespace {

using engine::SimulatedShareSheet;

// Drives the real service against the simulated share sheet and permissions, with a stepped world
// for frames and log lines and a temporary folder for clips.
class SharingServiceTest : public ::testing::Test {
protected:
    // The simulations are reached through shared accessors and outlive a test, so their records,
    // answers and grants are cleared here before the next one.
    ~SharingServiceTest() override {
        sheet.Reset();
        permissions.Reset();
    }
    std::string Clip() {
        // A real file is needed because ShareMediaFile checks the disk. The unnamed stream closes
        // at the end of its statement, so the clip is fully written before the path is returned.
        const std::string path = dir.path() + "/clip_1.mp4";
        std::ofstream(path) << "clip";
        return path;
    }

    engine::testing::World world;
    engine::testing::TempDir dir;
    SimulatedShareSheet& sheet = engine::ShareSheet::Simulated();
    engine::SimulatedPermissions& permissions = engine::Permissions::Simulated();
    ShareSheetService service;
    engine::Texture2D picture{8, 4, engine::TextureFormat::RGB24};
};

TEST_F(SharingServiceTest, SharesThePictureAloneAndAWrittenClipButNeverAMissingOne) {
    service.ShareImage(picture);
    const std::string clip = Clip();
    service.ShareMediaFile(clip);
    service.ShareMediaFile("");
    service.ShareMediaFile(dir.path() + "/not_written.mp4");
    world.Step();
    // Four calls leave two records: the picture and the written clip. The empty path and the
    // missing file account for the two warnings counted below.
    ASSERT_EQ(sheet.Records().size(), 2u);
    EXPECT_TRUE(sheet.Records()[0].texts.empty());
    EXPECT_EQ(sheet.Records()[0].imageSizes.size(), 1u);
    EXPECT_EQ(sheet.Records()[1].files, std::vector<std::string>{clip});
    EXPECT_TRUE(world.log().Contains("<color=yellow>Sharing Video\n" + clip + "</color>\n"));
    EXPECT_EQ(world.log().Count(engine::LogLevel::Warning), 2);
}

TEST_F(SharingServiceTest, SavingAsksForTheStoragePermissionAndWaitsForTheAnswer) {
    struct Case {
        engine::PermissionAnswer answer;
        bool saved;
    };
    for (const Case& c :
         {Case{engine::PermissionAnswer::Grant, true}, Case{engine::PermissionAnswer::Deny, false}}) {
        SCOPED_TRACE(c.saved ? "granted" : "denied");
        // Both cases share one fixture, so leftovers of the granted case, such as its gallery
        // record or its "Asking for permission" line, would otherwise blur the denied one.
        sheet.Reset();
        permissions.Reset();
        world.log().Clear();
        permissions.SetAnswer(engine::Permission::ExternalStorageWrite, c.answer);
        // The dialog stays open for two frames: after two steps nothing may be saved yet, and
        // three more give the hook time to see the answer and act.
        permissions.SetDialogFrames(2);
        service.SaveImage(picture);
        EXPECT_TRUE(world.log().Contains("Asking for permission"));
        world.Step(2);
        EXPECT_TRUE(sheet.Records().empty());  // the dialog is still open
        world.Step(3);
        EXPECT_EQ(sheet.RecordsOf(SimulatedShareSheet::Kind::Gallery).size(), c.saved ? 1u : 0u);
        EXPECT_EQ(world.log().Contains("Failed to get Permission"), !c.saved);
    }
}

TEST_F(SharingServiceTest, AFailedSaveIsLoggedWithNoAlbumAndAGrantedPermissionSavesAtOnce) {
    permissions.SetGranted(engine::Permission::ExternalStorageWrite, true);
    sheet.SetDefaultOutcome(SimulatedShareSheet::Kind::Gallery, engine::ShareOutcome::Failed);
    service.SaveImage(picture);
    service.SaveMediaFile(Clip());
    // Checked before any step: with the permission granted, both saves reach the sheet within the
    // calls themselves.
    ASSERT_EQ(sheet.Records().size(), 2u);
    EXPECT_FALSE(sheet.Records()[0].album.has_value());
    EXPECT_FALSE(world.log().Contains("Asking for permission"));
    // The failed outcomes are delivered during this step, which is when the log lines appear.
    world.Step();
    // The picture's failure is logged as a warning and the clip's as info, so each level stands
    // for one of the two saves.
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, "raised while trying to save image"));
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Info, "raised while trying to save image"));
}

}  // namespace
}  // namespace Quorvin::Orvex::Core
