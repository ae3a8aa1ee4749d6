#include "scenes/scan/scan_recorder.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/core/debug.h"
#include "engine/loop/application.h"
#include "engine/loop/engine.h"
#include "engine/loop/time.h"
#include "engine/media/media.h"

namespace Quorvin::Orvex::Scan {

namespace {

class ClipWriter final : public VideoRecording::Backend {
public:
    ~ClipWriter() override {
        if (recording_) Abort();
        RemoveHooks();
        if (done_ != 0) engine::Engine::Instance().RemoveHook(done_);
    }

    bool Begin(engine::Camera& camera, int width, int height) override {
        static int counter = 0;
        const std::filesystem::path folder = engine::Application::persistentDataPath().empty()
                                                 ? std::filesystem::temp_directory_path()
                                                 : std::filesystem::path(engine::Application::persistentDataPath());
        path_ = (folder / ("scan_clip_" + std::to_string(++counter) + ".mp4")).string();
        engine::media::EncoderSettings settings;
        settings.width = std::max(2, width);
        settings.height = std::max(2, height);
        settings.fps = VideoRecording::FrameRate;
        settings.bitrate = VideoRecording::BitRate;
        settings.keyframeInterval = VideoRecording::KeyFrameInterval * VideoRecording::FrameRate;
        if (!encoder_.Open(path_, settings)) {
            engine::Debug::LogWarning("The clip could not be opened: " + encoder_.error());
            return false;
        }
        width_ = settings.width & ~1;
        height_ = settings.height & ~1;
        camera_ = &camera;
        target_ = std::make_shared<engine::RenderTexture>(width_, height_);
        started_ = engine::Time::realtimeSinceStartupAsDouble();
        frames_ = 0;
        recording_ = true;
        hook_ = engine::Engine::Instance().AddHook(engine::FramePhase::AfterLateUpdate, [this](float) { Film(); });
        Film();
        return true;
    }

    void Finish(std::function<void(const std::string&)> done) override {
        if (!recording_) return;
        recording_ = false;
        RemoveHooks();
        const bool written = encoder_.Finish();
        if (!written) engine::Debug::LogError("The clip could not be written: " + encoder_.error());
        std::string path = written ? path_ : std::string();
        // Answered at the start of the next frame, as the phone's recorder does once its file is closed.
        done_ = engine::Engine::Instance().AddHook(
            engine::FramePhase::AfterInput, [this, done = std::move(done), path](float) {
                engine::Engine::Instance().RemoveHook(done_);
                done_ = 0;
                if (done) done(path);
            });
    }

    void Abort() override {
        recording_ = false;
        RemoveHooks();
        encoder_.Finish();
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }

    bool Recording() const override { return recording_; }

private:
    void RemoveHooks() {
        if (hook_ != 0) engine::Engine::Instance().RemoveHook(hook_);
        hook_ = 0;
    }

    // Adds the frames real time has reached since the last one (a slow frame repeats its picture).
    void Film() {
        if (!recording_ || camera_ == nullptr) return;
        const double elapsed = engine::Time::realtimeSinceStartupAsDouble() - started_;
        const int64_t due = static_cast<int64_t>(elapsed * VideoRecording::FrameRate) + 1;
        if (frames_ >= due) return;
        std::shared_ptr<engine::RenderTexture> previous = camera_->targetTexture();
        camera_->SetTargetTexture(target_);
        camera_->Render();
        camera_->SetTargetTexture(previous);
        const std::vector<engine::Color32>& pixels = target_->pixels();
        // Read back bottom row first; the encoder takes the top row first.
        rgba_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
        const size_t row = static_cast<size_t>(width_) * 4;
        for (int y = 0; y < height_; ++y)
            std::memcpy(rgba_.data() + static_cast<size_t>(height_ - 1 - y) * row,
                        reinterpret_cast<const uint8_t*>(pixels.data()) + static_cast<size_t>(y) * row, row);
        for (; frames_ < due; ++frames_) encoder_.PushFrame(rgba_.data());
    }

    engine::media::MediaEncoder encoder_;
    std::string path_;
    engine::Camera* camera_ = nullptr;
    std::shared_ptr<engine::RenderTexture> target_;
    std::vector<uint8_t> rgba_;
    int width_ = 0, height_ = 0;
    double started_ = 0.0;
    int64_t frames_ = 0;
    bool recording_ = false;
    int hook_ = 0;
    int done_ = 0;
};

}  // namespace

std::unique_ptr<VideoRecording::Backend> MakeClipWriter() {
    return std::make_unique<ClipWriter>();
}

}  // namespace Quorvin::Orvex::Scan
