// The "Tutorial" scene: the tutorial machine with its drone, cameras, course and screens. Overlay buttons
// sit at fixed object paths (TutorialScene::paths) so that scripts and tests can click them.
#pragma once

namespace engine {
class Scene;
}

namespace Quorvin::Orvex::Game::Tutorial {

namespace TutorialScene {
inline constexpr const char* Name = "Tutorial";
// The steering lesson's blobs, a chunk-format tree placed under the drone's root.
inline constexpr const char* SteeringChain = "TutorialSteering";

// Button paths.
inline constexpr const char* PauseButton = "TutorialUI/ViewGameHeader/Pause";
inline constexpr const char* SteeringOk = "TutorialUI/ViewTutorialSteering/Ok";
inline constexpr const char* Obstacles1Ok = "TutorialUI/ViewTutorialObstacles1/Ok";
inline constexpr const char* Obstacles2Ok = "TutorialUI/ViewTutorialObstacles2/Ok";
inline constexpr const char* DrainOk = "TutorialUI/ViewTutorialDrain/Ok";
inline constexpr const char* Drain2Ok = "TutorialUI/ViewTutorialDrain2/Ok";
inline constexpr const char* QuitOk = "TutorialUI/ViewPopupQuit/Ok";
inline constexpr const char* QuitBack = "TutorialUI/ViewPopupQuit/Back";
inline constexpr const char* ResultOk = "TutorialUI/ViewGameTutorialResult/Ok";
inline constexpr const char* LowPerformanceOk = "TutorialUI/ViewLowPerformance/Ok";
inline constexpr const char* LowPerformanceBack = "TutorialUI/ViewLowPerformance/Back";

// The scene builder, registered under Name.
void Build(engine::Scene& scene);
}  // namespace TutorialScene

}  // namespace Quorvin::Orvex::Game::Tutorial
