// GameDefinedMachine: the root of a story-level scene. When the scene starts it builds the run (the level,
// the scenery decks, the render texture of the run cameras, the pool of every piece the level can place,
// the drone's cosmetics and cameras) and enters the reset, which hands over to play. The level to play
// is handed over by the state helper (its levelToPlay).
#pragma once

#include <vector>

#include "framework/state_machine/behaviour_machine.h"
#include "scenes/defined/game_defined_context.h"

namespace engine {
class RawImage;
class RectTransform;
}  // namespace engine

namespace Quorvin::Orvex::Game {

class PieceTemplate;
struct WorldTheme;

namespace Defined {

using DefinedMachineBase = BehaviourMachines::BehaviourMachine<GameDefinedContext>;

class GameDefinedMachine : public DefinedMachineBase {
public:
    PlayerEntity* player = nullptr;
    ::GlobalLaser* globalLaser = nullptr;
    const GameSettings* settings = nullptr;
    const WorldTheme* worldTheme = nullptr;      // the scenery of a level without its own
    const WorldTheme* currentTheme = nullptr;    // run time: the level's theme, else worldTheme
    std::vector<const PieceTemplate*> powerups;  // one Trigger template per power-up type
    engine::RawImage* renderTextureTarget = nullptr;
    engine::RectTransform* renderTextureTargetRect = nullptr;  // its size is the texture's base size

    // The live story-level machine; null while no story level is loaded.
    static GameDefinedMachine* instance() { return instance_.Get(); }

    void Start() override;
    // Losing focus during play pauses; nothing else reacts to focus.
    void OnApplicationFocus(bool hasFocus) override;
    void OnDestroy() override;

private:
    inline static engine::Ref<GameDefinedMachine> instance_;
};

using DefinedBehaviour = BehaviourMachines::BehaviourMachine<GameDefinedContext>::Behaviour;
using DefinedUpdateBehaviour = BehaviourMachines::BehaviourMachine<GameDefinedContext>::UpdateBehaviour;
using DefinedEnumeratorBehaviour =
    BehaviourMachines::BehaviourMachine<GameDefinedContext>::EnumeratorBehaviour;

}  // namespace Defined

// The map and the core know the machine by its place in the game's namespace.
using Defined::GameDefinedMachine;

}  // namespace Quorvin::Orvex::Game
