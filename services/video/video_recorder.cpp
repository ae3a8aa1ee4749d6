// Sections: recording state | clip | recorder
#include "services/video/video_recorder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/debug.h"
#include "engine/platform/mp4_recorder.h"
#include "engine/render/camera.h"
#include "engine/storage/prefs.h"

namespace Quorvin::Orvex::Core::Video {

// --- recording state -----------------------------------------------------------------------------------

namespace {
// Shared by the static operations and by each clip: the number tells whose segment a clip is, and
// live and paused decide whether and how a pending segment starts.
struct RecordingState {
    int64_t recording = 0;  // 0: none yet
    bool live = false;
    bool paused = false;
    engine::Ref<Recorder> recorder;
};
RecordingState& State() {
    static RecordingState state;
    return state;
}
}  // namespace

// --- clip ----------------------------------------------------------------------------------------------

engine::Mp4Settings Clip::Settings() {
    // The tests probe a written file for this size, frame rate and sound format, so a change here
    // needs one there.
    engine::Mp4Settings s;
    s.width = 720;
    s.height = 1280;
    s.frameRate = 30;
    s.sampleRate = SampleRate;
    s.channelCount = ChannelCount;
    s.bitRate = 5909760;
    s.keyFrameInterval = 3;
    return s;
}

// The in-memory twin of the preference: OnWritten appends to both and ClearSavedClips empties
// both.
std::vector<std::string>& Clip::clipPaths() {
    static std::vector<std::string> paths;
    return paths;
}
// Owns the clips being filmed. StartClip drops the pointer that Create returns, so this list is
// what keeps a clip alive.
std::vector<std::shared_ptr<Clip>>& Clip::activeClips() {
    static std::vector<std::shared_ptr<Clip>> clips;
    return clips;
}
std::vector<std::shared_ptr<Clip>>& Clip::finishingClips() {
    static std::vector<std::shared_ptr<Clip>> clips;
    return clips;
}
int32_t& Clip::clipCounter() {
    static int32_t counter = 0;
    return counter;
}

std::shared_ptr<Clip> Clip::Create(std::vector<engine::Ref<engine::Camera>> cameras, int64_t recording) {
    // The constructor is private, which rules out make_shared. The clip must be owned by a
    // shared_ptr before StartNewClip runs, because that calls shared_from_this.
    std::shared_ptr<Clip> clip(new Clip());
    clip->cameras_ = std::move(cameras);
    clip->recording_ = recording;
    clip->StartNewClip();
    return clip;
}

// The inputs go before the encoder they feed, and a recorder that is not closed yet is aborted.
Clip::~Clip() {
    CloseInputs(false);
    if (recorder_ && !recorder_->closed()) recorder_->Abort();
}

const std::string& Clip::Path() const {
    // A static empty string, so the returned reference stays valid when there is no recorder.
    static const std::string none;
    return recorder_ ? recorder_->path() : none;
}

// One Clip object serves a whole chain of segments: Create calls this for the first and OnWritten
// for the following ones. Each gets a new id, clock and encoder, while the cameras and the
// recording number stay.
void Clip::StartNewClip() {
    id_ = clipCounter()++;
    // Pause returns early on a finished or paused clip, so both flags must be cleared before the
    // call at the end.
    finished_ = false;
    splitPending_ = false;
    clock_ = std::make_shared<engine::RealtimeClock>();
    recorder_ = engine::Mp4Recorder::Create(Settings());
    paused_ = false;
    OpenInputs();
    activeClips().push_back(shared_from_this());
    // A segment that starts while its recording is paused waits for the resume.
    if (State().paused) Pause();
}

void Clip::OpenInputs() {
    // Without cameras the segment has sound only.
    if (!cameras_.empty()) cameraInput_ = std::make_unique<engine::CameraInput>(recorder_, clock_, cameras_);
    audioInput_ = std::make_unique<engine::AudioInput>(recorder_, clock_);
}

// Resetting an input that is already gone does nothing, so a paused clip can still be finished or
// cancelled.
void Clip::CloseInputs(bool audioFirst) {
    if (audioFirst) {
        audioInput_.reset();
        cameraInput_.reset();
    } else {
        cameraInput_.reset();
        audioInput_.reset();
    }
}

// Drops the inputs and stops the clock they share, so filming 1 s, pausing 2 s and filming 1 s
// more gives a file of about 2 s.
void Clip::Pause() {
    if (paused_ || finished_) return;
    CloseInputs(false);
    clock_->SetPaused(true);
    paused_ = true;
}

void Clip::Resume() {
    if (!paused_) return;
    // The clock runs again before new inputs are opened on it. The check above keeps a second
    // resume from replacing them.
    clock_->SetPaused(false);
    paused_ = false;
    OpenInputs();
}

void Clip::Cancel() {
    CloseInputs(false);
    if (recorder_) recorder_->Abort();
    auto& active = activeClips();
    // Erasing may release the last owner and destroy this clip, so nothing may use its members
    // afterwards.
    std::erase_if(active, [this](const std::shared_ptr<Clip>& c) { return c.get() == this; });
}

void Clip::Finish(bool isClipSplit) {
    CloseInputs(true);
    auto& active = activeClips();
    auto it = std::find_if(active.begin(), active.end(),
                           [this](const std::shared_ptr<Clip>& c) { return c.get() == this; });
    // A clip that is already being written or was cancelled is not active, so a second call does
    // not write it again.
    if (it == active.end()) return;
    // Taken before the erase, which could otherwise destroy the clip in the middle of this method.
    std::shared_ptr<Clip> self = *it;
    active.erase(it);
    finishingClips().push_back(self);
    splitPending_ = isClipSplit;
    // The callback holds the clip too, so it outlives the write even if the finishing list is
    // cleared meanwhile.
    recorder_->FinishWriting([self, isClipSplit](bool ok, const std::string& pathOrError) {
        self->OnWritten(ok, pathOrError, isClipSplit);
    });
}

void Clip::OnWritten(bool ok, const std::string& pathOrError, bool isClipSplit) {
    // Removed first, so that code reached from here, such as a finishFailed handler, no longer
    // sees the clip as being written.
    std::erase_if(finishingClips(), [this](const std::shared_ptr<Clip>& c) { return c.get() == this; });
    splitPending_ = false;
    if (ok) {
        const std::string key(pathsSaveKey);
        if (engine::Prefs::HasKey(key))
            engine::Prefs::SetString(key, engine::Prefs::GetString(key) + "," + pathOrError);
        else
            engine::Prefs::SetString(key, pathOrError);
        clipPaths().push_back(pathOrError);
        finished_ = true;
    } else {
        // A failed segment is reported but not listed. The split below does not depend on success,
        // so the recording goes on with the next segment.
        engine::Debug::LogError(fmt::format("Replay clip {} was not written: {}", id_, pathOrError));
        Recorder::finishFailed().Invoke(pathOrError);
    }
    // The next segment belongs to the recording that asked for it; an ended or replaced one gets none.
    if (isClipSplit && State().live && State().recording == recording_) StartNewClip();
}

// --- recorder ------------------------------------------------------------------------------------------

engine::Event<const std::string&>& Recorder::finishFailed() {
    static engine::Event<const std::string&> event;
    return event;
}

Recorder* Recorder::recorder() {
    return State().recorder.Get();
}

int64_t Recorder::CurrentRecording() {
    return State().recording;
}
bool Recorder::RecordingLive() {
    return State().live;
}
bool Recorder::RecordingPaused() {
    return State().paused;
}

void Recorder::Awake() {
    State().recorder = this;
    const std::string key(Clip::pathsSaveKey);
    if (engine::Prefs::HasKey(key)) {
        std::vector<std::string>& paths = Clip::clipPaths();
        const std::string stored = engine::Prefs::GetString(key);
        size_t start = 0;
        // Cuts the stored text at the commas and skips empty pieces: "a.mp4,,b.mp4" gives a.mp4
        // and b.mp4. The last piece has no comma after it and ends the loop.
        while (start <= stored.size()) {
            const size_t comma = stored.find(',', start);
            const size_t end = comma == std::string::npos ? stored.size() : comma;
            if (end > start) paths.push_back(stored.substr(start, end - start));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        // The loop above only fills the list; this deletes the files of the earlier run and the
        // preference with them.
        ClearSavedClips("Bleep");
    }
}

void Recorder::StartRecording(bool isClipSplit) {
    RecordingState& state = State();
    if (isClipSplit) {
        if (!Clip::activeClips().empty()) {
            // Only ends the segment here; OnWritten starts the next one when the file is done.
            Clip::activeClips().front()->Finish(true);
            return;
        }
        // Between segments: the one being written starts the next when its file is done.
        for (const auto& clip : Clip::finishingClips())
            if (clip->splitPending_ && clip->recording_ == state.recording && state.live) return;
        // No recording to split: nothing to end, nothing to start.
        if (!state.live) {
            engine::Debug::LogWarning("No replay recording to split");
            return;
        }
        // Nothing active or on its way: the recording goes on with a new segment, keeping what it wrote.
        StartClip(true);
        return;
    }
    CancelRecording();
    ClearSavedClips("Bleep");
    // Must come before StartClip, which hands the number to the clip. A segment of recording 4
    // still being written then finds 5 here and starts no successor.
    ++state.recording;
    state.live = true;
    // StartNewClip reads this flag, so a pause left from the last recording would make the new
    // clip start paused.
    state.paused = false;
    StartClip(false);
}

void Recorder::StartClip(bool) {
    Recorder* self = recorder();
    if (self == nullptr) {
        engine::Debug::LogWarning("No replay recorder in this scene: nothing is recorded");
        return;
    }
    std::vector<engine::Ref<engine::Camera>> cameras;
    // Empty camera slots are dropped, and the drawing order of the rest is kept.
    for (engine::Camera* camera : self->gameplayCamera)
        if (camera != nullptr) cameras.emplace_back(camera);
    Clip::Create(std::move(cameras), State().recording);
}

void Recorder::CancelRecording() {
    // A reference to the real list, not a copy: each Cancel removes its clip from it, which is
    // what ends the loop.
    auto& active = Clip::activeClips();
    while (!active.empty()) active.back()->Cancel();
}

// Deletes the listed files and then the whole list. A path equal to skippedFile keeps its file but
// loses its entry like the others.
void Recorder::ClearSavedClips(const std::string& skippedFile) {
    for (const std::string& path : Clip::clipPaths()) {
        // The error_code overloads report failure without throwing, so one file that cannot be
        // deleted does not stop the rest.
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) {
            engine::Debug::LogWarning("Tried to delete miissing file: " + path);
            continue;
        }
        if (path != skippedFile) std::filesystem::remove(path, ec);
    }
    Clip::clipPaths().clear();
    engine::Prefs::DeleteKey(Clip::pathsSaveKey);
}

void Recorder::PauseRecording() {
    // Also covers a segment that is yet to start: StartNewClip looks at this flag.
    State().paused = true;
    // Walks a copy that shares ownership, so a change to the active list during the loop cannot
    // invalidate it.
    for (const auto& clip : std::vector<std::shared_ptr<Clip>>(Clip::activeClips())) clip->Pause();
}

void Recorder::ResumeRecording() {
    State().paused = false;
    for (const auto& clip : std::vector<std::shared_ptr<Clip>>(Clip::activeClips())) clip->Resume();
}

void Recorder::EndRecording() {
    // Cleared before the writes complete, so a split still pending finds the recording over and
    // starts nothing.
    State().live = false;
    State().paused = false;
    auto& active = Clip::activeClips();
    while (!active.empty()) active.back()->Finish(false);
}

std::string Recorder::GetSharePath() {
    const std::vector<std::string>& paths = Clip::clipPaths();
    if (paths.empty()) return "";
    if (paths.size() == 1) return paths.front();
    std::string all;
    for (const std::string& p : paths) all += p + "\n";
    engine::Debug::Log(fmt::format("{0}\n", all));
    // At least two paths are left here, so the subtraction cannot wrap: two paths give index 0,
    // four give index 2.
    const std::string& target = paths[std::max<size_t>(paths.size() - 2, 0)];
    engine::Debug::Log(fmt::format("target {0}\n", target));
    return target;
}

bool Recorder::HasClipToShare() {
    return !Clip::clipPaths().empty() && Clip::finishingClips().empty();
}

void Recorder::EndClip(int32_t id) {
    for (const auto& clip : Clip::activeClips())
        if (clip->Id() == id) {
            clip->Finish(false);
            // Finish has just erased an element of the list being walked, so the loop must not go
            // on.
            return;
        }
    engine::Debug::LogError(fmt::format("No clip with id: {0}", id));
}

void Recorder::ResetForTests() {
    // Comes before the state is reset, so the clips in progress are aborted rather than forgotten.
    CancelRecording();
    Clip::finishingClips().clear();
    Clip::clipPaths().clear();
    Clip::clipCounter() = 0;
    State() = RecordingState{};
}

}  // namespace Quorvin::Orvex::Core::Video
