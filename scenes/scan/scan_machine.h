// ScanMachine: the AR scan scene's machine. ScanBootState switches the app's AR session on and waits
// (10 s at most) for it to track; ScanAcquireState runs the scan: markers on found images or placed by
// hand, the avatar's video options, the camera flip, the photo (tap) and the video (hold) handed to the
// share sheet, the gallery, and the ways back home, each of which turns the session off and stops a
// recording in progress.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/platform/ar_framework.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"
#include "framework/state_machine/behaviour_machine.h"
#include "scenes/scan/marker.h"
#include "scenes/scan/scan_views.h"

namespace Quorvin::Orvex::Scan {

// Writes what one camera sees to an MP4 file (no sound) while a hold lasts.
class VideoRecording {
public:
    engine::Ref<engine::AudioSource> microphoneAudio;  // not used
    engine::Ref<engine::Camera> camera;

    // The recorder behind it: begins a clip of width × height at 30 fps from the camera, and finishes it
    // (the path, or empty when the write failed) or drops it. The game's clip writer unless a test sets one.
    struct Backend {
        virtual ~Backend() = default;
        virtual bool Begin(engine::Camera& camera, int width, int height) = 0;
        virtual void Finish(std::function<void(const std::string& path)> done) = 0;
        virtual void Abort() = 0;
        virtual bool Recording() const = 0;
    };
    static constexpr int FrameRate = 30;
    static constexpr int64_t BitRate = 5909760;
    static constexpr int KeyFrameInterval = 3;

    void Start();
    // `recordingComplete` receives the file's path once it is written; a failed write never calls it.
    void Stop(std::function<void(const std::string&)> recordingComplete);
    // Leaving the scene mid-hold: the clip is dropped and its file removed.
    void Cancel();
    bool Recording() const { return backend_ != nullptr && backend_->Recording(); }
    int width() const { return width_; }
    int height() const { return height_; }

    static std::function<std::unique_ptr<Backend>()> makeBackend;

private:
    // A clip whose file is still being closed when the next hold begins: kept until it answers, so that
    // the earlier clip still reaches the share sheet.
    struct Finishing {
        std::unique_ptr<Backend> backend;
        std::shared_ptr<const bool> answered;
    };
    std::unique_ptr<Backend> backend_;
    std::shared_ptr<bool> answered_;
    std::vector<Finishing> finishing_;
    int width_ = 0, height_ = 0;
};

// A picture or a clip waiting for the share button.
struct Shareable {
    std::shared_ptr<engine::Texture2D> image;
    std::string videoPath;
    bool canShare() const { return image != nullptr || !videoPath.empty(); }
    void Set(std::shared_ptr<engine::Texture2D> picture) { image = std::move(picture); }
    void Set(std::string path) { videoPath = std::move(path); }
    void Clear() {
        image.reset();
        videoPath.clear();
    }
    void Share();
    void Save();
};

struct ScanContext {
    std::shared_ptr<engine::RenderTexture> photoTexture;
    std::vector<AROption> ombrelOptions;
    const AROption* defaultOmbrel = nullptr;
    const AROption* ombrelOption = nullptr;
    bool ombrelActive = false;
    engine::Ref<engine::Animator> photoAnimator;
    engine::Ref<engine::RawImage> photoImage;
    float photoTime = 1.5f;
    engine::RenderTextureDescriptor photoTextureTemplate;
    engine::Ref<engine::ARTrackedImageManager> arTrackedImageManager;
    engine::Ref<engine::Camera> arCamera;
    engine::Ref<engine::Animator> arCameraAnimator;
    VideoRecording videoRecording;
    Shareable shareable;
    engine::Ref<engine::Text> log;
    float markerLerpSpeed = 8.0f;
    std::vector<engine::Ref<Marker>> trackedPrefabs;
    std::vector<engine::Ref<Marker>> manuallySpawnedPrefabs;
    int32_t manuallySpawnedPrefabIndex = 0;
    std::string logString;
    std::vector<engine::Ref<engine::ARTrackedImage>> waitingToSpawn;
    engine::Ref<ViewScanMain> mainView;
    engine::Ref<ViewOmbrelOptions> optionsView;
    engine::Ref<engine::Animator> menuBackground;
    engine::EventToken trackedToken = 0;

    void Log(const std::string& text);
    void ClearLog();
    void OnARTrackedImagesChanged(const engine::ARTrackedImagesChangedEventArgs& args);
};

class ScanMachine final : public BehaviourMachines::BehaviourMachine<ScanContext> {
public:
    static ScanMachine* instance() { return instance_.Get(); }
    void Start() override;
    void OnDestroy() override;

private:
    inline static engine::Ref<ScanMachine> instance_;
};

using ScanUpdateBehaviour = BehaviourMachines::BehaviourMachine<ScanContext>::UpdateBehaviour;
using ScanEnumeratorBehaviour = BehaviourMachines::BehaviourMachine<ScanContext>::EnumeratorBehaviour;

class ScanBootState final : public ScanEnumeratorBehaviour {
public:
    static constexpr float AR_INITIALIZE_TIMEOUT = 10.0f;
    engine::Routine Enumerator() override;
};

class ScanAcquireState final : public ScanUpdateBehaviour {
public:
    engine::Ref<ViewScanMain> view;
    engine::Ref<ViewOmbrelOptions> viewOmbrelOptions;

    void OnEnter() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnLeave() override;

    // The controls, as the buttons call them.
    void Previous();
    void Next();
    void Place();
    void Flip();
    void OpenGallery();
    void Share();
    void Back();
    void TakePhoto();
    void SelectOmbrelOption(const AROption* option);

private:
    void ShowSelectedName();
    void SendTrigger(Marker& marker);
    void Leave();
    engine::Routine Photo();
    void OnRecordingComplete(const std::string& path);
    bool shareShown_ = false;
    bool left_ = false;
};

// Every way out of the scan: off with the session, a recording dropped, home.
void LeaveScan(ScanContext& context);

}  // namespace Quorvin::Orvex::Scan
