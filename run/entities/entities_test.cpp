// The distance-activated entities: when a chunk ticks them, and how each moves at given times on the run's
// clock (rotators, followers, blinking and patrolling obstacles), the laser marker's once-per-pass start, and
// every shipped chunk built with the real entity kinds.
//
// Sections: activation · rotator · follower · flickerer · patrol · laser marker · shipped content
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "data/run/gameplay_chunk.h"
#include "data/triggers/trigger.h"
#include "engine/math/quaternion.h"
#include "engine/physics/collider.h"
#include "engine/render/renderer.h"
#include "run/entities/bomb.h"
#include "run/entities/enemy_follower.h"
#include "run/entities/entity_flickaree.h"
#include "run/entities/entity_patrol.h"
#include "run/entities/global_laser_trigger.h"
#include "run/entities/rotator.h"
#include "run/laser/global_laser.h"
#include "run/player/player_entity.h"
#include "run/testing/entities.h"

namespace Quorvin::Orvex::Game {
namespace {

using engine::GameObject;
using engine::Vector3;
using entity_test::ExpectNear;

// Fixture for the entity tests: builds bare objects in the test world and ticks an entity
// directly, without a chunk, so that a result depends only on the tick count and dt.
class Entities : public entity_test::RunWorld {
protected:
    // The position is local to the parent; without a parent it is the world position as well.
    GameObject* Object(const char* name, Vector3 local, engine::Transform* parent = nullptr) {
        GameObject* object = GameObject::Create(name, parent);
        object->transform()->SetLocalPosition(local);
        return object;
    }
    // Runs n ticks of dt seconds on the run's clock.
    static void Run(IDistanceActivated& entity, int n, float dt) {
        // The clock is a static shared by every entity, so this dt stays in force after Run
        // returns, until something sets another.
        TimeProvider::deltaTime = dt;
        for (int i = 0; i < n; ++i) entity.Tick();
    }
    // The angle between two rotations, in degrees.
    static float AngleBetween(engine::Quaternion a, engine::Quaternion b) { return engine::Angle(a, b); }
};

// --- activation
// ----------------------------------------------------------------------------------------------

TEST_F(Entities, AnEntityActsFromItsWorldZPlusItsOffsetAndABombFromItsPosition) {
    GameObject* chunk = Object("Chunk", {2.5f, 0.0f, 100.0f});
    auto* rotator = Object("Rotator", {0, 0, 20}, chunk->transform())->AddComponent<Rotator>();
    rotator->activationOffset = -10.0f;
    auto* marker = Object("Laser", {0, 0, 4}, chunk->transform())->AddComponent<GlobalLaserTrigger>();
    marker->activationOffset = 3.0f;
    auto* bomb = Object("Bomb", {0, 0, 7}, chunk->transform())->AddComponent<Bomb>();
    // World z is 100 + 20 = 120, and the offset of -10 brings the reach to 110. The marker below
    // gets 104 + 3 = 107, the same as the bomb at 100 + 7.
    EXPECT_FLOAT_EQ(rotator->GetDistance(), 110.0f);  // 10 units before its position is reached
    EXPECT_FLOAT_EQ(marker->GetDistance(), 107.0f);
    EXPECT_FLOAT_EQ(bomb->GetDistance(), 107.0f);
    EXPECT_LT(marker->CompareTo(*rotator), 0);
    // Equal reach compares as equal even between different kinds of entity.
    EXPECT_EQ(marker->CompareTo(*bomb), 0);
}

TEST_F(Entities, AChunkTicksItsEntitiesInOrderOfReachAndStopsAtTheFirstBeyondIt) {
    GameObject* root = Object("Chunk", {0, 0, 0});
    auto* chunk = root->AddComponent<GameplayChunk>();
    // Authored out of order: reach at 12, 5 and 10.
    const float zs[] = {12.0f, 5.0f, 20.0f};
    // The last rotator stands furthest away at 20, but its offset makes it act at 10, ahead of the
    // first one. Sorting by position alone would fail here.
    const float offsets[] = {0.0f, 0.0f, -10.0f};
    std::vector<Rotator*> rotators;
    for (int i = 0; i < 3; ++i) {
        auto* r = Object("Rotator", {0, 0, zs[i]}, root->transform())->AddComponent<Rotator>();
        r->activationOffset = offsets[i];
        r->RotationAxis = {0.0f, 90.0f, 0.0f};
        rotators.push_back(r);
    }
    chunk->Initialize();
    // One tick at 90 degrees per second turns a rotator by 90, far beyond the 1 degree used below
    // to tell whether it was ticked.
    TimeProvider::deltaTime = 1.0f;

    struct Case {
        float reach;
        bool all;
        std::vector<bool> ticked;  // in authored order
    };
    // A reach equal to an entity's distance counts as reached, as 5.0 and 12.0 show. At 11 the
    // entities at 5 and 10 tick and the one at 12 does not, so the call returns false.
    for (const Case& c : {Case{4.9f, false, {false, false, false}}, Case{5.0f, false, {false, true, false}},
                          Case{11.0f, false, {false, true, true}}, Case{12.0f, true, {true, true, true}}}) {
        SCOPED_TRACE(c.reach);
        // Puts the rotators back to their start angles, so a turn seen in one case cannot come
        // from the case before it.
        chunk->OnReset();
        EXPECT_EQ(chunk->TickDistanceEntities(c.reach), c.all);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(rotators[i]->transform()->localEulerAngles().y > 1.0f, c.ticked[i]) << i;
    }
    // The chunk's own list ends up sorted by reach: 5, 10, 12, which is authored entries 1, 2 and
    // 0.
    ASSERT_EQ(chunk->distanceactivated.size(), 3u);
    EXPECT_EQ(chunk->distanceactivated[0], rotators[1]);
    EXPECT_EQ(chunk->distanceactivated[1], rotators[2]);
    EXPECT_EQ(chunk->distanceactivated[2], rotators[0]);
}

// --- rotator
// -------------------------------------------------------------------------------------------------

TEST_F(Entities, ARotatorAddsItsAxesTimesTheRunsFrameTimeAndResetsToItsStartAngles) {
    struct Case {
        Vector3 start, axis;
        int ticks;
        float dt;
        Vector3 expected;
    };
    // Expected is start + axis × dt × ticks, per axis. The second case gives 30 + 90 × 0.25 × 4 =
    // 120.
    const Case cases[] = {
        {{0, 0, 0}, {0, 90, 0}, 1, 0.5f, {0, 45, 0}},
        {{0, 30, 0}, {0, 90, 0}, 4, 0.25f, {0, 120, 0}},
        {{0, 0, 0}, {0, -60, 0}, 3, 1.0f, {0, -180, 0}},
        // Past the top of a turn about x: the angles run on rather than fold back.
        {{0, 0, 0}, {90, 0, 0}, 6, 0.25f, {135, 0, 0}},
        {{0, 0, 0}, {45, 30, 0}, 8, 0.5f, {180, 120, 0}},
        {{10, 20, 30}, {0, 0, 0}, 5, 1.0f, {10, 20, 30}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "axis " << c.axis.x << "," << c.axis.y << " ticks " << c.ticks);
        GameObject* object = Object("Rotator", {0, 0, 0});
        // Set before Initialize, because these are the angles the reset is later checked against.
        object->transform()->SetLocalRotation(engine::Euler(c.start));
        auto* rotator = object->AddComponent<Rotator>();
        rotator->RotationAxis = c.axis;
        rotator->Initialize();
        Run(*rotator, c.ticks, c.dt);
        // Compares whole rotations, not Euler angles, since one rotation can be written with
        // several sets of angles: -180 and 180 about y are the same.
        EXPECT_LT(AngleBetween(object->transform()->localRotation(), engine::Euler(c.expected)), 0.01f);
        rotator->OnReset();
        EXPECT_LT(AngleBetween(object->transform()->localRotation(), engine::Euler(c.start)), 0.01f);
    }
}

// --- follower
// ------------------------------------------------------------------------------------------------

TEST_F(Entities, AFollowerHomesOnTheDroneSlowlySidewaysAndDriftsForwardWithThePlayer) {
    // In the "beside" case the homing step is 6 × 0.5 = 3, cut to 1.2 sideways, and the drift is 8
    // / 1.6 × 0.5 = 2.5. In "diagonal" the drone is 5 away, so the direction is (-0.6, 0, -0.8)
    // and both the sideways cut and the drift show.
    struct Case {
        const char* what;
        Vector3 follower, drone;
        float playerSpeed, dt;
        Vector3 expected;
    };
    // Speed 6: a full step of 6 × dt toward the drone, its x part × 0.4, plus the player's speed / 1.6 × dt.
    const Case cases[] = {
        {"beside", {3, 0, 10}, {0, 0, 10}, 8.0f, 0.5f, {3.0f - 1.2f, 0, 12.5f}},
        {"behind the drone", {0, 0, 10}, {0, 0, 0}, 8.0f, 0.5f, {0, 0, 10.0f - 3.0f + 2.5f}},
        {"above and ahead", {0, 3, 4}, {0, 0, 0}, 0.0f, 0.25f, {0, 3.0f - 0.9f, 4.0f - 1.2f}},
        {"diagonal", {3, 0, 4}, {0, 0, 0}, 1.6f, 1.0f, {3.0f - 6 * 0.6f * 0.4f, 0, 4.0f - 6 * 0.8f + 1.0f}},
        // Exactly on the drone there is no direction: only the drift, and no NaN.
        {"on the drone", {1, 0, 2}, {1, 0, 2}, 8.0f, 0.5f, {1, 0, 4.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* playerObject = Object("Player", {0, 0, 0});
        auto* player = playerObject->AddComponent<PlayerEntity>();
        // The player stands at the origin, so the drone's local position is also its world
        // position.
        player->drone = Object("Drone", c.drone, playerObject->transform())->transform();
        player->speed = c.playerSpeed;
        auto* follower = Object("Follower", c.follower)->AddComponent<EnemyFollower>();
        // Assigned directly, so the case does not depend on the scene search that Initialize would
        // make.
        follower->player = player;
        Run(*follower, 1, c.dt);
        const Vector3 p = follower->transform()->position();
        ExpectNear(p, c.expected);
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        const Vector3 toDrone = c.drone - c.follower;
        // The expected direction would itself divide zero by zero when both stand on one spot, so
        // that case checks only the position and that it is finite.
        if (toDrone != Vector3(0.0f))
            ExpectNear(follower->dirNormalized, toDrone / std::sqrt(glm::dot(toDrone, toDrone)));
        // Both objects go before the next case, so no player or follower piles up in the scene.
        engine::Object::DestroyImmediate(playerObject);
        engine::Object::DestroyImmediate(follower->gameObject());
    }
}

TEST_F(Entities, AFollowerFindsTheScenesPlayerFacesTheDroneAndStaysPutOnReset) {
    GameObject* playerObject = Object("Player", {0, 0, 0});
    GameObject* inactive = Object("Holder", {0, 0, 0}, playerObject->transform());
    // The player component sits on an inactive child, so the search has to look below the roots
    // and take inactive objects as well.
    auto* player = inactive->AddComponent<PlayerEntity>();
    inactive->SetActive(false);
    player->drone = Object("Drone", {4, 0, 0}, playerObject->transform())->transform();
    auto* follower = Object("Follower", {0, 0, 0})->AddComponent<EnemyFollower>();
    follower->Initialize();
    EXPECT_EQ(follower->player, player);
    Run(*follower, 1, 0.5f);
    // The follower turns before it steps, while the drone lies straight along x. Its forward is
    // therefore exactly x, wherever the drift takes it afterwards.
    ExpectNear(follower->transform()->forward(), {1, 0, 0});
    const Vector3 reached = follower->transform()->position();
    follower->OnReset();
    ExpectNear(follower->transform()->position(), reached);

    // Built where no run is played: nothing to follow, nothing moves.
    engine::Object::DestroyImmediate(playerObject);
    // Made after the player is destroyed; otherwise Initialize would find that player and the
    // follower would move.
    auto* alone = Object("Alone", {1, 0, 1})->AddComponent<EnemyFollower>();
    alone->Initialize();
    EXPECT_EQ(alone->player, nullptr);
    Run(*alone, 3, 0.5f);
    ExpectNear(alone->transform()->position(), {1, 0, 1});
}

// --- flickerer
// -----------------------------------------------------------------------------------------------

TEST_F(Entities, AFlickeringObstacleSwitchesItsArtAndItsContactsTogether) {
    // startOffset is the share of the first phase already gone: 0.5 of a 0.75 s on time leaves
    // 0.375 s, or 3 ticks. The full off time of 6 ticks then ends at tick 9.
    struct Case {
        const char* what;
        bool onAtStart;
        float startOffset, onTime, offTime;
        int ticks;  // of 0.125 s
        bool expectedOn;
    };
    const Case cases[] = {
        {"on at start", true, 0.0f, 0.75f, 0.75f, 0, true},
        {"just before the end of the on time", true, 0.0f, 0.75f, 0.75f, 5, true},
        {"the on time is over", true, 0.0f, 0.75f, 0.75f, 6, false},
        {"half the on time already gone", true, 0.5f, 0.75f, 0.75f, 2, true},
        {"off after half its on time", true, 0.5f, 0.75f, 0.75f, 3, false},
        {"then a whole off time", true, 0.5f, 0.75f, 0.75f, 8, false},
        {"and on again", true, 0.5f, 0.75f, 0.75f, 9, true},
        {"off at start with its off time", false, 0.0f, 0.25f, 0.5f, 3, false},
        {"on after the off time", false, 0.0f, 0.25f, 0.5f, 4, true},
        {"off again after the on time", false, 0.0f, 0.25f, 0.5f, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* object = Object("Flicker", {0, 0, 0});
        auto* box = object->AddComponent<engine::BoxCollider>();
        auto* onArt = Object("On", {0, 0, 0}, object->transform())->AddComponent<engine::MeshRenderer>();
        auto* offArt = Object("Off", {0, 0, 0}, object->transform())->AddComponent<engine::MeshRenderer>();
        auto* flicker = object->AddComponent<EntityFlickaree>();
        flicker->isOnAtStart = c.onAtStart;
        flicker->timerStartOffset = c.startOffset;
        flicker->flickerOnTime = c.onTime;
        flicker->flickerOffTime = c.offTime;
        flicker->activeRenderes = {onArt};
        flicker->inactiveRenderers = {offArt};
        flicker->triggerColliders = {box};
        flicker->Initialize();
        // Ticks of 0.125 s and the phase times are exact in binary, so a phase ends on exactly the
        // expected tick, with no rounding to blur it.
        Run(*flicker, c.ticks, 0.125f);
        EXPECT_EQ(flicker->isOn, c.expectedOn);
        EXPECT_EQ(onArt->enabled(), c.expectedOn);
        // The off art is the inverse of the on art, while the collider follows the on art. An
        // obstacle that looks off must not hit.
        EXPECT_EQ(offArt->enabled(), !c.expectedOn);
        EXPECT_EQ(box->enabled(), c.expectedOn);
        // A reused chunk starts the blinking over.
        flicker->OnReset();
        EXPECT_EQ(box->enabled(), c.onAtStart);
        // The offset shortens whichever phase comes first: the on time for an obstacle that starts
        // on, the off time for the others.
        EXPECT_FLOAT_EQ(flicker->flickeringTimer,
                        (c.onAtStart ? c.onTime : c.offTime) * (1.0f - c.startOffset));
    }
}

TEST_F(Entities, TheFlickerAuthoringAidMeasuresTheOffsetFromTheChunkStart) {
    // The flicker's world z is 6 + 3 = 9. Acting at the chunk start value of 20 then takes an
    // offset of 20 - 9 = 11, so the parents' positions have to be counted in.
    GameObject* group = Object("Group", {0, 0, 6});
    auto* flicker = Object("Flicker", {0, 0, 3}, group->transform())->AddComponent<EntityFlickaree>();
    flicker->offsetChunkStartValue = 20.0f;
    flicker->OnValidate();
    EXPECT_FLOAT_EQ(flicker->activationOffset, 0.0f);  // not asked for
    flicker->offsetToChunkStart = true;
    flicker->OnValidate();
    // The flag is a one-time request: OnValidate clears it once the offset has been written.
    EXPECT_FALSE(flicker->offsetToChunkStart);
    EXPECT_FLOAT_EQ(flicker->activationOffset, 11.0f);
}

// --- patrol
// --------------------------------------------------------------------------------------------------

class Patrols : public Entities {
protected:
    // A mover and its patrol under one parent (the chunk), with points at the given local positions.
    EntityPatrol* Make(const std::vector<Vector3>& points, bool loop, float speed, float wait) {
        // The chunk stands at z 50, so a patrol that mixed up local and world positions would miss
        // by 50.
        GameObject* chunk = Object("Chunk", {0, 0, 50});
        // Starts away from every point used in these tests, so it shows whether Initialize has
        // moved it.
        mover = Object("Mover", {9, 0, 9}, chunk->transform())->transform();
        GameObject* patrolObject = Object("Points", {0, 0, 0}, chunk->transform());
        // The points are the patrol object's children, in order, and must exist before Initialize
        // collects them.
        for (size_t i = 0; i < points.size(); ++i) Object("P", points[i], patrolObject->transform());
        auto* patrol = patrolObject->AddComponent<EntityPatrol>();
        patrol->entity = mover;
        patrol->loopPatrol = loop;
        patrol->speed = speed;
        patrol->waitTime = wait;
        patrol->Initialize();
        return patrol;
    }
    // The mover of the latest Make; an earlier one stays in the scene but is no longer reachable
    // from here.
    engine::Transform* mover = nullptr;
};

TEST_F(Patrols, APatrolMovesWaitsAndEitherStopsAtTheLastPointOrGoesRound) {
    // Two points 2 apart, speed 1 and ticks of 0.5 s: two moving ticks reach the point, the next notices the
    // arrival, then one tick of waiting (0.5 s) turns to the next point.
    struct Case {
        bool loop;
        int ticks;
        float x;
        bool done;
    };
    // When looping, tick 4 turns back to the first point, ticks 5 and 6 move, 7 notices the
    // arrival, 8 waits, and 9 and 10 move out again. Without the loop, the wait that ends on tick
    // 4 finishes the patrol.
    const Case cases[] = {
        {false, 0, 0.0f, false}, {false, 1, 1.0f, false}, {false, 2, 2.0f, false}, {false, 3, 2.0f, false},
        {false, 4, 2.0f, true},  {false, 9, 2.0f, true},  {true, 4, 2.0f, false},  {true, 5, 1.0f, false},
        {true, 6, 0.0f, false},  {true, 8, 0.0f, false},  {true, 9, 1.0f, false},  {true, 10, 2.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.loop ? "loop " : "once ") << c.ticks);
        // Each case has a patrol of its own, so its tick count runs from a fresh start.
        EntityPatrol* patrol = Make({{0, 0, 0}, {2, 0, 0}}, c.loop, 1.0f, 0.5f);
        Run(*patrol, c.ticks, 0.5f);
        ExpectNear(mover->localPosition(), {c.x, 0, 0});
        EXPECT_EQ(patrol->done, c.done);
    }
}

TEST_F(Patrols, TheStepsAreNotClampedSoTheLastOneMayOvershoot) {
    EntityPatrol* patrol = Make({{0, 0, 0}, {0, 0, 2}}, true, 0.3f, 1.0f);
    // A step is the leg's length × speed × dt, here 2 × 0.3 × 1 = 0.6, so speed is a share of the
    // leg per second. The fourth step passes the point at 2 and lands on 2.4; the fifth tick only
    // notes the arrival and leaves the mover there.
    const float expected[] = {0.6f, 1.2f, 1.8f, 2.4f, 2.4f};
    for (float z : expected) {
        Run(*patrol, 1, 1.0f);
        ExpectNear(mover->localPosition(), {0, 0, z});
    }
    EXPECT_TRUE(patrol->arrived);
}

TEST_F(Patrols, InitializePlacesTheMoverAndResetStartsTheCircuitOver) {
    EntityPatrol* patrol = Make({{1, 0, 1}, {3, 0, 1}, {3, 0, 4}}, true, 2.0f, 0.1f);
    // Local z 1 inside the chunk at 50 is world z 51.
    ExpectNear(mover->position(), {1, 0, 51});
    EXPECT_EQ(patrol->patrolPoints.size(), 3u);
    // The mover is placed on the first point, so the first target is the second.
    EXPECT_EQ(patrol->targetPoint, patrol->patrolPoints[1]);
    Run(*patrol, 20, 0.1f);
    patrol->OnReset();
    ExpectNear(mover->position(), {1, 0, 51});
    EXPECT_FALSE(patrol->arrived);
    EXPECT_FALSE(patrol->done);
    EXPECT_EQ(patrol->pointIndex, 1);
    // Neither zero nor the waitTime of 0.1 given above, so a reset that wrote either of those
    // would fail here.
    EXPECT_FLOAT_EQ(patrol->waitedTime, 0.5f);
}

TEST_F(Patrols, TheMoverTurnsAboutTheVerticalOnlyWhileMoving) {
    EntityPatrol* patrol = Make({{0, 0, 0}, {1, 0, 0}}, true, 2.0f, 1.0f);
    patrol->rotationSpeed = 90.0f;
    // A leg of 1 at speed 2 moves 0.5 per tick, so these two ticks bring the mover onto the point.
    Run(*patrol, 2, 0.25f);  // moving: 2 × 22.5°
    EXPECT_LT(AngleBetween(mover->rotation(), engine::AngleAxis(45.0f, engine::Vec3::up)), 0.01f);
    Run(*patrol, 1, 0.25f);  // the arrival tick still turns
    // Two ticks wait 0.5 s of the full 1 s, so the mover is still standing and the angle stays at
    // 3 × 22.5 = 67.5.
    Run(*patrol, 2, 0.25f);  // waiting
    EXPECT_LT(AngleBetween(mover->rotation(), engine::AngleAxis(67.5f, engine::Vec3::up)), 0.01f);
    ExpectNear(mover->localPosition(), {1, 0, 0});
    patrol->OnReset();
    EXPECT_LT(AngleBetween(mover->localRotation(), engine::Quat::identity), 0.01f);
}

TEST_F(Patrols, ASinglePointPatrolStaysOnItAndOneWithoutPointsIsFinished) {
    for (bool loop : {true, false}) {
        SCOPED_TRACE(loop);
        Make({{1, 0, 2}}, loop, 1.0f, 0.25f);
        // Twelve ticks are 3 s against a wait of 0.25 s, long enough for the patrol to pick its
        // next target, which can only be the same point.
        for (int i = 0; i < 12; ++i) {
            Run(*mover->parent()->Find("Points")->gameObject()->GetComponent<EntityPatrol>(), 1, 0.25f);
            ExpectNear(mover->localPosition(), {1, 0, 2});
        }
    }
    EntityPatrol* empty = nullptr;
    // The call is made inside the assertion, so the pointer is declared before it and can be used
    // afterwards.
    ASSERT_NO_THROW(empty = Make({}, true, 1.0f, 0.25f));
    EXPECT_TRUE(empty->done);
    EXPECT_TRUE(empty->patrolPoints.empty());
    Run(*empty, 5, 0.25f);
    empty->OnReset();
    // A reset does not bring a patrol without points back to life; it stays finished.
    EXPECT_TRUE(empty->done);
    // With no first point to stand on, the mover keeps the position Make gave it.
    ExpectNear(mover->localPosition(), {9, 0, 9});
}

// --- laser marker
// --------------------------------------------------------------------------------------------

class Markers : public Entities {
protected:
    void SetUp() override {
        Entities::SetUp();
        rig =
            engine::Assets::Load<LaserRigTemplate>("GlobalLaser")->Instantiate()->GetComponent<GlobalLaser>();
    }
    int Starts() {
        int n = 0;
        // Searching backwards from position 0 can match only at the start of the line, so this is
        // a prefix test, and each match adds 1.
        for (const engine::LogLine& l : world.log().Lines()) n += l.text.rfind("Laser triggered", 0) == 0;
        return n;
    }
    GlobalLaser* rig = nullptr;
};

TEST_F(Markers, AMarkerStartsTheLaserOncePerPassOfItsChunk) {
    // The markers below are given no reference to the rig, so the test first makes sure that the
    // shared instance is the rig whose state it reads.
    ASSERT_EQ(GlobalLaser::instance.Get(), rig);
    auto* marker = Object("Marker", {0, 0, 3})->AddComponent<GlobalLaserTrigger>();
    marker->pattern = LaserPattern::StaticHorizontal;
    marker->patternStaticHorizontal = PatternStaticHorizontal::Pos3;
    marker->laserTime = 2.0f;
    marker->Initialize();
    // Five ticks stand for a drone that has gone past the marker: the chunk goes on ticking it,
    // but only the first tick may start the laser.
    for (int i = 0; i < 5; ++i) marker->Tick();
    EXPECT_EQ(Starts(), 1);
    EXPECT_TRUE(world.log().Contains("Laser triggered for duration 2s with pattern StaticHorizontal."));
    // The rig's own spelling of the animation name, which has to match letter for letter.
    EXPECT_EQ(rig->animationString, "Horisontal_pos3");
    marker->OnReset();
    marker->Tick();
    marker->Tick();
    // Starts counts the whole log, so 2 is the start from before the reset plus a single one after
    // it.
    EXPECT_EQ(Starts(), 2);
}

TEST_F(Markers, AMarkerInAMirroredChunkStartsTheMirroredForm) {
    struct Case {
        float chunkScaleX;
        const char* expected;
    };
    for (Case c : {Case{1.0f, "MidAndRight"}, Case{-1.0f, "MidAndLeft"}}) {
        SCOPED_TRACE(c.expected);
        GameObject* chunk = Object("Chunk", {2.5f, 0, 0});
        // A negative x scale mirrors the chunk with everything under it. The marker keeps the same
        // authored pattern in both cases, and only the parent's scale turns MidAndRight into
        // MidAndLeft.
        chunk->transform()->SetLocalScale({c.chunkScaleX, 1.0f, 1.0f});
        // A new marker for each case, since one that has already fired would stay silent until its
        // reset.
        auto* marker = Object("Marker", {1, 0, 3}, chunk->transform())->AddComponent<GlobalLaserTrigger>();
        marker->patternStaticVertical = PatternStaticVertical::MidAndRight;
        marker->Tick();
        EXPECT_EQ(rig->animationString, c.expected);
        EXPECT_TRUE(rig->bothLasers);
    }
}

TEST_F(Markers, ShowAndHideSwitchTheMarkersObject) {
    auto* marker = Object("Marker", {0, 0, 3})->AddComponent<GlobalLaserTrigger>();
    marker->Hide();
    EXPECT_FALSE(marker->gameObject()->activeSelf());
    marker->Show();
    EXPECT_TRUE(marker->gameObject()->activeSelf());
}

// --- shipped content
// -----------------------------------------------------------------------------------------

TEST_F(Entities, EveryShippedChunkBuildsWithTheRealEntitiesAndTicksThem) {
    // The rig is set up before any chunk is ticked, so a laser marker inside a chunk has an
    // instance to start.
    GlobalLaser* rig =
        engine::Assets::Load<LaserRigTemplate>("GlobalLaser")->Instantiate()->GetComponent<GlobalLaser>();
    ASSERT_NE(rig, nullptr);
    EXPECT_NE(rig->laser1, nullptr);
    EXPECT_NE(rig->enemyPoint2, nullptr);
    // Totals over all the chunks. Checked at the end, they keep the test from passing on an empty
    // chunk list or on content with no entities or bombs.
    int entities = 0, bombs = 0;
    for (const std::string& name : engine::Assets::List(RunFolders::Chunks)) {
        SCOPED_TRACE(name);
        GameObject* copy = engine::Assets::Load<GameplayChunkTemplate>(name)->Instantiate();
        auto* chunk = copy->GetComponent<GameplayChunk>();
        ASSERT_NO_THROW(chunk->Initialize());
        entities += static_cast<int>(chunk->distanceactivated.size());
        for (Trigger* t : chunk->triggers) {
            if (t->type != TriggerType::Bomb) continue;
            ++bombs;
            // Stops the test here, because the next line reads through this pointer.
            ASSERT_NE(t->bomb, nullptr) << t->name();
            EXPECT_GT(t->bomb->explosionRadius.x, 0.0f);
        }
        TimeProvider::deltaTime = 1.0f / 60.0f;
        // The reach of 1e9 lies beyond any entity, so every one is ticked and the call must return
        // true. At 1/60 s, 120 ticks play 2 s of the run.
        for (int i = 0; i < 120; ++i) EXPECT_TRUE(chunk->TickDistanceEntities(1e9f));
        chunk->Show();
        // Removed before the next chunk is built, so each is checked without the others in the
        // scene.
        engine::Object::DestroyImmediate(copy);
    }
    EXPECT_GT(entities, 0);
    EXPECT_GT(bombs, 0);
}

}  // namespace
}  // namespace Quorvin::Orvex::Game
