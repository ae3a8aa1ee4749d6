// GameEndlessMachine: the root of the endless scene. When the scene starts it builds what lives as long
// as the scene (the difficulty tiers, the scenery decks, the pool of every piece, the render texture, the
// advertising counters) and enters the reset; each run then starts the clock's ramp, the health and the
// course again. Losing focus does not pause the endless mode.
#pragma once

#include <vector>

#include "framework/state_machine/behaviour_machine.h"
#include "scenes/endless/game_endless_context.h"

namespace Quorvin::Orvex::Game {

class GameplayChunk;
class PieceTemplate;
struct WorldTheme;

namespace Endless {

using EndlessMachineBase = BehaviourMachines::BehaviourMachine<GameEndlessContext>;

class GameEndlessMachine : public EndlessMachineBase {
public:
    // The ramp: seconds of play until the end speed, the curve over 0..1 and the end speed.
    float timeUntilMaxTimeScale = 120.0f;
    engine::AnimationCurve timeScaleCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float maxTimeScale = 2.0f;
    std::vector<const AdReward*> adRewards;
    PlayerEntity* player = nullptr;
    ::GlobalLaser* globalLaser = nullptr;
    const GameSettings* settings = nullptr;
    const WorldTheme* worldTheme = nullptr;
    std::vector<const PieceTemplate*> powerups;  // one Trigger template per power-up type
    engine::RawImage* renderTextureTarget = nullptr;

    // The live endless machine; null while the endless scene is not loaded.
    static GameEndlessMachine* instance() { return instance_.Get(); }

    void Start() override;
    void OnDestroy() override;

protected:
    // The run's links (DeclareRunLinks).
    void DeclareLinks(BehaviourMachines::MachineLinks& links) override;

private:
    inline static engine::Ref<GameEndlessMachine> instance_;
};

// The power-up plan at work, after each new gameplay chunk: for each entry in order, unless its type is
// already on the course (or on the drone, for the shield and the star), a power-up of the type takes the
// place of one of the chunk's pickups once the entry's distance is reached; the entry then moves on by a
// fresh interval. A chunk without pickups leaves the entry waiting for the next one.
void PlacePowerups(GameEndlessContext& context, GameplayChunk& chunk);

using EndlessBehaviour = EndlessMachineBase::Behaviour;
using EndlessUpdateBehaviour = EndlessMachineBase::UpdateBehaviour;
using EndlessEnumeratorBehaviour = EndlessMachineBase::EnumeratorBehaviour;

}  // namespace Endless

using Endless::GameEndlessMachine;

}  // namespace Quorvin::Orvex::Game
