// The home screen's surroundings: the overlay's menu background, the menu song and the full-screen
// teaser. The overlay has no menu background yet, the video service cannot yet play a clip on request
// and the music service plays no songs yet, so these stand in for ViewMenuBG, Video.Controller's
// PlayCustomClip and Audio.Music.Controller's PlayNormal(0, false) / StopAll until they can.
#pragma once

#include <functional>
#include <string>

namespace Quorvin::Orvex::Home::Media {

// The menu background's "isShown"; nothing until the overlay has one.
void ShowMenuBackground(bool shown);

// The menu song; nothing until the music service plays songs.
void PlayMenuSong();
void StopMusic();

// Plays the clip full screen on the video service's player and calls completed once, when it ends or
// when the platform cannot play it. False, calling nothing, without a video service.
bool PlayClip(const std::string& clip, std::function<void()> completed);

}  // namespace Quorvin::Orvex::Home::Media
