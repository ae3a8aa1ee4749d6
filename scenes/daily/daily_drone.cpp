// The daily run's contact handling: the bar health model of every run, applied to the daily attempt.
#include "scenes/daily/drone.h"

#include "data/run/game_settings.h"
#include "data/triggers/trigger.h"
#include "engine/render/particle_system.h"
#include "framework/sound/sounds.h"
#include "run/entities/bomb.h"
#include "run/player/health_rules.h"
#include "run/player/player_entity.h"
#include "scenes/daily/game_daily_states.h"
#include "scenes/daily/game_daily_views.h"

namespace Quorvin::Orvex::Game {

// Handles the frame's touched triggers in list order, sending each type to the player, the bar
// health rules or the bomb. The public entry points store the context, and where needed the header
// and machine, in members first, because the private TriggerPickup, TriggerObstacle and
// TriggerGoal take no arguments and dereference those members unchecked. A hit is only reported
// here through isTakingDamage; DamageResponse resolves it in a separate call.
void Drone::Behaviour(const std::vector<Trigger*>& triggers, Daily::GameDailyMachine& m,
                      Daily::GameDailyContext& c, ViewGameHeader* header, bool& isTakingDamage) {
    isTakingDamage = false;
    if (triggers.empty()) return;
    machine = &m;
    context = &c;
    gameHeader = header;
    PlayerEntity& player = *c.player;
    for (Trigger* trigger : triggers) {
        if (trigger == nullptr) continue;
        switch (trigger->type) {
            case TriggerType::Pickup:
                TriggerPickup();
                break;
            case TriggerType::Obstacle:
                // The flag is only ever raised inside the loop, so two obstacles in one frame
                // still report a single hit, and a later harmless one does not cancel it.
                if (TriggerObstacle()) isTakingDamage = true;
                break;
            case TriggerType::Shield:
                player.CollectShield();
                break;
            case TriggerType::Star:
                HealthRules::CollectStar(c.run, player);
                break;
            case TriggerType::Life:
                HealthRules::CollectLife(c.run, HealthModel::Bar, player, *c.settings);
                break;
            case TriggerType::Goal:
                TriggerGoal();
                // Leaves before the hide step below and drops any triggers later in the list. A
                // hit found earlier in the list stays reported to the caller.
                return;
            case TriggerType::Bomb:
                if (trigger->bomb != nullptr) trigger->bomb->TriggerBomb(c.course.pool.get());
                break;
            default:
                break;
        }
        if (trigger->hideOnTrigger) trigger->Hide();
    }
}

void Drone::DamageResponse(Daily::GameDailyContext& c, bool isTakingDamage) {
    if (!isTakingDamage) return;
    HealthRules::ResolveHit(c.run, HealthModel::Bar, *c.player, *c.settings, true, false);
}

void Drone::TriggerPickup(Daily::GameDailyContext& c, ViewGameHeader* header) {
    context = &c;
    gameHeader = header;
    TriggerPickup();
}

void Drone::TriggerGoal(Daily::GameDailyContext& c, Daily::GameDailyMachine& m) {
    context = &c;
    machine = &m;
    TriggerGoal();
}

void Drone::TriggerPickup() {
    HealthRules::CollectPickup(context->run, HealthModel::Bar, *context->player, *context->settings, 3);
}

bool Drone::TriggerObstacle() {
    return HealthRules::HitObstacle(context->run, HealthModel::Bar, *context->player, *context->settings);
}

void Drone::TriggerGoal() {
    PlayerEntity& player = *context->player;
    Sounds::Play("FinishLevel");
    context->speedEaseOutTime = context->settings->speedEaseOutTime;
    player.EnterGoal();
    if (player.goalParticle != nullptr) player.goalParticle->Play();
    player.ResetJet();
    if (auto* result = View::Get<Daily::ViewGameDailyResult>()) result->SetQuickShow(false);
    // Has to be set before the result state is activated, since the result screen pays and reports
    // only on an entry that finds it set.
    context->runJustEnded = true;
    machine->ActivateBehaviour<Daily::GameDailyResultState>();
}

}  // namespace Quorvin::Orvex::Game
