// The endless mode end to end from a prepared save (consent given, tutorial played, the jet bought):
// loaded through the core's loader onto a course of test chunks, flown until it crashes, scored, and
// restarted through its advertising rounds. The clock's ramp, the power-up plan, the segments, the jet's
// stored cooldown across the jet and a pause, the bests stored once and the bonus of a watched video
// acting on the next run.
#include <gtest/gtest.h>

#include "tests/scenario_support.h"

#include <cmath>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/game.h"
#include "boot/states/core_scene_states.h"
#include "data/run/game_settings.h"
#include "data/run/gameplay_chunk.h"
#include "data/run/reward_ad.h"
#include "data/triggers/trigger.h"
#include "engine/assets/assets.h"
#include "engine/input/input.h"
#include "engine/storage/prefs.h"
#include "engine/testing/world.h"
#include "engine/ui/event_system.h"
#include "framework/time/time_provider.h"
#include "framework/views/view.h"
#include "run/player/player_entity.h"
#include "run/testing/run_scene.h"
#include "run/views/view_game_rewarded_ad.h"
#include "scenes/endless/endless_scene.h"
#include "scenes/endless/game_endless_machine.h"
#include "scenes/endless/game_endless_states.h"
#include "services/core/core_machine.h"

namespace {

using namespace Quorvin::Orvex;
using namespace Quorvin::Orvex::Game;
using namespace Quorvin::Orvex::Game::Endless;
using Core::CoreMachine;
using engine::Prefs;
using json = nlohmann::json;
using P = RunTestCourse;
using Spawn = Quorvin::Orvex::Game::Endless::PowerupSpawn;

// The course the runs fly: what each tier deals.
enum class Course {
    Open,         // pickups only: nothing ever hits
    LifeThenWall  // a Life, then walls across the line the drone flies
};

class EndlessMode : public ::testing::Test {
protected:
    explicit EndlessMode(json prefs = json::object()) {
        json seed = {
            {"privacyVersion", 1}, {"PlayedTutorial", 1}, {"upgrade.version", 2}, {"tierJetDuration", 1}};
        seed.update(prefs);
        scenario::SeedPrefs(dir.path(), seed);
        scenario::Launch(world, dir.path());
        EXPECT_TRUE(world->StepUntil([] { return scenario::CoreIn<Core::CoreHomeState>(); }, 10.0f));
        course.emplace();
    }
    ~EndlessMode() override {
        world.reset();
        CoreMachine::ResetStatics();
        Prefs::ResetForTests();
    }

    // The content's settings stream `kind` from now on.
    void UseCourse(Course kind) {
        GameSettings* settings =
            const_cast<GameSettings*>(engine::Assets::Load<GameSettings>("GameSettings"));
        json open = json::array();
        for (float z = 3.0f; z < 30.0f; z += 3.0f) open.push_back(P::Piece("Pickup", 1.5f, z));
        const GameplayChunkTemplate* openChunk = course->AddChunk("endless_open", 30.0f, open, 0);
        settings->allChunks = {openChunk};
        settings->tierDefinitions = {{30.0f, 0, 0}};
        if (kind == Course::LifeThenWall) {
            json life = json::array({P::Piece("Life", 0.0f, 10.0f), P::Piece("Pickup", 1.5f, 20.0f)});
            json wall = json::array({P::Piece("Pickup", 1.5f, 5.0f)});
            for (float x = -3.0f; x <= 3.0f; x += 1.0f) wall.push_back(P::Piece("ObstacleBlock", x, 20.0f));
            settings->allChunks = {course->AddChunk("endless_life", 30.0f, life, 0),
                                   course->AddChunk("endless_wall", 60.0f, wall, 1)};
            settings->tierDefinitions = {{30.0f, 0, 0}, {60.0f, 1, 1}};
        }
    }

    // Loads the mode through the core, as the game's loader does, until the run flies.
    void Start(Course kind) {
        UseCourse(kind);
        CoreMachine::LoadEndless();
        ASSERT_TRUE(world->StepUntil([] { return In<GameEndlessState>(); }, 10.0f))
            << scenario::MachineStates();
    }

    template <class TState>
    static bool In() {
        GameEndlessMachine* machine = GameEndlessMachine::instance();
        return machine != nullptr && machine->IsInForeground<TState>();
    }
    static GameEndlessContext& Context() { return GameEndlessMachine::instance()->context; }
    static PlayerEntity& Player() { return *Context().player; }
    template <class TState>
    static TState* State() {
        return GameEndlessMachine::instance()->GetBehaviourInstance<TState>();
    }

    // Keeps the drone from drain and hits for a while (nothing else of the run changes).
    static void Untouchable() { Context().run.invulnerableEnds = 1.0e9f; }
    static void Touchable() { Context().run.invulnerableEnds = 0.0f; }

    static void Click(const char* path) {
        ASSERT_EQ(engine::ui::ClickPath(path), engine::ui::ClickResult::Clicked)
            << path << " (" << scenario::MachineStates() << ")";
    }

    engine::testing::TempDir dir;
    std::optional<engine::testing::World> world;
    std::optional<RunTestCourse> course;
};

// ---- the clock's ramp ----

TEST_F(EndlessMode, RampSpeedsTheClockUpAlongTheCurveAndEachRunStartsAgain) {
    Start(Course::Open);
    Untouchable();
    // The authored ramp: linear from 1 to 2 over 120 s of play; engine time, whatever the clock's speed.
    struct Row {
        float at;
        float scale;
    } rows[] = {{1.0f, 1.0f + 1.0f / 120.0f},
                {10.0f, 1.0f + 10.0f / 120.0f},
                {30.0f, 1.25f},
                {60.0f, 1.5f},
                {120.0f, 2.0f},
                {150.0f, 2.0f}};
    float played = 0.0f;
    for (const Row& row : rows) {
        world->StepSeconds(row.at - played);
        played = row.at;
        ASSERT_TRUE(In<GameEndlessState>()) << row.at;
        EXPECT_NEAR(Context().timeScale, row.scale, 2e-3f) << "after " << row.at << " s";
        EXPECT_FLOAT_EQ(TimeProvider::timeScale, Context().timeScale);
    }
    // A pause runs at normal speed and resuming picks the ramp up where it was.
    const float before = Context().timeScale;
    Click(EndlessScene::PauseButton);
    world->Step();
    ASSERT_TRUE(In<GameEndlessPauseState>());
    EXPECT_FLOAT_EQ(TimeProvider::timeScale, 1.0f);
    world->StepSeconds(5.0f);
    EXPECT_FLOAT_EQ(Context().timeScale, before) << "the ramp stands still in the pause";
    Click(EndlessScene::PauseResume);
    world->Step();
    EXPECT_FLOAT_EQ(TimeProvider::timeScale, 2.0f);
    // Restarting from the pause starts the ramp from 1.
    Click(EndlessScene::PauseButton);
    world->Step();
    Click(EndlessScene::PauseRestart);
    ASSERT_TRUE(world->StepUntil([] { return In<GameEndlessState>(); }, 2.0f));
    EXPECT_LT(Context().timeScale, 1.001f);
    EXPECT_LT(Context().unscaledTimePassed, 0.1f);
}

// ---- the power-up plan ----

TEST_F(EndlessMode, PowerupPlanPlacesOnePowerupPerTypeAndWaitsForPickups) {
    Start(Course::Open);
    Untouchable();
    GameEndlessContext& c = Context();
    ASSERT_EQ(c.powerupSpawns.size(), 3u) << "one entry per power-up type";
    for (Spawn& entry : c.powerupSpawns) entry.distance = Player().Distance() + 40.0f;

    auto onCourse = [&c](TriggerType type) {
        int n = 0;
        for (const GameplayChunk* chunk : c.course.gameplay)
            for (const Trigger* trigger : chunk->temporaryTriggers()) n += trigger->type == type ? 1 : 0;
        return n;
    };
    world->StepSeconds(4.0f);
    for (TriggerType type : {TriggerType::Shield, TriggerType::Star, TriggerType::Life})
        EXPECT_EQ(onCourse(type), 1) << TriggerTypeName(type);
    // Each entry moved on by a fresh interval of its upgrade (at least the tier's shortest).
    for (const Spawn& entry : c.powerupSpawns) EXPECT_GT(entry.distance, 40.0f + 300.0f);

    // Due again at once: no second one while the first is still on the course.
    for (Spawn& entry : c.powerupSpawns) entry.distance = 0.0f;
    world->StepSeconds(0.5f);
    for (TriggerType type : {TriggerType::Shield, TriggerType::Star, TriggerType::Life})
        EXPECT_LE(onCourse(type), 1) << TriggerTypeName(type);

    // A chunk without pickups leaves the entry waiting.
    GameplayChunk* bare = c.course.pool->Get<GameplayChunk>("jetEnd");
    for (Trigger* t : bare->triggers)
        t->type = t->type == TriggerType::Pickup ? TriggerType::Obstacle : t->type;
    c.course.gameplay.clear();
    c.powerupSpawns = {{0.0f, TriggerType::Life}};
    PlacePowerups(c, *bare);
    EXPECT_TRUE(bare->temporaryTriggers().empty());
    EXPECT_FLOAT_EQ(c.powerupSpawns[0].distance, 0.0f);
    // Nor a shield while the drone wears one.
    Player().CollectShield();
    c.powerupSpawns = {{0.0f, TriggerType::Shield}};
    GameplayChunk* open = c.course.pool->Get<GameplayChunk>("endless_open");
    PlacePowerups(c, *open);
    EXPECT_TRUE(open->temporaryTriggers().empty());
}

// ---- segments, the crash and the result ----

TEST_F(EndlessMode, SegmentsAreGainedAndLostThenTheCrashStoresTheBestsOnce) {
    Start(Course::LifeThenWall);
    GameEndlessContext& c = Context();
    EXPECT_EQ(c.run.maxHealth, 1) << "as many segments as the start health";
    ASSERT_TRUE(world->StepUntil([&c] { return c.run.maxHealth == 2; }, 10.0f)) << "the Life adds a segment";
    EXPECT_FLOAT_EQ(c.run.health, 2.0f);
    ASSERT_TRUE(world->StepUntil([&c] { return c.run.maxHealth == 1; }, 10.0f)) << "the wall takes it";
    EXPECT_LE(c.run.health, 1.0f);
    ASSERT_TRUE(world->StepUntil([] { return In<GameEndlessResultState>(); }, 30.0f))
        << "the next wall ends it";
    const float crashDistance = c.outcome.distance;
    const int32_t crashEnergy = c.outcome.energy;
    EXPECT_FLOAT_EQ(TimeProvider::timeScale, 1.0f);

    // The glide goes on, the stored bests are the crash's.
    world->StepSeconds(2.0f);
    EXPECT_GT(Player().Distance(), crashDistance + 1.0f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat(kBestDistanceKey), crashDistance);
    EXPECT_EQ(Prefs::GetInt(kBestEnergyKey), crashEnergy);
    const int32_t score = c.Score(crashEnergy, crashDistance);
    EXPECT_EQ(Prefs::GetInt(kHighscoreKey), score);
    EXPECT_EQ(State<GameEndlessResultState>()->roundScore, score);

    // Back from a page: shown again, nothing stored again (the glide's distance would be more).
    State<GameEndlessResultState>()->Return();
    world->Step();
    EXPECT_FLOAT_EQ(Prefs::GetFloat(kBestDistanceKey), crashDistance);
    EXPECT_EQ(State<GameEndlessResultState>()->roundScore, score);

    // A worse run stores nothing.
    Prefs::SetFloat(kBestDistanceKey, 1.0e6f);
    Prefs::SetInt(kHighscoreKey, 1000000);
    Click(EndlessScene::ResultRestart);
    ASSERT_TRUE(world->StepUntil([] { return In<GameEndlessState>(); }, 10.0f)) << scenario::MachineStates();
    EXPECT_EQ(c.run.maxHealth, 1);
    ASSERT_TRUE(world->StepUntil([] { return In<GameEndlessResultState>(); }, 30.0f));
    EXPECT_FLOAT_EQ(Prefs::GetFloat(kBestDistanceKey), 1.0e6f);
    EXPECT_FALSE(State<GameEndlessResultState>()->newBestDistance);

    Click(EndlessScene::ResultQuit);
    EXPECT_TRUE(world->StepUntil([] { return scenario::CoreIn<Core::CoreHomeState>(); }, 10.0f));
    EXPECT_FLOAT_EQ(TimeProvider::timeScale, 1.0f);
}

// ---- the jet and its stored cooldown ----

TEST_F(EndlessMode, JetCooldownCarriesAcrossTheJetAPauseAndTheNextRun) {
    Start(Course::Open);
    Untouchable();
    GameEndlessContext& c = Context();
    const float cooldown = c.powerupCooldown;
    ASSERT_GT(cooldown, 10.0f);
    world->StepSeconds(3.0f);
    Click(EndlessScene::JetButton);
    ASSERT_TRUE(In<GameEndlessJetState>());
    EXPECT_TRUE(Player().hasJet());
    EXPECT_FLOAT_EQ(Prefs::GetFloat(kRemainingPowerupCooldownKey), cooldown) << "stored as play is left";

    // A pause in the jet resumes into play with the jet's timer still running.
    world->StepSeconds(1.0f);
    engine::Input::FeedKey(engine::KeyCode::Escape, true);
    engine::Input::FeedKey(engine::KeyCode::Escape, false);
    world->Step();
    ASSERT_TRUE(In<GameEndlessPauseState>());
    Click(EndlessScene::PauseResume);
    world->Step();
    ASSERT_TRUE(In<GameEndlessState>());
    EXPECT_TRUE(Player().hasJet());
    // The cooldown counts from here, the time it had when the jet was fired.
    EXPECT_NEAR(c.powerupReadyTime - c.run.gameTime, cooldown, 0.1f);
    ASSERT_TRUE(world->StepUntil([] { return !Player().hasJet(); }, 10.0f));

    // A pause with some cooldown left gives exactly that back.
    world->StepSeconds(2.0f);
    const float left = c.powerupReadyTime - c.run.gameTime;
    Click(EndlessScene::PauseButton);
    world->StepSeconds(3.0f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat(kRemainingPowerupCooldownKey), left);
    Click(EndlessScene::PauseResume);
    EXPECT_NEAR(c.powerupReadyTime - c.run.gameTime, left, 1e-3f);

    // A stored value longer than the cooldown is cut to it, and the next run starts with what was stored.
    Click(EndlessScene::PauseButton);
    Prefs::SetFloat(kRemainingPowerupCooldownKey, cooldown * 3.0f);
    Click(EndlessScene::PauseResume);
    EXPECT_NEAR(c.powerupReadyTime - c.run.gameTime, cooldown, 1e-3f);
    Click(EndlessScene::PauseButton);
    Prefs::SetFloat(kRemainingPowerupCooldownKey, 4.0f);
    Click(EndlessScene::PauseRestart);
    ASSERT_TRUE(world->StepUntil([] { return In<GameEndlessState>(); }, 2.0f));
    EXPECT_NEAR(c.powerupReadyTime - c.run.gameTime, 4.0f, 0.05f);
}

// ---- the advertising rounds ----

class EndlessAds : public EndlessMode {
protected:
    EndlessAds() : EndlessMode({{kRewardedAdCooldownRoundsKey, 1}, {kInterstitialCooldownRoundsKey, 1}}) {}

    void CrashAndRestart() {
        Touchable();
        ASSERT_TRUE(world->StepUntil([] { return In<GameEndlessResultState>(); }, 30.0f))
            << scenario::MachineStates();
        Click(EndlessScene::ResultRestart);
    }
};

TEST_F(EndlessAds, WatchedOfferActsOnTheNextRunThenTheInterstitialComes) {
    Start(Course::LifeThenWall);
    GameEndlessContext& c = Context();
    EXPECT_EQ(c.rewardedAdCooldownRounds, 1) << "read from the store";
    const AdReward* lessDrain = engine::Assets::Load<AdReward>("LessEnergyDrain");
    c.adRewards = {lessDrain};

    // The granted-bonus pop-up stays out of sight until a bonus is granted.
    ViewGameAquiredAdReward* granted = View::Get<ViewGameAquiredAdReward>();
    ASSERT_NE(granted, nullptr);
    engine::GameObject* grantedCard = granted->transform()->Find("Card")->gameObject();
    world->StepSeconds(0.5f);
    EXPECT_FALSE(grantedCard->activeInHierarchy()) << "no bonus is granted in the first run";

    // Both counters come due: the offer wins, its counter is drawn again, both are stored.
    CrashAndRestart();
    ASSERT_TRUE(In<GameEndlessRewardedAdState>()) << scenario::MachineStates();
    EXPECT_GE(Prefs::GetInt(kRewardedAdCooldownRoundsKey), 3);
    EXPECT_LE(Prefs::GetInt(kRewardedAdCooldownRoundsKey), 4);
    EXPECT_EQ(Prefs::GetInt(kInterstitialCooldownRoundsKey), 0);
    EXPECT_EQ(c.activeAdReward, lessDrain);
    Click(EndlessScene::OfferWatch);
    bool grantedSeen = false;
    ASSERT_TRUE(world->StepUntil(
        [&] {
            grantedSeen = grantedSeen || grantedCard->activeInHierarchy();
            return In<GameEndlessState>();
        },
        10.0f))
        << scenario::MachineStates();
    EXPECT_EQ(c.activeAdReward, lessDrain) << "the bonus goes into the next run";
    EXPECT_TRUE(grantedSeen) << "the pop-up shows the granted bonus";
    EXPECT_FALSE(grantedCard->activeInHierarchy()) << "and is gone when the run starts";

    // Half the drain: a second of play costs half the drain speed.
    const float health = c.run.health;
    const float start = c.run.gameTime;
    world->StepSeconds(1.0f);
    EXPECT_NEAR(health - c.run.health, (c.run.gameTime - start) * c.run.drainSpeed / 2.0f, 0.01f);

    // The interstitial came due with the offer and waited; it shows at this restart.
    CrashAndRestart();
    ASSERT_TRUE(In<GameEndlessInterstitialState>()) << scenario::MachineStates();
    EXPECT_EQ(c.activeAdReward, nullptr) << "a granted bonus lasts one run";
    EXPECT_EQ(Prefs::GetInt(kInterstitialCooldownRoundsKey), 2);
    ASSERT_TRUE(world->StepUntil([] { return In<GameEndlessState>(); }, 10.0f));
}

TEST_F(EndlessAds, AnEnergyBonusIsPaidWhenTheOfferClosesAndNoBonusSkipsTheOffer) {
    Start(Course::LifeThenWall);
    GameEndlessContext& c = Context();
    c.adRewards = {engine::Assets::Load<AdReward>("EnergyBonus")};
    CrashAndRestart();
    ASSERT_TRUE(In<GameEndlessRewardedAdState>());
    const int32_t wallet = Prefs::GetInt("walletEnergy");
    Click(EndlessScene::OfferWatch);
    ASSERT_TRUE(world->StepUntil([] { return In<GameEndlessState>(); }, 10.0f));
    EXPECT_EQ(Prefs::GetInt("walletEnergy"), wallet + 50);
    EXPECT_EQ(c.activeAdReward, nullptr) << "not carried into the run";

    // An offer due with no bonus authored is skipped and stays due; the interstitial goes first.
    c.adRewards.clear();
    c.rewardedAdCooldownRounds = 1;
    CrashAndRestart();
    EXPECT_TRUE(In<GameEndlessInterstitialState>()) << scenario::MachineStates();
    EXPECT_EQ(Prefs::GetInt(kRewardedAdCooldownRoundsKey), 0);
}

TEST_F(EndlessAds, DecliningTheOfferStartsTheNextRunWithoutABonus) {
    Start(Course::LifeThenWall);
    Context().adRewards = {engine::Assets::Load<AdReward>("StartWithShield")};
    CrashAndRestart();
    ASSERT_TRUE(In<GameEndlessRewardedAdState>());
    Click(EndlessScene::OfferBack);
    ASSERT_TRUE(world->StepUntil([] { return In<GameEndlessState>(); }, 10.0f));
    EXPECT_EQ(Context().activeAdReward, nullptr);
    EXPECT_FALSE(Player().shielded());
}

// ---- start-up ----

TEST_F(EndlessMode, AnEmptyTierListRefusesToStart) {
    UseCourse(Course::Open);
    const_cast<GameSettings*>(engine::Assets::Load<GameSettings>("GameSettings"))->tierDefinitions = {
        {30.0f, 5, 9}};
    engine::LogCapture log;
    CoreMachine::LoadEndless();
    ASSERT_TRUE(world->StepUntil([] { return scenario::CoreIn<Core::CoreHomeState>(); }, 10.0f));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "GameSettings.tierDefinitions"));
}

}  // namespace
