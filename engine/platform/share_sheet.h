// The phone's share sheet and photo gallery: a payload of texts, pictures and media files is handed to
// the system, which shows its sheet (or saves to the gallery) and tells, later and on the main thread,
// whether the player went through with it. Several payloads may be pending at once.
//
// ShareSheetPlatform is what the game calls; SimulatedShareSheet is the implementation in use. It keeps a
// record of every payload, decides how and when each one completes (shared, cancelled, failed; some frames
// later or held until a test releases it), and, where an output folder is set (the desktop game sets one
// in its data folder), copies what is shared there so that a person can open it: pictures as PNG, media
// files as copies, texts in a text file, one numbered folder per payload. The folder is named in the log.
//
// Sections: payloads | the platform | the simulation | the one in use
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/texture.h"

namespace engine {

// ---- payloads ----

struct SharePayload {
    std::vector<std::string> texts;
    std::vector<Texture2D> images;   // copies, taken when the payload is built
    std::vector<std::string> files;  // paths of media files
};

struct GalleryPayload {
    std::optional<std::string> album;  // none: the gallery's default place
    std::vector<Texture2D> images;
    std::vector<std::string> files;
};

enum class ShareOutcome { Shared, Cancelled, Failed };

struct ShareResult {
    ShareOutcome outcome = ShareOutcome::Shared;
    std::string error;  // what the platform raised, for Failed
    bool ok() const { return outcome == ShareOutcome::Shared; }
};

// ---- the platform ----

class ShareSheetPlatform {
public:
    using Completion = std::function<void(const ShareResult&)>;
    virtual ~ShareSheetPlatform() = default;

    // Shows the share sheet with the payload; done runs on the main thread when the player is through.
    virtual void Share(SharePayload payload, Completion done) = 0;
    // Saves the payload's pictures and files to the gallery; done as above (Shared: saved). It needs the
    // storage permission (Permission::ExternalStorageWrite): without it the save fails.
    virtual void SaveToGallery(GalleryPayload payload, Completion done) = 0;
};

// ---- the simulation ----

class SimulatedShareSheet final : public ShareSheetPlatform {
public:
    enum class Kind { Share, Gallery };
    // One payload the game handed over.
    struct Record {
        Kind kind = Kind::Share;
        int32_t id = 0;  // 1, 2, ... in order of hand-over
        std::vector<std::string> texts;
        std::vector<std::string> files;
        std::vector<std::pair<int, int>> imageSizes;  // width, height of each picture
        std::optional<std::string> album;
        std::optional<ShareResult> result;  // once completed
        std::filesystem::path copiedTo;     // the folder holding the copies (empty: none made)
    };

    void Share(SharePayload payload, Completion done) override;
    void SaveToGallery(GalleryPayload payload, Completion done) override;

    // --- test controls ---
    // How the next payloads of a kind complete, in order; when the list is empty, `defaultOutcome`.
    void QueueOutcome(Kind kind, ShareOutcome outcome) {
        (kind == Kind::Share ? shareOutcomes_ : galleryOutcomes_).push_back(outcome);
    }
    void SetDefaultOutcome(Kind kind, ShareOutcome outcome) {
        (kind == Kind::Share ? defaultShare_ : defaultGallery_) = outcome;
    }
    // A payload completes this many frames after the frame it was handed over in (0: at that frame's end).
    void SetDelayFrames(int32_t frames) { delayFrames_ = frames < 0 ? 0 : frames; }
    // Held payloads complete only through Complete / CompleteAll.
    void SetHold(bool hold) { hold_ = hold; }
    // Where copies of what is shared go (one folder per payload: "<n>-share" or "<n>-gallery"); empty:
    // no copies.
    void SetOutputFolder(std::filesystem::path folder) { outputFolder_ = std::move(folder); }
    const std::filesystem::path& OutputFolder() const { return outputFolder_; }

    // The controls from a JSON object: {"share": "shared" | "cancelled" | "failed", "gallery": ...,
    // "next": ["cancelled", ...] (the next shares), "delayFrames": 2, "hold": false}; each may be left
    // out. Errors (engine::JsonError) name the source and the field.
    void LoadControlsJson(const nlohmann::json& document, std::string_view source);

    // --- what the game did ---
    const std::vector<Record>& Records() const { return records_; }
    // The records of one kind, in order.
    std::vector<Record> RecordsOf(Kind kind) const;
    int32_t PendingCount() const { return static_cast<int32_t>(pending_.size()); }
    // "Share texts=1 images=1 files=0", "Gallery ...", "-> share 1 shared".
    const std::vector<std::string>& CallLog() const { return log_; }
    void ClearRecords();

    // Completes the pending payload with that id now (with its planned outcome, or the one given).
    bool Complete(int32_t id, std::optional<ShareOutcome> outcome = std::nullopt);
    void CompleteAll();

    // One frame has ended: payloads whose delay has run out complete. The frame hook calls it.
    void EndOfFrame();

    // Every payload shares at the end of its frame, no records, no output folder.
    void Reset();

private:
    struct Pending {
        int32_t id;
        int32_t framesLeft;
        ShareOutcome outcome;
        Completion done;
    };
    void Hand(Kind kind, std::vector<std::string> texts, std::vector<Texture2D> images,
              std::vector<std::string> files, std::optional<std::string> album, Completion done);
    void Finish(size_t index, std::optional<ShareOutcome> outcome);
    std::filesystem::path CopyOut(const Record& record, const std::vector<Texture2D>& images,
                                  std::string& error);

    std::deque<ShareOutcome> shareOutcomes_, galleryOutcomes_;
    ShareOutcome defaultShare_ = ShareOutcome::Shared, defaultGallery_ = ShareOutcome::Shared;
    int32_t delayFrames_ = 0;
    bool hold_ = false;
    std::filesystem::path outputFolder_;
    std::vector<Record> records_;
    std::vector<Pending> pending_;
    std::vector<std::pair<int32_t, std::string>> pendingErrors_;  // what a pending payload will fail with
    std::vector<std::string> log_;
};

// Writes a picture as an RGB PNG, top row first (the picture's row 0 is its bottom). False on failure.
bool WritePng(const Texture2D& image, const std::filesystem::path& path);

// ---- the one in use ----

class ShareSheet {
public:
    static ShareSheetPlatform& Service();
    static SimulatedShareSheet& Simulated();
    // Resets the simulation and hooks its completions into the end of every frame. Call after
    // Engine::ResetAll (the app and the test World do).
    static void Install();
};

}  // namespace engine
