// Sections: PNG | the platform's calls | controls | completion | the one in use
#include "engine/platform/share_sheet.h"

#include <fstream>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "engine/core/debug.h"
#include "engine/loop/engine.h"
#include "engine/platform/permissions.h"
#include "engine/storage/json.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

// ---- PNG ----

bool WritePng(const Texture2D& image, const std::filesystem::path& path) {
    // Alpha is dropped: the buffer holds three bytes a pixel, in rows with no padding, which the
    // stride w * 3 below relies on.
    const int w = image.width(), h = image.height();
    std::vector<uint8_t> rgb(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
    const std::vector<Color32>& px = image.pixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The texture's rows run bottom to top and the PNG's top to bottom, so they are
            // flipped: with h = 4, output row 0 comes from pixel row 3 and output row 3 from pixel
            // row 0.
            const Color32& c =
                px[static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
            uint8_t* out =
                &rgb[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 3];
            out[0] = c.r;
            out[1] = c.g;
            out[2] = c.b;
        }
    return stbi_write_png(path.c_str(), w, h, 3, rgb.data(), w * 3) != 0;
}

// ---- the platform's calls ----

void SimulatedShareSheet::Share(SharePayload payload, Completion done) {
    Hand(Kind::Share, std::move(payload.texts), std::move(payload.images), std::move(payload.files),
         std::nullopt, std::move(done));
}

void SimulatedShareSheet::SaveToGallery(GalleryPayload payload, Completion done) {
    Hand(Kind::Gallery, {}, std::move(payload.images), std::move(payload.files), std::move(payload.album),
         std::move(done));
}

// Common path of both calls. The planned outcome, any error and the copies are settled here, while
// done waits in pending_ until Finish, so a caller never gets its answer inside Share or
// SaveToGallery.
void SimulatedShareSheet::Hand(Kind kind, std::vector<std::string> texts, std::vector<Texture2D> images,
                               std::vector<std::string> files, std::optional<std::string> album,
                               Completion done) {
    Record record;
    record.kind = kind;
    record.id = static_cast<int32_t>(records_.size()) + 1;
    record.texts = std::move(texts);
    record.files = std::move(files);
    record.album = std::move(album);
    for (const Texture2D& image : images) record.imageSizes.emplace_back(image.width(), image.height());
    log_.push_back(fmt::format("{} texts={} images={} files={}", kind == Kind::Share ? "Share" : "Gallery",
                               record.texts.size(), images.size(), record.files.size()));
    std::deque<ShareOutcome>& queue = kind == Kind::Share ? shareOutcomes_ : galleryOutcomes_;
    // A queued outcome goes before the default and is used up by one call, even if an error below
    // turns it into Failed: with a default of Shared and one Cancelled queued, the first share is
    // Cancelled and the next Shared.
    ShareOutcome outcome = kind == Kind::Share ? defaultShare_ : defaultGallery_;
    if (!queue.empty()) {
        outcome = queue.front();
        queue.pop_front();
    }
    // What the player would see is fixed when the sheet opens: the copies are made now, so a file the
    // game removes afterwards still reaches the folder.
    std::string error;
    // The first bad path ends the search and is the one reported. Passing ec makes a missing file
    // read as false instead of throwing.
    for (const std::string& file : record.files) {
        std::error_code ec;
        if (file.empty() || !std::filesystem::is_regular_file(file, ec)) {
            error = "no media file at '" + file + "'";
            break;
        }
    }
    // Checked after the files, so when both fail the permission message is the one that stays.
    if (kind == Kind::Gallery &&
        !Permissions::Service().HasUserAuthorizedPermission(Permission::ExternalStorageWrite))
        error = "permission denied: " + std::string(Permission::ExternalStorageWrite);
    // Cancelled still makes copies; a planned Failed, an earlier error or an unset output folder
    // makes none. CopyOut can set error too, which then turns the outcome into Failed below.
    if (error.empty() && outcome != ShareOutcome::Failed && !outputFolder_.empty())
        record.copiedTo = CopyOut(record, images, error);
    records_.push_back(std::move(record));
    pending_.push_back(Pending{records_.back().id, delayFrames_,
                               error.empty() ? outcome : ShareOutcome::Failed, std::move(done)});
    // Kept by id until Finish moves it into the result. It comes after the Pending entry is built,
    // because that still tests error.
    if (!error.empty()) pendingErrors_.emplace_back(records_.back().id, std::move(error));
}

// A picture or file that cannot be written stops the work with error set and leaves the earlier
// copies in place. Only a folder that cannot be made returns an empty path.
std::filesystem::path SimulatedShareSheet::CopyOut(const Record& record, const std::vector<Texture2D>& images,
                                                   std::string& error) {
    const std::filesystem::path folder =
        outputFolder_ / fmt::format("{}-{}", record.id, record.kind == Kind::Share ? "share" : "gallery");
    std::error_code ec;
    // A folder of this name may remain from an earlier run or from before a Reset; removing it
    // keeps old files out of the new copy.
    std::filesystem::remove_all(folder, ec);
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        error = "cannot make the folder " + folder.string() + ": " + ec.message();
        return {};
    }
    for (size_t i = 0; i < images.size(); ++i) {
        const std::filesystem::path png = folder / fmt::format("picture-{}.png", i + 1);
        if (!WritePng(images[i], png)) {
            error = "cannot write " + png.string();
            return folder;
        }
    }
    for (const std::string& file : record.files) {
        std::filesystem::copy_file(file, folder / std::filesystem::path(file).filename(),
                                   std::filesystem::copy_options::overwrite_existing, ec);
        if (ec) {
            error = "cannot copy " + file + ": " + ec.message();
            return folder;
        }
    }
    if (!record.texts.empty() || record.album) {
        std::ofstream out(folder / "texts.txt");
        if (record.album) out << "album: " << *record.album << "\n";
        for (const std::string& text : record.texts) out << text << "\n";
    }
    Debug::Log(fmt::format("{} copied to {}", record.kind == Kind::Share ? "Shared" : "Saved to the gallery",
                           folder.string()));
    return folder;
}

// ---- controls ----

namespace {
ShareOutcome OutcomeOf(const JsonView& at) {
    return at.AsEnum<ShareOutcome>({{"shared", ShareOutcome::Shared},
                                    {"cancelled", ShareOutcome::Cancelled},
                                    {"failed", ShareOutcome::Failed}});
}
}  // namespace

void SimulatedShareSheet::LoadControlsJson(const nlohmann::json& document, std::string_view source) {
    JsonView root(document, std::string(source));
    if (!document.is_object()) root.Fail("expected object");
    // Read everything before changing anything, so a bad file leaves the controls as they were.
    const ShareOutcome share = root.Has("share") ? OutcomeOf(root.Member("share")) : defaultShare_;
    const ShareOutcome gallery = root.Has("gallery") ? OutcomeOf(root.Member("gallery")) : defaultGallery_;
    // "next" replaces the queue as a whole: left out, the queue stays; [] empties it. It scripts
    // shares alone, not gallery saves.
    std::deque<ShareOutcome> next = shareOutcomes_;
    if (root.Has("next")) {
        next.clear();
        JsonView list = root.Member("next");
        for (size_t i = 0; i < list.Size(); ++i) next.push_back(OutcomeOf(list.Element(i)));
    }
    const int32_t frames = root.Int("delayFrames", delayFrames_);
    if (frames < 0) root.Member("delayFrames").Fail("expected a count of frames (0 or more)");
    const bool hold = root.Bool("hold", hold_);
    defaultShare_ = share;
    defaultGallery_ = gallery;
    shareOutcomes_ = std::move(next);
    delayFrames_ = frames;
    hold_ = hold;
}

std::vector<SimulatedShareSheet::Record> SimulatedShareSheet::RecordsOf(Kind kind) const {
    std::vector<Record> out;
    for (const Record& r : records_)
        if (r.kind == kind) out.push_back(r);
    return out;
}

void SimulatedShareSheet::ClearRecords() {
    records_.clear();
    log_.clear();
}

// Assigning a fresh object also empties pending_, so completions still waiting are dropped without
// being called.
void SimulatedShareSheet::Reset() {
    *this = SimulatedShareSheet();
}

// ---- completion ----

void SimulatedShareSheet::Finish(size_t index, std::optional<ShareOutcome> outcome) {
    // Taken out of pending_ first, since done may hand over a new payload or complete another one
    // and so change the vector.
    Pending p = std::move(pending_[index]);
    pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(index));
    ShareResult result;
    result.outcome = outcome.value_or(p.outcome);
    // An error found at hand-over beats the outcome, even one passed to Complete, and its entry is
    // erased once used.
    for (auto it = pendingErrors_.begin(); it != pendingErrors_.end(); ++it)
        if (it->first == p.id) {
            result.outcome = ShareOutcome::Failed;
            result.error = it->second;
            pendingErrors_.erase(it);
            break;
        }
    if (result.outcome == ShareOutcome::Failed && result.error.empty())
        result.error = "the share sheet failed";
    for (Record& r : records_)
        if (r.id == p.id) {
            r.result = result;
            log_.push_back(fmt::format("-> {} {} {}", r.kind == Kind::Share ? "share" : "gallery", p.id,
                                       result.outcome == ShareOutcome::Shared      ? "shared"
                                       : result.outcome == ShareOutcome::Cancelled ? "cancelled"
                                                                                   : "failed"));
        }
    // Runs last, when the result and the log line are already stored, so done may read them or
    // share again.
    if (p.done) p.done(result);
}

// Without an outcome, the one settled at hand-over is used. An id that is unknown or already
// finished gives false.
bool SimulatedShareSheet::Complete(int32_t id, std::optional<ShareOutcome> outcome) {
    for (size_t i = 0; i < pending_.size(); ++i)
        if (pending_[i].id == id) {
            Finish(i, outcome);
            return true;
        }
    return false;
}

// Also finishes payloads that completions hand over meanwhile, so it ends only once no completion
// adds another. hold_ and the delays do not apply here.
void SimulatedShareSheet::CompleteAll() {
    while (!pending_.empty()) Finish(0, std::nullopt);
}

// hold_ stops the countdown as well as the answers. With a delay of 1, the first frame end counts
// 1 to 0 and the second answers.
void SimulatedShareSheet::EndOfFrame() {
    if (hold_) return;
    // Completions may hand over new payloads: those wait for the next frame.
    std::vector<int32_t> due;
    for (Pending& p : pending_) {
        if (p.framesLeft > 0)
            --p.framesLeft;
        else
            due.push_back(p.id);
    }
    // Works by id rather than index, because Finish shifts the vector; an id that an earlier
    // completion already finished is not found and is passed over.
    for (int32_t id : due) Complete(id);
}

// ---- the one in use ----

// Never destroyed: whatever lives as long as the process may still share during exit.
SimulatedShareSheet& ShareSheet::Simulated() {
    static auto* service = new SimulatedShareSheet();
    return *service;
}

ShareSheetPlatform& ShareSheet::Service() {
    return Simulated();
}

void ShareSheet::Install() {
    Simulated().Reset();
    static int hook = 0;
    // hook remembers the registration across installs, so a repeated Install does not count each
    // frame twice.
    Engine::Instance().AddHookOnce(hook, FramePhase::EndOfFrame, [](float) { Simulated().EndOfFrame(); });
}

}  // namespace engine
