// The run's authored content: everything loads, links resolve, tiers are covered, sizes are positive, names
// are unique, and every template builds into an object tree whose contacts make sense for a drone in the play
// area. The laser rig's poses put the beams' hit volumes where the patterns say.
//
// Sections: fixture and stand-ins · loading and links · building · the laser rig
#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "data/run/reward_profile.h"

#include "data/run/cosmetics.h"
#include "data/run/distance_activated.h"
#include "data/run/drone_models.h"
#include "data/run/game_settings.h"
#include "data/run/gameplay_chunk.h"
#include "data/run/run_content.h"
#include "data/run/world_chunk.h"
#include "data/triggers/pooled_effect.h"
#include "data/triggers/powerup_spawn.h"
#include "data/triggers/trigger.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/assets/assets.h"
#include "engine/physics/collider.h"
#include "engine/testing/world.h"

namespace Quorvin::Orvex::Game {
namespace {

using engine::Assets;
using engine::GameObject;
using engine::JsonView;

// --- fixture and stand-ins --------------------------------------------------------------------------------

// Where the entity and laser factories are not registered in this binary, the content is still checked
// against the fields they read: links must resolve and values must have their types. The stand-in entity
// ticks nothing.
class StandInEntity : public engine::Component, public IDistanceActivated {
public:
    float offset = 0.0f;
    float GetDistance() const override { return transform()->position().z + offset; }
    void Tick() override {}
    void OnReset() override {}
    void Initialize() override {}
};

using Fields = std::vector<std::string>;

// Resolves the links a component names, where single holds fields with one link and lists holds
// fields with an array of them. The found objects are not used, since the lookup is the check.
// Absent fields are skipped, so a component may leave out any of them.
void CheckLinks(GameObject& object, const JsonView& c, const Fields& single, const Fields& lists) {
    for (const std::string& field : single)
        if (c.Has(field)) LinkedObject(object, c.Member(field));
    for (const std::string& field : lists) {
        if (!c.Has(field)) continue;
        JsonView list = c.Member(field);
        for (size_t i = 0; i < list.Size(); ++i) LinkedObject(object, list.Element(i));
    }
}

void RegisterStandIns() {
    // Builds a factory from three lists of field names: single links, lists of links and numbers.
    auto entity = [](Fields single, Fields lists, Fields floats) {
        // The lists are captured by value because the factory is kept in the registry long after
        // this function has returned.
        return [single, lists, floats](GameObject& object, const JsonView& c) {
            CheckLinks(object, c, single, lists);
            // The value is dropped: reading it is enough to test that the field, if present, holds
            // a number.
            for (const std::string& field : floats) c.Float(field, 0.0f);
            object.AddComponent<StandInEntity>()->offset = c.Float("activationOffset", 0.0f);
        };
    };
    // Keyed by component kind. The field names must match the content's spelling to the letter,
    // "activeRenderes" included, because CheckLinks passes over a name it does not find.
    const std::map<std::string, ChunkComponentRegistry::Factory> standIns = {
        {"rotator",
         [](GameObject& object, const JsonView& c) {
             ReadVector3(c, "RotationAxis", engine::Vec3::zero);
             object.AddComponent<StandInEntity>()->offset = c.Float("activationOffset", 0.0f);
         }},
        {"follower", entity({}, {}, {"speed"})},
        {"flickerer", entity({}, {"activeRenderes", "inactiveRenderers", "triggerColliders"},
                             {"flickerOnTime", "flickerOffTime", "timerStartOffset"})},
        {"patrol", entity({"entity"}, {}, {"waitTime", "speed", "rotationSpeed"})},
        {"bomb", entity({"trigger", "collider", "counterT", "coreT", "artRoot", "explosionMesh", "effects"},
                        {"scaledParticles", "radiusScaledTransforms"}, {"explodeTime", "prewarmTime"})},
        {"laserTrigger",
         [](GameObject& object, const JsonView& c) {
             // Goes through the shared reader of laser descriptions, so a malformed pattern shows
             // up here even though no laser is played.
             ReadLaserDescription(c);
             object.AddComponent<StandInEntity>()->offset = c.Float("activationOffset", 0.0f);
         }},
        {"globalLaser",
         [](GameObject& object, const JsonView& c) {
             // Checks links only and adds no entity, so a rig does not count among the things a
             // chunk ticks.
             CheckLinks(object, c,
                        {"animator", "laser1", "laser2", "enemyDrone1grp", "enemyDrone2grp", "enemyDrone1",
                         "enemyDrone2", "enemyPoint1", "enemyPoint2"},
                        {});
         }},
    };
    // Only missing kinds are filled in. Where a real factory is registered it stays in place, and
    // the content is then tested against it.
    for (const auto& [kind, factory] : standIns)
        if (!ChunkComponentRegistry::Has(kind)) ChunkComponentRegistry::Register(kind, factory);
}

class RunContent : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterRunLoaders();
        RegisterStandIns();
        RegisterRewardProfileLoader();  // the daily course's marker pieces
    }
    // Each test loads its assets anew and cannot see objects changed by an earlier one. The
    // loaders registered for the suite must survive this call, as they are not registered again.
    void SetUp() override { Assets::Clear(); }

    engine::testing::World world;
};

// --- loading and links ------------------------------------------------------------------------------------

TEST_F(RunContent, EverythingLoadsAndTheWholeHoldsTogether) {
    // The check returns a list of problems instead of stopping at the first, so a failure prints
    // all of them.
    EXPECT_THAT(CheckRunContent(), ::testing::IsEmpty());
}

TEST_F(RunContent, EveryTierDrawsFromAtLeastFourChunksAndTheTiersClimb) {
    const GameSettings* s = Assets::Load<GameSettings>("GameSettings");
    ASSERT_GE(s->tierDefinitions.size(), 4u);
    // Starts below the lowest difficulty, so the first tier passes with a maximum of 0.
    int previousMax = -1;
    for (const GameplayChunkTierDefinition& tier : s->tierDefinitions) {
        // Both ends of a tier are included: a tier from 2 to 4 counts chunks of difficulty 2, 3
        // and 4. Tiers may overlap, and a chunk then counts for each tier it fits.
        const auto inRange = std::count_if(s->allChunks.begin(), s->allChunks.end(), [&](const auto* c) {
            return c->difficulty >= tier.minDifficulty && c->difficulty <= tier.maxDifficulty;
        });
        EXPECT_GE(inRange, 4) << tier.minDifficulty << " -> " << tier.maxDifficulty;
        // Equal maxima are allowed; only a step down is an error.
        EXPECT_GE(tier.maxDifficulty, previousMax);
        previousMax = tier.maxDifficulty;
    }
}

TEST_F(RunContent, TheJetAndPowerupChunksAreNotDrawnByTheTiersAndTheOverrideStaysOff) {
    const GameSettings* s = Assets::Load<GameSettings>("GameSettings");
    // Fatal, since the loop at the end reads the names of these two chunks.
    ASSERT_NE(s->jetStartChunk, nullptr);
    ASSERT_NE(s->jetEndChunk, nullptr);
    EXPECT_EQ(s->chunkOverride, nullptr);  // an authoring aid; the chunk exists for trying it
    EXPECT_NE(Assets::TryLoad<GameplayChunkTemplate>("Override"), nullptr);
    EXPECT_FALSE(s->dailyPowerupChunks.empty());
    // Compares addresses, which works because a template is loaded once and shared by all who name
    // it. Drawn by chance, these two chunks would turn up outside the jet passage they frame.
    for (const GameplayChunkTemplate* special : {s->jetStartChunk, s->jetEndChunk})
        EXPECT_EQ(std::count(s->allChunks.begin(), s->allChunks.end(), special), 0) << special->name;
}

TEST_F(RunContent, TwoThemesWithMonumentsThatHaveLandmarks) {
    const auto themes = Assets::List(RunFolders::Themes);
    EXPECT_GE(themes.size(), 2u);
    for (const std::string& name : themes) {
        const WorldTheme* theme = Assets::Load<WorldTheme>(name);
        // Fatal for the whole test, because the next line builds the chunk through this pointer.
        ASSERT_NE(theme->monumentChunk, nullptr) << name;
        // The landmarks are looked up on a built copy, as they are fields of the component and not
        // of the template.
        GameObject* copy = theme->monumentChunk->Instantiate();
        EXPECT_FALSE(copy->GetComponent<WorldChunk>()->monuments.empty()) << name;
    }
}

// --- building ---------------------------------------------------------------------------------------------

TEST_F(RunContent, EveryGameplayChunkBuildsWithItsContactsInsideThePlayArea) {
    const GameSettings* s = Assets::Load<GameSettings>("GameSettings");
    // The play area is centred on x = 0, so a width of 5 allows x from -2.5 to 2.5.
    const float halfWidth = s->gameArea.x * 0.5f;
    for (const std::string& name : Assets::List(RunFolders::Chunks)) {
        SCOPED_TRACE(name);
        const GameplayChunkTemplate* t = Assets::Load<GameplayChunkTemplate>(name);
        GameObject* copy = nullptr;
        // The assignment stands inside the macro, so a template that fails to build ends the test
        // before the null copy is used.
        ASSERT_NO_THROW(copy = t->Instantiate());
        EXPECT_EQ(copy->name(), name);
        auto* chunk = copy->GetComponent<GameplayChunk>();
        ASSERT_NE(chunk, nullptr);
        EXPECT_EQ(chunk->size, t->size);
        // Fills the trigger and spawn lists; without it the loops below would have nothing to
        // check.
        ASSERT_NO_THROW(chunk->Initialize());

        int pickups = 0;
        for (Trigger* trigger : chunk->triggers) {
            if (trigger->type == TriggerType::Pickup) ++pickups;
            // A trigger without a collider could not be touched. The collider may also sit on a
            // child.
            EXPECT_NE(trigger->GetComponentInChildren<engine::Collider>(true), nullptr) << trigger->name();
            // Measured in the chunk's own frame, so the result does not depend on where the copy
            // stands in the world.
            const engine::Vector3 p =
                copy->transform()->InverseTransformPoint(trigger->transform()->position());
            // Obstacles are exempt, as a wall or a beam may reach past the sides. The small margin
            // absorbs rounding from the transforms.
            if (trigger->type != TriggerType::Obstacle) {
                // Anything the drone is meant to reach lies where the drone can fly.
                EXPECT_LE(std::abs(p.x), halfWidth + 1e-4f) << trigger->name();
            }
            // Along the course the limit holds for obstacles too: a trigger outside 0 to size
            // would lie in a neighbouring chunk.
            EXPECT_GE(p.z, 0.0f) << trigger->name();
            EXPECT_LE(p.z, chunk->size) << trigger->name();
        }
        // The story grades add up pickupCount; it must be what the chunk holds.
        EXPECT_EQ(pickups, chunk->pickupCount);
        // Spawn points follow the same width limit as pickups, since a power-up will appear there
        // for the drone to reach.
        for (PowerupSpawn* spawn : chunk->powerupSpawns) {
            const engine::Vector3 p =
                copy->transform()->InverseTransformPoint(spawn->transform()->position());
            EXPECT_LE(std::abs(p.x), halfWidth + 1e-4f);
            // The name of the type serves as the asset name of the piece, so each type used by a
            // spawn point needs a piece called by that name.
            EXPECT_NE(Assets::TryLoad<PieceTemplate>(TriggerTypeName(spawn->type)), nullptr)
                << "no power-up piece for " << TriggerTypeName(spawn->type);
        }
        // A chunk ticks its entities in order and needs no more than it holds.
        EXPECT_TRUE(chunk->TickDistanceEntities(1e9f));
        // Removed at once, so that the copies of many chunks, with their colliders, do not pile up
        // in one world during the loop.
        engine::Object::DestroyImmediate(copy);
    }
}

TEST_F(RunContent, EveryOtherTemplateBuilds) {
    for (const std::string& name : Assets::List(RunFolders::World)) {
        SCOPED_TRACE(name);
        GameObject* copy = nullptr;
        ASSERT_NO_THROW(copy = Assets::Load<WorldChunkTemplate>(name)->Instantiate());
        auto* chunk = copy->GetComponent<WorldChunk>();
        ASSERT_NE(chunk, nullptr);
        // A newly built world chunk has its landmarks hidden until it is shown; otherwise several
        // would stand on the same spot.
        for (GameObject* monument : chunk->monuments) EXPECT_FALSE(monument->activeSelf());
    }
    for (const std::string& name : Assets::List(RunFolders::Pieces)) {
        SCOPED_TRACE(name);
        // Pieces and lasers have no common component to look for, so a build without an exception
        // is what is asked of them.
        EXPECT_NO_THROW(Assets::Load<PieceTemplate>(name)->Instantiate());
    }
    for (const std::string& name : Assets::List(RunFolders::Lasers)) {
        SCOPED_TRACE(name);
        EXPECT_NO_THROW(Assets::Load<LaserRigTemplate>(name)->Instantiate());
    }
}

TEST_F(RunContent, ThePooledTemplatesCarryWhatTheirPoolsTakeFromThem) {
    const GameSettings* s = Assets::Load<GameSettings>("GameSettings");
    // These checks are made on built copies, since the components exist only after Instantiate.
    GameObject* pickup = s->energyPickup->Instantiate();
    ASSERT_NE(pickup->GetComponent<Trigger>(), nullptr);
    EXPECT_EQ(pickup->GetComponent<Trigger>()->type, TriggerType::Pickup);
    GameObject* effect = s->bombExplosionEffect->Instantiate();
    ASSERT_NE(effect->GetComponent<PooledEffect>(), nullptr);
    // The component alone is not enough: its particle link must have been resolved as well.
    EXPECT_NE(effect->GetComponent<PooledEffect>()->particle, nullptr);
    // Power-ups are pooled under their type's name.
    for (TriggerType type : {TriggerType::Shield, TriggerType::Star, TriggerType::Life}) {
        GameObject* powerup = Assets::Load<PieceTemplate>(TriggerTypeName(type))->Instantiate();
        ASSERT_NE(powerup->GetComponent<Trigger>(), nullptr);
        // The asset is found by the type's name while its trigger carries a type of its own, and
        // the two must agree. A piece named for the shield with the trigger type Star would give
        // the wrong power-up.
        EXPECT_EQ(powerup->GetComponent<Trigger>()->type, type);
        // The power-up has to disappear once it is taken.
        EXPECT_TRUE(powerup->GetComponent<Trigger>()->hideOnTrigger);
    }
}

TEST_F(RunContent, EveryCosmeticBuildsItsModelAndLinksBack) {
    const GameSettings* s = Assets::Load<GameSettings>("GameSettings");
    for (const DroneDefinition* drone : s->droneDefinitions) {
        SCOPED_TRACE(drone->id);
        GameObject* model = drone->drone->Instantiate();
        auto* rig = model->GetComponent<DroneRig>();
        ASSERT_NE(rig, nullptr);
        // Compares pointers: the model must lead back to the very definition it was built from,
        // and not to one that merely looks the same.
        EXPECT_EQ(rig->droneDefinition, drone);
        EXPECT_NE(rig->droneMesh, nullptr);
        // The links on the rig are resolved by name during the build, so a renamed part of a model
        // would show up here as null.
        EXPECT_NE(rig->animator, nullptr);
        EXPECT_NE(rig->rootJoint, nullptr);
    }
    for (const TrailDefinition* trail : s->trailDefinitions) {
        SCOPED_TRACE(trail->id);
        auto* trails = trail->droneTrails->Instantiate()->GetComponent<DroneTrails>();
        ASSERT_NE(trails, nullptr);
        EXPECT_EQ(trails->trailDefinition, trail);
        // Only the first trail is required.
        EXPECT_NE(trails->trail1, nullptr);
    }
    for (const SkinDefinition* skin : s->skinDefinitions) {
        // Both materials are required; a skin has no model of its own to build.
        EXPECT_NE(skin->bodyMaterial, nullptr) << skin->id;
        EXPECT_NE(skin->linesMaterial, nullptr) << skin->id;
    }
}

// --- the laser rig ----------------------------------------------------------------------------------------

// Every state the laser can play, with its mirrored forms.
const char* const kPatternStates[] = {"LeftOnly",
                                      "MidOnly",
                                      "RightOnly",
                                      "LeftAndRight",
                                      "MidAndRight",
                                      "MidAndLeft",
                                      "Horisontal_pos1",
                                      "Horisontal_pos2",
                                      "Horisontal_pos3",
                                      "Horisontal_pos4",
                                      "Horisontal_pos5",
                                      "DiagonalNWSE",
                                      "DiagonalNESW",
                                      "BottomToTop",
                                      "TopToBottom",
                                      "LeftToRight",
                                      "RightToLeft",
                                      "SpinClockwise",
                                      "SpinCounterClockwise",
                                      "SpinClockwise_Dual",
                                      "SpinCounterClockwise_Dual"};

TEST_F(RunContent, ThePatternAnimatorHasEveryStateAndMovesOnlyPartsOfTheRig) {
    // Taken by reference from the loaded asset, which stays alive for the test because nothing
    // clears the assets before its end.
    const engine::AnimatorController& patterns = *Assets::Load<RunAnimator>("LaserPatterns")->controller;
    GameObject* rig = Assets::Load<LaserRigTemplate>("GlobalLaser")->Instantiate();
    for (const char* state : kPatternStates) {
        // States are found by the hash of their name, with a negative index for an unknown one.
        // The check must be fatal, because -1 cast to size_t would index far outside the array.
        const int index = patterns.FindState(engine::AnimatorStringToHash(state));
        ASSERT_GE(index, 0) << state;
        // Each curve names the object it moves by a path from the root of the rig. A path that
        // finds nothing would leave that part still while the pattern plays.
        for (const engine::ClipCurve& curve : patterns.states[static_cast<size_t>(index)].clip.curves)
            EXPECT_NE(FindLinkedObject(*rig, curve.path), nullptr) << state << ": " << curve.path;
    }
    for (const char* beam : {"Laser1", "Laser2"}) {
        // The hit volume is a child of the beam, so it follows the beam's pose.
        Trigger* hit = FindLinkedObject(*rig, std::string(beam) + "/Hit")->GetComponent<Trigger>();
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->type, TriggerType::Obstacle);
        // A beam has to stay in place after touching the drone, unlike a pickup.
        EXPECT_FALSE(hit->hideOnTrigger);
    }
}

// The beams' hit volumes after a pattern's pose is applied: which points of the play area (rig frame: x 0..5,
// z 0..4 ahead of the player) a beam covers.
struct PoseCase {
    // Serves as the animator state to play and as the name of the test case, so it must be unique
    // in the list and consist of letters, digits and underscores.
    const char* state;
    float seconds;  // into the pattern
    // Both beams are switched on; otherwise only Laser1 is.
    bool dual;
    // The second component of each pair is the z coordinate, although Vector2 calls it y.
    std::vector<engine::Vector2> hit;   // (x, z) points that a beam covers
    std::vector<engine::Vector2> free;  // points that no beam covers
};

class LaserPoses : public RunContent, public ::testing::WithParamInterface<PoseCase> {};

TEST_P(LaserPoses, BeamsCoverThePatternsLanes) {
    const PoseCase& c = GetParam();
    GameObject* rig = Assets::Load<LaserRigTemplate>("GlobalLaser")->Instantiate();
    auto* patterns = rig->GetComponent<engine::Animator>();
    // Started from its beginning, so that the seconds of the case count from the start of the
    // pattern.
    patterns->Play(c.state, -1, 0.0f);
    for (const char* beam : {"Laser1", "Laser2"}) {
        auto* animator = FindLinkedObject(*rig, beam)->GetComponent<engine::Animator>();
        // The pattern animator only moves the beams; whether a beam can hit is decided by its own
        // animator, so both have to be set.
        animator->SetBool("Enabled", c.dual || std::string(beam) == "Laser1");
    }
    // The pose and the hit volumes change only as the world advances, so the points must be tested
    // after this step.
    world.StepSeconds(c.seconds);
    // The points are given in the rig's frame and turned into world positions, with the pair's y
    // going into z.
    for (engine::Vector2 p : c.hit)
        EXPECT_NE(Trigger::AtPosition(rig->transform()->TransformPoint({p.x, 0.0f, p.y})), nullptr)
            << c.state << " at " << p.x << ", " << p.y;
    // The free points matter as much as the hit ones: a beam that is too wide or covers the whole
    // area would pass the first loop.
    for (engine::Vector2 p : c.free)
        EXPECT_EQ(Trigger::AtPosition(rig->transform()->TransformPoint({p.x, 0.0f, p.y})), nullptr)
            << c.state << " at " << p.x << ", " << p.y;
}

// Moving patterns are caught halfway: BottomToTop after 4 of 8 s is at z = 2 of 4, and LeftToRight
// after 2.5 of 5 s at x = 2.5 of 5. Both diagonals cross the centre (2.5, 2), so only the free
// corners tell them apart: DiagonalNWSE must leave the near left and far right open, DiagonalNESW
// the other two.
INSTANTIATE_TEST_SUITE_P(
    Patterns, LaserPoses,
    ::testing::Values(
        PoseCase{"LeftOnly", 0.1f, false, {{1, 0}, {1, 2}, {1, 4}}, {{2.5f, 2}, {4, 2}}},
        PoseCase{"MidOnly", 0.1f, false, {{2.5f, 0}, {2.5f, 3.5f}}, {{1, 2}, {4, 2}}},
        PoseCase{"LeftAndRight", 0.1f, true, {{1, 2}, {4, 2}}, {{2.5f, 2}}},
        PoseCase{"MidAndLeft", 0.1f, true, {{1, 2}, {2.5f, 2}}, {{4, 2}}},
        PoseCase{"Horisontal_pos1", 0.1f, false, {{0, 0.4f}, {5, 0.4f}}, {{2.5f, 2}, {2.5f, 3.6f}}},
        PoseCase{"Horisontal_pos5", 0.1f, false, {{2.5f, 3.6f}}, {{2.5f, 0.4f}}},
        PoseCase{"DiagonalNWSE", 0.1f, false, {{2.5f, 2}}, {{0.5f, 0.5f}, {4.5f, 3.5f}}},
        PoseCase{"DiagonalNESW", 0.1f, false, {{2.5f, 2}}, {{4.5f, 0.5f}, {0.5f, 3.5f}}},
        // A horizontal beam climbing from the near edge to the far one over 8 s.
        PoseCase{"BottomToTop", 4.0f, false, {{2.5f, 2}}, {{2.5f, 0.2f}, {2.5f, 3.8f}}},
        // A vertical beam crossing from left to right over 5 s.
        PoseCase{"LeftToRight", 2.5f, false, {{2.5f, 2}}, {{0.5f, 2}, {4.5f, 2}}},
        // A quarter turn in: the beam lies across the lane through the centre.
        PoseCase{"SpinClockwise", 2.5f, false, {{0.5f, 2}, {4.5f, 2}}, {{2.5f, 0.2f}, {2.5f, 3.8f}}},
        PoseCase{"SpinClockwise_Dual", 2.5f, true, {{0.5f, 2}, {2.5f, 0.2f}, {2.5f, 3.8f}}, {{0.5f, 0.5f}}}),
    [](const ::testing::TestParamInfo<PoseCase>& info) { return std::string(info.param.state); });

// Takes one beam through its life on a still pattern: off, warning, on, flickered off and off
// again. The lane point stays the same, so a change in the result comes from the beam's state and
// not from its position.
TEST_F(RunContent, ABeamHitsOnlyWhileItIsOn) {
    GameObject* rig = Assets::Load<LaserRigTemplate>("GlobalLaser")->Instantiate();
    rig->GetComponent<engine::Animator>()->Play("MidOnly", -1, 0.0f);
    auto* beam = FindLinkedObject(*rig, "Laser1")->GetComponent<engine::Animator>();
    const engine::Vector3 lane = rig->transform()->TransformPoint({2.5f, 0.0f, 2.0f});
    // A few steps let the pattern move the beam over the lane, so the null below means that the
    // beam is off and not that it is elsewhere.
    world.Step(2);
    EXPECT_EQ(Trigger::AtPosition(lane), nullptr);  // off
    beam->Play("Spawning", -1, 0.0f);
    beam->SetBool("Activating", true);
    world.StepSeconds(1.0f);
    EXPECT_EQ(Trigger::AtPosition(lane), nullptr);  // warning: seen but harmless
    // The warning flag is dropped and the hit flag raised together before the next step, so the
    // animator sees both changes at once.
    beam->SetBool("Activating", false);
    beam->SetBool("Enabled", true);
    world.Step(2);
    EXPECT_NE(Trigger::AtPosition(lane), nullptr);
    // The flicker's off form keeps the warning look and drops the hit.
    beam->SetBool("Enabled", false);
    beam->SetBool("Activating", true);
    beam->Play("Activating", -1, 0.0f);
    world.Step(2);
    EXPECT_EQ(Trigger::AtPosition(lane), nullptr);
    // A missing hit alone would also fit the Off state, so the state's name is compared to prove
    // that the warning look is still shown.
    EXPECT_EQ(beam->GetCurrentAnimatorStateInfo().shortNameHash, engine::AnimatorStringToHash("Activating"));
    // With both flags down the beam has to leave the warning by itself and come to rest in Off.
    beam->SetBool("Activating", false);
    world.Step(2);
    EXPECT_EQ(Trigger::AtPosition(lane), nullptr);
    EXPECT_EQ(beam->GetCurrentAnimatorStateInfo().shortNameHash, engine::AnimatorStringToHash("Off"));
}

}  // namespace
}  // namespace Quorvin::Orvex::Game
