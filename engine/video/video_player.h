// VideoPlayer: plays a video clip onto a camera or a texture. A clip is a name in the clip registry
// with a length and a frame rate, read from its video file (or given by a test); the desktop back end
// decodes the file's pictures, headless there are none. Preparing takes a set number of frames and
// playback runs on unscaled frame time, so a clip ends on time either way. A clip missing from the
// registry raises errorReceived and never becomes prepared.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/render/texture.h"

namespace engine {

class Camera;

struct VideoClip {
    std::string name;
    double length = 0.0;  // seconds
    double frameRate = 30.0;
    std::string path;  // the video file; "" for a clip that is only a length

    // Adds or replaces a clip.
    static void Register(std::string name, double lengthSeconds, double frameRate = 30.0);
    // Adds or replaces a clip read from a video file, with the file's length and frame rate; false
    // (registering nothing, with the reason in `error`) when the file is not a readable video.
    static bool RegisterFile(std::string name, const std::string& path, std::string* error = nullptr);
    static const VideoClip* Find(const std::string& name);
    static void ClearRegistry();
};

enum class VideoRenderMode { CameraFarPlane, CameraNearPlane, RenderTexture, MaterialOverride, APIOnly };

class VideoPlayer final : public Behaviour {
public:
    VideoPlayer();
    ~VideoPlayer() override;

    // The clip's name; "" for none. A different clip stops the player.
    const std::string& clip() const { return clip_; }
    void SetClip(std::string name);

    // Off unless set, as for audio sources.
    bool playOnAwake = false;
    bool isLooping = false;
    VideoRenderMode renderMode = VideoRenderMode::CameraFarPlane;
    Camera* targetCamera = nullptr;
    float targetCameraAlpha = 1.0f;
    std::shared_ptr<RenderTexture> targetTexture;
    float playbackSpeed = 1.0f;

    void Prepare();
    // Prepares first when needed; the player counts as playing while it waits for that.
    void Play();
    void Pause();
    // Back to the start, unprepared.
    void Stop();

    bool isPrepared() const { return prepared_; }
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }

    double time() const { return time_; }
    void SetTime(double seconds);
    long frame() const;
    void SetFrame(long frame);
    // Of the clip (0 with none or before it is found).
    double length() const;
    double frameRate() const;
    unsigned long frameCount() const;

    Event<VideoPlayer&> prepareCompleted;
    // At the end of the clip, looping or not.
    Event<VideoPlayer&> loopPointReached;
    Event<VideoPlayer&, const std::string&> errorReceived;

    // Frames that preparing takes; 0 completes inside Prepare.
    inline static int preparationFrames = 1;

    void OnEnable() override;
    void OnDisable() override;

    // Every player, in creation order.
    static const std::vector<VideoPlayer*>& All();
    // Advances every player; the video layer runs it at the start of each frame.
    static void AdvanceAll(float unscaledSeconds);

private:
    void Advance(float seconds);
    void FinishPrepare();

    std::string clip_;
    const VideoClip* info_ = nullptr;
    bool preparing_ = false;
    bool prepared_ = false;
    bool playing_ = false;
    bool paused_ = false;
    int prepare_countdown_ = 0;
    double time_ = 0.0;
};

namespace video {
// Hooks the frame and restores the preparation time; call after Engine::ResetAll (the test World
// and the app do).
void Install();
}  // namespace video

}  // namespace engine
