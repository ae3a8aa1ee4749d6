// The platform's game services: the player's sign-in, score boards with the day's scores, score reports
// and profile look-ups. Every answer arrives on the main thread, between frames, some frames after it was
// asked.
//
// GameServices is what the game calls; SimulatedGameServices is the implementation in use, whose controls
// decide how a sign-in ends, what each board holds, whether the network is reachable and how many frames
// an answer takes. Reports are recorded and merged into their board (the player's best of the day).
//
// Sections: values | the services | the simulation | the one in use
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// ---- values ----

enum class SignInStatus { Success, Failed, Canceled };

// The platform's presence of a user.
enum class UserState { Online = 0, OnlineAndAway = 1, OnlineAndBusy = 2, Offline = 3, Playing = 4 };

// One score of a board.
struct GameScore {
    std::string userId;
    int64_t value = 0;
    int32_t rank = -1;  // 1 is the best
    int64_t dateUtcTicks = 0;
};

// The answer to a board request: the top scores in rank order, and the local user's own score (when the
// user has one on the board).
struct ScoreAnswer {
    bool valid = false;
    std::vector<GameScore> scores;
    std::optional<GameScore> localUserScore;
};

struct UserProfile {
    std::string id;
    std::string userName;
    bool hasImage = false;
    UserState state = UserState::Offline;
};

// ---- the services ----

class GameServices {
public:
    virtual ~GameServices() = default;

    // Signs the player in (the dialog may show once). The answer arrives later.
    virtual void Authenticate(std::function<void(SignInStatus)> done) = 0;
    virtual bool Authenticated() const = 0;
    virtual std::string LocalUserId() const = 0;
    virtual bool InternetReachable() const = 0;
    // Reports a score to a board; done(true) when it was stored.
    virtual void ReportScore(std::string_view boardId, int64_t score, std::function<void(bool)> done) = 0;
    // The board's top `rows` scores of the current board day (the day that changes at 07:00 UTC).
    virtual void LoadScores(std::string_view boardId, int32_t rows,
                            std::function<void(ScoreAnswer)> done) = 0;
    // The profiles of the given user ids, in the order asked; an unknown id gives a profile with no id.
    virtual void LoadUsers(std::vector<std::string> ids,
                           std::function<void(std::vector<UserProfile>)> done) = 0;
};

// ---- the simulation ----

class SimulatedGameServices final : public GameServices {
public:
    enum class SignIn { Succeeds, Fails, Cancelled, NeverAnswers };

    // A score as a board keeps it; its date is the UTC time it was made.
    struct Entry {
        std::string userId;
        std::string name;
        int64_t score = 0;
        int64_t dateUtcTicks = 0;
    };

    void Authenticate(std::function<void(SignInStatus)> done) override;
    bool Authenticated() const override { return authenticated_; }
    std::string LocalUserId() const override { return authenticated_ ? localUserId_ : std::string(); }
    // The device's network and the service's own link (the "online" control) both up.
    bool InternetReachable() const override;
    void ReportScore(std::string_view boardId, int64_t score, std::function<void(bool)> done) override;
    void LoadScores(std::string_view boardId, int32_t rows, std::function<void(ScoreAnswer)> done) override;
    void LoadUsers(std::vector<std::string> ids, std::function<void(std::vector<UserProfile>)> done) override;

    // --- controls ---
    void SetSignIn(SignIn outcome) { signIn_ = outcome; }
    void SetLocalUser(std::string id, std::string name);
    void SetOnline(bool online) { online_ = online; }
    // Answers arrive this many frames after the request (0: at the end of that frame).
    void SetAnswerFrames(int32_t frames) { answerFrames_ = frames < 0 ? 0 : frames; }
    void SetBoard(std::string boardId, std::vector<Entry> entries);
    // A board's answer is marked invalid (the service failed to load it).
    void SetBoardFails(bool fails) { boardFails_ = fails; }
    // A user whose profile has a picture.
    void SetPicture(const std::string& userId, bool hasPicture) { pictures_[userId] = hasPicture; }
    // {"signIn": "succeeds"|"fails"|"cancelled"|"neverAnswers", "answerFrames": N, "online": BOOL,
    //  "user": {"id": "...", "name": "..."}, "boardFails": BOOL,
    //  "boards": {"ID": [{"userId": "...", "name": "...", "score": N, "date": "YYYY-MM-DDTHH:MM:SS"}]}};
    // each may be left out, a score without a date is made now. Errors (engine::JsonError) name the source
    // and the field.
    void LoadControlsJson(const nlohmann::json& document, std::string_view source);

    // --- what the game did ---
    const std::vector<Entry>& Board(const std::string& boardId) const;
    // Each report as "BOARD SCORE" in order.
    const std::vector<std::string>& Reports() const { return reports_; }
    int32_t SignInCalls() const { return signInCalls_; }
    int32_t PendingAnswers() const { return static_cast<int32_t>(waiting_.size()); }

    // One frame has ended: answers whose delay ran out are delivered. The frame hook calls it.
    void EndOfFrame();
    // Delivers every waiting answer now (a sign-in that never answers stays).
    void DeliverAll();
    // Signs out, empty boards, online, answers at the end of the frame, nothing recorded.
    void Reset();

private:
    struct Waiting {
        int32_t framesLeft = 0;
        std::function<void()> answer;
    };
    void Later(std::function<void()> answer);
    bool OnCurrentDay(int64_t utcTicks) const;

    SignIn signIn_ = SignIn::Succeeds;
    bool authenticated_ = false;
    bool online_ = true;
    bool boardFails_ = false;
    int32_t answerFrames_ = 0;
    std::string localUserId_ = "local-player";
    std::string localUserName_ = "You";
    std::map<std::string, std::vector<Entry>, std::less<>> boards_;
    std::map<std::string, bool, std::less<>> pictures_;
    std::vector<Waiting> waiting_;
    std::vector<std::string> reports_;
    int32_t signInCalls_ = 0;
};

// ---- the one in use ----

class GameServicesPlatform {
public:
    static GameServices& Service();
    static SimulatedGameServices& Simulated();
    // Resets the simulation and hooks its answers into the end of every frame. Call after
    // Engine::ResetAll (the app and the test World do).
    static void Install();
    // The board day of a UTC time: whole days since 0001-01-01 of the time 7 hours earlier.
    static int64_t BoardDay(int64_t utcTicks);
};

}  // namespace engine
