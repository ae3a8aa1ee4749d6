/*
 * Loads the video settings from JSON and answers which teaser is current and whether it is still
 * to be shown. Loading also registers the clip files with the platform, so that the controller can
 * later find them by name. The current index and the seen marks live in the save, so the teaser
 * methods need CoreMachine::Save() to be available.
 */
#include "services/video/video_data.h"

#include <filesystem>
#include <memory>

#include "engine/assets/assets.h"
#include "engine/core/debug.h"
#include "engine/storage/json.h"
#include "engine/video/video_player.h"
#include "services/core/core_machine.h"
#include "state/save/save_controller.h"

namespace Quorvin::Orvex::Core::Video {

int32_t VideoData::TeaserIndex() const {
    return CoreMachine::Save()->LastKnownTeaserIndex();
}

void VideoData::SetTeaserIndex(int32_t value) {
    // The save is what TeaserIndex reads back; the field just mirrors the value set here.
    CoreMachine::Save()->SetLastKnownTeaserIndex(value);
    teaserIndex = value;
}

int32_t VideoData::UnseenTeaserIndex() const {
    const int32_t index = TeaserIndex();
    // With three teasers, index 2 is the last valid one; 3 or a negative index gives -1, which the
    // controller treats as no teaser to play.
    if (index < 0 || index >= static_cast<int32_t>(teasers.size())) return -1;
    return CoreMachine::Save()->GetTeaserIndexSeen(index) ? -1 : index;
}

namespace {

std::unique_ptr<VideoData> Load(const nlohmann::json& data, const std::string&) {
    engine::JsonView v(data);
    // A default-built instance supplies the value for each setting the JSON leaves out.
    const VideoData d;
    auto p = std::make_unique<VideoData>();
    p->intro = v.String("intro", d.intro);
    if (v.Has("teasers")) {
        engine::JsonView teasers = v.Member("teasers");
        for (size_t i = 0; i < teasers.Size(); ++i) {
            engine::JsonView t = teasers.Element(i);
            p->teasers.push_back(Teaser{t.String("name", "Description"), t.String("clip", "")});
        }
    }
    p->secondsWaitingOnRemote = v.Float("secondsWaitingOnRemote", d.secondsWaitingOnRemote);
    // The clips are video files beside the data, content/video/<clip>.mp4 (made by orvex_make_clips); one
    // that is missing or unreadable stays unknown, which plays as no video.
    std::vector<std::string> clips;
    if (VideoData::introFromFile) clips.push_back(p->intro);
    for (const Teaser& t : p->teasers) clips.push_back(t.clip);
    for (const std::string& clip : clips) {
        // Skipping known clips means a name shared by two teasers is registered once.
        if (clip.empty() || engine::VideoClip::Find(clip) != nullptr) continue;
        const std::filesystem::path file =
            engine::Assets::ContentRoot() / VideoData::Folder / (clip + ".mp4");
        std::string error;
        if (std::filesystem::exists(file) && !engine::VideoClip::RegisterFile(clip, file.string(), &error))
            engine::Debug::LogWarning("Video clip " + clip + " cannot be read: " + error);
    }
    p->dailyRecordingLength = v.Float("dailyRecordingLength", d.dailyRecordingLength);
    return p;
}

}  // namespace

void RegisterLoaders() {
    engine::Assets::RegisterLoader<VideoData>(std::string(VideoData::Folder), Load);
}

}  // namespace Quorvin::Orvex::Core::Video
