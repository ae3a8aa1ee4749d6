// DailyDefinition: the daily challenge's settings asset and what is stored of the current day. Loaded
// from content/daily/; the boot links it to the core machine, which hands it to CoreContext::daily.
#pragma once

#include <cstdint>
#include <string_view>

namespace Quorvin::Orvex::Game {

class DailyDefinition {
public:
    static constexpr std::string_view Folder = "daily";
    static constexpr std::string_view DefaultName = "DailyDefinition";
    static constexpr std::string_view lastCompletedDayKey = "dailyLastCompletedDay";
    static constexpr std::string_view scoreKey = "dailyScoreDay";

    float powerupChance = 0.0f;  // drawn against in every reset; the draw decides nothing

    // Run time, from Load().
    int32_t lastCompletedDay = 0;
    int32_t score = 0;

    // The stored day of the last completion and that day's score (0 when it is not `today`, the core's
    // day number).
    void Load(int32_t today);
};

void RegisterDailyLoader();

}  // namespace Quorvin::Orvex::Game
