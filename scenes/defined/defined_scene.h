// The "Defined" scene: a story level's machine with its drone, cameras, course and screens. Buttons sit at
// fixed object paths (DefinedScene's constants) so that scripts and tests can click them.
#pragma once

namespace engine {
class Scene;
}

namespace Quorvin::Orvex::Game::Defined::DefinedScene {

inline constexpr const char* Name = "Defined";

inline constexpr const char* PauseButton = "DefinedUI/ViewGameHeader/Pause";
inline constexpr const char* PauseResume = "DefinedUI/ViewGamePause/Resume";
inline constexpr const char* PauseRestart = "DefinedUI/ViewGamePause/Restart";
inline constexpr const char* PauseQuit = "DefinedUI/ViewGamePause/Quit";
inline constexpr const char* ResultNext = "DefinedUI/ViewGameDefinedResult/NextLevel";
inline constexpr const char* ResultRestart = "DefinedUI/ViewGameDefinedResult/Restart";
inline constexpr const char* ResultLevelSelect = "DefinedUI/ViewGameDefinedResult/LevelSelect";
inline constexpr const char* ResultSkip = "DefinedUI/ViewGameDefinedResult/Skip";
inline constexpr const char* ResultShare = "DefinedUI/ViewGameDefinedResult/Share";
inline constexpr const char* FailedRestart = "DefinedUI/ViewGameDefinedResultFailed/Restart";
inline constexpr const char* FailedLevelSelect = "DefinedUI/ViewGameDefinedResultFailed/LevelSelect";
inline constexpr const char* FailedHelp = "DefinedUI/ViewGameDefinedResultFailed/Help";
inline constexpr const char* StarTutorialOk = "DefinedUI/ViewGameDefinedStarTutorial/Ok";
inline constexpr const char* FreeGlimcoinsNext = "DefinedUI/ViewGameDefinedFreeGlimcoins/Next";
inline constexpr const char* FreeGlimcoinsPowerup = "DefinedUI/ViewGameDefinedFreeGlimcoins/Powerup";

// The scene builder, registered under Name.
void Build(engine::Scene& scene);

}  // namespace Quorvin::Orvex::Game::Defined::DefinedScene
