#include "services/video/video_data.h"

#include <memory>

#include "core/core_machine.h"
#include "core/save/save_controller.h"
#include "engine/assets/assets.h"
#include "engine/storage/json.h"

namespace Quorvin::Orvex::Core::Video {

int32_t VideoData::TeaserIndex() const {
    return CoreMachine::Save()->LastKnownTeaserIndex();
}

void VideoData::SetTeaserIndex(int32_t value) {
    CoreMachine::Save()->SetLastKnownTeaserIndex(value);
    teaserIndex = value;
}

namespace {

std::unique_ptr<VideoData> Load(const nlohmann::json& data, const std::string&) {
    engine::JsonView v(data);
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
    p->dailyRecordingLength = v.Float("dailyRecordingLength", d.dailyRecordingLength);
    return p;
}

}  // namespace

void RegisterLoaders() {
    engine::Assets::RegisterLoader<VideoData>(std::string(VideoData::Folder), Load);
}

}  // namespace Quorvin::Orvex::Core::Video
