// What the runs do with the replay recording (through the video controller's recording and sharing
// services): entering play resumes or starts it when replays are on, leaving play pauses it, results,
// quits and restarts stop it, the pause page's switch makes the next entry start afresh or stops it, and
// the sharing pages share the clip.
#pragma once

namespace engine {
class Button;
}

namespace Quorvin::Orvex::Game::Replay {

// Entering play with replays on: resumes a recording that is going, else starts one. True when a new
// recording started (the daily arms its segment timer then).
bool EnterPlay();
// Leaving play: pauses the recording that is going.
void LeavePlay();
// A segment of the daily recording is over: the next one begins.
void Split();
// Results, quits and restarts.
void Stop();
// The pause page's replay switch (the setting itself is stored by the caller).
void OnReplaySwitch(bool on);
// The sharing pages' replay button: shares the clip to share, once it is written.
void ShareReplay();
// The replay button works only with replays on and a written clip to share.
void UpdateShareButton(engine::Button* button, bool replayOn);

}  // namespace Quorvin::Orvex::Game::Replay
