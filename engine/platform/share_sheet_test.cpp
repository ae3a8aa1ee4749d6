// The simulated share sheet and gallery on their own: when payloads complete and how, the copies a
// person can open, the storage permission of the gallery, and the controls file.
#include "engine/platform/share_sheet.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/platform/permissions.h"
#include "engine/storage/json.h"
#include "engine/testing/world.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {
namespace {

namespace fs = std::filesystem;

// Drives the simulated share sheet frame by frame and checks when each payload's completion runs,
// with which outcome, and what is left behind in the records, the call log and the output folder.
// The sheet is one object shared by the whole process, so each test sets its controls, hands
// payloads over, and then steps the world, whose end of frame runs the completions that are due.
// The fixture puts the sheet and the permissions back afterwards, because their settings would
// otherwise reach the next test. Pictures and media files are made on the spot, the files inside a
// temporary folder.
class ShareSheetTest : public ::testing::Test {
protected:
    ShareSheetTest() : sheet(ShareSheet::Simulated()) {}
    // This body runs before the members are destroyed, so the shared sheet has already forgotten
    // an output folder inside dir by the time dir goes.
    ~ShareSheetTest() override {
        sheet.Reset();
        Permissions::Simulated().Reset();
    }

    // Needs w and h of at least 1. Rows between the first and the last are not set, so tests
    // should look only at the two edge rows; with h = 1 the blue overwrites the red.
    static Texture2D Picture(int w, int h) {
        Texture2D t(w, h, TextureFormat::RGB24);
        // Row 0 is the bottom: red there, blue at the top.
        for (int x = 0; x < w; ++x) {
            t.SetPixel(x, 0, Color(1, 0, 0, 1));
            t.SetPixel(x, h - 1, Color(0, 0, 1, 1));
        }
        return t;
    }
    std::string MediaFile(const std::string& name) {
        const std::string path = dir.path() + "/" + name;
        // The unnamed stream is closed at the end of this statement, so the content is on file
        // before the path is handed to a payload.
        std::ofstream(path) << "not really a clip";
        return path;
    }

    testing::World world;
    testing::TempDir dir;
    SimulatedShareSheet& sheet;
};

TEST_F(ShareSheetTest, PayloadsCompleteInOrderWithTheirPlannedOutcomesAfterTheDelay) {
    std::vector<std::string> seen;
    // The returned completion holds seen by reference and the label by value, since it runs during
    // a later Step, long after note has returned.
    auto note = [&](const char* what) {
        return [&seen, what](const ShareResult& r) {
            seen.push_back(std::string(what) + (r.ok()                                 ? " shared"
                                                : r.outcome == ShareOutcome::Cancelled ? " cancelled"
                                                                                       : " failed"));
        };
    };
    sheet.SetDelayFrames(1);
    // Only one outcome is queued: the picture takes it, and the later three fall back to the
    // default, Shared. The missing file and the empty path must fail in spite of that default.
    sheet.QueueOutcome(SimulatedShareSheet::Kind::Share, ShareOutcome::Cancelled);
    sheet.Share(SharePayload{{"hello"}, {Picture(4, 2)}, {}}, note("picture"));
    sheet.Share(SharePayload{{}, {}, {MediaFile("a.mp4")}}, note("clip"));
    sheet.Share(SharePayload{{}, {}, {dir.path() + "/missing.mp4"}}, note("missing"));
    sheet.Share(SharePayload{{}, {}, {""}}, note("empty"));
    // With a delay of 1 the end of this frame only uses up the delay; the end of the next one
    // completes all four, in order of hand-over.
    world.Step();
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(sheet.PendingCount(), 4);
    world.Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"picture cancelled", "clip shared", "missing failed",
                                              "empty failed"}));
    ASSERT_EQ(sheet.Records().size(), 4u);
    const auto& first = sheet.Records()[0];
    EXPECT_EQ(first.texts, std::vector<std::string>{"hello"});
    EXPECT_EQ(first.imageSizes, (std::vector<std::pair<int, int>>{{4, 2}}));
    EXPECT_NE(sheet.Records()[2].result->error.find("missing.mp4"), std::string::npos);
    EXPECT_EQ(sheet.CallLog().front(), "Share texts=1 images=1 files=0");
}

TEST_F(ShareSheetTest, HeldPayloadsWaitForTheTestAndMayCompleteOutOfOrder) {
    std::vector<int> order;
    sheet.SetHold(true);
    sheet.Share(SharePayload{{"one"}, {}, {}}, [&](const ShareResult&) { order.push_back(1); });
    sheet.Share(SharePayload{{"two"}, {}, {}}, [&](const ShareResult&) { order.push_back(2); });
    world.Step(5);
    EXPECT_TRUE(order.empty());
    EXPECT_TRUE(sheet.Complete(2, ShareOutcome::Failed));
    // Payload 2 has completed and is no longer pending, so a second attempt reports false and its
    // callback does not run again.
    EXPECT_FALSE(sheet.Complete(2));
    sheet.CompleteAll();
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
    // Ids start at 1 and records keep the order of hand-over, so id 2 is at index 1 although it
    // completed first.
    EXPECT_EQ(sheet.Records()[1].result->outcome, ShareOutcome::Failed);
}

TEST_F(ShareSheetTest, WhatIsSharedIsCopiedIntoTheOutputFolderAndNamedInTheLog) {
    sheet.SetOutputFolder(dir.path() + "/out");
    const std::string clip = MediaFile("clip_1.mp4");
    sheet.Share(SharePayload{{"Look at this"}, {Picture(3, 5)}, {clip}}, nullptr);
    // Removing the clip before the frame ends proves that the copy is made within Share, not at
    // completion.
    fs::remove(clip);  // the game may remove its file while the sheet is still open
    world.Step();
    const fs::path folder = sheet.Records()[0].copiedTo;
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(world.log().Contains("Shared copied to " + folder.string()));
    EXPECT_TRUE(fs::exists(folder / "clip_1.mp4"));
    EXPECT_EQ(ReadTextFile(folder / "texts.txt"), "Look at this\n");
    // The PNG is the picture the right way up: the top row is the picture's last (blue).
    int w = 0, h = 0, channels = 0;
    // Asking for 3 channels fixes the layout at 3 bytes per pixel, which the offsets below rely
    // on.
    stbi_uc* px = stbi_load((folder / "picture-1.png").c_str(), &w, &h, &channels, 3);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 5);
    EXPECT_GT(px[2], 200);  // top-left blue
    EXPECT_LT(px[0], 50);
    // Skips 4 rows of 3 pixels of 3 bytes, 36 bytes in all, to reach the first pixel of the fifth
    // and last row.
    const stbi_uc* bottom = px + 4 * 3 * 3;
    EXPECT_GT(bottom[0], 200);  // bottom-left red
    stbi_image_free(px);
}

TEST_F(ShareSheetTest, TheGalleryNeedsTheStoragePermission) {
    std::vector<ShareOutcome> outcomes;
    auto keep = [&](const ShareResult& r) { outcomes.push_back(r.outcome); };
    sheet.SaveToGallery(GalleryPayload{std::nullopt, {Picture(2, 2)}, {}}, keep);
    // Granted after the first save but before either completes. The first still fails, so the
    // permission is judged at hand-over.
    Permissions::Simulated().SetGranted(Permission::ExternalStorageWrite, true);
    sheet.SaveToGallery(GalleryPayload{std::string("Orvex"), {Picture(2, 2)}, {}}, keep);
    world.Step();
    EXPECT_EQ(outcomes, (std::vector<ShareOutcome>{ShareOutcome::Failed, ShareOutcome::Shared}));
    EXPECT_NE(sheet.Records()[0].result->error.find("permission"), std::string::npos);
    EXPECT_EQ(sheet.RecordsOf(SimulatedShareSheet::Kind::Gallery).size(), 2u);
    EXPECT_EQ(sheet.Records()[1].album, std::optional<std::string>("Orvex"));
}

TEST_F(ShareSheetTest, ControlsFileSetsOutcomesDelayAndHoldAndABadFileChangesNothing) {
    sheet.LoadControlsJson(nlohmann::json::parse(R"({"share": "cancelled", "gallery": "failed",
        "next": ["shared"], "delayFrames": 2, "hold": false})"),
                           "services.json");
    std::vector<ShareOutcome> outcomes;
    auto keep = [&](const ShareResult& r) { outcomes.push_back(r.outcome); };
    sheet.Share(SharePayload{{"a"}, {}, {}}, keep);
    sheet.Share(SharePayload{{"b"}, {}, {}}, keep);
    // A delay of 2 lets two frame ends pass; the third completes both. The first share takes the
    // queued "shared", the second the default "cancelled".
    world.Step(2);
    EXPECT_TRUE(outcomes.empty());
    world.Step();
    EXPECT_EQ(outcomes, (std::vector<ShareOutcome>{ShareOutcome::Shared, ShareOutcome::Cancelled}));
    try {
        // "share" is valid here and only "delayFrames" is wrong, so this shows that a refused
        // document applies none of its fields.
        sheet.LoadControlsJson(nlohmann::json::parse(R"({"share": "shared", "delayFrames": "soon"})"),
                               "s.json");
        FAIL() << "a bad value was accepted";
    } catch (const JsonError& e) {
        EXPECT_NE(std::string(e.what()).find("delayFrames"), std::string::npos) << e.what();
    }
    sheet.Share(SharePayload{{"c"}, {}, {}}, keep);
    // The earlier delay of 2 still holds, so three frames are needed, and the default is still
    // Cancelled.
    world.Step(3);
    EXPECT_EQ(outcomes.back(), ShareOutcome::Cancelled);
}

}  // namespace
}  // namespace engine
