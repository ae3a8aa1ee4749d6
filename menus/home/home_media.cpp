/*
 * Reaches the menu background, the music and the video player through lookups that may give null,
 * in which case the call does nothing. PlayClip borrows the video service's player: it adds its
 * own end and error handlers, which share one clean-up.
 */
#include "menus/home/home_media.h"

#include <memory>

#include "core/core_machine.h"
#include "engine/video/video_player.h"
#include "framework/views/view.h"
#include "menus/bar/bar_shared_views.h"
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
    engine::VideoPlayer* player = video ? video->player.Get() : nullptr;
    if (player == nullptr) return false;

    // The service's own end handler belongs to the start-up sequence and stands aside while this plays.
    struct Tokens {
        engine::EventToken ended = 0;
        engine::EventToken error = 0;
    };
    // A token exists only once Add has returned, after finish was built, so finish holds the
    // shared Tokens and reads them when it runs.
    auto tokens = std::make_shared<Tokens>();
    auto finish = [video, tokens, completed = std::move(completed)](engine::VideoPlayer& p) {
        // Both handlers go, whichever event fired, so the other cannot call completed again.
        p.loopPointReached.Remove(tokens->ended);
        p.errorReceived.Remove(tokens->error);
        p.Stop();
        p.SetClip("");
        if (completed) completed();
        video->isCustomClipStarted = false;
    };
    // Both handlers are added before Prepare, so an error raised while preparing reaches them too.
    tokens->ended = player->loopPointReached.Add(finish);
    tokens->error =
        player->errorReceived.Add([finish](engine::VideoPlayer& p, const std::string&) { finish(p); });
    video->isCustomClipStarted = true;
    player->SetClip(clip);
    player->SetFrame(0);
    player->Prepare();
    return true;
}

}  // namespace Quorvin::Orvex::Home::Media
