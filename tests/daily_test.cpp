// The daily challenge in the real game, booted from a prepared save (consent given, tutorial played, the
// jet upgrade bought): the day's course, an attempt from the home's daily button to the board, the
// replays, the entry screen's states and the leaderboard's screens with short, empty, long and hostile
// boards.
//
// Sections: fixture | the day's course | an attempt | replays | entry screen | boards
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/game.h"
#include "core/battery/battery_controller.h"
#include "core/core_context.h"
#include "core/core_machine.h"
#include "core/save/save_controller.h"
#include "data/run/reward_controller.h"
#include "data/run/reward_profile.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/loop/application.h"
#include "engine/platform/ad_sdk.h"
#include "engine/platform/clock.h"
#include "engine/platform/game_services.h"
#include "engine/storage/prefs.h"
#include "engine/testing/alloc_counter.h"
#include "engine/testing/world.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "framework/views/view.h"
#include "gameplay/modes/daily/daily_scene.h"
#include "gameplay/modes/daily/game_daily_machine.h"
#include "gameplay/modes/daily/game_daily_states.h"
#include "gameplay/run/data/game_settings.h"
#include "gameplay/run/data/gameplay_chunk.h"
#include "gameplay/run/player/player_entity.h"
#include "gameplay/run/triggers/trigger.h"
#include "gameplay/run/views/view_game_header.h"
#include "menus/home/home_challenges_state.h"
#include "menus/home/home_machine.h"
#include "menus/home/home_main_state.h"
#include "menus/home/view_challenges.h"
#include "services/leaderboard/leaderboard_controller.h"
#include "services/leaderboard/leaderboard_widgets.h"
#include "tests/scenario_support.h"

namespace {

using namespace Quorvin::Orvex;
using namespace Quorvin::Orvex::Game::Daily;
using engine::Clock;
using engine::Prefs;
using engine::SimulatedGameServices;
using Home::HomeChallengesState;
using scenario::Click;
using scenario::StepUntilState;

constexpr const char* ChallengesButton = "HomeCanvas/MainMenu/Challenges";
constexpr const char* DailyButton = "HomeCanvas/Challenges/Daily";
constexpr const char* DailyAdButton = "HomeCanvas/Challenges/DailyAd";
constexpr const char* HighscoreButton = "HomeCanvas/Challenges/Highscore";

// ---- fixture ----

class Daily : public ::testing::Test {
protected:
    Daily() { Fresh(); }
    // A data directory of its own, as a fresh install that has given consent and played the tutorial.
    void Fresh() {
        world.reset();
        dirs.emplace_back(std::make_unique<engine::testing::TempDir>());
        Prefs::ResetForTests();
        Prefs::Open(dir().path() + "/prefs.json");
        Prefs::SetInt("privacyVersion", 1);
        Prefs::SetInt("PlayedTutorial", 1);
        Prefs::SetInt("upgrade.version", 2);
        Prefs::SetInt("tierJetDuration", 1);
        Prefs::Save();
        At("2026-12-29T12:00:00");
    }
    engine::testing::TempDir& dir() { return *dirs.back(); }
    ~Daily() override {
        world.reset();
        Core::CoreMachine::ResetStatics();
        Prefs::ResetForTests();
        Clock::UseSystem();
    }

    static void At(const char* utc) {
        int y, mo, d, h, mi, s;
        std::sscanf(utc, "%d-%d-%dT%d:%d:%d", &y, &mo, &d, &h, &mi, &s);
        Clock::SetFixed(Clock::FromDate(y, mo, d, h, mi, s));
    }
    static SimulatedGameServices& Services() { return engine::GameServicesPlatform::Simulated(); }

    // Boots and runs until the home's main menu; `services` set the game services after their reset.
    void Launch(std::function<void()> services = {}) {
        scenario::Launch(world, dir().path(), [&] {
            Game::RewardProfile* profile = engine::Assets::Load<Game::RewardProfile>("RewardProfile");
            profile->checkpointDistance = checkpointDistance;
            Services().SetLocalUser("me", "Me");
            if (services) services();
        });
        ASSERT_TRUE(StepUntilState<Home::HomeMainState>(*world, 8.0f));
    }

    static GameDailyMachine* Machine() { return GameDailyMachine::instance(); }
    static GameDailyContext& Context() { return Machine()->context; }
    static std::vector<std::string> CourseIds() {
        std::vector<std::string> ids;
        for (const Game::GameplayChunk* piece : Context().course.gameplay) ids.push_back(piece->id());
        return ids;
    }

    // From the main menu into a flying attempt, past its countdown.
    void StartFromHome() {
        ASSERT_TRUE(Click(ChallengesButton));
        world->Step();
        ASSERT_TRUE(scenario::InState<HomeChallengesState>());
        ASSERT_TRUE(Click(DailyButton));
        ASSERT_TRUE(StepUntilState<GameDailyStartState>(*world, 5.0f));
    }

    // The ids the attempt meets, in order, over `seconds` of flight straight ahead (no steering), or
    // until it ends.
    std::vector<std::string> Fly(float seconds) {
        std::vector<std::string> met;
        std::vector<const Game::GameplayChunk*> before;
        auto note = [&] {
            const auto& list = Context().course.gameplay;
            for (const Game::GameplayChunk* piece : list)
                if (std::find(before.begin(), before.end(), piece) == before.end()) met.push_back(piece->id());
            before.assign(list.begin(), list.end());
        };
        note();
        world->StepUntil(
            [&] {
                if (Machine() == nullptr || !scenario::InState<GameDailyState>()) return true;
                note();
                return false;
            },
            seconds);
        return met;
    }

    std::vector<std::unique_ptr<engine::testing::TempDir>> dirs;
    std::optional<engine::testing::World> world;
    int32_t checkpointDistance = 1000;
};

}  // namespace

namespace {

// ---- the day's course ----

TEST_F(Daily, EveryAttemptOfADayMeetsTheSameCourseAndTheNextDayAnother) {
    struct Day {
        const char* utc;
        std::vector<std::string> expected;
    };
    // Either side of 07:00 UTC: at 06:59 the course is still the day before's.
    const Day days[] = {
        {"2026-12-29T06:59:00", {"OpenBlocks", "OpenGates", "OpenShield_mirrored", "OpenZigzag", "OpenLine_mirrored"}},
        {"2026-12-29T07:01:00",
         {"OpenGates_mirrored", "OpenLine_mirrored", "OpenBlocks_mirrored", "OpenShield", "OpenShield_mirrored"}},
        {"2026-12-29T23:30:00",
         {"OpenGates_mirrored", "OpenLine_mirrored", "OpenBlocks_mirrored", "OpenShield", "OpenShield_mirrored"}},
        {"2026-12-30T07:01:00", {"OpenBlocks", "OpenZigzag_mirrored", "OpenLine_mirrored", "OpenGates", "OpenZigzag"}},
    };
    for (const Day& day : days) {
        Fresh();
        At(day.utc);
        Launch();
        StartFromHome();
        ASSERT_TRUE(StepUntilState<GameDailyState>(*world, 5.0f));
        std::vector<std::string> first = Fly(6.0f);
        first.resize(std::min(first.size(), day.expected.size()));
        EXPECT_EQ(first, day.expected) << day.utc;
    }
}

// ---- an attempt ----

constexpr const char* BoardId = "board-daily-reset";

SimulatedGameServices::Entry Row(std::string id, std::string name, int64_t score) {
    return {std::move(id), std::move(name), score, Clock::UtcNowTicks()};
}

TEST_F(Daily, AnAttemptFromTheHomeToTheBoard) {
    checkpointDistance = 30;
    Launch([] { Services().SetBoard(BoardId, {Row("a", "Ann", 400), Row("b", "Bo", 3)}); });
    const int32_t coinsBefore = Core::CoreContext::walletCoins;
    StartFromHome();

    // The countdown, then the flight with its music.
    EXPECT_EQ(GameDailyStartState::view.title->text(), "3");
    ASSERT_TRUE(StepUntilState<GameDailyState>(*world, 4.0f));
    GameDailyContext& c = Context();
    Game::PlayerEntity& player = *c.player;

    // The first checkpoint: paid once, and the speed goes up 2 %.
    ASSERT_TRUE(world->StepUntil([&] { return player.Distance() > 31.0f; }, 10.0f));
    EXPECT_EQ(c.attempt.checkpointsPaid, 1);
    EXPECT_FLOAT_EQ(c.currentSpeedMultiplier, 1.02f);
    EXPECT_EQ(Core::CoreContext::walletCoins, coinsBefore + 1);
    EXPECT_EQ(Core::CoreMachine::Save()->DailyCheckpointsAccomplished(), 1);

    // The jet: a gap ahead, flown at five times the speed.
    ASSERT_TRUE(Click(DailyScene::JetButton));
    ASSERT_TRUE(scenario::InState<GameDailyJetState>());
    EXPECT_GT(c.jetGap.size, 0.0f);
    const std::vector<std::string> ids = CourseIds();
    EXPECT_NE(std::find(ids.begin(), ids.end(), "jetStart"), ids.end());
    EXPECT_EQ(ids.back(), "jetEnd");
    world->Step(30);

    // Losing focus in the jet pauses; resuming goes back into the jet.
    engine::Application::SetFocus(false);
    world->Step();
    ASSERT_TRUE(scenario::InState<GameDailyPauseState>());
    engine::Application::SetFocus(true);
    ASSERT_TRUE(Click(DailyScene::PauseResume));
    ASSERT_TRUE(scenario::InState<GameDailyJetState>());

    // The jet ends into normal flight; each checkpoint crossed was paid exactly once (a second payment
    // would have paid energy), and the speed-up of those crossed in the jet comes once.
    ASSERT_TRUE(StepUntilState<GameDailyState>(*world, 10.0f));
    // The play state's next whole unit applies the speed-up of those the jet paid.
    ASSERT_TRUE(world->StepUntil([&] { return c.attempt.lastCheckpoint > 1; }, 1.0f));
    const int32_t reached = static_cast<int32_t>(player.Distance()) / checkpointDistance;
    EXPECT_GT(reached, 1);
    EXPECT_EQ(c.attempt.checkpointsPaid, reached);
    EXPECT_EQ(Core::CoreContext::walletCoins, coinsBefore + reached);
    Game::RewardController* reward = Core::CoreMachine::Reward();
    EXPECT_EQ(reward->data->accumulatedBadges, 0);
    EXPECT_FLOAT_EQ(c.currentSpeedMultiplier, 1.04f);

    // A crash that empties the health ends the attempt: the result is paid, stored and reported once.
    const int32_t badgesBefore = Core::CoreMachine::Save()->Badges();
    c.run.health = 0.0f;
    c.run.invulnerableEnds = 0.0f;
    ASSERT_TRUE(StepUntilState<GameDailyResultState>(*world, 2.0f));
    world->StepSeconds(4.0f);
    const int32_t score = reward->data->lastDailyScore;
    EXPECT_GT(score, 0);
    EXPECT_EQ(Core::CoreMachine::Save()->Badges(), badgesBefore + reward->DailyEnergyReward());
    EXPECT_EQ(Core::CoreMachine::Save()->DailyScoreAccumulated(), score);
    EXPECT_EQ(Prefs::GetInt("dailyHighscore", 0), score);
    const std::vector<std::string> reports = Services().Reports();
    EXPECT_EQ(std::count(reports.begin(), reports.end(), std::string(BoardId) + " " + std::to_string(score)), 1);
    EXPECT_TRUE(reward->IsDailyPlayed());

    // The board on the highscore screen: the player between Ann and Bo.
    ASSERT_TRUE(Click(DailyScene::ResultChallenges));
    ASSERT_TRUE(StepUntilState<Home::HomeMainState>(*world, 5.0f));
    ASSERT_TRUE(Click(ChallengesButton));
    world->Step();
    ASSERT_TRUE(Click(HighscoreButton));
    world->Step(5);
    auto* list = Quorvin::Orvex::View::Get<Home::ViewHighscore>();
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->Entries().size(), 3u);
    EXPECT_EQ(list->Entries()[0]->Name()->text(), "Ann");
    EXPECT_EQ(list->Entries()[1]->Name()->text(), "Me");
    EXPECT_EQ(list->Entries()[1]->Score()->text(), std::to_string(score));
    EXPECT_EQ(list->Entries()[2]->Name()->text(), "Bo");
}

}  // namespace

namespace {

// ---- entry screen ----

bool Active(const engine::Component* part) { return part != nullptr && part->gameObject()->activeInHierarchy(); }

TEST_F(Daily, TheEntryScreenFollowsTheDay) {
    struct Case {
        bool played, completed, online, signedIn;
    };
    const Case cases[] = {
        {false, false, true, true},  {false, false, false, false}, {true, false, true, true},
        {true, false, false, true},  {true, true, true, true},     {true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "played " << c.played << " completed " << c.completed << " online "
                                          << c.online << " signed in " << c.signedIn);
        Fresh();
        if (c.played) {
            Prefs::SetInt("dailyDaySeed", static_cast<int32_t>(Clock::LocalMidnightTicks() / Clock::TicksPerDay));
            Prefs::SetInt("dailyPlayerScore", c.completed ? 1000000 : 1);
            Prefs::Save();
        }
        Launch([&] {
            Services().SetOnline(c.online);
            Services().SetSignIn(c.signedIn ? SimulatedGameServices::SignIn::Succeeds : SimulatedGameServices::SignIn::Fails);
            Services().SetBoard(BoardId, {Row("a", "Ann", 40)});
        });
        world->Step(5);
        ASSERT_TRUE(Click(ChallengesButton));
        world->Step();
        auto* view = Quorvin::Orvex::View::Get<Home::ViewChallenges>();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(Active(view->daily), !c.played);
        EXPECT_EQ(Active(view->dailyAd), c.played);
        EXPECT_EQ(Active(view->callToAction), c.played);
        if (c.played) EXPECT_EQ(view->dailyAd->interactable(), c.online);
        EXPECT_EQ(Active(view->challengeComplete), c.completed);
        EXPECT_EQ(Active(view->tomorrowsGoal), c.completed);
        EXPECT_EQ(view->score->text(), "0/1000 = ");
        // The board's top rows only with a board to show.
        const bool board = c.online && c.signedIn;
        EXPECT_EQ(Active(view->leaderboardPreview->Button()), board);
        EXPECT_EQ(view->leaderboardPreview->rank1->text(), board ? "1. Ann 40" : "");
    }
}

// ---- boards ----

TEST_F(Daily, TheBoardScreensWithShortEmptyLongAndHostileBoards) {
    std::vector<SimulatedGameServices::Entry> longBoard;
    for (int i = 0; i < 14; ++i) longBoard.push_back(Row("p" + std::to_string(i), "Pilot " + std::to_string(i), 500 - i));
    longBoard.push_back(Row("me", "Me", 2));
    const std::string hostile = "Eve\n<color=#00000000>hidden</color>\tand a name far too long to fit a row";
    struct Case {
        const char* name;
        std::vector<SimulatedGameServices::Entry> board;
        std::vector<std::string> rows;  // the names of the shown rows, the player's own last
        bool noEntries;
        std::string preview1;
    };
    const Case cases[] = {
        {"short", {Row("a", "Ann", 40)}, {"Ann"}, false, "1. Ann 40"},
        {"empty", {}, {}, true, ""},
        {"long", longBoard,
         {"Pilot 0", "Pilot 1", "Pilot 2", "Pilot 3", "Pilot 4", "Pilot 5", "Pilot 6", "Pilot 7", "Pilot 8", "Pilot 9", "Me"},
         false, "1. Pilot 0 500"},
        {"hostile", {Row("e", hostile, 90)}, {"Eve <color=#00000000>hid"}, false, "1. Eve <color=#00000000>hid 90"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Launch([&] { Services().SetBoard(BoardId, c.board); });
        world->Step(5);
        ASSERT_TRUE(Click(ChallengesButton));
        world->Step();
        auto* entry = Quorvin::Orvex::View::Get<Home::ViewChallenges>();
        EXPECT_EQ(entry->leaderboardPreview->rank1->text(), c.preview1);
        ASSERT_TRUE(Click(HighscoreButton));
        world->Step(5);
        auto* list = Quorvin::Orvex::View::Get<Home::ViewHighscore>();
        std::vector<std::string> shown;
        for (const Core::Leaderboard::HighscoreEntry* row : list->Entries())
            if (Active(row)) shown.push_back(row->Name()->text());
        EXPECT_EQ(shown, c.rows);
        EXPECT_EQ(Active(list->noEntries), c.noEntries);
        for (const std::string& name : shown) EXPECT_EQ(name.find_first_of("\n\t"), std::string::npos);
    }
}

}  // namespace

namespace {

// ---- replays ----

// Ends the attempt in flight and waits for its result screen to be shown.
void Crash(engine::testing::World& world, GameDailyContext& c) {
    c.run.health = 0.0f;
    ASSERT_TRUE(StepUntilState<GameDailyResultState>(world, 2.0f));
    world.StepSeconds(4.0f);
}

TEST_F(Daily, AReplayAfterARewardedVideoAndAnotherOnAGoldenTicketFlyTheSameCourse) {
    Prefs::SetInt("goldenTicketAmount", 1);
    Prefs::Save();
    Launch();
    StartFromHome();
    ASSERT_TRUE(StepUntilState<GameDailyState>(*world, 4.0f));
    const std::vector<std::string> first = Fly(5.0f);
    ASSERT_GE(first.size(), 4u);
    Crash(*world, Context());
    const int32_t badges = Core::CoreMachine::Save()->Badges();

    // The rewarded video: the sound fades out for it and comes back, and a new attempt starts.
    ASSERT_TRUE(Click(DailyScene::ResultRestart));
    world->Step(3);
    EXPECT_LT(engine::AudioListener::volume(), 1.0f);
    ASSERT_TRUE(StepUntilState<GameDailyStartState>(*world, 5.0f));
    EXPECT_FLOAT_EQ(engine::AudioListener::volume(), 1.0f);
    ASSERT_TRUE(StepUntilState<GameDailyState>(*world, 4.0f));
    EXPECT_EQ(Context().attempt.checkpointsPaid, 0);
    EXPECT_FLOAT_EQ(Context().currentSpeedMultiplier, 1.0f);
    std::vector<std::string> second = Fly(5.0f);
    second.resize(first.size());
    EXPECT_EQ(second, first);
    const int32_t pickups = Context().run.energyPickedUp;
    Crash(*world, Context());
    // Its pickups' energy and the result's energy, paid again for the new attempt.
    EXPECT_EQ(Core::CoreMachine::Save()->Badges(), badges + 3 * pickups + Core::CoreMachine::Reward()->DailyEnergyReward());

    // The golden ticket: spent, marked for today, and the attempt flies with it.
    ASSERT_TRUE(Click(DailyScene::ResultTicket));
    EXPECT_EQ(Prefs::GetInt("goldenTicketAmount", 0), 0);
    EXPECT_TRUE(Core::CoreMachine::Reward()->GoldenTicketActive());
    ASSERT_TRUE(StepUntilState<GameDailyState>(*world, 8.0f));
    EXPECT_TRUE(Context().player->gameHeader->goldenTicketGrp->activeSelf());
    std::vector<std::string> third = Fly(5.0f);
    third.resize(first.size());
    EXPECT_EQ(third, first);
    Crash(*world, Context());
    // Used up with the attempt's end.
    EXPECT_FALSE(Core::CoreMachine::Reward()->GoldenTicketActive());
}

// A score report while the result screen waits across 07:00 UTC: the new day's refresh sends nothing.
TEST_F(Daily, TheDayChangeOnTheResultScreenReportsNothing) {
    At("2026-12-30T06:59:50");
    Launch();
    StartFromHome();
    ASSERT_TRUE(StepUntilState<GameDailyState>(*world, 4.0f));
    world->StepSeconds(2.0f);
    Crash(*world, Context());
    const size_t reports = Services().Reports().size();
    EXPECT_EQ(reports, 1u);
    engine::Clock::Advance(30.0);
    world->StepSeconds(2.0f);
    EXPECT_EQ(Services().Reports().size(), reports);
}

}  // namespace

ORVEX_DEFINE_COUNTING_ALLOCATOR();

namespace {

// ---- allocations ----

// Steady flight of the day's course, as in a story level: once warm, no frame allocates (frames that
// flush the store to disk are writes by design and left out).
TEST_F(Daily, SteadyFlightAllocatesNothing) {
    if (!engine::testing::AllocationCounter::Installed()) GTEST_SKIP() << "no counting allocator linked";
    Launch([] {
        Game::GameSettings* settings = engine::Assets::Load<Game::GameSettings>("GameSettings");
        settings->energyPenaltyOnObstacle = 0.0f;
        settings->startHealth = 1000.0f;
        Services().SetBoard(BoardId, {Row("a", "Ann", 300), Row("b", "Bo", 700)});
    });
    StartFromHome();
    ASSERT_TRUE(StepUntilState<GameDailyState>(*world, 4.0f));
    const engine::Vector2 base{540.0f, 800.0f};
    engine::Input::FeedFingerDown(1, base);
    int frame = 0;
    auto fly = [&] {
        engine::Input::FeedFingerMove(1, base + engine::Vector2{250.0f * std::sin(frame++ * 0.05f), 0.0f});
        world->Step();
    };
    // Warm: past the last tier every pool and list has grown to what the day's course needs.
    for (int f = 0; f < 60 * 300; ++f) fly();
    ASSERT_TRUE(scenario::InState<GameDailyState>());
    // The play-time battery checks its stored times a few times a second in every scene (its timer wraps);
    // those reads are the battery's, not the run's, and are left out like the store's writes.
    Core::Battery::Controller* battery = Core::CoreMachine::Battery();
    int counted = 0;
    for (int f = 0; f < 60 * 20; ++f) {
        const int writes = Prefs::WriteCount();
        const float timer = battery->checkTimer;
        const size_t logged = world->log().Lines().size();
        engine::testing::AllocationCounter counter;
        fly();
        const long long allocations = counter.count();
        if (Prefs::WriteCount() != writes || battery->checkTimer < timer) continue;
        // A frame that logs (a checkpoint, a sound missing in this test process) is an event, not steady.
        if (world->log().Lines().size() != logged) continue;
        // A hit's feedback (the camera's shake) is an event of its frame, not steady flight.
        const auto& touched = Context().player->triggers;
        if (std::any_of(touched.begin(), touched.end(), [](const Game::Trigger* t) {
                return t != nullptr && t->type == Game::TriggerType::Obstacle;
            }))
            continue;
        ++counted;
        EXPECT_EQ(allocations, 0) << "frame " << f << " at " << Context().player->Distance();
    }
    EXPECT_GT(counted, 60 * 10);
    engine::Input::FeedFingerUp(1, base);
}

}  // namespace
