// Sections: sign-in | reports | fetch | profiles
#include "services/leaderboard/leaderboard_controller.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/debug.h"
#include "engine/platform/clock.h"
#include "engine/platform/game_services.h"
#include "services/core/core_data.h"
#include "services/core/core_machine.h"
#include "state/state_helper/state_helper.h"

namespace Quorvin::Orvex::Core::Leaderboard {

namespace {

// Runs f on the controller when it still exists.
template <class F>
auto Guarded(const std::shared_ptr<Controller*>& alive, F f) {
    // The wrapper holds only a weak pointer to alive_, whose one lasting owner is the controller,
    // so the lock fails once the controller is destroyed and f is not run. f gets the controller
    // as its first argument, then the service's own arguments, which is why the callbacks below
    // take self and do not capture this.
    return [weak = std::weak_ptr<Controller*>(alive), f = std::move(f)](auto&&... args) {
        if (auto live = weak.lock()) f(**live, std::forward<decltype(args)>(args)...);
    };
}

}  // namespace

// timeLast_ starts at the time of creation, so the first throttled report also has to wait a full
// interval. alive_ is the token that Guarded watches.
Controller::Controller()
    : services_(engine::GameServicesPlatform::Service()),
      timeLast_(engine::Clock::LocalNowTicks()),
      alive_(std::make_shared<Controller*>(this)) {}

// The data stays the caller's and must outlive the controller; setting it here keeps data() from
// asking the core.
Controller::Controller(LeaderboardData* data) : Controller() {
    data_ = data;
}

Controller::~Controller() = default;

// Takes the data given at construction, else the core's, else an empty one made here, so callers
// get a valid reference in each case. The first result is kept: once the fallback is in use, a
// core that appears later is not asked.
LeaderboardData& Controller::data() {
    if (data_ == nullptr) {
        CoreData* core = CoreMachine::instance() != nullptr ? CoreMachine::Data() : nullptr;
        data_ = core != nullptr ? core->Leaderboard() : nullptr;
    }
    if (data_ == nullptr) {
        if (!fallback_) fallback_ = std::make_unique<LeaderboardData>();
        data_ = fallback_.get();
    }
    return *data_;
}

// --- sign-in -----------------------------------------------------------------------------------------------

void Controller::Inject() {
    std::string googleId;
    if (!TryGetGoogleLeaderboardId(DefaultBoardId, googleId)) {
        // Without a board id there is nothing to sign in for, but the listeners still get their
        // status through the failure path.
        UpdateScores(false);
        return;
    }
    // The answer can come after Inject has returned, so googleId is captured by value. The board
    // id is set before UpdateScores, which loads the scores of currentBoardId_.
    services_.Authenticate(Guarded(alive_, [googleId](Controller& self, engine::SignInStatus status) {
        const bool signedIn = status == engine::SignInStatus::Success;
        if (signedIn) self.currentBoardId_ = googleId;
        self.UpdateScores(signedIn);
    }));
}

bool Controller::Authenticated() const {
    return services_.Authenticated();
}

bool Controller::CanWriteScore() const {
    return services_.InternetReachable() && services_.Authenticated();
}

// The first link with this game id wins. googleId is written only on success, so a caller must
// check the result before using it.
bool Controller::TryGetGoogleLeaderboardId(std::string_view inGameBoardId, std::string& googleId) {
    if (inGameBoardId.empty()) {
        engine::Debug::LogError("Developer error\n inGameBoardId is null or empty\n");
        return false;
    }
    for (const LeaderboardLink& link : data().leaderboardIds) {
        if (link.gameId == inGameBoardId) {
            googleId = link.googleId;
            return true;
        }
    }
    engine::Debug::LogWarning(
        fmt::format("Leaderboard {0} was not indexed in Leaderboard Data.\n", inGameBoardId));
    return false;
}

// --- reports -----------------------------------------------------------------------------------------------

void Controller::Iterate(int64_t score) {
    const int64_t now = engine::Clock::LocalNowTicks();
    // The ticks become a double before the division so that parts of a second count.
    // leaderboardReportFrequence is compared as a number of seconds between reports, and exactly
    // that many is not yet enough.
    const double seconds = static_cast<double>(now - timeLast_) / engine::Clock::TicksPerSecond;
    if (seconds <= data().leaderboardReportFrequence) return;
    // Set before sending, so an attempt that SendScore skips while offline also uses up the
    // interval.
    timeLast_ = now;
    SendScore(score);
}

void Controller::SendScore(int64_t score) {
    // Skipped reports are not kept for later. timeLast_ is left alone here, so a direct report
    // does not delay the next throttled one.
    if (!CanWriteScore()) return;
    engine::Debug::Log(fmt::format("Score Sent {0} id[{1}]", score, currentBoardId_));
    services_.ReportScore(currentBoardId_, score, Guarded(alive_, [](Controller& self, bool ok) {
                              engine::Debug::Log(fmt::format("Score Status {0}", ok ? "True" : "False"));
                              self.UpdateScores(ok);
                          }));
}

// --- fetch -------------------------------------------------------------------------------------------------

void Controller::UpdateScores(bool success) {
    // Listeners may hear twice: when signed in but success is false, they get true here and then
    // false below, so the last value is the one that counts. When signed out they get a single
    // false.
    updatedLeaderboardStatusAction.Invoke(Authenticated());
    if (!Authenticated()) return;
    if (!success) {
        engine::Debug::Log("No leaderboard available.\n");
        updatedLeaderboardStatusAction.Invoke(false);
        return;
    }
    // One load runs at a time. A call that arrives meanwhile is dropped, not queued, and OnScores
    // opens the way again.
    if (!isUpdatingScoresCompleted_) return;
    isUpdatingScoresCompleted_ = false;
    // Remembered at the time of the request, because OnScores and OnProfiles use it to recognise
    // the player in the answers.
    localUserId_ = services_.LocalUserId();
    services_.LoadScores(
        currentBoardId_, FetchRows,
        Guarded(alive_, [](Controller& self, engine::ScoreAnswer answer) { self.OnScores(answer); }));
}

void Controller::OnScores(const engine::ScoreAnswer& answer) {
    // Released before the answer is checked; otherwise one failed load would block all later ones.
    isUpdatingScoresCompleted_ = true;
    if (!answer.valid) {
        updatedLeaderboardStatusAction.Invoke(false);
        return;
    }
    LeaderboardData& d = data();
    std::vector<LeaderboardEntry>& entries = d.LeaderboardEntries();
    // A short answer fills only the first rows, so all are emptied first: with 3 rows and 1 score,
    // rows 2 and 3 would otherwise keep their former players. An invalid answer returned above,
    // leaving the old rows in place.
    for (LeaderboardEntry& e : entries) e.Reset(d.leaderboardEmptyName);
    d.UserEntry().Reset(d.leaderboardEmptyName);
    d.areNoEntriesFound = true;

    std::vector<std::string> ids;
    for (size_t i = 0; i < answer.scores.size(); ++i) {
        const engine::GameScore& score = answer.scores[i];
        engine::Debug::Log(fmt::format("score.userID: {0} value: {1} date: {2} score.rank {3}", score.userId,
                                       score.value, score.dateUtcTicks, score.rank));
        // The data fixes how many rows there are, and the service may send more; the surplus is
        // dropped.
        if (i >= entries.size()) break;
        LeaderboardEntry& entry = entries[i];
        entry.Id = score.userId;
        entry.Score = score.value;
        entry.Rank = score.rank;
        ids.push_back(score.userId);
    }
    // The player's own entry, from the answer's own score when the player has one today.
    LeaderboardEntry& user = d.UserEntry();
    // The id is set even without a score today; score and rank then stay as Reset left them.
    user.Id = localUserId_;
    if (answer.localUserScore) {
        user.Score = answer.localUserScore->value;
        user.Rank = answer.localUserScore->rank;
    }
    // A player below the top rows still needs a profile for UserEntry. With rows a, b and c and
    // the player me at rank 4, the ids asked for are a, b, c, me.
    if (!localUserId_.empty() && std::find(ids.begin(), ids.end(), localUserId_) == ids.end())
        ids.push_back(localUserId_);
    // "No entries" holds exactly when no row has a score.
    d.areNoEntriesFound =
        std::none_of(entries.begin(), entries.end(), [](const LeaderboardEntry& e) { return !e.Id.empty(); });

    services_.LoadUsers(ids, Guarded(alive_, [](Controller& self, std::vector<engine::UserProfile> profiles) {
                            self.OnProfiles(profiles);
                        }));
}

// --- profiles ----------------------------------------------------------------------------------------------

void Controller::OnProfiles(const std::vector<engine::UserProfile>& profiles) {
    engine::Debug::Log(fmt::format("users length: {0}", profiles.size()));
    LeaderboardData& d = data();
    std::vector<LeaderboardEntry>& entries = d.LeaderboardEntries();
    for (const engine::UserProfile& profile : profiles) {
        // Unfilled rows have an empty id too, so a profile without one must not get as far as the
        // matching.
        if (profile.id.empty()) continue;
        // A profile belongs to the rows with its user id, wherever the service put it in its answer.
        if (profile.id == localUserId_) {
            engine::Debug::Log("targetUser is my user");
            if (CoreMachine::instance() != nullptr)
                CoreMachine::StateHelper()->LevelResult().rank = d.UserEntry().Rank;
            // No continue follows, because a player among the top rows has a row of their own as
            // well, which the loop below fills.
            UpdateEntry(d.UserEntry(), profile);
            updatedUserDataAction.Invoke();
        }
        for (LeaderboardEntry& entry : entries)
            if (!entry.Id.empty() && entry.Id == profile.id) UpdateEntry(entry, profile);
    }
    // Raised once after all profiles are in, and also when none came, so an empty board still
    // reaches the widgets.
    updatedLeaderboardDataAction.Invoke();
}

// Id, Score and Rank were set by OnScores and are left alone. The entry becomes active only here,
// so a row whose profile did not arrive is not marked active.
void Controller::UpdateEntry(LeaderboardEntry& entry, const engine::UserProfile& profile) {
    entry.hasImage = profile.hasImage;
    entry.State = profile.state;
    entry.Name = profile.userName;
    entry.IsEntryActive = true;
}

}  // namespace Quorvin::Orvex::Core::Leaderboard
