/*
 * Builds the leaderboard settings from JSON and hands out the rows that hold the scores. Load
 * fills the settings and blanks the player's entry; the board rows are made later, in
 * LeaderboardEntries, from the length and placeholder name held at that moment. Both kinds of
 * entry get their blank form from Reset.
 */
#include "data/leaderboard/leaderboard_data.h"

#include <memory>

#include "engine/assets/assets.h"
#include "engine/storage/json.h"

namespace Quorvin::Orvex::Core::Leaderboard {

void LeaderboardEntry::Reset(const std::string& emptyName) {
    *this = LeaderboardEntry();
    // emptyName must not refer to this entry's own Name, which the assignment above has already
    // cleared.
    Name = emptyName;
}

std::vector<LeaderboardEntry>& LeaderboardData::LeaderboardEntries() {
    const size_t length = leaderboardLength > 0 ? static_cast<size_t>(leaderboardLength) : 0;
    // A changed length blanks all rows, the kept ones included, and can invalidate references to
    // them. Going from 3 to 5 gives five blank rows; at an unchanged length the rows are returned
    // as they are.
    if (leaderboardEntries.size() != length) {
        leaderboardEntries.resize(length);
        for (LeaderboardEntry& e : leaderboardEntries) e.Reset(leaderboardEmptyName);
    }
    return leaderboardEntries;
}

namespace {

std::unique_ptr<LeaderboardData> Load(const nlohmann::json& json, const std::string& source) {
    engine::JsonView v(json, source);
    auto d = std::make_unique<LeaderboardData>();
    d->leaderboardEmptyName = v.String("leaderboardEmptyName", d->leaderboardEmptyName);
    d->leaderboardLength = v.Int("leaderboardLength", d->leaderboardLength);
    if (d->leaderboardLength < 0) v.Member("leaderboardLength").Fail("expected 0 or more rows");
    d->leaderboardReportFrequence = v.Float("leaderboardReportFrequence", d->leaderboardReportFrequence);
    if (v.Has("leaderboardIds")) {
        engine::JsonView list = v.Member("leaderboardIds");
        for (size_t i = 0; i < list.Size(); ++i) {
            engine::JsonView e = list.Element(i);
            d->leaderboardIds.push_back(
                {e.String("googleName", ""), e.String("googleId", ""), e.String("gameId", "")});
        }
    }
    // Has to come after leaderboardEmptyName is read, or the player's entry would carry the
    // built-in name instead of the file's.
    d->UserEntry().Reset(d->leaderboardEmptyName);
    return d;
}

}  // namespace

void RegisterLoaders() {
    engine::Assets::RegisterLoader<LeaderboardData>(std::string(LeaderboardData::Folder), Load);
}

}  // namespace Quorvin::Orvex::Core::Leaderboard
