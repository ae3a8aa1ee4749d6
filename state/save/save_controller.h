// Save.Controller: the typed front of the preference store for currencies, progress flags, daily
// counters and teaser flags, and the keeper of the game's day numbers. Setters write to the store in
// memory and mark the write pending; the core flushes once per frame after all updates
// (WriteToStorage), so many writes in one frame cost one disk write and a kill between frames loses at
// most that frame's writes.
//
// Day numbers are whole days since 0001-01-01. The daily challenge runs on the day of UTC - 7 h, so it
// changes at 07:00 UTC everywhere; the recent-victory ring uses the player's local day.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/event.h"
#include "engine/platform/clock.h"
#include "state/save/preference_thing.h"

namespace Quorvin::Orvex::Game {
struct RewardProfile;
}
namespace Quorvin::Orvex::Core::Battery {
class Controller;
}

namespace Quorvin::Orvex::Core::Save {

class Controller {
public:
    static constexpr int32_t AndroidTimeZoneOffset = -7;
    static constexpr int32_t AppleTimeZoneOffset = 1;  // kept for reference; the game runs on Android's

    static constexpr std::string_view BadgesKey = "walletEnergy";
    static constexpr std::string_view GlimcoinsKey = "walletCoins";
    static constexpr std::string_view IntroCompletedKey = "hasIntroEverBeenCompleted";
    static constexpr std::string_view GameCompletedKey = "hasGameEverBeenCompleted";
    static constexpr std::string_view DailyCompletedKey = "hasDailyEverBeenCompleted";
    static constexpr std::string_view FreeGlimcoinsKey = "areFreeGlimcoinsAwarded";
    static constexpr std::string_view StarTutorialKey = "starTutorialWasShown";
    static constexpr std::string_view DefinedVictoriesKey = "definedVictories";
    static constexpr std::string_view DefinedFailStreakKey = "definedFailStreak";
    static constexpr std::string_view TeaserIndexKey = "lastTeaserIndex";
    static constexpr int32_t NoTeaserIndex = -2;
    static constexpr std::string_view PlayerTimeKey = "playerTime";
    static constexpr std::string_view AllTimeBestDailyScoreKey = "allTimeDailyHighscore";
    static constexpr std::string_view DailyCheckpointsKey = "dailyCheckpoints";
    static constexpr std::string_view DailyDistanceKey = "dailyDistance";
    static constexpr std::string_view DailyScoreKey = "dailyHighscore";
    // A day-scoped counter keeps its challenge day under its key + "Seed".
    static constexpr std::string_view DailyCheckpointsSeedKey = "dailyCheckpointsSeed";
    static constexpr std::string_view DailyDistanceSeedKey = "dailyDistanceSeed";
    static constexpr std::string_view DailyScoreSeedKey = "dailyHighscoreSeed";
    static constexpr std::string_view TeaserSeenKeyFormat = "videoTeaserViewed_{0}";
    static constexpr std::string_view DailyVictoryStem = "dailyVictory";

    // The rest of the game as the save controller reaches it; whoever creates the controller wires
    // these.
    struct Links {
        std::function<Battery::Controller*()> battery;    // the start gate's buffers; built before the save
        std::function<void(int32_t)> walletCoinsChanged;  // the core's mirror of the Glimcoin total
        const Game::RewardProfile* reward = nullptr;      // the checkpoint distance; null: its defaults
        int32_t dailyChallengeStreak = 3;                 // the notification data's streak settings
        int32_t daysDailyStreakIsCounted = 5;
    };

    Controller();
    explicit Controller(Links links);

    engine::Event<> higscoreTimeRemainUpdatedAction;  // at most once a second, while subscribed
    engine::Event<> higscoreSeedUpdatedAction;        // the daily challenge's day changed
    int64_t highscoreLastUpdate = 0;                  // UTC ticks; starts at the minimum date
    std::optional<PreferenceThing> preferenceThing;   // the victory ring, made on first use
    int32_t lastHighscoreSeed = 0;
    bool isWritingPrefs = false;  // a write is pending
    Links links;

    // --- stored values ---
    int32_t Badges() const;
    void SetBadges(int32_t value);
    int32_t Glimcoins() const;
    void SetGlimcoins(int32_t value);
    bool HasIntroEverBeenCompleted() const;
    void SetHasIntroEverBeenCompleted(bool value);
    bool HasGameEverBeenCompleted() const;
    void SetHasGameEverBeenCompleted(bool value);
    // Also copies the answer into the battery's buffer, which the notification schedule reads.
    bool HasDailyEverBeenCompleted();
    void SetHasDailyEverBeenCompleted(bool value);
    bool AreFreeGlimcoinsAwarded() const;
    void SetAreFreeGlimcoinsAwarded(bool value);
    bool HasFreeGlimcoinsAwarded() const { return AreFreeGlimcoinsAwarded(); }
    void SetHasFreeGlimcoinsAwarded(bool value) { SetAreFreeGlimcoinsAwarded(value); }
    bool StarTutorialWasShown() const;
    void SetStarTutorialWasShown(bool value);
    int32_t DefinedVictories() const;
    void SetDefinedVictories(int32_t value);  // a negative value is ignored
    int32_t DefinedFailStreak() const;
    void SetDefinedFailStreak(int32_t value);  // a negative value is ignored
    int32_t LastKnownTeaserIndex() const;      // negative: no teaser
    void SetLastKnownTeaserIndex(int32_t value);
    int64_t PlayerTime() const;  // UTC ticks
    void SetPlayerTime(int64_t utcTicks);
    int32_t AllTimeBestDailyScore() const;

    // Day-scoped counters of the daily challenge: a value of an earlier challenge day reads as 0.
    int32_t DailyCheckpointsAccomplished();
    void SetDailyCheckpointsAccomplished(int32_t value);
    int32_t DailyDistanceAccumulated();
    void SetDailyDistanceAccumulated(int32_t value);
    int32_t DailyScoreAccumulated();
    // Not a maximum: a lower score replaces today's; the all-time best only grows.
    void SetDailyScoreAccumulated(int32_t value);

    bool GetTeaserIndexSeen(int32_t index) const;
    void SetTeaserIndexSeen(int32_t index, bool isViewed);  // a negative index counts as 0

    // --- the frame ---
    // Flushes the store when a write is pending. A failed flush stays pending for the next frame.
    void WriteToStorage();
    void Iterate();

    // --- day numbers ---
    static int64_t PlatformTimezoneOffset() { return AndroidTimeZoneOffset * engine::Clock::TicksPerHour; }
    static int32_t DaySeed();             // the local day
    static int32_t DaySeedLeaderboard();  // the day of UTC - 7 h
    // The next change of the daily challenge as local ticks; now itself at the change moment.
    static int64_t LeaderboardDateReset();
    // Ticks from now to the next change, in [0, one day).
    static int64_t LeaderboardTimeRemain();
    static std::string HighscoreTimeRemainString();  // "hh:mm:ss"

    int32_t NextCheckpointDistance();  // today's next checkpoint reward is due at this daily distance

    void AddDailyVictory();
    bool IsDailyVictoriesInDays();

private:
    void WriteInt(std::string_view key, int32_t defaultValue, int32_t value);
    int32_t DayScoped(std::string_view key, std::string_view seedKey);
    bool SetDayScoped(std::string_view key, std::string_view seedKey, int32_t value);
    PreferenceThing& Ring();
    Battery::Controller* BatteryController() const;
};

}  // namespace Quorvin::Orvex::Core::Save
