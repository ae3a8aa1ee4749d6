// The phone's MP4 recorder, made real here with FFmpeg (engine/media): a recorder writes one file of
// the given size, frame rate, bit rate and key-frame spacing, with an optional AAC track. Pictures and
// sound are committed with timestamps from a RealtimeClock, which can pause so that the paused time is
// left out of the file. The encoder runs on a thread of its own: committing copies nothing big and never
// waits for it, and finishing completes later, on the main thread, with the written file's path.
//
// A CameraInput films cameras into a recorder (each frame, after the screen is drawn, it draws them once
// more into a picture of the recorder's size, but only when the next frame of the file is due); an
// AudioInput feeds it the game's sound mix (engine::AudioTap), resampled to the recorder's rate, or
// silence where nothing is mixed (headless), so the sound track always keeps time with the pictures.
//
// Mp4Recorders holds what is common: the folder files are written to, the completions waiting for the
// main thread, and test controls (finishes held until released, the next finish failing).
//
// Sections: settings and clock | the recorder | inputs | the platform
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/texture.h"

namespace engine {

class Camera;

// ---- settings and clock ----

struct Mp4Settings {
    int width = 0;
    int height = 0;
    int frameRate = 30;
    int sampleRate = 0;    // 0: no sound track
    int channelCount = 0;  // the track is mono whatever is asked (the encoder's one layout)
    int64_t bitRate = 0;
    int keyFrameInterval = 3;  // seconds between key frames
    bool hasAudio() const { return sampleRate > 0 && channelCount > 0; }
};

// Seconds of running time since it was made, on the engine's real-time clock; paused time is not counted.
class RealtimeClock {
public:
    RealtimeClock();
    double Timestamp() const;
    bool paused() const { return paused_; }
    void SetPaused(bool paused);

private:
    double start_ = 0.0;
    double paused_at_ = 0.0;
    double paused_total_ = 0.0;
    bool paused_ = false;
};

// ---- the recorder ----

class Mp4Recorder {
public:
    // ok false: `pathOrError` says why; the file was removed.
    using FinishCallback = std::function<void(bool ok, const std::string& pathOrError)>;

    // Opens a new file in Mp4Recorders' folder (the encoder opens on its thread).
    static std::shared_ptr<Mp4Recorder> Create(const Mp4Settings& settings);
    ~Mp4Recorder();  // a recorder neither finished nor aborted is aborted
    Mp4Recorder(const Mp4Recorder&) = delete;
    Mp4Recorder& operator=(const Mp4Recorder&) = delete;

    const Mp4Settings& settings() const { return settings_; }
    const std::string& path() const { return path_; }

    // Whether a picture committed at this time would add a frame to the file.
    bool FrameDue(double timestamp) const;
    // A picture of width × height, bottom row first; an empty one stands for black. It fills the file's
    // frames up to `timestamp` (repeated when the game draws slower than the file's frame rate).
    void CommitFrame(std::vector<Color32> pixels, double timestamp);
    // A buffer of width × height to draw the next picture into (recycled from the encoder).
    std::vector<Color32> TakeBuffer();
    // Mono samples at the settings' rate, ending at `timestamp`: sound that would run ahead of the clock
    // is dropped, and a gap behind it is filled with silence.
    void CommitSamples(const float* samples, int count, double timestamp);

    // Finishes the file; `done` runs on the main thread once it is written (or failed). Once only.
    void FinishWriting(FinishCallback done);
    // Stops at once, closes the encoder and removes the file; nothing is reported.
    void Abort();
    bool closed() const { return closed_; }

    int64_t framesCommitted() const { return frames_; }
    int64_t samplesCommitted() const { return samples_; }

    // The encoder thread and its queue (in the source file).
    struct Worker;

private:
    explicit Mp4Recorder(const Mp4Settings& settings, std::string path);

    Mp4Settings settings_;
    std::string path_;
    std::shared_ptr<Worker> worker_;
    int64_t frames_ = 0;
    int64_t samples_ = 0;
    bool closed_ = false;
};

// ---- inputs ----

class CameraInput {
public:
    CameraInput(std::shared_ptr<Mp4Recorder> recorder, std::shared_ptr<RealtimeClock> clock,
                std::vector<Ref<Camera>> cameras);
    ~CameraInput();
    CameraInput(const CameraInput&) = delete;
    CameraInput& operator=(const CameraInput&) = delete;

private:
    void OnFrameEnd();

    std::shared_ptr<Mp4Recorder> recorder_;
    std::shared_ptr<RealtimeClock> clock_;
    std::vector<Ref<Camera>> cameras_;
    std::shared_ptr<RenderTexture> target_;
    int hook_ = 0;
};

class AudioInput {
public:
    // The game has one listener, the mix itself: the input hears everything that plays.
    AudioInput(std::shared_ptr<Mp4Recorder> recorder, std::shared_ptr<RealtimeClock> clock);
    ~AudioInput();
    AudioInput(const AudioInput&) = delete;
    AudioInput& operator=(const AudioInput&) = delete;

private:
    void Hear(const float* stereo, int frames, int rate);
    void OnFrameEnd();

    std::shared_ptr<Mp4Recorder> recorder_;
    std::shared_ptr<RealtimeClock> clock_;
    std::vector<float> heard_;  // mono at the recorder's rate, since the last frame
    double phase_ = 0.0;        // resampling position between two heard frames
    float last_ = 0.0f;
    int tap_ = 0;
    int hook_ = 0;
};

// ---- the platform ----

class Mp4Recorders {
public:
    // Where files go: this folder when set, else "recordings" in the app's data folder, else the
    // system's temporary folder. Files are named "clip_<unix ms>_<n>.mp4" (no commas).
    static void SetOutputFolder(std::filesystem::path folder);
    static std::filesystem::path OutputFolder();

    // --- test controls ---
    // Held completions wait until released (a slow phone's write).
    static void SetHoldFinishes(bool hold);
    static void ReleaseFinishes();
    // The next finish fails ("the recorder failed to finish writing") and removes its file.
    static void FailNextFinish();
    // Blocks until every recorder's thread has done its work (tests only; the game never waits).
    static void WaitForEncoders();
    // The settings of every recorder made since the last Reset, in order.
    static const std::vector<Mp4Settings>& Created();
    static int32_t PendingCompletions();

    // Delivers completions whose writing has ended; the frame hook calls it at the end of each frame.
    static void DeliverCompletions();
    // No hold, no failure planned, no records; the folder stays.
    static void Reset();
    static void Install();
};

}  // namespace engine
