// The home screen's surroundings: the overlay's menu background, the menu song and the full-screen
// teaser, through the music and video services.
#pragma once

#include <functional>
#include <string>

namespace Quorvin::Orvex::Home::Media {

// The overlay's menu background's "isShown".
void ShowMenuBackground(bool shown);

// The menu song (not restarted when it plays), and all music off.
void PlayMenuSong();
void StopMusic();

// Plays the clip full screen as the video service's custom clip and calls completed once, when it ends
// or when the platform cannot play it. False, calling nothing, without a video service.
bool PlayClip(const std::string& clip, std::function<void()> completed);

}  // namespace Quorvin::Orvex::Home::Media
