// The "Endless" scene: the endless machine with its drone, cameras, course and screens. Buttons sit at
// fixed object paths (these constants) so that scripts and tests can click them.
#pragma once

namespace engine {
class Scene;
}

namespace Quorvin::Orvex::Game::Endless::EndlessScene {

inline constexpr const char* Name = "Endless";

inline constexpr const char* PauseButton = "EndlessUI/ViewGameHeader/Pause";
inline constexpr const char* JetButton = "EndlessUI/ViewGameHeader/Powerup/Jet";
inline constexpr const char* PauseResume = "EndlessUI/ViewGamePause/Resume";
inline constexpr const char* PauseRestart = "EndlessUI/ViewGamePause/Restart";
inline constexpr const char* PauseQuit = "EndlessUI/ViewGamePause/Quit";
inline constexpr const char* ResultRestart = "EndlessUI/ViewGameEndlessResult/Restart";
inline constexpr const char* ResultQuit = "EndlessUI/ViewGameEndlessResult/Quit";
inline constexpr const char* ResultUpgrades = "EndlessUI/ViewGameEndlessResult/Upgrades";
inline constexpr const char* OfferWatch = "EndlessUI/ViewGameRewardedAd/Watch";
inline constexpr const char* OfferBack = "EndlessUI/ViewGameRewardedAd/Back";

// The content file of the machine's authored values (content/endless/<name>.json).
inline constexpr const char* Definition = "Endless";

// Registers the loader of the machine's content.
void RegisterLoaders();
// The scene builder, registered under Name.
void Build(engine::Scene& scene);

}  // namespace Quorvin::Orvex::Game::Endless::EndlessScene
