// The replay recorder: films the run into MP4 clips for sharing. `Recorder` is a component in each
// scene whose runs record (its `gameplayCamera` are what the clip films); its static operations work on
// the clips of the latest recording, so the recording service and the sharing pages reach it without a
// link. A `Clip` is one segment in progress: a platform MP4 recorder fed by a camera input and an audio
// input on a clock that pauses, so paused time is left out of the file.
//
// Finished clip files are listed, oldest first, in memory and in the preference "recorder.clipPaths"
// (joined by ","), so that the next recording, or the next start of the app, deletes them.
//
// A recording is one chain of segments from an unsplit start to its end. Its state is the recorder's:
// paused or not, live or ended. A segment that a split starts when the previous one is written belongs
// to the recording that asked for it: if that recording has ended or was replaced meanwhile, it never
// starts; if the recording is paused, it starts paused.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace engine {
class Camera;
class Mp4Recorder;
class RealtimeClock;
class CameraInput;
class AudioInput;
struct Mp4Settings;
}  // namespace engine

namespace Quorvin::Orvex::Core::Video {

class Clip : public std::enable_shared_from_this<Clip> {
public:
    static constexpr std::string_view pathsSaveKey = "recorder.clipPaths";
    static constexpr int SampleRate = 44100;
    static constexpr int ChannelCount = 1;
    static engine::Mp4Settings Settings();

    // The cameras to film; the clip is appended to the active clips.
    static std::shared_ptr<Clip> Create(std::vector<engine::Ref<engine::Camera>> cameras, int64_t recording);
    ~Clip();

    int32_t Id() const { return id_; }
    bool Finished() const { return finished_; }
    bool Paused() const { return paused_; }
    const std::string& Path() const;

    // Pause acts only on a recording clip, Resume only on a paused one.
    void Pause();
    void Resume();
    // Takes the clip out of the active clips and writes its file, which is listed once written. With
    // isClipSplit, the next segment of the same recording starts then (when that recording is live).
    void Finish(bool isClipSplit);
    // Stops for good: the encoder is closed and its file removed; nothing is listed.
    void Cancel();

    // Paths of finished clip files, oldest first.
    static std::vector<std::string>& clipPaths();
    static std::vector<std::shared_ptr<Clip>>& activeClips();
    static std::vector<std::shared_ptr<Clip>>& finishingClips();
    static int32_t& clipCounter();

private:
    friend class Recorder;
    Clip() = default;
    void StartNewClip();
    void OpenInputs();
    void CloseInputs(bool audioFirst);
    void OnWritten(bool ok, const std::string& pathOrError, bool isClipSplit);

    std::vector<engine::Ref<engine::Camera>> cameras_;
    std::shared_ptr<engine::Mp4Recorder> recorder_;
    std::shared_ptr<engine::RealtimeClock> clock_;
    std::unique_ptr<engine::CameraInput> cameraInput_;
    std::unique_ptr<engine::AudioInput> audioInput_;
    int64_t recording_ = 0;
    int32_t id_ = 0;
    bool finished_ = false;
    bool paused_ = false;
    bool splitPending_ = false;
};

class Recorder final : public engine::Behaviour {
public:
    // What the clips film (the run's cameras, drawn offscreen at the clip's size), in drawing order.
    std::vector<engine::Camera*> gameplayCamera;
    engine::Object* watermark = nullptr;  // authored, not used

    void Awake() override;

    // The component that woke last (null once its scene is gone).
    static Recorder* recorder();

    // Unsplit: discards everything recorded before and starts a new recording. Split: ends the current
    // segment and starts the next once it is written (with no active segment, a segment already being
    // written with its split pending is left to start the next; otherwise the next starts now). With no
    // recording going (none started, or ended), a split does nothing.
    static void StartRecording(bool isClipSplit);
    static void PauseRecording();
    static void ResumeRecording();
    // Finishes every active clip, the last first; the recording is over.
    static void EndRecording();
    // The clip file to share: "" with none, the only one, or the second newest (the last full segment
    // of a split recording).
    static std::string GetSharePath();
    // Whether there is a written clip to share and none still being written.
    static bool HasClipToShare();
    static void EndClip(int32_t id);

    // Raised on the main thread when a clip's file could not be written (the reason).
    static engine::Event<const std::string&>& finishFailed();

    // The recording the clips belong to, whether it is live (started and not ended) and paused.
    static int64_t CurrentRecording();
    static bool RecordingLive();
    static bool RecordingPaused();

    // Forgets every clip (cancelling active ones) and the recording state: a new process's start.
    static void ResetForTests();

private:
    static void StartClip(bool isClipSplit);
    static void CancelRecording();
    static void ClearSavedClips(const std::string& skippedFile);
};

}  // namespace Quorvin::Orvex::Core::Video
