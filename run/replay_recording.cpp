/*
 * Turns the steps of a run into calls on the recording and sharing services. Both are looked up
 * again through CoreMachine on each call, so no pointer is kept here. What happens next hangs on
 * the service's own recording flag: EnterPlay resumes or starts by it, and LeavePlay and Split act
 * only while it is set. Where the controller or service is null, nothing is recorded or shared.
 */
#include "run/replay_recording.h"

#include "engine/core/debug.h"
#include "engine/ui/selectable.h"
#include "services/core/core_machine.h"
#include "services/video/recording_service.h"
#include "services/video/sharing_service.h"
#include "services/video/video_controller.h"
#include "services/video/video_recorder.h"
#include "state/settings/settings_controller.h"

namespace Quorvin::Orvex::Game::Replay {

namespace {
// Null when there is no video controller, and possibly when there is one, so callers check the
// result before use.
Core::IRecordingService* Service() {
    Core::Video::Controller* video = Core::CoreMachine::Video();
    return video != nullptr ? video->RecordingService() : nullptr;
}
}  // namespace

bool EnterPlay() {
    Core::Settings::Controller* settings = Core::CoreMachine::Settings();
    Core::IRecordingService* service = Service();
    if (settings == nullptr || service == nullptr || !settings->Replay()) return false;
    if (service->IsCurrentlyRecording()) {
        service->ResumeRecording();
        return false;
    }
    service->StartNewRecording(false);
    return true;
}

void LeavePlay() {
    if (Core::IRecordingService* service = Service(); service != nullptr && service->IsCurrentlyRecording())
        service->PauseRecording();
}

void Split() {
    // Replays switched off meanwhile: there is no recording to cut.
    if (Core::IRecordingService* service = Service(); service != nullptr && service->IsCurrentlyRecording())
        service->StartNewRecording(true);
}

void Stop() {
    if (Core::Video::Controller* video = Core::CoreMachine::Video()) video->StopRecording();
}

void OnReplaySwitch(bool on) {
    engine::Debug::Log("OnReplay\n");
    if (on) {
        // Nothing starts here. With the flag cleared, the next EnterPlay skips its resume branch
        // and starts a new recording.
        if (Core::IRecordingService* service = Service()) service->SetIsCurrentlyRecording(false);
    } else {
        Stop();
    }
}

void ShareReplay() {
    engine::Debug::Log("OnShareReplay\n");
    Core::Video::Controller* video = Core::CoreMachine::Video();
    if (video == nullptr || video->SharingService() == nullptr) return;
    // Never before the clip is written, never an empty path: the button stays off until then.
    if (!Core::Video::Recorder::HasClipToShare()) {
        engine::Debug::LogWarning("No replay clip to share yet");
        return;
    }
    video->SharingService()->ShareMediaFile(Core::Video::Recorder::GetSharePath());
}

void UpdateShareButton(engine::Button* button, bool replayOn) {
    if (button == nullptr) return;
    const bool ready = replayOn && Core::Video::Recorder::HasClipToShare();
    // Sets the button only when its state differs, so repeated calls with the same answer leave it
    // untouched.
    if (button->interactable() != ready) button->SetInteractable(ready);
}

}  // namespace Quorvin::Orvex::Game::Replay
