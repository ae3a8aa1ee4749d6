// Video.Controller: plays full-screen videos on a persistent camera of its own. At start-up it plays the
// intro (until it was once watched to the end) and the current teaser (until it was seen), then tells the
// core to go on with its start-up. Later the screens play a teaser as a custom clip, with the overlay's
// canvases hidden. A clip that is empty or unknown to the platform counts as no video, and so does a
// teaser index beyond the teasers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/event.h"
#include "engine/core/object.h"
#include "engine/routine/routine.h"

namespace engine {
class Camera;
class VideoPlayer;
}  // namespace engine

namespace Quorvin::Orvex::Core {
namespace Save {
class Controller;
}
class IRecordingService;
class ISharingService;
}  // namespace Quorvin::Orvex::Core

namespace Quorvin::Orvex::Core::Video {

struct VideoData;

class Controller {
public:
    // With the video data (null: no clips) and the save that records what was watched.
    Controller(VideoData* videoData, Save::Controller* save);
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
    // Plays one clip full screen with the overlay's canvases hidden and calls completedAction once, at
    // its end (or at once when the platform cannot play it). The camera is switched off again afterwards,
    // so the scene shows. False, calling nothing, without a player.
    bool PlayCustomClip(const std::string& clip, std::function<void()> completedAction);
    // The length of one daily replay segment, in seconds.
    float DailyRecordingLength() const;
    engine::VideoPlayer* CurrentPlayer() const;

    // The share sheet and gallery, for the whole life of the app.
    ISharingService* SharingService() const { return sharingService_.get(); }
    void SetSharingService(std::unique_ptr<ISharingService> service);
    // Replay recording of the runs, for the whole life of the app.
    IRecordingService* RecordingService() const { return recordingService_.get(); }
    void SetRecordingService(std::unique_ptr<IRecordingService> service);
    // Stops the replay recording when one is going.
    void StopRecording();

private:
    void PlayIntro();
    void PlayTeaser();
    // Sets the clip and prepares it; an empty or unknown clip ends at once.
    void PlayClip(const std::string& clip);
    void OnPrepared();
    void OnEnded();

    void EndCustomClip();

    Save::Controller* save_ = nullptr;
    bool playingIntro_ = false;
    std::unique_ptr<ISharingService> sharingService_;
    std::unique_ptr<IRecordingService> recordingService_;
    std::function<void()> customCompleted_;
    engine::EventToken preparedToken_{};
    engine::EventToken endedToken_{};
    engine::EventToken errorToken_{};
};

namespace Utils {
// Enables or disables every canvas listed in the overlay bar's canvas layout, skipping empty slots.
void SetCanvasesActive(bool active);
}  // namespace Utils

}  // namespace Quorvin::Orvex::Core::Video
