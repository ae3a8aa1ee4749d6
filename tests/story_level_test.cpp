// A story level end to end from a prepared save (consent given, tutorial played): loaded through the
// core, flown with scripted touches to the goal or into a wall, graded and saved; then the ways on from
// the result screens: restart, next level, back to the map, and restarts the battery or the tokens refuse.
#include <gtest/gtest.h>

#include "engine/platform/share_sheet.h"
#include "overlay/bar_shared_views.h"
#include "overlay/bar_tickets_page.h"
#include "tests/scenario_support.h"

#include <deque>
#include <fstream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/game.h"
#include "boot/states/core_scene_states.h"
#include "data/levels/level_definition.h"
#include "data/run/game_settings.h"
#include "data/run/reward_profile.h"
#include "engine/animation/animator.h"
#include "engine/assets/assets.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/loop/time.h"
#include "engine/media/media.h"
#include "engine/platform/mp4_recorder.h"
#include "engine/platform/share_sheet.h"
#include "engine/render/material.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/prefs.h"
#include "engine/testing/world.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "framework/behaviours/material_colors.h"
#include "framework/localisation/localized.h"
#include "framework/time/time_provider.h"
#include "framework/views/view.h"
#include "run/laser/global_laser.h"
#include "run/player/player_entity.h"
#include "run/testing/run_scene.h"
#include "run/views/camera_effects.h"
#include "run/views/view_game_pause.h"
#include "scenes/defined/defined_scene.h"
#include "scenes/defined/game_defined_machine.h"
#include "scenes/defined/game_defined_states.h"
#include "services/ads/ads.h"
#include "services/core/core_context.h"
#include "services/core/core_machine.h"
#include "services/iap/iap.h"
#include "services/rewards/reward_controller.h"
#include "services/video/recording_service.h"
#include "services/video/video_controller.h"
#include "services/video/video_recorder.h"
#include "state/battery/battery_controller.h"
#include "state/settings/settings_controller.h"
#include "state/state_helper/state_helper.h"

namespace {

using namespace Quorvin::Orvex;
using namespace Quorvin::Orvex::Game;
using namespace Quorvin::Orvex::Game::Defined;
using Core::CoreMachine;
using engine::Prefs;
using json = nlohmann::json;
using P = RunTestCourse;

class StoryLevel : public ::testing::Test {
protected:
    StoryLevel() {
        std::ofstream(dir.path() + "/prefs.json")
            << R"({"privacyVersion": 1, "PlayedTutorial": 1, "upgrade.version": 2, "starTutorialWasShown": 1})";
        Prefs::ResetForTests();
        Prefs::Open(dir.path() + "/prefs.json");
        scenario::ResetGameStatics();
        world.emplace(engine::testing::World::Options{dir.path()});
        orvex::RegisterGame();
        world->Boot();
        world->StepUntil([] { return Current<Core::CoreHomeState>(); }, 10.0f);
        course.emplace();
        // The map restores the restart tokens when it starts; these runs skip the map.
        Core::CoreContext::tickets = CoreMachine::Reward()->DefinedTokens();
    }
    ~StoryLevel() override {
        world.reset();
        CoreMachine::ResetStatics();
        Prefs::ResetForTests();
    }

    template <class TState>
    static bool Current() {
        CoreMachine* core = CoreMachine::instance();
        return core != nullptr && core->IsInForeground<TState>();
    }
    template <class TState>
    static bool Story() {
        GameDefinedMachine* machine = GameDefinedMachine::instance();
        return machine != nullptr && machine->IsInForeground<TState>();
    }

    // A level of two chunks: pickups, then the goal (or a wall across the line the drone flies on).
    LevelDefinition& MakeLevel(const std::string& id, bool wall) {
        auto& level = levels.emplace_back();
        json first = json::array({P::Piece("Pickup", 0, 8), P::Piece("Pickup", 0, 14)});
        if (wall)
            for (float x = -3.0f; x <= 3.0f; x += 1.0f) first.push_back(P::Piece("ObstacleBlock", x, 20));
        level.id = id;
        level.fancyName = "7";
        level.pickups = 2;
        level.size = 60.0f;
        level.definedChunks = {
            {course->AddChunk(id + "_a", 30.0f, first), false},
            {course->AddChunk(id + "_goal", 30.0f, json::array({P::Piece("Goal", 0, 15)})), false}};
        return level;
    }

    // Loads the level through the core and flies it, a finger on the screen, until a result screen.
    void Fly(LevelDefinition& level) {
        CoreMachine::StateHelper()->levelToPlay = &level;
        CoreMachine::LoadDefined();
        ASSERT_TRUE(world->StepUntil([] { return Story<GameDefinedState>(); }, 10.0f));
        const engine::Vector2 centre{540.0f, 900.0f};
        engine::Input::FeedFingerDown(1, centre);
        ASSERT_TRUE(world->StepUntil(
            [] { return Story<GameDefinedResultState>() || Story<GameDefinedResultStateFailed>(); }, 60.0f));
        engine::Input::FeedFingerUp(1, centre);
        world->StepSeconds(2.0f);  // the fly-on
    }

    static void Click(const char* path) {
        ASSERT_EQ(engine::ui::ClickPath(path), engine::ui::ClickResult::Clicked) << path;
    }
    static int Charge() { return CoreMachine::Battery()->Charge(); }
    // Copies of the sound `name` playing in the level scene.
    static int PlayingCopies(std::string_view name) {
        std::vector<engine::GameObject*> roots;
        engine::SceneManager::GetActiveScene()->GetRootGameObjects(roots);
        int playing = 0;
        for (engine::GameObject* root : roots)
            for (engine::AudioSource* source : root->GetComponentsInChildren<engine::AudioSource>())
                playing += source->gameObject()->name() == name && source->isPlaying();
        return playing;
    }

    engine::testing::TempDir dir;
    std::optional<engine::testing::World> world;
    std::optional<RunTestCourse> course;
    std::deque<LevelDefinition> levels;
};

TEST_F(StoryLevel, TheSharingPagesPictureButtonsShareTheResultPicture) {
    LevelDefinition& level = MakeLevel("story_test_share", false);
    Fly(level);
    ASSERT_TRUE(Story<GameDefinedResultState>());
    ASSERT_EQ(engine::testing::Click(DefinedScene::ResultShare), engine::ui::ClickResult::Clicked);
    world->Step(2);
    ASSERT_TRUE(Story<GameDefinedSharingState>());
    engine::ShareSheet::Simulated().ClearRecords();
    struct Row {
        const char* button;
        std::pair<int, int> size;
    } rows[] = {{"DefinedUI/ViewGameSharing/ShareSquare", {720, 720}},
                {"DefinedUI/ViewGameSharing/ShareTall", {720, 1280}},
                {"DefinedUI/ViewGameSharing/ShareWide", {1200, 630}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.button);
        const size_t before = engine::ShareSheet::Simulated().Records().size();
        ASSERT_EQ(engine::testing::Click(row.button), engine::ui::ClickResult::Clicked);
        // Captured at the end of the frame, then handed over with the share text.
        world->Step(2);
        const auto& records = engine::ShareSheet::Simulated().Records();
        ASSERT_EQ(records.size(), before + 1);
        EXPECT_EQ(records.back().texts, std::vector<std::string>{"Ombrel Tessmark - Cirrovane"});
        ASSERT_EQ(records.back().imageSizes.size(), 1u);
        EXPECT_EQ(records.back().imageSizes[0], row.size);
    }
}

TEST_F(StoryLevel, VictoryIsGradedPaidAndSavedOnceThenNextLevelLoads) {
    LevelDefinition& level = MakeLevel("story_test_1", false);
    LevelDefinition& next = MakeLevel("story_test_2", false);
    level.nextLevel = &next;
    level.glimcoinBonus = 4;
    const int coinsBefore = Prefs::GetInt("walletCoins");
    Fly(level);
    ASSERT_TRUE(Story<GameDefinedResultState>());

    const auto record = json::parse(Prefs::GetString("story_test_1"));
    EXPECT_EQ(record["state"], static_cast<int>(LevelState::Completed));
    EXPECT_TRUE(record["allPickups"]);
    EXPECT_TRUE(record["isGlimcoinBonusAwarded"]);
    EXPECT_FLOAT_EQ(record["bestDistance"].get<float>(), 60.0f);
    EXPECT_GT(record["bestScore"].get<int>(), 60);
    EXPECT_EQ(Prefs::GetInt("walletCoins"), coinsBefore + 4);
    EXPECT_EQ(Core::CoreContext::walletCoins, coinsBefore + 4);
    EXPECT_EQ(Prefs::GetInt("definedVictories"), 1);
    EXPECT_EQ(Prefs::GetInt("definedFailStreak"), 0);
    EXPECT_EQ(CoreMachine::StateHelper()->LastKnownStargrade(), 3);
    // The bonus is announced by the shared coin pop-up, which goes again by itself.
    auto* popUp = View::Get<Bar::ViewCoinsAcquired>();
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(popUp->description->text(), "+4 Glimcoins");
    world->StepSeconds(2.5f);
    EXPECT_EQ(popUp->canvasGroup->alpha(), 0.0f);

    // Back from a page: nothing is counted or paid again.
    GameDefinedMachine::instance()->ActivateBehaviour<GameDefinedBarState>();
    GameDefinedMachine::instance()->GetBehaviourInstance<GameDefinedResultState>()->Return();
    EXPECT_EQ(Prefs::GetInt("definedVictories"), 1);
    EXPECT_EQ(Prefs::GetInt("walletCoins"), coinsBefore + 4);

    const int charge = Charge();
    Click(DefinedScene::ResultNext);
    EXPECT_EQ(Charge(), charge - CoreMachine::Battery()->data->startingPowerCost);
    ASSERT_TRUE(world->StepUntil(
        [&] { return Story<GameDefinedState>() && CoreMachine::StateHelper()->levelToPlay == &next; },
        10.0f));
}

TEST_F(StoryLevel, CrashRaisesTheFailStreakAndRestartCostsOneStart) {
    CoreMachine::Battery();
    engine::Assets::Load<GameSettings>("GameSettings")->energyPenaltyOnObstacle = 100.0f;
    LevelDefinition& level = MakeLevel("story_test_wall", true);
    Fly(level);
    ASSERT_TRUE(Story<GameDefinedResultStateFailed>());
    EXPECT_EQ(Prefs::GetInt("definedFailStreak"), 1);
    const auto record = json::parse(Prefs::GetString("story_test_wall"));
    EXPECT_NE(record["state"], static_cast<int>(LevelState::Completed));
    EXPECT_TRUE(record["allPickups"]);

    // A page visit does not count another failure, but the screen sounds as it comes back.
    const int failing = PlayingCopies("Failing");
    GameDefinedMachine::instance()->GetBehaviourInstance<GameDefinedResultStateFailed>()->Return();
    EXPECT_EQ(Prefs::GetInt("definedFailStreak"), 1);
    EXPECT_EQ(PlayingCopies("Failing"), failing + 1);

    const int charge = Charge();
    const int tokens = CoreMachine::Reward()->DefinedTokens();
    Click(DefinedScene::FailedRestart);
    EXPECT_EQ(Charge(), charge - CoreMachine::Battery()->data->startingPowerCost);
    EXPECT_EQ(Prefs::GetInt("definedTokens"), tokens - CoreMachine::Reward()->DefinedTokensCost());
    EXPECT_TRUE(world->StepUntil([] { return Story<GameDefinedStartState>(); }, 2.0f));
}

TEST_F(StoryLevel, RefusedRestartCostsNothing) {
    engine::Assets::Load<GameSettings>("GameSettings")->energyPenaltyOnObstacle = 100.0f;
    LevelDefinition& level = MakeLevel("story_test_refused", true);
    Fly(level);
    ASSERT_TRUE(Story<GameDefinedResultStateFailed>());

    // Too few tokens, battery enough: neither the charge nor the tokens go.
    CoreMachine::Reward()->data->definedTokensCost = 3;
    Core::CoreContext::tickets = 2;
    const int charge = Charge();
    ASSERT_GE(charge, CoreMachine::Battery()->data->startingPowerCost);
    Click(DefinedScene::FailedRestart);
    EXPECT_EQ(Charge(), charge);
    EXPECT_EQ(Core::CoreContext::tickets, 2);
    EXPECT_FALSE(Story<GameDefinedResetState>());
    // The tickets page offers its ways out; closed, it gives the result screen back.
    ASSERT_TRUE(scenario::InState<Quorvin::Orvex::Bar::BarAskTicketsState>());
    Click("ViewNoTicketsCanvas/ViewNoTickets/Card/Back2");
    EXPECT_TRUE(Story<GameDefinedResultStateFailed>());
    EXPECT_EQ(Core::CoreContext::tickets, 2);
    // Closed by the device's back key, too: the one press closes the page and does not also leave the
    // screen below for the map.
    Click(DefinedScene::FailedRestart);
    ASSERT_TRUE(scenario::InState<Quorvin::Orvex::Bar::BarAskTicketsState>());
    engine::Input::FeedKey(engine::KeyCode::Escape, true);
    world->Step();
    engine::Input::FeedKey(engine::KeyCode::Escape, false);
    world->Step(3);
    EXPECT_TRUE(Story<GameDefinedResultStateFailed>()) << scenario::MachineStates();

    // Tokens enough, battery empty: the tokens stay.
    Core::CoreContext::tickets = 5;
    CoreMachine::Battery()->SetCharge(0);
    GameDefinedMachine::instance()->ActivateBehaviour<GameDefinedResultStateFailed>();
    Click(DefinedScene::FailedRestart);
    EXPECT_EQ(Charge(), 0);
    EXPECT_EQ(Core::CoreContext::tickets, 5);
    EXPECT_FALSE(Story<GameDefinedResetState>());
}

TEST_F(StoryLevel, LevelSelectGoesBackToTheMap) {
    LevelDefinition& level = MakeLevel("story_test_map", false);
    Fly(level);
    ASSERT_TRUE(Story<GameDefinedResultState>());
    Click(DefinedScene::ResultLevelSelect);
    EXPECT_TRUE(world->StepUntil([] { return Current<Core::CoreMapState>(); }, 5.0f));
    EXPECT_EQ(CoreMachine::StateHelper()->levelToPlay, &level);
}

// ---- what the level scene wires ----

// Every power-up of a story level gives the camera's pickup feedback, and the star switches the music to
// its invulnerable snapshot, flown through the level scene the boot loads.
TEST_F(StoryLevel, PowerUpsGiveCameraFeedbackAndTheStarSwitchesTheMusic) {
    auto& level = levels.emplace_back();
    level.id = "powerups";
    level.fancyName = "7";
    level.size = 90.0f;
    level.definedChunks = {
        {course->AddChunk(
             "powerups_a", 60.0f,
             json::array({P::Piece("Shield", 0, 10), P::Piece("Star", 0, 25), P::Piece("Life", 0, 40)})),
         false},
        {course->AddChunk("powerups_goal", 30.0f, json::array({P::Piece("Goal", 0, 15)})), false}};
    CoreMachine::StateHelper()->levelToPlay = &level;
    CoreMachine::LoadDefined();
    ASSERT_TRUE(world->StepUntil([] { return Story<GameDefinedState>(); }, 10.0f));
    PlayerEntity* player = GameDefinedMachine::instance()->player;
    ASSERT_NE(player->cameraEffects, nullptr);
    engine::Animator* camera = player->cameraEffects->animator;
    ASSERT_NE(camera, nullptr);
    std::shared_ptr<engine::AudioMixer> mixer = engine::AudioMixer::Find("GameMixer");
    ASSERT_NE(mixer, nullptr);
    const int before = camera->TriggerCount("CollectPickup");
    bool invulnerableMusic = false;
    // What the player sees on the drone: the shield's bubble while it is up, the star's glow while
    // the star lasts.
    engine::Transform* bubble = player->drone->Find("Shield/Bubble");
    engine::Transform* aura = player->droneEffectsAnimator->transform()->Find("StarAura");
    ASSERT_NE(bubble, nullptr);
    ASSERT_NE(aura, nullptr);
    bool bubbleSeen = false, auraSeen = false;
    const engine::Vector2 centre{540.0f, 900.0f};
    engine::Input::FeedFingerDown(1, centre);
    world->StepUntil(
        [&] {
            bubbleSeen = bubbleSeen || (player->shielded() && bubble->gameObject()->activeInHierarchy());
            auraSeen = auraSeen || (player->hasStar() && aura->gameObject()->activeInHierarchy());
            invulnerableMusic = invulnerableMusic || (mixer->currentSnapshot() != nullptr &&
                                                      mixer->currentSnapshot()->name() == "Invulnerable");
            return Story<GameDefinedResultState>() || Story<GameDefinedResultStateFailed>();
        },
        60.0f);
    engine::Input::FeedFingerUp(1, centre);
    EXPECT_EQ(camera->TriggerCount("CollectPickup") - before, 3);
    EXPECT_TRUE(invulnerableMusic);
    EXPECT_TRUE(bubbleSeen);
    EXPECT_TRUE(auraSeen);
}

// The level's laser hums through the game's mixer, and the drone's tint blender works on its body.
TEST_F(StoryLevel, TheLaserHumsThroughTheMixerAndTheDroneTintIsOnItsBody) {
    LevelDefinition& level = MakeLevel("wired", false);
    CoreMachine::StateHelper()->levelToPlay = &level;
    CoreMachine::LoadDefined();
    ASSERT_TRUE(world->StepUntil([] { return Story<GameDefinedState>(); }, 10.0f));
    GlobalLaser* laser = GlobalLaser::instance.Get();
    ASSERT_NE(laser, nullptr);
    ASSERT_NE(laser->audioMixer, nullptr);
    float idle = 1.0f;
    laser->SetLaserEnabled(true);
    ASSERT_TRUE(laser->audioMixer->GetFloat("LaserIdle", idle));
    EXPECT_EQ(idle, 0.0f);
    laser->SetLaserEnabled(false);
    laser->audioMixer->GetFloat("LaserIdle", idle);
    EXPECT_EQ(idle, -80.0f);

    // A quit text whose key is missing reads N/A.
    auto* pause = View::Get<ViewGamePause>();
    ASSERT_NE(pause, nullptr);
    pause->SetQuitText("no.such.quit.key");
    EXPECT_EQ(pause->quitText->text(), "N/A");

    MaterialColorBlender* tint = GameDefinedMachine::instance()->player->droneMaterialColorBlender;
    ASSERT_NE(tint, nullptr);
    ASSERT_NE(tint->material, nullptr);
    tint->blend1Value = 1.0f;
    world->Step(1);
    const engine::Color shown = tint->material->GetColor(tint->stringName);
    EXPECT_EQ(shown.r, tint->color1.r);
    EXPECT_EQ(shown.g, tint->color1.g);
    EXPECT_EQ(shown.b, tint->color1.b);
}

}  // namespace

// The replay of a level: filmed from the run's cameras into a real MP4 that leaves out the pause, and
// shared from the sharing page once it is written.
TEST_F(StoryLevel, TheReplayIsARealClipWithoutThePauseAndTheSharingPageSharesIt) {
    namespace Video = Core::Video;
    CoreMachine::Settings()->SetReplay(true);
    LevelDefinition& level = MakeLevel("story_replay", false);
    CoreMachine::StateHelper()->levelToPlay = &level;
    CoreMachine::LoadDefined();
    ASSERT_TRUE(world->StepUntil([] { return !Video::Clip::activeClips().empty(); }, 10.0f));
    const double started = engine::Time::realtimeSinceStartupAsDouble();
    const engine::Vector2 centre{540.0f, 900.0f};
    engine::Input::FeedFingerDown(1, centre);
    world->StepSeconds(0.5f);
    Click(DefinedScene::PauseButton);
    ASSERT_TRUE(Story<GameDefinedPauseState>());
    const double paused = engine::Time::realtimeSinceStartupAsDouble();
    world->StepSeconds(1.5f);
    Click(DefinedScene::PauseResume);
    const double resumed = engine::Time::realtimeSinceStartupAsDouble();
    engine::Mp4Recorders::SetHoldFinishes(true);  // a slow phone: the file is still being written at the end
    ASSERT_TRUE(world->StepUntil([] { return Story<GameDefinedResultState>(); }, 60.0f));
    const double ended = engine::Time::realtimeSinceStartupAsDouble();
    engine::Input::FeedFingerUp(1, centre);
    EXPECT_FALSE(CoreMachine::Video()->RecordingService()->IsCurrentlyRecording());

    // The page opens at once; its replay button waits for the written file.
    world->StepSeconds(1.0f);
    Click(DefinedScene::ResultShare);
    ASSERT_TRUE(Story<GameDefinedSharingState>());
    world->Step();
    EXPECT_FALSE(engine::ui::ClickPath("DefinedUI/ViewGameSharing/ShareReplay") ==
                 engine::ui::ClickResult::Clicked);
    engine::Mp4Recorders::WaitForEncoders();
    engine::Mp4Recorders::ReleaseFinishes();
    ASSERT_TRUE(Video::Recorder::HasClipToShare());
    world->Step();
    Click("DefinedUI/ViewGameSharing/ShareReplay");
    world->Step();
    const auto& shares = engine::ShareSheet::Simulated().Records();
    ASSERT_EQ(shares.size(), 1u);
    const std::string clip = Video::Recorder::GetSharePath();
    EXPECT_EQ(shares[0].files, std::vector<std::string>{clip});
    ASSERT_TRUE(shares[0].result.has_value());
    EXPECT_TRUE(shares[0].result->ok());

    engine::media::MediaInfo info;
    ASSERT_TRUE(engine::media::Probe(clip, info));
    EXPECT_EQ(info.width, 720);
    EXPECT_EQ(info.height, 1280);
    EXPECT_NEAR(info.frameRate, 30.0, 0.01);
    EXPECT_NEAR(info.duration, (paused - started) + (ended - resumed), 0.1);
    EXPECT_TRUE(info.hasAudio);
    EXPECT_EQ(info.audioSampleRate, 44100);
    EXPECT_EQ(info.audioChannels, 1);
}
