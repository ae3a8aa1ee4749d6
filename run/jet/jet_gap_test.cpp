// The jet gap over tiny synthetic pieces: what stays, what goes back, the gap's length and pickups, the
// tier accounting, a slow jet, a course without jet pieces, and the pool ids pieces go back under.
#include "run/jet/jet_gap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "run/testing/course.h"

namespace Quorvin::Orvex::Game {
namespace {

class JetGapTest : public CourseTesting::CourseTest {
protected:
    JetGapTest() {
        settings.gameplayDistance = 60.0f;
        settings.allChunks = {Chunk({"A", 10.0f, 0, true})};
        settings.tierDefinitions = {{1000.0f, 0, 0}};
        settings.jetStartChunk = Chunk({"JetStartPiece", 1.0f});
        settings.jetEndChunk = Chunk({"JetEndPiece", 15.0f});
        settings.energyPickup = Powerup("Energy", TriggerType::Pickup);
        pieces.powerups = {Powerup("ShieldPiece", TriggerType::Shield)};
    }
};

TEST_F(JetGapTest, KeepsTheNearPiecesAndEndsWhereTheFlightEnds) {
    Start(CourseMode::Daily);
    UpdateGameplay(course, 0.0f, 0.0f);  // pieces at 0, 10, ... 50
    ASSERT_EQ(course.gameplay.size(), 6u);
    std::vector<GameplayChunk*> removed(course.gameplay.begin() + 3, course.gameplay.end());
    const float tierBefore = course.tierSize;

    // At d = 1: the first piece starts 1 behind; 0→10, 10→20, 20→30 bring "ahead" to 29 ≥ 20.
    JetGap gap;
    ASSERT_TRUE(BuildJetGap(course, 1.0f, 20.0f, 3.0f, gap));
    EXPECT_FLOAT_EQ(gap.start, 30.0f);
    EXPECT_FLOAT_EQ(gap.size, 300.0f - 29.0f);  // speed 20 × 5 × 3, less what was kept ahead
    EXPECT_FLOAT_EQ(gap.end, 1.0f + 300.0f);
    ASSERT_EQ(GameplayIds().size(), 5u);
    EXPECT_EQ(GameplayIds()[3], "jetStart");
    EXPECT_EQ(GameplayIds()[4], "jetEnd");
    EXPECT_EQ(Zs(course.gameplay), (std::vector<float>{0, 10, 20, 30, 301}));
    EXPECT_FLOAT_EQ(course.tierSize, tierBefore - 30.0f + gap.size + 15.0f);

    // The removed pieces went back with their power-ups, under their own ids.
    for (GameplayChunk* piece : removed) {
        EXPECT_FALSE(piece->gameObject()->activeSelf());
        EXPECT_TRUE(piece->temporaryTriggers().empty());
    }
    for (GameplayChunk* piece : course.gameplay) EXPECT_TRUE(piece->gameObject()->activeSelf());

    // Ten pickups from the gap's start to its end, weaving across half the area's width.
    GameplayChunk* jet = course.gameplay[3];
    ASSERT_EQ(jet->temporaryTriggers().size(), 10u);
    const Trigger* first = jet->temporaryTriggers().front();
    const Trigger* last = jet->temporaryTriggers().back();
    EXPECT_FLOAT_EQ(first->transform()->position().z, 30.0f);
    EXPECT_FLOAT_EQ(first->transform()->position().x, 5.0f);
    EXPECT_FLOAT_EQ(last->transform()->position().z, 301.0f);
    EXPECT_NEAR(last->transform()->position().x, 5.0f + std::sin(6.0f) * 5.0f, 1e-4f);
    for (const Trigger* pickup : jet->temporaryTriggers()) {
        EXPECT_EQ(pickup->type, TriggerType::Pickup);
        EXPECT_TRUE(pickup->gameObject()->activeSelf());
    }
}

TEST_F(JetGapTest, APieceNineteenAheadStaysAndTheNextGoes) {
    settings.allChunks = {Chunk({"Long", 21.0f})};
    Start(CourseMode::Daily);
    UpdateGameplay(course, 0.0f, 0.0f);  // 0, 21, 42, 63
    ASSERT_GE(course.gameplay.size(), 3u);
    JetGap gap;
    // At d = 2: the first starts 2 behind (ahead −2), the second 19 ahead: after the first, ahead = 19,
    // so the second stays too (ahead 40), and the third goes.
    ASSERT_TRUE(BuildJetGap(course, 2.0f, 20.0f, 3.0f, gap));
    EXPECT_EQ(Zs(course.gameplay).size(), 4u);
    EXPECT_FLOAT_EQ(gap.start, 42.0f);
    EXPECT_FLOAT_EQ(gap.size, 300.0f - 40.0f);
}

TEST_F(JetGapTest, EmptyCourseSlowJetAndNoJetPieces) {
    Start(CourseMode::Daily);
    JetGap gap;
    ASSERT_TRUE(BuildJetGap(course, 50.0f, 10.0f, 1.0f, gap));
    EXPECT_FLOAT_EQ(gap.start, 50.0f);
    EXPECT_FLOAT_EQ(gap.size, 50.0f);
    EmptyGameplay(course);

    // A jet at low speed: the kept pieces reach past its flight; the gap is empty, never negative.
    UpdateGameplay(course, 0.0f, 0.0f);
    ASSERT_TRUE(BuildJetGap(course, 0.0f, 0.5f, 1.0f, gap));
    EXPECT_EQ(gap.size, 0.0f);
    EXPECT_EQ(course.gameplay[course.gameplay.size() - 2]->size, 0.0f);
    EXPECT_FLOAT_EQ(Zs(course.gameplay).back(), gap.start);
    EmptyGameplay(course);

    settings.jetEndChunk = nullptr;
    course = CourseState();
    Start(CourseMode::Daily);
    UpdateGameplay(course, 0.0f, 0.0f);
    const std::vector<std::string> before = GameplayIds();
    EXPECT_FALSE(CanBuildJetGap(course));
    EXPECT_FALSE(BuildJetGap(course, 0.0f, 20.0f, 3.0f, gap));
    EXPECT_EQ(GameplayIds(), before);
}

TEST_F(JetGapTest, TheTakenBackPiecesMoveTheCourseIntoTheNextTier) {
    settings.allChunks = {Chunk({"Easy", 10.0f, 0}), Chunk({"Hard", 10.0f, 1})};
    settings.tierDefinitions = {{200.0f, 0, 0}, {200.0f, 1, 1}};
    Start(CourseMode::Endless);
    UpdateGameplay(course, 0.0f, 0.0f);
    JetGap gap;
    ASSERT_TRUE(BuildJetGap(course, 0.0f, 40.0f, 1.0f, gap));  // 200 long: the first tier is spent
    EXPECT_GT(course.tierSize, 200.0f);
    UpdateGameplay(course, 200.0f, 200.0f);
    EXPECT_EQ(course.tierIndex, 1);
    EXPECT_EQ(GameplayIds().back().substr(0, 4), "Hard");
}

TEST_F(JetGapTest, PiecesGoBackUnderTheirOwnIdEvenWithAnOverride) {
    settings.chunkOverride = Chunk({"Debug", 10.0f});
    Start(CourseMode::Daily);
    UpdateGameplay(course, 0.0f, 0.0f);
    JetGap gap;
    ASSERT_TRUE(BuildJetGap(course, 0.0f, 20.0f, 3.0f, gap));
    GameplayChunk* jet = course.gameplay[course.gameplay.size() - 2];
    GameplayChunk* end = course.gameplay.back();
    // The jet flight's streaming recycles the gap behind the drone and never places a monument.
    settings.maxChunksWithoutMonument = 0;
    const int32_t without = course.chunksWithoutMonument;
    UpdateJetCourse(course, 310.0f, 310.0f);  // past the gap (20 to 300), not its end piece
    for (const WorldChunk* piece : course.world) EXPECT_EQ(piece->id(), "W10");
    EXPECT_EQ(course.chunksWithoutMonument, without);
    EXPECT_EQ(course.gameplay.front(), end);
    EXPECT_FALSE(jet->gameObject()->activeSelf());
    EXPECT_EQ(course.pool->Get<GameplayChunk>("jetStart"), jet);
    ReturnChunk(course, *end);
    EXPECT_EQ(course.pool->Get<GameplayChunk>("jetEnd"), end);
    EXPECT_EQ(std::find(course.gameplay.begin(), course.gameplay.end(), end), course.gameplay.end());
}

}  // namespace
}  // namespace Quorvin::Orvex::Game
