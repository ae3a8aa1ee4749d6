// Sections: sign-in | boards | profiles | controls | answers | the one in use
#include "engine/platform/game_services.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include <fmt/format.h>

#include "engine/loop/engine.h"
#include "engine/platform/clock.h"
#include "engine/platform/reachability.h"
#include "engine/storage/json.h"

namespace engine {

namespace {
// The board day changes at 07:00 UTC.
constexpr int64_t kBoardDayShift = 7 * Clock::TicksPerHour;
}  // namespace

// ---- sign-in ----

void SimulatedGameServices::Authenticate(std::function<void(SignInStatus)> done) {
    // The call is counted before the outcome is looked at, so an attempt that gets no answer still
    // shows in SignInCalls().
    ++signInCalls_;
    // Nothing is queued here: the callback is dropped, and PendingAnswers() and DeliverAll() know
    // nothing of this request.
    if (signIn_ == SignIn::NeverAnswers) return;
    // The outcome is fixed when the sign-in is asked for. A SetSignIn made while the answer waits
    // affects later requests, not this one.
    const SignIn outcome = signIn_;
    Later([this, outcome, done = std::move(done)] {
        // Set before the callback runs, so the callback already sees the new state. A failed or
        // cancelled attempt also signs out a player who was signed in.
        authenticated_ = outcome == SignIn::Succeeds;
        if (!done) return;
        done(outcome == SignIn::Succeeds ? SignInStatus::Success
             : outcome == SignIn::Fails  ? SignInStatus::Failed
                                         : SignInStatus::Canceled);
    });
}

// Entries already on a board keep the id and name they were stored with. After a change of id they
// count as another user's scores.
void SimulatedGameServices::SetLocalUser(std::string id, std::string name) {
    localUserId_ = std::move(id);
    localUserName_ = std::move(name);
}

// ---- boards ----

bool SimulatedGameServices::OnCurrentDay(int64_t utcTicks) const {
    // Two times match when both lie between the same two 07:00 UTC changes, which need not mean
    // the same calendar date.
    return GameServicesPlatform::BoardDay(utcTicks) == GameServicesPlatform::BoardDay(Clock::UtcNowTicks());
}

// Replaces the whole board, including scores merged into it by earlier reports.
void SimulatedGameServices::SetBoard(std::string boardId, std::vector<Entry> entries) {
    boards_[std::move(boardId)] = std::move(entries);
}

const std::vector<SimulatedGameServices::Entry>& SimulatedGameServices::Board(
    const std::string& boardId) const {
    // An unknown board gives a reference to this shared empty list, so a look-up doesn't create a
    // board.
    static const std::vector<Entry> none;
    auto it = boards_.find(boardId);
    return it != boards_.end() ? it->second : none;
}

void SimulatedGameServices::ReportScore(std::string_view boardId, int64_t score,
                                        std::function<void(bool)> done) {
    // Decided when the score is reported, not when the answer is delivered: going offline in
    // between doesn't undo it. LoadScores makes the same check at delivery.
    const bool stored = authenticated_ && InternetReachable();
    if (stored) reports_.push_back(fmt::format("{} {}", boardId, score));
    // The board id is copied into a string because the caller's view may be gone when the answer
    // runs some frames later.
    Later([this, stored, board = std::string(boardId), score, done = std::move(done)] {
        if (stored) {
            // The player's best of the day stands; an older day's score is replaced.
            std::vector<Entry>& entries = boards_[board];
            // The entry is dated, and matched to the local user, at delivery rather than at the
            // report.
            const int64_t now = Clock::UtcNowTicks();
            auto own = std::find_if(entries.begin(), entries.end(),
                                    [this](const Entry& e) { return e.userId == localUserId_; });
            if (own == entries.end()) {
                // With 500 on the board from today, a report of 300 changes nothing; a 500 from an
                // earlier board day becomes 300. An equal score keeps its earlier date. The
                // callback gets true in all these cases.
                entries.push_back(Entry{localUserId_, localUserName_, score, now});
            } else if (!OnCurrentDay(own->dateUtcTicks) || own->score < score) {
                own->score = score;
                own->dateUtcTicks = now;
                own->name = localUserName_;
            }
        }
        if (done) done(stored);
    });
}

void SimulatedGameServices::LoadScores(std::string_view boardId, int32_t rows,
                                       std::function<void(ScoreAnswer)> done) {
    Later([this, board = std::string(boardId), rows, done = std::move(done)] {
        ScoreAnswer answer;
        // When this is false the callback still runs, with an invalid answer and no scores.
        answer.valid = authenticated_ && InternetReachable() && !boardFails_;
        if (answer.valid) {
            // Pointers into the board are enough: nothing alters the board before the callback,
            // and by then the scores have been copied out.
            std::vector<const Entry*> today;
            for (const Entry& e : Board(board))
                if (OnCurrentDay(e.dateUtcTicks)) today.push_back(&e);
            // Equal scores keep their board order but still get different ranks, such as 1 and 2.
            std::stable_sort(today.begin(), today.end(),
                             [](const Entry* a, const Entry* b) { return a->score > b->score; });
            for (size_t i = 0; i < today.size(); ++i) {
                GameScore score{today[i]->userId, today[i]->score, static_cast<int32_t>(i + 1),
                                today[i]->dateUtcTicks};
                // Looked for in the whole list, so a player ranked 40th gets their own score even
                // when 10 rows were asked for. The copy is taken before the next line moves the
                // score away.
                if (today[i]->userId == localUserId_) answer.localUserScore = score;
                if (static_cast<int32_t>(i) < rows) answer.scores.push_back(std::move(score));
            }
        }
        if (done) done(std::move(answer));
    });
}

// ---- profiles ----

void SimulatedGameServices::LoadUsers(std::vector<std::string> ids,
                                      std::function<void(std::vector<UserProfile>)> done) {
    Later([this, ids = std::move(ids), done = std::move(done)] {
        std::vector<UserProfile> profiles;
        profiles.reserve(ids.size());
        for (const std::string& id : ids) {
            UserProfile profile;
            if (id == localUserId_) {
                profile = UserProfile{id, localUserName_, false, UserState::Online};
            } else {
                // The search doesn't stop at a match: boards are walked in id order and the last
                // entry found gives the name.
                for (const auto& [board, entries] : boards_)
                    for (const Entry& e : entries)
                        if (e.userId == id) profile = UserProfile{id, e.name, false, UserState::Offline};
            }
            auto picture = pictures_.find(id);
            // A user who is neither the local one nor on a board keeps an empty id, and a picture
            // set for them is ignored.
            if (!profile.id.empty() && picture != pictures_.end()) profile.hasImage = picture->second;
            profiles.push_back(std::move(profile));
        }
        if (done) done(std::move(profiles));
    });
}

// ---- controls ----

namespace {

// sscanf returns how many fields it filled: 3 for a date alone, 6 with a full time.
// "2024-05-01T10:30" gives 5 and is refused, and a character after the seconds gives 7.
int64_t ReadDate(const JsonView& value) {
    const std::string text = value.AsString();
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char tail = 0;
    const int read = std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &year, &month, &day, &hour,
                                 &minute, &second, &tail);
    if ((read != 3 && read != 6) || month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 ||
        minute > 59 || second > 59 || year < 1)
        value.Fail("expected a UTC date YYYY-MM-DD or YYYY-MM-DDTHH:MM:SS");
    return Clock::FromDate(year, month, day, hour, minute, second);
}

}  // namespace

void SimulatedGameServices::LoadControlsJson(const nlohmann::json& document, std::string_view source) {
    JsonView root(document, std::string(source));
    if (!document.is_object()) root.Fail("expected object");
    // All changes go into a copy that replaces this object at the end, so an error on the way
    // leaves the controls as they were. Waiting answers are copied along and stay usable, since
    // they point at this object, whose address doesn't change.
    SimulatedGameServices next = *this;
    next.signIn_ = root.Enum<SignIn>("signIn",
                                     {{"succeeds", SignIn::Succeeds},
                                      {"fails", SignIn::Fails},
                                      {"cancelled", SignIn::Cancelled},
                                      {"neverAnswers", SignIn::NeverAnswers}},
                                     signIn_);
    const int32_t frames = root.Int("answerFrames", answerFrames_);
    // A negative count is an error here, while SetAnswerFrames turns it into 0.
    if (frames < 0) root.Member("answerFrames").Fail("expected a count of frames (0 or more)");
    next.answerFrames_ = frames;
    next.online_ = root.Bool("online", online_);
    next.boardFails_ = root.Bool("boardFails", boardFails_);
    if (root.Has("user")) {
        const JsonView user = root.Member("user");
        next.localUserId_ = user.String("id", localUserId_);
        next.localUserName_ = user.String("name", localUserName_);
        if (next.localUserId_.empty()) user.Member("id").Fail("expected a user id");
    }
    if (root.Has("boards")) {
        const JsonView boards = root.Member("boards");
        if (!boards.Raw().is_object()) boards.Fail("expected an object of boards");
        for (const auto& [id, list] : boards.Raw().items()) {
            const JsonView rows = boards.Member(id);
            if (!list.is_array()) rows.Fail("expected an array of scores");
            std::vector<Entry> entries;
            for (size_t i = 0; i < rows.Size(); ++i) {
                const JsonView row = rows.Element(i);
                Entry e;
                e.userId = row.String("userId");
                if (e.userId.empty()) row.Member("userId").Fail("expected a user id");
                e.name = row.String("name", "");
                // Read as a double, so a fraction is cut off: 12.7 becomes 12. Up to the limit
                // below, a double holds whole numbers exactly.
                const double score = row.Member("score").AsDouble();
                if (score < 0.0 || score > 9.0e15) row.Member("score").Fail("expected a score of 0 or more");
                e.score = static_cast<int64_t>(score);
                e.dateUtcTicks = row.Has("date") ? ReadDate(row.Member("date")) : Clock::UtcNowTicks();
                // Pictures belong to the user, not to the board, and a row without this field
                // leaves an earlier setting alone.
                if (row.Has("picture")) next.pictures_[e.userId] = row.Bool("picture");
                entries.push_back(std::move(e));
            }
            // A board named in the document is replaced whole; boards it doesn't name stay.
            next.boards_[id] = std::move(entries);
        }
    }
    *this = std::move(next);
}

bool SimulatedGameServices::InternetReachable() const {
    return online_ && Reachability::Service().InternetReachable();
}

// Answers still waiting are dropped without their callbacks being called.
void SimulatedGameServices::Reset() {
    *this = SimulatedGameServices();
}

// ---- answers ----

void SimulatedGameServices::Later(std::function<void()> answer) {
    // The delay is taken now, so changing the control later doesn't move answers already waiting.
    waiting_.push_back(Waiting{answerFrames_, std::move(answer)});
}

// A delay of 2 goes to 1, then 0, and is delivered on the third call.
void SimulatedGameServices::EndOfFrame() {
    if (waiting_.empty()) return;
    // Due answers are taken out before any runs, because a callback may ask again and so add to
    // waiting_ during the loop. Such a new request waits for a later call.
    std::vector<std::function<void()>> due;
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        if (it->framesLeft > 0) {
            --it->framesLeft;
            ++it;
        } else {
            due.push_back(std::move(it->answer));
            it = waiting_.erase(it);
        }
    }
    for (auto& answer : due) answer();
}

void SimulatedGameServices::DeliverAll() {
    // Ignores the frames left, and goes round again for requests that the callbacks themselves
    // make.
    while (!waiting_.empty()) {
        std::vector<Waiting> due = std::exchange(waiting_, {});
        for (Waiting& w : due) w.answer();
    }
}

// ---- the one in use ----

SimulatedGameServices& GameServicesPlatform::Simulated() {
    // One object at a fixed address for the whole run; waiting answers hold a pointer to it, and
    // Reset assigns into it instead of making another.
    static auto* services = new SimulatedGameServices();
    return *services;
}

GameServices& GameServicesPlatform::Service() {
    return Simulated();
}

void GameServicesPlatform::Install() {
    Simulated().Reset();
    static int hook = 0;
    Engine::Instance().AddHookOnce(hook, FramePhase::EndOfFrame, [](float) { Simulated().EndOfFrame(); });
}

// 06:59 UTC on 2 March becomes 23:59 on 1 March and counts for that day; 07:00 becomes midnight
// and starts the day of 2 March.
int64_t GameServicesPlatform::BoardDay(int64_t utcTicks) {
    return Clock::DayNumber(utcTicks - kBoardDayShift);
}

}  // namespace engine
