// The game's way to the phone's share sheet and gallery for pictures and files: every share of the scan
// and of the result pictures goes through here. Each call is recorded (for tests and the log).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/render/texture.h"

namespace Quorvin::Orvex::ShareBridge {

struct Record {
    std::string what;  // "image", "file", "payload", "gallery"
    std::string text;
    std::shared_ptr<engine::Texture2D> image;
    std::string path;
};

// The sharing service's calls: one picture, or one media file, on the share sheet.
void ShareImage(std::shared_ptr<engine::Texture2D> image);
void ShareMediaFile(const std::string& path);
// A share-sheet payload with a text and a picture or a file.
void SharePayload(const std::string& text, std::shared_ptr<engine::Texture2D> image, const std::string& path);
// A gallery save into an album; a failure is logged, never raised.
void SaveToGallery(const std::string& album, std::shared_ptr<engine::Texture2D> image, const std::string& path);

const std::vector<Record>& Records();
void Reset();

}  // namespace Quorvin::Orvex::ShareBridge
