/*
 * Forwards the home screens' wishes to the menu background view and to the music and video
 * services. Each is looked up anew at every call, and a missing one makes the call do nothing.
 */
#include "scenes/home/home_media.h"

#include "engine/video/video_player.h"
#include "framework/views/view.h"
#include "overlay/bar_shared_views.h"
#include "services/core/core_machine.h"
#include "services/music/music_controller.h"
#include "services/video/video_controller.h"

namespace Quorvin::Orvex::Home::Media {

void ShowMenuBackground(bool shown) {
    if (Bar::ViewMenuBG* background = View::Get<Bar::ViewMenuBG>()) background->SetShown(shown);
}

void PlayMenuSong() {
    if (Core::Audio::Music::Controller* music = Core::CoreMachine::Music()) music->PlayNormal(0, false);
}

void StopMusic() {
    if (Core::Audio::Music::Controller* music = Core::CoreMachine::Music()) music->StopAll();
}

bool PlayClip(const std::string& clip, std::function<void()> completed) {
    Core::Video::Controller* video = Core::CoreMachine::Video();
    // The callback is moved on only past the null test; without a video service it is dropped
    // uncalled.
    return video != nullptr && video->PlayCustomClip(clip, std::move(completed));
}

}  // namespace Quorvin::Orvex::Home::Media
