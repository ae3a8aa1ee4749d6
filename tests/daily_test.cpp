// The daily challenge in the real game, booted from a prepared save (consent given, tutorial played, the
// jet upgrade bought): the day's course, an attempt from the home's daily button to the board, the
// replays, the entry screen's states and the leaderboard's screens with short, empty, long and hostile
// boards.
//
// Sections: fixture | the day's course | an attempt | replays | entry screen | boards
#include "tests/daily_support.h"

#include <fmt/format.h>

#include "engine/media/media.h"
#include "engine/platform/mp4_recorder.h"
#include "engine/platform/share_sheet.h"
#include "overlay/bar_shared_views.h"
#include "services/video/video_controller.h"
#include "services/video/video_data.h"
#include "services/video/video_recorder.h"

namespace {

using namespace daily_testing;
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
        {"2026-12-29T06:59:00",
         {"OpenBlocks", "OpenGates", "OpenShield_mirrored", "OpenZigzag", "OpenLine_mirrored"}},
        {"2026-12-29T07:01:00",
         {"OpenGates_mirrored", "OpenLine_mirrored", "OpenBlocks_mirrored", "OpenShield",
          "OpenShield_mirrored"}},
        {"2026-12-29T23:30:00",
         {"OpenGates_mirrored", "OpenLine_mirrored", "OpenBlocks_mirrored", "OpenShield",
          "OpenShield_mirrored"}},
        {"2026-12-30T07:01:00",
         {"OpenBlocks", "OpenZigzag_mirrored", "OpenLine_mirrored", "OpenGates", "OpenZigzag"}},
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

TEST_F(Daily, AnAttemptFromTheHomeToTheBoard) {
    checkpointDistance = 30;
    Launch([] { Services().SetBoard(BoardId, {Row("a", "Ann", 400), Row("b", "Bo", 3)}); });
    const int32_t coinsBefore = Core::CoreContext::walletCoins;
    StartFromHome();

    // The countdown, then the flight with its music.
    EXPECT_EQ(Machine()->GetBehaviourInstance<GameDailyStartState>()->view.title->text(), "3");
    ASSERT_TRUE(StepUntilState<GameDailyState>(*world, 4.0f));
    GameDailyContext& c = Context();
    Game::PlayerEntity& player = *c.player;

    // The course's markers carry their texts: the next checkpoint's distance, a board player's name.
    Game::RewardController* markers = Core::CoreMachine::Reward();
    EXPECT_EQ(markers->GetCheckpoint(1)->distance0->text, "30");
    EXPECT_EQ(markers->GetCheckpoint(1)->distance1->text, "30");
    EXPECT_EQ(markers->GetRankpoint(0)->distance0->text, "Ann");
    EXPECT_GT(markers->GetRankpoint(0)->distance0->characterSize, 0.0f);

    // The board in the run: the list of names, the next player ahead, and a pop-up on passing Bo.
    using namespace Core::Leaderboard;
    auto* overlay =
        engine::GameObject::Find("DailyUI/LeaderboardOverlay")->GetComponent<LeaderboardOverlay>();
    auto* ahead =
        engine::GameObject::Find("DailyUI/ViewGameHeader/NextAhead")->GetComponent<LeaderboardPreview>();
    engine::GameObject* popUp = engine::GameObject::Find("DailyUI/LeaderboardRankOverlay");
    auto* rank = popUp->GetComponent<LeaderboardRankOverlay>();
    EXPECT_FALSE(popUp->transform()->Find("Card")->gameObject()->activeSelf());
    ASSERT_TRUE(world->StepUntil([&] { return rank->nameLabel->text() == "Bo"; }, 3.0f));
    world->Step();
    EXPECT_TRUE(popUp->transform()->Find("Card")->gameObject()->activeSelf());
    ASSERT_GE(overlay->Rows().size(), 2u);
    EXPECT_EQ(overlay->Rows()[0]->text(), "Ann");
    EXPECT_EQ(overlay->Rows()[1]->text(), "Bo");
    EXPECT_TRUE(overlay->Rows()[0]->gameObject()->activeInHierarchy());
    EXPECT_EQ(ahead->rank1->text(), "1. Ann 400");
    world->StepSeconds(2.5f);
    EXPECT_FALSE(popUp->transform()->Find("Card")->gameObject()->activeSelf());

    // The first checkpoint: paid once, and the speed goes up 2 %.
    ASSERT_TRUE(world->StepUntil([&] { return player.Distance() > 31.0f; }, 10.0f));
    EXPECT_EQ(c.attempt.checkpointsPaid, 1);
    EXPECT_FLOAT_EQ(c.currentSpeedMultiplier, 1.02f);
    EXPECT_EQ(Core::CoreContext::walletCoins, coinsBefore + 1);
    EXPECT_EQ(Core::CoreMachine::Save()->DailyCheckpointsAccomplished(), 1);
    auto* checkpointCoins = Quorvin::Orvex::View::Get<Bar::ViewCoinsAcquiredSmall>();
    ASSERT_NE(checkpointCoins, nullptr);
    EXPECT_EQ(checkpointCoins->description->text(), "+1")
        << "the small pop-up announces the checkpoint's coin";
    EXPECT_EQ(checkpointCoins->canvasGroup->alpha(), 1.0f);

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
    // The drone eases out, then the attempt's checkpoint coins pop up for a moment.
    auto* coins = Quorvin::Orvex::View::Get<Bar::ViewCoinsAcquired>();
    ASSERT_TRUE(world->StepUntil([&] { return coins->canvasGroup->alpha() == 1.0f; }, 3.0f));
    EXPECT_EQ(coins->description->text(), "+" + std::to_string(reached) + " Glimcoins");
    world->StepSeconds(2.0f);
    EXPECT_EQ(coins->canvasGroup->alpha(), 0.0f);
    world->StepSeconds(2.0f);
    const int32_t score = reward->data->lastDailyScore;
    EXPECT_GT(score, 0);
    EXPECT_EQ(Core::CoreMachine::Save()->Badges(), badgesBefore + reward->DailyEnergyReward());
    EXPECT_EQ(Core::CoreMachine::Save()->DailyScoreAccumulated(), score);
    EXPECT_EQ(Prefs::GetInt("dailyHighscore", 0), score);
    const std::vector<std::string> reports = Services().Reports();
    EXPECT_EQ(std::count(reports.begin(), reports.end(), std::string(BoardId) + " " + std::to_string(score)),
              1);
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

bool Active(const engine::Component* part) {
    return part != nullptr && part->gameObject()->activeInHierarchy();
}

TEST_F(Daily, TheEntryScreenFollowsTheDay) {
    struct Case {
        bool played, completed, online, signedIn;
    };
    const Case cases[] = {
        {false, false, true, true}, {false, false, false, false}, {true, false, true, true},
        {true, false, false, true}, {true, true, true, true},     {true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "played " << c.played << " completed " << c.completed
                                          << " online " << c.online << " signed in " << c.signedIn);
        Fresh();
        if (c.played) {
            Prefs::SetInt("dailyDaySeed",
                          static_cast<int32_t>(Clock::LocalMidnightTicks() / Clock::TicksPerDay));
            Prefs::SetInt("dailyPlayerScore", c.completed ? 1000000 : 1);
            Prefs::Save();
        }
        Launch([&] {
            Services().SetOnline(c.online);
            Services().SetSignIn(c.signedIn ? SimulatedGameServices::SignIn::Succeeds
                                            : SimulatedGameServices::SignIn::Fails);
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
        if (c.played) {
            EXPECT_EQ(view->dailyAd->interactable(), c.online);
        }
        EXPECT_EQ(Active(view->challengeComplete), c.completed);
        EXPECT_EQ(Active(view->tomorrowsGoal), c.completed);
        EXPECT_EQ(view->score->text(), "0/1000 = ");
        // The board's top rows only with a board to show.
        const bool board = c.online && c.signedIn;
        EXPECT_EQ(Active(view->leaderboardPreview->Button()), board);
        EXPECT_EQ(view->leaderboardPreview->rank1->text(), board ? "1. Ann 40" : "");
    }
}

// Coming back to the app on the entry screen with an unseen teaser: it plays in place of the screen, with
// the music off, once; then the screen and the menu song come back.
TEST_F(Daily, TheEntryScreenPlaysAnUnseenTeaserWhenFocusReturns) {
    Launch();
    ASSERT_TRUE(Click(ChallengesButton));
    world->Step();
    engine::VideoClip::Register("teaser0", 1.0);
    Core::Video::VideoData* data = Core::CoreMachine::Video()->data;
    data->teasers = {Core::Video::Teaser{"First", "teaser0"}};
    data->SetTeaserIndex(0);
    auto* view = Quorvin::Orvex::View::Get<Home::ViewChallenges>();
    auto refocus = [&] {
        engine::Application::SetFocus(false);
        engine::Application::SetFocus(true);
        world->Step(2);
    };
    refocus();
    EXPECT_FALSE(view->gameObject()->activeSelf());
    EXPECT_TRUE(Core::CoreMachine::Video()->player->isPlaying());
    EXPECT_EQ(Core::CoreMachine::Music()->IndexPlayingNormal(), -1);
    world->StepSeconds(1.5f);
    EXPECT_TRUE(view->gameObject()->activeSelf());
    EXPECT_TRUE(Core::CoreMachine::Save()->GetTeaserIndexSeen(0));
    EXPECT_EQ(Core::CoreMachine::Music()->IndexPlayingNormal(), 0);
    EXPECT_TRUE(scenario::InState<HomeChallengesState>());
    refocus();
    EXPECT_TRUE(view->gameObject()->activeSelf());
    EXPECT_FALSE(Core::CoreMachine::Video()->isCustomClipStarted);
}

// The statistics screen, which only a script opens: the lifetime figures, the board and back.
TEST_F(Daily, TheStatisticsScreenShowsTheLifetimeFiguresAndLeadsToTheBoard) {
    Launch();
    Core::CoreMachine* core = Core::CoreMachine::instance();
    ASSERT_NE(core->levelList, nullptr);
    std::vector<Game::LevelDefinition*>& levels = core->levelList->levels;
    ASSERT_GE(levels.size(), 2u);
    levels[0]->data.bestScore = 10;
    levels[1]->data.bestScore = 5;
    Game::RewardController* reward = Core::CoreMachine::Reward();
    reward->SetLifetimeEnergy(321);
    Core::CoreContext::distanceTraveled = 1234.9f;
    Core::CoreMachine::Save()->SetDailyScoreAccumulated(77);
    const int32_t stars = reward->ExtractStars(*levels[0]) + reward->ExtractStars(*levels[1]);

    ASSERT_TRUE(Home::HomeMachine::ActivateStats());
    world->Step();
    ASSERT_TRUE(scenario::InState<Home::HomeStatsState>());
    auto* view = Quorvin::Orvex::View::Get<Home::ViewStats>();
    const int32_t count = static_cast<int32_t>(levels.size());
    EXPECT_EQ(view->totalEnergyVal->text(), "321");
    EXPECT_EQ(view->totalDistanceVal->text(), "1234");
    EXPECT_EQ(view->definedLevelsVal->text(), "2/" + std::to_string(count));
    EXPECT_EQ(view->definedObjectivesVal->text(), std::to_string(stars) + "/" + std::to_string(count * 3));
    EXPECT_EQ(view->dailyHighscore->text(), "77");
    EXPECT_EQ(view->bestEverHighscore->text(),
              std::to_string(Core::CoreMachine::Save()->AllTimeBestDailyScore()));

    // The board, and back to the statistics; back again to the entry screen.
    ASSERT_TRUE(Click("HomeCanvas/Stats/Leaderboard"));
    world->Step();
    ASSERT_TRUE(scenario::InState<Home::HomeChallengesHighscoreState>());
    ASSERT_TRUE(Click("HomeCanvas/Highscore/Exit"));
    world->Step();
    ASSERT_TRUE(scenario::InState<Home::HomeStatsState>());
    engine::Input::FeedKey(engine::KeyCode::Escape, true);
    world->Step();
    engine::Input::FeedKey(engine::KeyCode::Escape, false);
    world->Step();
    EXPECT_TRUE(scenario::InState<HomeChallengesState>());
    // The board opened from the entry screen goes back there.
    ASSERT_TRUE(Click(HighscoreButton));
    world->Step();
    ASSERT_TRUE(Click("HomeCanvas/Highscore/Exit"));
    world->Step();
    EXPECT_TRUE(scenario::InState<HomeChallengesState>());
}

// ---- boards ----

TEST_F(Daily, TheBoardScreensWithShortEmptyLongAndHostileBoards) {
    std::vector<SimulatedGameServices::Entry> longBoard;
    for (int i = 0; i < 14; ++i)
        longBoard.push_back(Row("p" + std::to_string(i), "Pilot " + std::to_string(i), 500 - i));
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
        {"long",
         longBoard,
         {"Pilot 0", "Pilot 1", "Pilot 2", "Pilot 3", "Pilot 4", "Pilot 5", "Pilot 6", "Pilot 7", "Pilot 8",
          "Pilot 9", "Me"},
         false,
         "1. Pilot 0 500"},
        {"hostile",
         {Row("e", hostile, 90)},
         {"Eve <color=#00000000>hid"},
         false,
         "1. Eve <color=#00000000>hid 90"},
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
    EXPECT_EQ(Core::CoreMachine::Save()->Badges(),
              badges + 3 * pickups + Core::CoreMachine::Reward()->DailyEnergyReward());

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

namespace {

// The replay of an attempt is cut into segments of the video data's length; the share is the last full
// one, and the sharing page hands it over once the tail is written.
TEST_F(Daily, TheReplayIsCutIntoSegmentsAndTheLastFullOneIsShared) {
    namespace Video = Core::Video;
    Prefs::SetInt("isRecordingGameplay", 1);
    Prefs::Save();
    Launch();
    Video::VideoData* data = Core::CoreMachine::Video()->data;
    ASSERT_NE(data, nullptr);
    const float length = data->dailyRecordingLength;
    data->dailyRecordingLength = 1.5f;
    StartFromHome();
    ASSERT_TRUE(StepUntilState<GameDailyState>(*world, 4.0f));
    // Each segment's file is written before the next begins; waiting for it here keeps the gap to a frame.
    world->StepUntil(
        [] {
            if (!Video::Clip::finishingClips().empty()) engine::Mp4Recorders::WaitForEncoders();
            return false;
        },
        4.0f);
    ASSERT_TRUE(scenario::InState<GameDailyState>());
    Crash(*world, Context());
    engine::Mp4Recorders::WaitForEncoders();
    world->Step();
    data->dailyRecordingLength = length;

    const std::vector<std::string> paths = Video::Clip::clipPaths();
    ASSERT_EQ(paths.size(), 3u);
    std::vector<double> lengths;
    for (const std::string& path : paths) {
        engine::media::MediaInfo info;
        ASSERT_TRUE(engine::media::Probe(path, info)) << path;
        EXPECT_EQ(info.width, 720);
        EXPECT_TRUE(info.hasAudio);
        lengths.push_back(info.duration);
    }
    EXPECT_NEAR(lengths[0], 1.5, 0.1);
    EXPECT_NEAR(lengths[1], 1.5, 0.1);
    EXPECT_LT(lengths[2], 1.5);  // the tail cut off when the attempt ended
    EXPECT_EQ(Prefs::GetString("recorder.clipPaths"), paths[0] + "," + paths[1] + "," + paths[2]);

    ASSERT_TRUE(Click(DailyScene::ResultShare));
    ASSERT_TRUE(scenario::InState<GameDailySharingState>());
    world->Step();
    ASSERT_TRUE(Click(DailyScene::SharingReplay));
    world->Step();
    const auto& shares = engine::ShareSheet::Simulated().Records();
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares[0].files, std::vector<std::string>{paths[1]});
    EXPECT_TRUE(world->log().Contains("target " + paths[1] + "\n"));
}

}  // namespace
