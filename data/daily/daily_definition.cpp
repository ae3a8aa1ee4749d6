/*
 * Restores the stored daily result and registers the loader that builds a DailyDefinition from
 * JSON; the loader sets powerupChance alone, so the day and score stay 0 until Load runs.
 */
#include "data/daily/daily_definition.h"

#include <memory>
#include <string>

#include "engine/assets/assets.h"
#include "engine/storage/json.h"
#include "engine/storage/prefs.h"

namespace Quorvin::Orvex::Game {

void DailyDefinition::Load(int32_t today) {
    lastCompletedDay = engine::Prefs::GetInt(lastCompletedDayKey, 0);
    // With 19 stored and 20 as today, score becomes 0 while lastCompletedDay stays 19.
    score = lastCompletedDay == today ? engine::Prefs::GetInt(scoreKey, 0) : 0;
}

void RegisterDailyLoader() {
    engine::Assets::RegisterLoader<DailyDefinition>(
        std::string(DailyDefinition::Folder), [](const nlohmann::json& json, const std::string& source) {
            engine::JsonView v(json, source);
            auto d = std::make_unique<DailyDefinition>();
            d->powerupChance = v.Float("powerupChance", d->powerupChance);
            return d;
        });
}

}  // namespace Quorvin::Orvex::Game
