// The home screen's surroundings: the overlay's menu background, the menu song and the full-screen
// teaser. The video service cannot yet play a clip on request, so PlayClip stands in for
// Video.Controller's PlayCustomClip until it can.
#pragma once

#include <functional>
#include <string>

namespace Quorvin::Orvex::Home::Media {

// The overlay's menu background's "isShown".
void ShowMenuBackground(bool shown);

// The menu song; nothing until the music service plays songs.
void PlayMenuSong();
void StopMusic();

// Plays the clip full screen on the video service's player and calls completed once, when it ends or
// when the platform cannot play it. False, calling nothing, without a video service.
bool PlayClip(const std::string& clip, std::function<void()> completed);

}  // namespace Quorvin::Orvex::Home::Media
