/*
 * Turns each share or gallery request into a record appended to one list for the whole process,
 * which can be read in call order and emptied again. A null picture or an empty media path leaves
 * no record, while payload and gallery calls are recorded with whatever they carry.
 */
#include "ar_share/share_bridge.h"

#include "engine/core/debug.h"

namespace Quorvin::Orvex::ShareBridge {

namespace {

// Created on first use, so it exists even for a caller that runs during static initialisation.
std::vector<Record>& Store() {
    static std::vector<Record> records;
    return records;
}

}  // namespace

void ShareImage(std::shared_ptr<engine::Texture2D> image) {
    if (image == nullptr) return;
    Store().push_back({"image", "", std::move(image), ""});
}

void ShareMediaFile(const std::string& path) {
    // Nothing to hand over before a file is written.
    if (path.empty()) {
        engine::Debug::LogWarning("No video to share yet");
        return;
    }
    engine::Debug::Log("<color=yellow>Sharing Video\n" + path + "</color>\n");
    Store().push_back({"file", "", nullptr, path});
}

void SharePayload(const std::string& text, std::shared_ptr<engine::Texture2D> image, const std::string& path) {
    Store().push_back({"payload", text, std::move(image), path});
}

void SaveToGallery(const std::string& album, std::shared_ptr<engine::Texture2D> image, const std::string& path) {
    Store().push_back({"gallery", album, std::move(image), path});
}

const std::vector<Record>& Records() {
    return Store();
}

void Reset() {
    Store().clear();
}

}  // namespace Quorvin::Orvex::ShareBridge
