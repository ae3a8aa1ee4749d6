// The "Daily" scene: the daily challenge's machine with its drone, cameras, course and screens. Buttons
// sit at fixed object paths (DailyScene's constants) so that scripts and tests can click them.
#pragma once

namespace engine {
class Scene;
}

namespace Quorvin::Orvex::Game::Daily::DailyScene {

inline constexpr const char* Name = "Daily";

inline constexpr const char* PauseButton = "DailyUI/ViewGameHeader/Pause";
inline constexpr const char* JetButton = "DailyUI/ViewGameHeader/Powerup/Jet";
inline constexpr const char* PauseResume = "DailyUI/ViewGamePause/Resume";
inline constexpr const char* PauseQuit = "DailyUI/ViewGamePause/Quit";
inline constexpr const char* ResultRestart = "DailyUI/ViewGameDailyResult/Restart";
inline constexpr const char* ResultTicket = "DailyUI/ViewGameDailyResult/DailyTicket";
inline constexpr const char* ResultChallenges = "DailyUI/ViewGameDailyResult/Challenges";
inline constexpr const char* ResultShare = "DailyUI/ViewGameDailyResult/Share";
inline constexpr const char* SharingReplay = "DailyUI/ViewGameSharing/ShareReplay";

// The scene builder, registered under Name.
void Build(engine::Scene& scene);

}  // namespace Quorvin::Orvex::Game::Daily::DailyScene
