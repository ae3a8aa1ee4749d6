// The sharing service: hands a picture or a video file to the platform's share sheet, or saves it to the
// gallery (asking for the storage permission first). Every call returns at once; the platform completes
// it later on the main thread, and the answer (shared or not) is only read.
#pragma once

#include <string>

namespace engine {
class Texture2D;
}

namespace Quorvin::Orvex::Core {

class ISharingService {
public:
    virtual ~ISharingService() = default;
    virtual void ShareImage(const engine::Texture2D& image) = 0;
    // The same with a picture the caller gives up, handed over without a copy (a screen-sized photo is
    // several megabytes).
    virtual void ShareImage(engine::Texture2D&& image) {
        ShareImage(static_cast<const engine::Texture2D&>(image));
    }
    virtual void ShareMediaFile(const std::string& path) = 0;
    virtual void SaveImage(const engine::Texture2D& image) = 0;
    virtual void SaveMediaFile(const std::string& path) = 0;
};

// The one in use: the platform's share sheet and gallery (engine::ShareSheet).
class ShareSheetService final : public ISharingService {
public:
    // The picture alone, no text.
    void ShareImage(const engine::Texture2D& image) override;
    void ShareImage(engine::Texture2D&& image) override;
    // Logs the path and shares the file alone. A path that names no written file (no finished replay
    // clip) is never handed over: it is logged as a warning instead.
    void ShareMediaFile(const std::string& path) override;
    // With the storage permission (asked for when missing, and waited for), saves to the gallery with no
    // album; without it logs "Failed to get Permission". A save the platform fails is logged.
    void SaveImage(const engine::Texture2D& image) override;
    void SaveMediaFile(const std::string& path) override;
};

}  // namespace Quorvin::Orvex::Core
