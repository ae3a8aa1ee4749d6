/*
 * Keeps a registry of clips by name and a list of live players, and takes players through
 * preparing, playing, pausing and ending. Prepare looks the clip up and starts a countdown; the
 * frame hook set by Install calls AdvanceAll, which counts it down and then adds unscaled time to
 * the playhead. State is settled before an event fires, so handlers can call back into the player.
 * Length and frame rate hold defaults until Prepare has found the clip.
 */
#include "engine/video/video_player.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <fmt/format.h>

#include "engine/core/game_object.h"
#include "engine/loop/engine.h"
#include "engine/loop/time.h"
#include "engine/media/media.h"

namespace engine {

// --- clips ----------------------------------------------------------------------------------------

namespace {
std::map<std::string, VideoClip>& Clips() {
    static std::map<std::string, VideoClip> clips;
    return clips;
}
std::vector<VideoPlayer*>& Players() {
    static std::vector<VideoPlayer*> players;
    return players;
}
}  // namespace

void VideoClip::Register(std::string name, double lengthSeconds, double frameRate) {
    // A negative length becomes 0 and a frame rate of 0 or less becomes 30, so SetFrame never
    // divides by zero.
    VideoClip clip{name, std::max(0.0, lengthSeconds), frameRate > 0.0 ? frameRate : 30.0, {}};
    Clips()[std::move(name)] = std::move(clip);
}

bool VideoClip::RegisterFile(std::string name, const std::string& path, std::string* error) {
    media::MediaInfo info;
    if (!media::Probe(path, info, error)) return false;
    VideoClip clip{name, std::max(0.0, info.duration), info.frameRate > 0.0 ? info.frameRate : 30.0, path};
    Clips()[std::move(name)] = std::move(clip);
    return true;
}

const VideoClip* VideoClip::Find(const std::string& name) {
    auto it = Clips().find(name);
    return it != Clips().end() ? &it->second : nullptr;
}

const std::vector<VideoPlayer*>& VideoPlayer::All() {
    return Players();
}

void VideoClip::ClearRegistry() {
    Clips().clear();
}

// --- player ---------------------------------------------------------------------------------------

VideoPlayer::VideoPlayer() {
    Players().push_back(this);
}
VideoPlayer::~VideoPlayer() {
    std::erase(Players(), this);
}

void VideoPlayer::SetClip(std::string name) {
    // Setting the same name again leaves playback running; a new name drops the looked-up clip, so
    // length() is 0 until the next Prepare.
    if (name == clip_) return;
    Stop();
    clip_ = std::move(name);
    info_ = nullptr;
}

void VideoPlayer::Prepare() {
    if (prepared_ || preparing_) return;
    info_ = clip_.empty() ? nullptr : VideoClip::Find(clip_);
    if (info_ == nullptr) {
        playing_ = false;
        const std::string message = clip_.empty() ? std::string("No video clip to prepare.")
                                                  : fmt::format("Cannot read the video clip \"{0}\".", clip_);
        errorReceived.Invoke(*this, message);
        return;
    }
    preparing_ = true;
    prepare_countdown_ = preparationFrames;
    if (prepare_countdown_ <= 0) FinishPrepare();
}

void VideoPlayer::FinishPrepare() {
    preparing_ = false;
    prepared_ = true;
    prepareCompleted.Invoke(*this);
}

void VideoPlayer::Play() {
    if (paused_) {
        paused_ = false;
        return;
    }
    if (playing_) return;
    if (info_ != nullptr && time_ >= info_->length) time_ = 0.0;
    // Set before Prepare, which clears it again if the clip is missing.
    playing_ = true;
    Prepare();
}

void VideoPlayer::Pause() {
    if (playing_) paused_ = true;
}

void VideoPlayer::Stop() {
    // The looked-up clip is kept, so length() and seeking still work after a stop, but the next
    // Play has to prepare again.
    playing_ = paused_ = preparing_ = prepared_ = false;
    time_ = 0.0;
}

void VideoPlayer::SetTime(double seconds) {
    // Before the clip is found the length is 0, so every seek lands on 0.
    time_ = std::clamp(seconds, 0.0, std::max(0.0, length()));
}
long VideoPlayer::frame() const {
    // The small addition makes up for rounding: frame 29 at 100 fps is 0.29 s, and 0.29 * 100
    // comes out just below 29, which floor alone would turn into 28.
    return static_cast<long>(std::floor(time_ * frameRate() + 1e-9));
}
void VideoPlayer::SetFrame(long f) {
    SetTime(static_cast<double>(std::max(0L, f)) / frameRate());
}
double VideoPlayer::length() const {
    return info_ != nullptr ? info_->length : 0.0;
}
double VideoPlayer::frameRate() const {
    return info_ != nullptr ? info_->frameRate : 30.0;
}
unsigned long VideoPlayer::frameCount() const {
    return static_cast<unsigned long>(std::floor(length() * frameRate() + 1e-9));
}

void VideoPlayer::OnEnable() {
    if (playOnAwake && !clip_.empty()) Play();
}

void VideoPlayer::OnDisable() {
    Stop();
}

void VideoPlayer::Advance(float seconds) {
    if (preparing_ && --prepare_countdown_ <= 0) {
        FinishPrepare();
        return;  // the first picture shows on the frame after preparing ends
    }
    if (!playing_ || paused_ || !prepared_ || info_ == nullptr) return;
    time_ += static_cast<double>(seconds) * std::max(0.0f, playbackSpeed);
    if (time_ < info_->length) return;
    // The state at the end is settled before the handlers run, so that they may play, stop or
    // change the clip.
    if (isLooping && info_->length > 0.0) {
        // Keeps the overshoot: 1.05 s into a 1 s clip becomes 0.05 s. A step that spans several
        // lengths still raises the event once. A clip of length 0 takes the other branch, since
        // fmod by 0 gives NaN.
        time_ = std::fmod(time_, info_->length);
    } else {
        time_ = info_->length;
        playing_ = false;
    }
    loopPointReached.Invoke(*this);
}

void VideoPlayer::AdvanceAll(float unscaledSeconds) {
    // Handlers may add players; those start on the next frame.
    const size_t count = Players().size();
    for (size_t i = 0; i < count && i < Players().size(); ++i) {
        VideoPlayer* p = Players()[i];
        if (p->gameObject() != nullptr) p->Advance(unscaledSeconds);
    }
}

namespace video {
void Install() {
    static int hook = 0;
    // While the hook is in place, a repeated call returns here and leaves preparationFrames as it
    // is.
    if (Engine::Instance().HasHook(hook)) return;
    VideoPlayer::preparationFrames = 1;
    Engine::Instance().AddHookOnce(hook, FramePhase::AfterInput,
                                   [](float) { VideoPlayer::AdvanceAll(Time::unscaledDeltaTime()); });
}
}  // namespace video

}  // namespace engine
