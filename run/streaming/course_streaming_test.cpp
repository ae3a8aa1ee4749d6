// Course streaming over tiny synthetic pieces (scenery of 10, chunks of 10 and 20): filling, recycling,
// the monument rule, tiers, a story list, power-up markers, entity reach and determinism.
#include "run/streaming/course_streaming.h"
#include "run/testing/course.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/run/distance_activated.h"
#include "data/run/game_settings.h"
#include "data/run/gameplay_chunk.h"
#include "data/run/world_chunk.h"
#include "data/triggers/pooled_effect.h"
#include "data/triggers/powerup_spawn.h"
#include "data/triggers/trigger.h"
#include "engine/core/exceptions.h"
#include "engine/core/game_object.h"
#include "engine/math/curve.h"
#include "engine/math/random.h"
#include "engine/scene/scene_manager.h"
#include "engine/testing/world.h"

namespace Quorvin::Orvex::Game {
namespace {

using engine::GameObject;

using CourseTesting::CourseTest;
using CourseTesting::Probe;

TEST_F(CourseTest, SceneryFillsFromZeroAndRecyclingUsesTheOldFirst) {
    settings.allChunks = {Chunk({"G10"})};
    settings.tierDefinitions = {{100.0f, 0, 0}};
    Start(CourseMode::Endless);
    UpdateWorld(course, 0.0f);
    EXPECT_EQ(Zs(course.world), (std::vector<float>{0, 10, 20, 30}));
    for (const WorldChunk* piece : course.world) {
        EXPECT_TRUE(piece->gameObject()->activeSelf());
        EXPECT_FLOAT_EQ(piece->transform()->localPosition().x, 5.0f);
    }

    // The first piece goes; the fill still measures from its z, so two pieces come where one would do.
    UpdateWorld(course, 10.5f);
    EXPECT_EQ(Zs(course.world), (std::vector<float>{10, 20, 30, 40, 50}));

    // A piece whose end the player stands on stays.
    UpdateWorld(course, 20.0f);
    EXPECT_EQ(Zs(course.world).front(), 10.0f);
}

TEST_F(CourseTest, MonumentRule) {
    settings.allChunks = {Chunk({"G10"})};
    settings.tierDefinitions = {{100.0f, 0, 0}};
    struct Case {
        int maxWithout;
        float chance;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {0, 0.0f, {"Mon", "Mon", "Mon", "Mon"}},
        {3, 0.0f, {"W10", "W10", "W10", "W10"}},
        {3, 1.0f, {"Mon", "Mon", "Mon", "Mon"}},  // the count is 0 after each, and the chance 1
    };
    for (const Case& c : cases) {
        settings.maxChunksWithoutMonument = c.maxWithout;
        settings.monumentChance = engine::AnimationCurve::Constant(0.0f, 1.0f, c.chance);
        course = CourseState();
        Start(CourseMode::Daily);
        UpdateWorld(course, 0.0f);
        std::vector<std::string> ids;
        for (const WorldChunk* piece : course.world) ids.push_back(piece->id());
        EXPECT_EQ(ids, c.expected) << c.maxWithout << " " << c.chance;
        EmptyCourse(course);
    }
}

TEST_F(CourseTest, GameplayDespawnLimitAndTierClamp) {
    settings.allChunks = {Chunk({"A", 10.0f, 0}), Chunk({"B", 10.0f, 1})};
    settings.tierDefinitions = {{10.0f, 0, 0}, {10.0f, 1, 1}, {10.0f, 5, 6}};
    world.log().Clear();
    Start(CourseMode::Endless);
    EXPECT_TRUE(
        world.log().Contains(engine::LogLevel::Warning, "No valid chunks for difficulty range: 5 -> 6"));
    ASSERT_EQ(course.gameplayTiers.size(), 2u);

    UpdateGameplay(course, 0.0f, 0.0f);
    EXPECT_EQ(Zs(course.gameplay), (std::vector<float>{0, 10, 20, 30}));
    const std::vector<std::string> ids = GameplayIds();
    EXPECT_TRUE(ids[0] == "A" || ids[0] == "A_mirrored") << ids[0];
    for (size_t i = 1; i < ids.size(); ++i) EXPECT_TRUE(ids[i] == "B" || ids[i] == "B_mirrored") << ids[i];
    EXPECT_EQ(course.tierIndex, 1);

    UpdateGameplay(course, 15.0f, 15.0f);  // exactly at the first piece's limit: it stays
    EXPECT_EQ(Zs(course.gameplay).front(), 0.0f);
    UpdateGameplay(course, 15.01f, 15.01f);
    EXPECT_EQ(Zs(course.gameplay).front(), 10.0f);
}

TEST_F(CourseTest, NoTierAtAllIsAnErrorAndStreamsNothing) {
    settings.allChunks = {Chunk({"A"})};
    settings.tierDefinitions = {{10.0f, 3, 4}};
    Start(CourseMode::Daily);
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "No valid gameplay chunk tiers!"));
    UpdateGameplay(course, 0.0f, 0.0f);
    EXPECT_TRUE(course.gameplay.empty());
}

TEST_F(CourseTest, StoryStreamsItsListOnceInOrder) {
    const GameplayChunkTemplate* a = Chunk({"A", 20.0f});
    const GameplayChunkTemplate* b = Chunk({"B", 10.0f});
    const std::vector<DefinedChunk> level = {{a, false}, {a, true}, {b, false}, {a, false}};
    pieces.definedChunks = &level;
    Start(CourseMode::Story);
    for (float d = 0.0f; d <= 40.0f; d += 5.0f) UpdateGameplay(course, 0.0f, d);
    EXPECT_EQ(GameplayIds(), (std::vector<std::string>{"A", "A_mirrored", "B", "A"}));
    EXPECT_EQ(Zs(course.gameplay), (std::vector<float>{0, 20, 40, 50}));
    EXPECT_EQ(course.gameplay[1]->transform()->localScale().x, -1.0f);
    EXPECT_EQ(course.gameplay[1]->gameObject()->name(), "A_mirrored");
    EXPECT_NE(course.gameplay[0], course.gameplay[3]);  // the plain entry twice: two copies of its pool
    UpdateGameplay(course, 0.0f, 500.0f);
    EXPECT_EQ(course.gameplay.size(), 4u);

    EmptyGameplay(course);
    EXPECT_EQ(course.nextChunkIndex, 0);
    UpdateGameplay(course, 0.0f, 0.0f);
    EXPECT_EQ(GameplayIds().front(), "A");
}

TEST_F(CourseTest, MarkersPlacePowerupsThatGoBackWithTheirPiece) {
    const std::vector<DefinedChunk> level = {{Chunk({"M", 10.0f, 0, true}), true}};
    pieces.definedChunks = &level;
    pieces.powerups = {Powerup("ShieldPiece", TriggerType::Shield)};
    Start(CourseMode::Story);
    UpdateGameplay(course, 0.0f, 0.0f);
    ASSERT_EQ(course.gameplay.size(), 1u);
    GameplayChunk* piece = course.gameplay[0];
    ASSERT_EQ(piece->temporaryTriggers().size(), 1u);
    Trigger* shield = piece->temporaryTriggers()[0];
    EXPECT_EQ(shield->type, TriggerType::Shield);
    EXPECT_TRUE(shield->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(shield->transform()->position().x, 4.0f);  // the mirrored copy flips the marker
    EXPECT_FLOAT_EQ(shield->transform()->position().z, 4.0f);

    UpdateGameplay(course, 16.0f, 16.0f);  // past 0 + 10 + 5
    EXPECT_TRUE(piece->temporaryTriggers().empty());
    EXPECT_FALSE(shield->gameObject()->activeSelf());
    EXPECT_EQ(course.pool->Get<Trigger>("Shield"), shield);  // back in its pool, under its type's name
}

TEST_F(CourseTest, EntityTickingStopsAtTheFirstPieceBeyondReach) {
    // The second piece's entity would be within reach, but the first piece's is not.
    const GameplayChunkTemplate* far = Chunk({"Far", 10.0f, 0, false, 100.0f});
    const GameplayChunkTemplate* near = Chunk({"Near", 10.0f, 0, false, 1.0f});
    const std::vector<DefinedChunk> level = {{far, false}, {near, false}};
    pieces.definedChunks = &level;
    Start(CourseMode::Story);
    UpdateGameplay(course, 0.0f, 0.0f);
    ASSERT_EQ(course.gameplay.size(), 2u);
    EXPECT_EQ(course.gameplay[0]->GetComponentInChildren<Probe>()->ticks, 0);
    EXPECT_EQ(course.gameplay[1]->GetComponentInChildren<Probe>()->ticks, 0);
    UpdateGameplay(course, 0.0f, 90.0f);  // 90 + 15 reaches the first
    EXPECT_EQ(course.gameplay[0]->GetComponentInChildren<Probe>()->ticks, 1);
    EXPECT_EQ(course.gameplay[1]->GetComponentInChildren<Probe>()->ticks, 1);
}

TEST_F(CourseTest, TutorialStreamsByLessonStepFromAheadOfTheDrone) {
    pieces.tutorialChunks = {Chunk({"ChunkObstacle1", 20.0f}), Chunk({"ChunkObstacle2", 20.0f}),
                             Chunk({"ChunkEnergy", 20.0f})};
    Start(CourseMode::Tutorial);
    course.tutorialState = 1;
    UpdateGameplay(course, 50.0f, 50.0f);
    EXPECT_TRUE(course.gameplay.empty());
    course.tutorialState = 4;
    UpdateGameplay(course, 50.0f, 50.0f);
    // From d + 10, up to d + 30 measured from there: one piece.
    EXPECT_EQ(GameplayIds(), (std::vector<std::string>{"ChunkObstacle2"}));
    EXPECT_EQ(Zs(course.gameplay), (std::vector<float>{60}));
    UpdateGameplay(course, 80.0f, 80.0f);
    EXPECT_EQ(Zs(course.gameplay), (std::vector<float>{60, 80, 100}));
    UpdateWorld(course, 50.0f);
    for (const WorldChunk* piece : course.world) EXPECT_EQ(piece->id(), "W10");  // no monument here
}

TEST_F(CourseTest, SameSeedsDealTheSameCourse) {
    settings.allChunks = {Chunk({"A", 10.0f, 0}), Chunk({"B", 20.0f, 0}), Chunk({"C", 10.0f, 1})};
    settings.tierDefinitions = {{60.0f, 0, 0}, {60.0f, 0, 1}};
    settings.monumentChance = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    auto run = [&] {
        engine::Random::InitState(1234);
        course = CourseState();
        Start(CourseMode::Endless);
        std::vector<std::string> dealt;
        for (float d = 0.0f; d < 600.0f; d += 3.0f) {
            UpdateWorld(course, d);
            UpdateGameplay(course, d, d);
            dealt.push_back(course.gameplay.back()->id() + "/" + course.world.back()->id());
        }
        EmptyCourse(course);
        return dealt;
    };
    const std::vector<std::string> first = run();
    EXPECT_EQ(first, run());
}

// Every bomb keeps an effect per obstacle it reached until its piece comes back: the pool builds, at the
// start, as many as all the built pieces' bombs can hold at once, so a blast never builds one.
TEST_F(CourseTest, BlastEffectsAreBuiltForEveryBombAndObstacleUpFront) {
    int built = 0;
    engine::Prefabs::Register("Blast", [&built](engine::Transform* parent) {
        ++built;
        GameObject* go = GameObject::Create("Blast", parent);
        go->AddComponent<PooledEffect>();
        return go;
    });
    PieceTemplate effect;
    effect.name = "Blast";
    settings.bombExplosionEffect = &effect;
    // Plain and mirrored copies: 2 x (2 bombs x 3 obstacles); the piece without bombs holds none.
    settings.allChunks = {Chunk({"Bombs", 10.0f, 0, false, -1.0f, 2, 3}),
                          Chunk({"Calm", 10.0f, 0, false, -1.0f, 0, 4})};
    settings.tierDefinitions = {{100.0f, 0, 0}};
    Start(CourseMode::Daily);
    EXPECT_EQ(course.blastEffectsHeld, 12);
    EXPECT_EQ(built, 12);
    for (int i = 0; i < 12; ++i) course.pool->Get<PooledEffect>(kBombExplosionId);
    EXPECT_EQ(built, 12);

    // A course with no bombs keeps the usual three.
    built = 0;
    settings.allChunks = {Chunk({"Quiet", 10.0f, 0, false, -1.0f, 0, 4})};
    Start(CourseMode::Daily);
    EXPECT_EQ(built, kBombExplosionPrewarm);
}

TEST_F(CourseTest, AChunkWithoutLengthIsRefused) {
    settings.allChunks = {Chunk({"Flat", 0.0f})};
    settings.tierDefinitions = {{10.0f, 0, 0}};
    EXPECT_THROW(Start(CourseMode::Endless), engine::Exception);
}

}  // namespace
}  // namespace Quorvin::Orvex::Game
