// Video.Controller: plays full-screen videos on a persistent camera of its own. At start-up it plays the
// intro (until it was once watched to the end) and the current teaser (until it was seen), then tells the
// core to go on with its start-up. A clip that is empty or unknown to the platform counts as no video.
// So far only the start-up sequence.
#pragma once

#include <cstdint>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/routine/routine.h"

namespace engine {
class Camera;
class VideoPlayer;
}  // namespace engine

namespace Quorvin::Orvex::Core::Video {

struct VideoData;

class Controller {
public:
    Controller();
    ~Controller();
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    engine::Ref<engine::Camera> camera;
    engine::Ref<engine::VideoPlayer> player;
    VideoData* data = nullptr;
    int32_t videosRemain = 0;
    bool hasWaitedForRemote = false;
    bool isCustomClipStarted = false;

    // Raised once, when the start-up sequence has ended.
    engine::Event<> introVideosFinishedAction;
    // Raised by the core when the app gains (true) or loses focus.
    engine::Event<bool> applicationFocusAction;

    // The start-up sequence; the core starts it on its own object.
    engine::Routine PlayVideos();

private:
    void PlayIntro();
    void PlayTeaser();
    // Sets the clip and prepares it; an empty or unknown clip ends at once.
    void PlayClip(const std::string& clip);
    void OnPrepared();
    void OnEnded();

    bool playingIntro_ = false;
    engine::EventToken preparedToken_{};
    engine::EventToken endedToken_{};
    engine::EventToken errorToken_{};
};

}  // namespace Quorvin::Orvex::Core::Video
