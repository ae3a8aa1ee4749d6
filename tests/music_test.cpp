// The game's music as a player meets it, through the real boot: the menu song on the home screen and the
// map, a story run's stem song coming in with one track and growing with pickups and shrinking with a hit,
// music switched off and on in the pause page, and the menu song again on the result screen.
#include <gtest/gtest.h>

#include "tests/scenario_support.h"

#include <deque>
#include <fstream>
#include <optional>
#include <string>

#include "boot/states/core_scene_states.h"
#include "data/levels/level_definition.h"
#include "engine/storage/prefs.h"
#include "engine/testing/world.h"
#include "engine/ui/toggle.h"
#include "framework/views/view.h"
#include "run/player/player_entity.h"
#include "run/testing/run_scene.h"
#include "run/views/view_game_header.h"
#include "run/views/view_game_pause.h"
#include "scenes/defined/game_defined_machine.h"
#include "scenes/defined/game_defined_states.h"
#include "services/core/core_data.h"
#include "services/core/core_machine.h"
#include "services/music/music_controller.h"
#include "services/rewards/reward_controller.h"
#include "state/state_helper/state_helper.h"

namespace {

using namespace Quorvin::Orvex;
using namespace Quorvin::Orvex::Game;
using namespace Quorvin::Orvex::Game::Defined;
using Core::CoreMachine;
using Core::Audio::Music::Controller;
using engine::Prefs;
using json = nlohmann::json;
using P = RunTestCourse;

class MusicRoad : public ::testing::Test {
protected:
    MusicRoad() {
        std::ofstream(dir.path() + "/prefs.json")
            << R"({"privacyVersion": 1, "PlayedTutorial": 1, "upgrade.version": 2,
            "starTutorialWasShown": 1, "hasIntroEverBeenCompleted": 1, "pilotId": "p1"})";
        Prefs::ResetForTests();
        Prefs::Open(dir.path() + "/prefs.json");
        scenario::ResetGameStatics();
        world.emplace(engine::testing::World::Options{dir.path()});
        orvex::RegisterGame();
        world->Boot();
        world->StepUntil([] { return scenario::CoreIn<Core::CoreHomeState>(); }, 10.0f);
        world->Step(5);
        course.emplace();
        Core::CoreContext::tickets = CoreMachine::Reward()->DefinedTokens();
    }
    ~MusicRoad() override {
        world.reset();
        CoreMachine::ResetStatics();
        Prefs::ResetForTests();
    }
    template <class TState>
    static bool Story() {
        GameDefinedMachine* machine = GameDefinedMachine::instance();
        return machine != nullptr && machine->IsInForeground<TState>();
    }
    static Controller& Music() { return *CoreMachine::Music(); }
    static int Audible() {
        int n = 0;
        for (const auto& t : Music().tracks)
            if (t->isPlaying() && t->volume > 0.0f) ++n;
        return n;
    }

    // Pickups down the middle, then the goal.
    LevelDefinition& MakeLevel() {
        auto& level = levels.emplace_back();
        json first = json::array();
        for (int i = 0; i < 16; ++i) first.push_back(P::Piece("Pickup", 0, 4.0f + 3.0f * i));
        level.id = "music01";
        level.fancyName = "1";
        level.pickups = 16;
        level.size = 110.0f;
        level.definedChunks = {
            {course->AddChunk("music_a", 60.0f, first), false},
            {course->AddChunk("music_goal", 50.0f, json::array({P::Piece("Goal", 0, 30)})), false}};
        return level;
    }

    engine::testing::TempDir dir;
    std::optional<engine::testing::World> world;
    std::optional<RunTestCourse> course;
    std::deque<LevelDefinition> levels;
};

TEST_F(MusicRoad, MenuSongThenStemsThatFollowTheRun) {
    // Home: the menu song, looping.
    EXPECT_EQ(Music().IndexPlayingNormal(), 0);
    ASSERT_TRUE(Music().trackNormal->isPlaying());
    EXPECT_TRUE(Music().trackNormal->loop);
    world->StepSeconds(Music().data->songs[0].track->length() + 1.0f);
    EXPECT_TRUE(Music().trackNormal->isPlaying());

    // A story run: a random story stem song, waiting out the countdown, with one audible track.
    CoreMachine::StateHelper()->levelToPlay = &MakeLevel();
    CoreMachine::LoadDefined();
    ASSERT_TRUE(world->StepUntil([] { return Story<GameDefinedStartState>(); }, 10.0f));
    EXPECT_GE(Music().IndexPlayingStem(), 1);
    EXPECT_FALSE(Music().trackNormal->isPlaying());
    EXPECT_EQ(Music().StemStep(), 1);
    ASSERT_TRUE(world->StepUntil([] { return Story<GameDefinedState>(); }, 10.0f));
    world->Step(2);
    EXPECT_EQ(Audible(), 1);

    const int perStep = Music().data->stemStepOnEnergy;
    GameDefinedContext& c = GameDefinedMachine::instance()->context;
    const engine::Vector2 centre{540.0f, 900.0f};
    engine::Input::FeedFingerDown(1, centre);
    ASSERT_TRUE(world->StepUntil([&] { return c.run.energyPickedUp >= perStep; }, 20.0f));
    world->Step(1);
    EXPECT_EQ(Music().StemStep(), 2);
    EXPECT_EQ(Audible(), 2);
    ASSERT_TRUE(world->StepUntil([&] { return c.run.energyPickedUp >= 2 * perStep; }, 20.0f));
    world->Step(1);
    EXPECT_EQ(Music().StemStep(), 3);
    // The tracks stay in step.
    for (const auto& t : Music().tracks) EXPECT_FLOAT_EQ(t->time(), Music().tracks[0]->time());

    // A hit takes a track away and empties the pickup count.
    ++c.run.damageCount;
    world->Step(1);
    EXPECT_EQ(Music().StemStep(), 2);
    EXPECT_EQ(c.stemStepBuffer, 0);
    EXPECT_EQ(Music().data->lastStemEnergyBuffer, 0);

    // Pause: music off stops everything; on again starts a stem song.
    c.player->gameHeader->pause->onClick.Invoke();
    ASSERT_TRUE(world->StepUntil([] { return Story<GameDefinedPauseState>(); }, 2.0f));
    auto* pause = View::Get<ViewGamePause>();
    ASSERT_NE(pause, nullptr);
    pause->music->SetIsOn(false);
    EXPECT_EQ(Audible(), 0);
    EXPECT_EQ(Music().IndexPlayingStem(), Controller::NoStem);
    world->Step(10);
    EXPECT_EQ(Audible(), 0);  // the sensor does not bring it back
    pause->music->SetIsOn(true);
    EXPECT_GE(Music().IndexPlayingStem(), 1);
    EXPECT_EQ(Audible(), 1);
    pause->resume->onClick.Invoke();

    // The goal: back to the menu song.
    ASSERT_TRUE(world->StepUntil([] { return Story<GameDefinedResultState>(); }, 40.0f));
    engine::Input::FeedFingerUp(1, centre);
    world->Step(2);
    EXPECT_EQ(Music().IndexPlayingNormal(), 0);
    EXPECT_EQ(Audible(), 0);
}

}  // namespace
