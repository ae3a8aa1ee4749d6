/*
 * Passes each call on to Video::Recorder, keeps a flag for whether a recording is going, and
 * stores the latest reason the recorder gives for a clip it could not finish.
 */
#include "services/video/recording_service.h"

#include "services/video/video_recorder.h"

namespace Quorvin::Orvex::Core {

ClipRecordingService::ClipRecordingService() {
    // The handler captures this, so the destructor has to remove it by this token.
    failedToken_ =
        Video::Recorder::finishFailed().Add([this](const std::string& why) { lastFailure_ = why; });
}

ClipRecordingService::~ClipRecordingService() {
    Video::Recorder::finishFailed().Remove(failedToken_);
}

void ClipRecordingService::StartNewRecording(bool isClipSplit) {
    Video::Recorder::StartRecording(isClipSplit);
    isCurrentlyRecording_ = true;
}

void ClipRecordingService::PauseRecording() {
    // The flag stays true, so a paused recording still counts as going and can be stopped.
    Video::Recorder::PauseRecording();
}

void ClipRecordingService::ResumeRecording() {
    Video::Recorder::ResumeRecording();
}

void ClipRecordingService::StopRecording() {
    Video::Recorder::EndRecording();
    isCurrentlyRecording_ = false;
}

}  // namespace Quorvin::Orvex::Core
