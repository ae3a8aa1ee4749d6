// VideoData: the start-up videos (the intro, the teasers) and the video settings. Loaded from
// content/video/. The teaser to show is the stored index that the remote settings deliver.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Quorvin::Orvex::Core::Video {

struct Teaser {
    std::string name = "Description";
    std::string clip;  // a video clip's name; "" for none
};

struct VideoData {
    static constexpr std::string_view Folder = "video";

    std::string intro;  // a video clip's name; "" for none
    std::vector<Teaser> teasers;
    float secondsWaitingOnRemote = 0.1f;
    int32_t teaserIndex = -1;  // a copy of the last index set, for inspection only
    float dailyRecordingLength = 20.0f;

    // Whether the intro's clip is read from its file: on for a player's session, off for scripted and
    // test runs, whose start-up would otherwise wait out the intro on every fresh data directory.
    inline static bool introFromFile = false;

    // The teaser to show (negative: none), kept in the preference store.
    int32_t TeaserIndex() const;
    void SetTeaserIndex(int32_t value);
    // The stored teaser when it is one of ours and not seen yet; −1 otherwise (an index beyond the
    // teasers counts as none).
    int32_t UnseenTeaserIndex() const;
};

// Registers the loader of VideoData with engine::Assets.
void RegisterLoaders();

}  // namespace Quorvin::Orvex::Core::Video
