/*
 * Runs two kinds of playback through one camera and one player: the start-up sequence and single
 * custom clips. Either way a clip is set and prepared, OnPrepared switches the camera on and
 * plays, and OnEnded takes over at the end or on an error. OnEnded uses isCustomClipStarted to
 * tell the two apart, and playingIntro_ to tell the intro from the teaser. A step with nothing to
 * play calls OnEnded directly, so the sequence moves on without the player.
 */
#include "services/video/video_controller.h"

#include "engine/core/game_object.h"
#include "engine/platform/reachability.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_manager.h"
#include "engine/video/video_player.h"
#include "framework/behaviours/canvas_layouter.h"
#include "services/video/recording_service.h"
#include "services/video/sharing_service.h"
#include "services/video/video_data.h"
#include "state/save/save_controller.h"

namespace Quorvin::Orvex::Core::Video {

Controller::Controller(VideoData* videoData, Save::Controller* save) : data(videoData), save_(save) {
    engine::GameObject* object = engine::GameObject::Create("VideoCamera");
    // The object outlives scene changes, so the camera and player serve both the start-up videos
    // and later custom clips.
    engine::SceneManager::DontDestroyOnLoad(object);
    engine::Camera* cam = object->AddComponent<engine::Camera>();
    // Off until a clip is prepared; an enabled camera would cover the scene with its black
    // background.
    cam->SetEnabled(false);
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    cam->backgroundColor = engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
    cam->useOcclusionCulling = false;
    cam->allowMSAA = false;
    cam->allowHDR = false;
    engine::VideoPlayer* videoPlayer = object->AddComponent<engine::VideoPlayer>();
    videoPlayer->playOnAwake = false;
    videoPlayer->renderMode = engine::VideoRenderMode::CameraNearPlane;
    videoPlayer->targetCamera = cam;
    videoPlayer->targetCameraAlpha = 1.0f;
    videoPlayer->isLooping = false;
    camera = cam;
    player = videoPlayer;
    // The handlers capture this and the player can outlive the controller, so the tokens are kept
    // for the destructor.
    endedToken_ = videoPlayer->loopPointReached.Add([this](engine::VideoPlayer&) { OnEnded(); });
    preparedToken_ = videoPlayer->prepareCompleted.Add([this](engine::VideoPlayer&) { OnPrepared(); });
    // A clip the platform cannot play ends the sequence step as if it had been watched.
    errorToken_ =
        videoPlayer->errorReceived.Add([this](engine::VideoPlayer&, const std::string&) { OnEnded(); });
    sharingService_ = std::make_unique<ShareSheetService>();
    recordingService_ = std::make_unique<ClipRecordingService>();
}

void Controller::SetRecordingService(std::unique_ptr<IRecordingService> service) {
    recordingService_ = std::move(service);
}

void Controller::StopRecording() {
    // A paused recording is stopped as well, since pausing ClipRecordingService leaves its flag
    // set.
    if (recordingService_ && recordingService_->IsCurrentlyRecording()) recordingService_->StopRecording();
}

void Controller::SetSharingService(std::unique_ptr<ISharingService> service) {
    sharingService_ = std::move(service);
}

Controller::~Controller() {
    // The reference may be empty if the player was destroyed first; then there is nothing left to
    // unsubscribe from.
    if (engine::VideoPlayer* p = player.Get()) {
        p->loopPointReached.Remove(endedToken_);
        p->prepareCompleted.Remove(preparedToken_);
        p->errorReceived.Remove(errorToken_);
    }
}

// Counts the steps due, then starts the first. On a first run with a current teaser videosRemain
// is 2, drops to 1 after the intro and to 0 after the teaser. The wait for the remote index is
// skipped while the intro is still due, and is made at most once per controller.
engine::Routine Controller::PlayVideos() {
    videosRemain = 0;
    if (!save_->HasIntroEverBeenCompleted()) {
        ++videosRemain;
    } else if (!hasWaitedForRemote && engine::Reachability::Service().InternetReachable()) {
        // Gives a remote teaser index the chance to arrive first.
        hasWaitedForRemote = true;
        co_yield engine::WaitForSecondsRealtime{data ? data->secondsWaitingOnRemote : 0.0f};
    }
    // Read after the wait, so an index that arrived meanwhile counts. A teaser already seen counts
    // too; its step then ends at once in PlayTeaser.
    if (data != nullptr && data->TeaserIndex() >= 0) ++videosRemain;
    PlayIntro();
}

void Controller::PlayIntro() {
    if (save_->HasIntroEverBeenCompleted()) {
        PlayTeaser();
        return;
    }
    playingIntro_ = true;
    PlayClip(data ? data->intro : std::string());
}

void Controller::PlayTeaser() {
    const int32_t index = data ? data->UnseenTeaserIndex() : -1;
    if (index < 0) {
        OnEnded();
        return;
    }
    PlayClip(data->teasers[static_cast<size_t>(index)].clip);
}

void Controller::PlayClip(const std::string& clip) {
    engine::VideoPlayer* p = player.Get();
    // The sequence must still advance when nothing can be played, so this ends the step just as a
    // finished clip would.
    if (p == nullptr || clip.empty() || engine::VideoClip::Find(clip) == nullptr) {
        OnEnded();
        return;
    }
    p->SetClip(clip);
    p->SetFrame(0);
    p->Prepare();
}

void Controller::OnPrepared() {
    // Switched on only now, so the scene stays visible while the clip is being prepared.
    if (engine::Camera* cam = camera.Get()) cam->SetEnabled(true);
    if (engine::VideoPlayer* p = player.Get()) p->Play();
}

float Controller::DailyRecordingLength() const {
    // Without data, a default-built VideoData supplies the length.
    return data != nullptr ? data->dailyRecordingLength : VideoData{}.dailyRecordingLength;
}

engine::VideoPlayer* Controller::CurrentPlayer() const {
    return player.Get();
}

bool Controller::PlayCustomClip(const std::string& clip, std::function<void()> completedAction) {
    engine::VideoPlayer* p = player.Get();
    if (p == nullptr) return false;
    customCompleted_ = std::move(completedAction);
    // Set before Prepare, because OnEnded relies on it to send an end or an error to EndCustomClip
    // instead of the start-up sequence.
    isCustomClipStarted = true;
    Utils::SetCanvasesActive(false);
    if (clip.empty() || engine::VideoClip::Find(clip) == nullptr) {
        EndCustomClip();
        return true;
    }
    p->SetClip(clip);
    p->SetFrame(0);
    p->Prepare();  // the prepared handler switches the camera on and plays
    return true;
}

void Controller::EndCustomClip() {
    if (engine::VideoPlayer* p = player.Get()) {
        p->Stop();
        p->SetClip("");
    }
    // The camera clears to black over everything: off again, so the scene behind shows.
    if (engine::Camera* cam = camera.Get()) cam->SetEnabled(false);
    Utils::SetCanvasesActive(true);
    // Moved out and cleared before the call, so this action cannot run again at the end of a later
    // clip.
    std::function<void()> completed = std::move(customCompleted_);
    customCompleted_ = nullptr;
    if (completed) completed();
    isCustomClipStarted = false;
}

void Controller::OnEnded() {
    if (isCustomClipStarted) {
        EndCustomClip();
        return;
    }
    // Steps that played nothing are counted down too. With no intro due and no teaser the count
    // goes from 0 to -1, which is why the check below is for zero or less.
    --videosRemain;
    if (playingIntro_) {
        // Cleared before PlayTeaser, which may call OnEnded again straight away; that nested call
        // must take the teaser path.
        playingIntro_ = false;
        save_->SetHasIntroEverBeenCompleted(true);
        if (engine::VideoPlayer* p = player.Get()) p->SetClip("");
        PlayTeaser();
        return;
    }
    if (data != nullptr && data->TeaserIndex() >= 0) save_->SetTeaserIndexSeen(data->TeaserIndex(), true);
    if (videosRemain <= 0) {
        if (engine::Camera* cam = camera.Get()) cam->SetEnabled(false);
        introVideosFinishedAction.Invoke();
        return;
    }
    // More clips are due than the sequence found: start over from the intro step.
    PlayIntro();
}

namespace Utils {

void SetCanvasesActive(bool active) {
    engine::GameObject* bar = engine::GameObject::Find("Bar");
    // Without the bar or its layouter nothing is switched, and playback goes on regardless.
    CanvasLayouter* layout = bar != nullptr ? bar->GetComponent<CanvasLayouter>() : nullptr;
    if (layout == nullptr) return;
    for (const auto& ref : layout->canvases)
        if (engine::Canvas* canvas = ref.Get()) canvas->SetEnabled(active);
}

}  // namespace Utils

}  // namespace Quorvin::Orvex::Core::Video
