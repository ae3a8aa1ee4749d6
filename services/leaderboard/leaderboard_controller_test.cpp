// The leaderboard over the simulated game services: sign-in outcomes, short, empty and long boards,
// profiles matched by user id, the player outside the top rows, reports merged and throttled, and the
// board day that changes at 07:00 UTC.
#include "services/leaderboard/leaderboard_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/clock.h"
#include "engine/platform/game_services.h"
#include "engine/storage/json.h"
#include "engine/testing/world.h"

namespace Quorvin::Orvex::Core::Leaderboard {
namespace {

using engine::SimulatedGameServices;

// The clock is shared by the whole process, so it is pinned for each test and handed back to the
// system time afterwards. Noon lies well away from the 07:00 change of the board day.
class LeaderboardTest : public ::testing::Test {
protected:
    LeaderboardTest() {
        engine::Clock::SetFixed(engine::Clock::FromDate(2026, 12, 29, 12, 0, 0));
        // The link leads from the game id "DailyReset", which Inject looks up, to the service's
        // "board-1", under which the tests set their scores.
        data.leaderboardIds = {{"Daily", "board-1", "DailyReset"}};
        // Fewer rows than the controller's FetchRows, so a board can be longer than what is shown.
        data.leaderboardLength = 3;
        services().SetLocalUser("me", "Me");
    }
    ~LeaderboardTest() override { engine::Clock::UseSystem(); }

    static SimulatedGameServices& services() { return engine::GameServicesPlatform::Simulated(); }
    // Stamped with the clock's current time, so a row belongs to the board day on which the test
    // creates it.
    static SimulatedGameServices::Entry Row(std::string id, std::string name, int64_t score) {
        return {std::move(id), std::move(name), score, engine::Clock::UtcNowTicks()};
    }
    // Writes a filled row as name:score#rank, such as "Ann:50#1", and an empty one as "-", so a
    // whole board compares in one line.
    std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (const LeaderboardEntry& e : data.LeaderboardEntries())
            out.push_back(
                e.Id.empty() ? "-" : e.Name + ":" + std::to_string(e.Score) + "#" + std::to_string(e.Rank));
        return out;
    }

    engine::testing::World world;
    LeaderboardData data;
};

TEST_F(LeaderboardTest, SignInOutcomes) {
    struct Case {
        SimulatedGameServices::SignIn signIn;
        bool signedIn;
        // The least number of events to expect, not the exact one; 0 stands for a sign-in that
        // gets no answer.
        int statusEvents;
    };
    const Case cases[] = {
        {SimulatedGameServices::SignIn::Succeeds, true, 1},
        {SimulatedGameServices::SignIn::Fails, false, 1},
        {SimulatedGameServices::SignIn::Cancelled, false, 1},
        {SimulatedGameServices::SignIn::NeverAnswers, false, 0},
    };
    for (const Case& c : cases) {
        services().Reset();
        services().SetSignIn(c.signIn);
        // A new controller for each case, so sign-in state and the listener below do not carry
        // over.
        Controller controller(&data);
        int events = 0;
        bool last = false;
        controller.updatedLeaderboardStatusAction.Add([&](bool in) { ++events, last = in; });
        controller.Inject();
        // Inject must return before any listener is called; the answer needs a frame.
        EXPECT_EQ(events, 0) << "answers come later";
        world.Step(3);
        EXPECT_EQ(controller.Authenticated(), c.signedIn);
        EXPECT_GE(events, c.statusEvents);
        if (c.statusEvents > 0) {
            EXPECT_EQ(last, c.signedIn);
        }
    }
    // A board the data does not index: no sign-in at all.
    services().Reset();
    // The lookup of DailyReset now fails, so Inject goes straight to the failure path and
    // Authenticate is not called.
    data.leaderboardIds.clear();
    Controller controller(&data);
    controller.Inject();
    world.Step(2);
    EXPECT_EQ(services().SignInCalls(), 0);
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Warning, "Leaderboard DailyReset was not indexed"));
}

TEST_F(LeaderboardTest, BoardsShortEmptyLongAndTheProfilesGoByUserId) {
    struct Case {
        std::vector<SimulatedGameServices::Entry> board;
        std::vector<std::string> rows;
        bool noEntries;
        int32_t userRank;
    };
    // The cases are an empty board, a short one, one longer than the 3 rows with the player on
    // top, and one with the player at rank 4. The boards are given unsorted in places, so the
    // order of the rows has to come from the scores. A userRank of -1 means the player has no
    // score.
    const Case cases[] = {
        {{}, {"-", "-", "-"}, true, -1},
        {{Row("a", "Ann", 50)}, {"Ann:50#1", "-", "-"}, false, -1},
        {{Row("a", "Ann", 50), Row("me", "Me", 70), Row("b", "Bo", 10), Row("c", "Cy", 30),
          Row("d", "Di", 5)},
         {"Me:70#1", "Ann:50#2", "Cy:30#3"},
         false,
         1},
        {{Row("a", "Ann", 50), Row("b", "Bo", 40), Row("c", "Cy", 30), Row("me", "Me", 1)},
         {"Ann:50#1", "Bo:40#2", "Cy:30#3"},
         false,
         4},
    };
    for (const Case& c : cases) {
        services().Reset();
        services().SetLocalUser("me", "Me");
        // Sign-in, scores and profiles are asked for one after the other; at 2 frames each that
        // takes about 6, so the 12 steps below leave room.
        services().SetAnswerFrames(2);
        services().SetBoard("board-1", c.board);
        LeaderboardData fresh = data;
        Controller controller(&fresh);
        int updates = 0;
        controller.updatedLeaderboardDataAction.Add([&] { ++updates; });
        controller.Inject();
        world.Step(12);
        // Names() reads the fixture's data, so the result is copied back. The next case therefore
        // starts from the rows this one left.
        data = fresh;
        // One refresh must raise the event once, however many profiles it brought.
        EXPECT_EQ(updates, 1);
        EXPECT_EQ(Names(), c.rows);
        EXPECT_EQ(fresh.areNoEntriesFound, c.noEntries);
        EXPECT_EQ(fresh.UserEntry().Rank, c.userRank);
        // The player's profile never lands on an empty row.
        for (const LeaderboardEntry& e : fresh.LeaderboardEntries())
            EXPECT_EQ(e.IsEntryActive, !e.Id.empty());
    }
}

TEST_F(LeaderboardTest, ReportsMergeIntoTheDaysBoardAndAreThrottled) {
    services().SetBoard("board-1", {Row("a", "Ann", 50), Row("me", "Me", 20)});
    Controller controller(&data);
    controller.Inject();
    world.Step(3);
    controller.SendScore(10);  // below the player's best of the day: the board keeps 20
    world.Step(3);
    // The completed report fetches the board again, so the rows show what the service kept: the
    // better score, 20.
    EXPECT_EQ(Names()[1], "Me:20#2");
    controller.SendScore(80);
    world.Step(3);
    // 80 beats both the player's 20 and Ann's 50, which moves the player up to the first row.
    EXPECT_EQ(Names()[0], "Me:80#1");

    // Throttled: none in the first 5 s after creation, then one per 5 s.
    const size_t before = services().Reports().size();
    // The clock has not passed the interval since the controller was made, and the two direct
    // reports above do not count towards it, so all four calls return early.
    for (int i = 0; i < 4; ++i) controller.Iterate(90 + i);
    EXPECT_EQ(services().Reports().size(), before);
    engine::Clock::Advance(5.5);
    // 5.5 s have passed, so the call with 100 is sent and restarts the interval; 101, 102 and 103
    // then find 0 s elapsed.
    for (int i = 0; i < 4; ++i) controller.Iterate(100 + i);
    EXPECT_EQ(services().Reports().size(), before + 1);
    EXPECT_EQ(services().Reports().back(), "board-1 100");

    // Offline: reports are skipped.
    services().SetOnline(false);
    controller.SendScore(500);
    // The last report is still 100, so the 500 did not reach the service.
    EXPECT_EQ(services().Reports().back(), "board-1 100");
}

TEST_F(LeaderboardTest, TheBoardDayChangesAtSevenUtc) {
    using engine::Clock;
    // 06:59:59 on the 29th still belongs to the day that began at 07:00 on the 28th; one second
    // later the next day begins.
    EXPECT_EQ(engine::GameServicesPlatform::BoardDay(Clock::FromDate(2026, 12, 29, 6, 59, 59)),
              engine::GameServicesPlatform::BoardDay(Clock::FromDate(2026, 12, 28, 7, 0, 0)));
    EXPECT_NE(engine::GameServicesPlatform::BoardDay(Clock::FromDate(2026, 12, 29, 7, 0, 0)),
              engine::GameServicesPlatform::BoardDay(Clock::FromDate(2026, 12, 29, 6, 59, 59)));
    // Yesterday's scores are not on today's board.
    Clock::SetFixed(Clock::FromDate(2026, 12, 29, 6, 0, 0));
    // Created at 06:00, this row falls on the previous board day. At 07:30, only 90 minutes later,
    // the fetch must no longer find it.
    services().SetBoard("board-1", {Row("old", "Old", 999)});
    Clock::SetFixed(Clock::FromDate(2026, 12, 29, 7, 30, 0));
    Controller controller(&data);
    controller.Inject();
    world.Step(4);
    EXPECT_TRUE(data.areNoEntriesFound);
}

TEST_F(LeaderboardTest, ControlsFromJson) {
    const nlohmann::json good = nlohmann::json::parse(R"({"signIn": "cancelled", "answerFrames": 4,
        "online": false, "user": {"id": "u1", "name": "Una"},
        "boards": {"board-1": [{"userId": "x", "name": "<b>X</b>", "score": 12, "date": "2026-12-29"}]}})");
    services().LoadControlsJson(good, "test");
    ASSERT_EQ(services().Board("board-1").size(), 1u);
    // The markup in a name must come through the loader unchanged.
    EXPECT_EQ(services().Board("board-1")[0].name, "<b>X</b>");
    EXPECT_FALSE(services().InternetReachable());
    // An unknown sign-in word, a negative delay, a row without a user id and a date that cannot be
    // read: each must be refused with JsonError and not replaced by a default.
    const char* bad[] = {R"({"signIn": "maybe"})", R"({"answerFrames": -1})",
                         R"({"boards": {"b": [{"name": "no id", "score": 1}]}})",
                         R"({"boards": {"b": [{"userId": "x", "score": 1, "date": "yesterday"}]}})"};
    for (const char* text : bad)
        EXPECT_THROW(services().LoadControlsJson(nlohmann::json::parse(text), "test"), engine::JsonError)
            << text;
}

}  // namespace
}  // namespace Quorvin::Orvex::Core::Leaderboard
