#include "scenes/scan/scan_recorder.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

#include "engine/core/debug.h"
#include "engine/platform/mp4_recorder.h"
#include "engine/render/camera.h"

namespace Quorvin::Orvex::Scan {

namespace {

// The scan films through the platform's MP4 recorder, like the replays: the camera is drawn offscreen
// when a frame of the file is due and the encoder works on its own thread.
class ClipWriter final : public VideoRecording::Backend {
public:
    ~ClipWriter() override {
        *alive_ = false;
        if (recording_) Abort();
    }

    bool Begin(engine::Camera& camera, int width, int height) override {
        engine::Mp4Settings settings;
        settings.width = std::max(2, width) & ~1;
        settings.height = std::max(2, height) & ~1;
        settings.frameRate = VideoRecording::FrameRate;
        settings.bitRate = VideoRecording::BitRate;
        settings.keyFrameInterval = VideoRecording::KeyFrameInterval;
        recorder_ = engine::Mp4Recorder::Create(settings);
        if (recorder_ == nullptr) return false;
        clock_ = std::make_shared<engine::RealtimeClock>();
        input_ = std::make_unique<engine::CameraInput>(recorder_, clock_,
                                                       std::vector<engine::Ref<engine::Camera>>{&camera});
        recording_ = true;
        return true;
    }

    void Finish(std::function<void(const std::string&)> done) override {
        if (!recording_) return;
        recording_ = false;
        input_.reset();
        // Answered on the main thread once the file is closed; a failed write hands on no path. The
        // scene that asked may be gone by then (the player left while the file was being closed): its
        // answer is dropped and the clip nobody will share is not kept.
        recorder_->FinishWriting([done = std::move(done), alive = std::shared_ptr<const bool>(alive_)](
                                     bool ok, const std::string& pathOrError) {
            if (!*alive) {
                if (ok) {
                    std::error_code ignored;
                    std::filesystem::remove(pathOrError, ignored);
                }
                return;
            }
            if (!ok) engine::Debug::LogError("The clip could not be written: " + pathOrError);
            if (done) done(ok ? pathOrError : std::string());
        });
    }

    void Abort() override {
        recording_ = false;
        input_.reset();
        if (recorder_ != nullptr) recorder_->Abort();
    }

    bool Recording() const override { return recording_; }

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::shared_ptr<engine::Mp4Recorder> recorder_;
    std::shared_ptr<engine::RealtimeClock> clock_;
    std::unique_ptr<engine::CameraInput> input_;
    bool recording_ = false;
};

}  // namespace

std::unique_ptr<VideoRecording::Backend> MakeClipWriter() {
    return std::make_unique<ClipWriter>();
}

}  // namespace Quorvin::Orvex::Scan
