// GameTutorialMachine: the tutorial scene's machine. A new player's first run: a fixed sequence of
// lessons on one layer of states (reset, play, the lesson overlays, the quit pop-up, the result and the
// low-performance prompt), whose run cannot be lost.
#pragma once

#include <vector>

#include "engine/math/vector.h"
#include "framework/state_machine/behaviour_machine.h"
#include "scenes/tutorial/game_tutorial_context.h"

namespace engine {
class RawImage;
class RectTransform;
}  // namespace engine

namespace Quorvin::Orvex::Game {
class GameplayChunkTemplate;
class PlayerEntity;
class Trigger;
class TutorialTrigger;
struct GameSettings;
struct WorldTheme;
}  // namespace Quorvin::Orvex::Game

namespace Quorvin::Orvex::Game::Tutorial {

class GameTutorialMachine final : public BehaviourMachines::BehaviourMachine<GameTutorialContext> {
public:
    PlayerEntity* player = nullptr;
    const GameSettings* settings = nullptr;
    const WorldTheme* worldTheme = nullptr;  // only its scenery
    TutorialTrigger* tutorialTriggerSteering = nullptr;
    // The lesson pieces "ChunkObstacle1", "ChunkObstacle2" and "ChunkEnergy".
    std::vector<const GameplayChunkTemplate*> tutorialChunks;
    engine::RawImage* renderTextureTarget = nullptr;

    void Start() override;
};

using TutorialBehaviour = BehaviourMachines::BehaviourMachine<GameTutorialContext>::Behaviour;
using TutorialUpdateBehaviour = BehaviourMachines::BehaviourMachine<GameTutorialContext>::UpdateBehaviour;
using TutorialEnumeratorBehaviour =
    BehaviourMachines::BehaviourMachine<GameTutorialContext>::EnumeratorBehaviour;

}  // namespace Quorvin::Orvex::Game::Tutorial
