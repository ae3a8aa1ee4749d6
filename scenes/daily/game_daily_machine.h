// GameDailyMachine: the root of the daily challenge's scene. When the scene starts it builds the run (the
// pool of every piece the day's course can place, the render texture, the drone's cosmetics and cameras)
// and enters the reset, which seeds the course from the daily day and hands over to play. Every attempt
// of a day meets the same gameplay pieces in the same order until it fires a jet.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/state_machine/behaviour_machine.h"
#include "scenes/daily/game_daily_context.h"

namespace engine {
class RawImage;
}

namespace Quorvin::Orvex::Game {

class PieceTemplate;
struct WorldTheme;

namespace Daily {

using DailyMachineBase = BehaviourMachines::BehaviourMachine<GameDailyContext>;

class GameDailyMachine : public DailyMachineBase {
public:
    PlayerEntity* player = nullptr;
    ::GlobalLaser* globalLaser = nullptr;
    const GameSettings* settings = nullptr;
    const WorldTheme* worldTheme = nullptr;
    std::vector<const PieceTemplate*> powerups;  // one Trigger template per power-up type
    engine::RawImage* renderTextureTarget = nullptr;

    static GameDailyMachine* instance() { return instance_.Get(); }

    void Start() override;
    // Losing focus in flight (play or jet) pauses.
    void OnApplicationFocus(bool hasFocus) override;
    void OnDestroy() override;

    // The day's tiers and decks, seeded from the daily day: tier k from day + 3k, scenery day + 23,
    // monument day + 53, the power-up ids day + 43. False (logged, naming the settings) when no tier results.
    bool ResetRNGs();
    // The distance to the next power-up of that type, drawn from its spawn-rate upgrade.
    static float PowerupToDistance(TriggerType powerup);

protected:
    // The run's links (DeclareRunLinks).
    void DeclareLinks(BehaviourMachines::MachineLinks& links) override;

private:
    inline static engine::Ref<GameDailyMachine> instance_;
};

using DailyBehaviour = BehaviourMachines::BehaviourMachine<GameDailyContext>::Behaviour;
using DailyUpdateBehaviour = BehaviourMachines::BehaviourMachine<GameDailyContext>::UpdateBehaviour;
using DailyEnumeratorBehaviour = BehaviourMachines::BehaviourMachine<GameDailyContext>::EnumeratorBehaviour;

}  // namespace Daily
}  // namespace Quorvin::Orvex::Game
