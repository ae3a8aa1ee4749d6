// The recording service: replay recording of a run, between the game and the clip recorder. The game
// starts, pauses, resumes and stops recordings through it and reads whether one is going; the one in
// use maps the calls onto Video::Recorder. DisabledRecordingService is its twin that records nothing.
#pragma once

#include <any>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Texture2D;
}

namespace Quorvin::Orvex::Core {

class IRecordingService {
public:
    virtual ~IRecordingService() = default;
    virtual bool IsPlatformSupported() = 0;
    virtual void StartNewRecording(bool isClipSplit) = 0;
    virtual void PauseRecording() = 0;
    virtual void ResumeRecording() = 0;
    virtual void StopRecording() = 0;
    virtual void ShareRecording(const std::map<std::string, std::any>& pMetaData) = 0;
    virtual void UserEnableRecording() = 0;
    virtual void UserDisableRecording() = 0;
    virtual void SystemEnableRecording() = 0;
    virtual void SystemDisableRecording() = 0;
    virtual void Snapshot() = 0;
    virtual bool IsDisabledByContext() const = 0;
    virtual void SetIsDisabledByContext(bool value) = 0;
    virtual bool IsCurrentlyRecording() const = 0;
    virtual void SetIsCurrentlyRecording(bool value) = 0;
    // No array (nullopt) when the service keeps no snapshots.
    virtual std::optional<std::vector<std::shared_ptr<engine::Texture2D>>> GetSnapshots() = 0;
};

// The one in use.
class ClipRecordingService final : public IRecordingService {
public:
    ClipRecordingService();
    ~ClipRecordingService() override;

    bool IsPlatformSupported() override { return true; }
    void StartNewRecording(bool isClipSplit) override;
    void PauseRecording() override;
    void ResumeRecording() override;
    void StopRecording() override;
    void ShareRecording(const std::map<std::string, std::any>&) override {}
    void UserEnableRecording() override {}
    void UserDisableRecording() override {}
    void SystemEnableRecording() override {}
    void SystemDisableRecording() override {}
    void Snapshot() override {}
    bool IsDisabledByContext() const override { return isDisabledByContext_; }
    void SetIsDisabledByContext(bool value) override { isDisabledByContext_ = value; }
    bool IsCurrentlyRecording() const override { return isCurrentlyRecording_; }
    void SetIsCurrentlyRecording(bool value) override { isCurrentlyRecording_ = value; }
    std::optional<std::vector<std::shared_ptr<engine::Texture2D>>> GetSnapshots() override {
        return std::nullopt;
    }

    // The reason the last clip could not be written (empty: none failed since the service began).
    const std::string& LastFailure() const { return lastFailure_; }

private:
    bool isDisabledByContext_ = false;
    bool isCurrentlyRecording_ = false;
    std::string lastFailure_;
    uint32_t failedToken_ = 0;
};

// Records nothing; the platform is not supported.
class DisabledRecordingService final : public IRecordingService {
public:
    bool IsPlatformSupported() override { return false; }
    void StartNewRecording(bool) override {}
    void PauseRecording() override {}
    void ResumeRecording() override {}
    void StopRecording() override {}
    void ShareRecording(const std::map<std::string, std::any>&) override {}
    void UserEnableRecording() override {}
    void UserDisableRecording() override {}
    void SystemEnableRecording() override {}
    void SystemDisableRecording() override {}
    void Snapshot() override {}
    bool IsDisabledByContext() const override { return isDisabledByContext_; }
    void SetIsDisabledByContext(bool value) override { isDisabledByContext_ = value; }
    bool IsCurrentlyRecording() const override { return isCurrentlyRecording_; }
    void SetIsCurrentlyRecording(bool value) override { isCurrentlyRecording_ = value; }
    std::optional<std::vector<std::shared_ptr<engine::Texture2D>>> GetSnapshots() override {
        return std::vector<std::shared_ptr<engine::Texture2D>>{};
    }

private:
    bool isDisabledByContext_ = true;
    bool isCurrentlyRecording_ = false;
};

}  // namespace Quorvin::Orvex::Core
