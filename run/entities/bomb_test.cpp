// The bomb, built from the shipped piece: the fuse and blast counted in ticks, the art through both, a reset
// in the middle, setting it off only once a pass, and the blast clearing the obstacles and pickups around it
// through the engine's trigger contacts.
//
// Sections: fixture · ticks · once a pass · the blast
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "data/triggers/pooled_effect.h"
#include "data/triggers/trigger.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "framework/pools/procedural_pool.h"
#include "run/entities/bomb.h"
#include "run/testing/entities.h"

namespace Quorvin::Orvex::Game {
namespace {

using engine::GameObject;
using engine::Vector3;
using entity_test::ExpectNear;
using ProceduralPools::ProceduralPool;

// --- fixture
// -------------------------------------------------------------------------------------------------

class Bombs : public entity_test::RunWorld {
protected:
    void SetUp() override {
        RunWorld::SetUp();
        pool.AddItemType<PooledEffect>("BombExplosion", 2, [this] {
            auto* effect = Piece("BombExplosion")->GetComponent<PooledEffect>();
            effect->OnReset();
            return effect;
        });
        bomb = Piece("Bomb", {2.5f, 0.0f, 10.0f})->GetComponent<Bomb>();
        bomb->Initialize();
        fuse = bomb->GetComponentInChildren<Trigger>(true);
    }

    // Ticks until the blast goes off; the number of ticks it took.
    int TicksToBlast(int limit = 200) {
        for (int i = 1; i <= limit; ++i) {
            bomb->Tick();
            if (bomb->exploded) return i;
        }
        return -1;
    }
    // Runs the physics so that the blast's contacts arrive.
    void Contacts() { world.Step(2, 0.02f); }

    ProceduralPool pool{false};
    Bomb* bomb = nullptr;
    Trigger* fuse = nullptr;
};

// --- ticks
// ---------------------------------------------------------------------------------------------------

TEST_F(Bombs, ThePieceLinksItsFuseAndSizesItsArtToTheBlast) {
    ASSERT_NE(fuse, nullptr);
    EXPECT_EQ(fuse->type, TriggerType::Bomb);
    EXPECT_EQ(fuse->bomb, bomb);
    ASSERT_NE(bomb->collider, nullptr);
    ExpectNear(bomb->explosionRadius, Vector3(bomb->collider->radius));
    for (engine::Transform* t : bomb->radiusScaledTransforms)
        ExpectNear(t->localScale(), bomb->explosionRadius);
    for (engine::ParticleSystem* p : bomb->scaledParticles)
        ExpectNear(p->transform()->localScale(), 2.0f * bomb->explosionRadius);
    EXPECT_FALSE(bomb->collider->enabled());
    ExpectNear(bomb->coreT->localScale(), Vector3(0.0f));
}

TEST_F(Bombs, TheFuseBurnsFiftyOneTicksAndTheBlastThirteen) {
    for (int i = 0; i < 30; ++i) bomb->Tick();  // nothing until set off
    EXPECT_FALSE(bomb->exploded);
    bomb->TriggerBomb(&pool);
    EXPECT_EQ(SoundPlays("BombTriggered"), 1);

    struct Step {
        int tick;  // since set off
        bool exploded, blast, meshShown;
        float grown;  // the counter's and the core's scale
        float art;
    };
    const Step steps[] = {
        {1, false, false, false, 0.02f, 1.0f},  {25, false, false, false, 0.5f, 1.0f},
        {50, false, false, false, 1.0f, 1.0f},  {51, true, true, true, 1.02f, 1.0f},
        {63, true, true, true, 1.02f, 1.0f},    {64, false, false, false, 1.02f, 0.0f},
        {90, false, false, false, 1.02f, 0.0f},
    };
    int tick = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.tick);
        while (tick < s.tick) {
            bomb->Tick();
            ++tick;
        }
        EXPECT_EQ(bomb->exploded, s.exploded);
        EXPECT_EQ(bomb->collider->enabled(), s.blast);
        EXPECT_EQ(bomb->explosionMesh->activeSelf(), s.meshShown);
        EXPECT_NEAR(bomb->coreT->localScale().x, s.grown, 1e-4f);
        EXPECT_NEAR(bomb->counterT->localScale().z, s.grown, 1e-4f);
        EXPECT_NEAR(bomb->artRoot->localScale().y, s.art, 1e-6f);
        EXPECT_EQ(bomb->effects->activeSelf(), tick >= 51);
    }
    EXPECT_EQ(SoundPlays("BombExplode"), 1);
}

TEST_F(Bombs, ABombSetOffButNotYetGoneOffComesBackUnsetWhenItsChunkIsReused) {
    bomb->TriggerBomb(&pool);
    for (int i = 0; i < 40; ++i) bomb->Tick();
    bomb->OnReset();
    EXPECT_FALSE(bomb->triggered);
    EXPECT_FLOAT_EQ(bomb->prewarmTimer, 0.0f);
    ExpectNear(bomb->coreT->localScale(), Vector3(0.0f));
    for (int i = 0; i < 100; ++i) bomb->Tick();
    EXPECT_FALSE(bomb->exploded);
    ExpectNear(bomb->artRoot->localScale(), Vector3(1.0f));
    // And it can be set off again, with its whole fuse.
    bomb->TriggerBomb(&pool);
    EXPECT_EQ(TicksToBlast(), 51);
}

// --- once a pass
// ---------------------------------------------------------------------------------------------

TEST_F(Bombs, ASetOffBombIgnoresFurtherTriggersUntilItIsReset) {
    bomb->TriggerBomb(&pool);
    for (int i = 0; i < 20; ++i) bomb->Tick();
    // The drone still on the fuse: the fuse neither restarts nor sounds again.
    bomb->TriggerBomb(&pool);
    EXPECT_EQ(SoundPlays("BombTriggered"), 1);
    EXPECT_EQ(TicksToBlast(), 31);
    for (int i = 0; i < 20; ++i) bomb->Tick();
    ASSERT_FALSE(bomb->exploded);
    // A touch on the spent bomb does not blast it again.
    bomb->TriggerBomb(&pool);
    EXPECT_FALSE(bomb->triggered);
    EXPECT_EQ(TicksToBlast(), -1);
    EXPECT_EQ(SoundPlays("BombExplode"), 1);
    bomb->OnReset();
    bomb->TriggerBomb(&pool);
    EXPECT_EQ(SoundPlays("BombTriggered"), 2);
    EXPECT_EQ(TicksToBlast(), 51);
}

// --- the blast
// -----------------------------------------------------------------------------------------------

TEST_F(Bombs, TheBlastPlaysAnEffectOnEachObstacleAndHidesWhatHidesOnContact) {
    // The blast's radius is 2.5 around (2.5, 0, 10).
    Trigger* onFuse = Piece("ObstacleBlock", {2.5f, 0, 10.5f})->GetComponent<Trigger>();  // stays, burns
    Trigger* block = Piece("ObstacleBlock", {3.5f, 0, 11})->GetComponent<Trigger>();      // stays, burns
    Trigger* enemy = Piece("EnemyFollower", {1.0f, 0, 9})->GetComponent<Trigger>();       // hides, burns
    Trigger* pickup = Piece("Pickup", {2.5f, 0, 12})->GetComponent<Trigger>();            // hides
    Trigger* farBlock = Piece("ObstacleBlock", {2.5f, 0, 16})->GetComponent<Trigger>();   // untouched
    Trigger* farPickup = Piece("Pickup", {-1.0f, 0, 10})->GetComponent<Trigger>();        // untouched
    // A volume with no trigger (scenery, the drone) is passed over.
    GameObject* scenery = GameObject::Create("Scenery");
    scenery->transform()->SetPosition({2.5f, 0, 8});
    scenery->AddComponent<engine::BoxCollider>()->SetIsTrigger(true);
    Contacts();
    bomb->TriggerBomb(&pool);
    for (int i = 0; i < 50; ++i) bomb->Tick();
    Contacts();  // the fuse touches a block: its contacts are not the blast's
    EXPECT_TRUE(bomb->bombExplosions.empty());
    EXPECT_TRUE(pickup->gameObject()->activeSelf());

    bomb->Tick();
    ASSERT_TRUE(bomb->exploded);
    Contacts();
    ASSERT_EQ(bomb->bombExplosions.size(), 3u);
    std::vector<Vector3> burning;
    for (PooledEffect* effect : bomb->bombExplosions) {
        EXPECT_TRUE(effect->gameObject()->activeSelf());
        burning.push_back(effect->transform()->position());
    }
    for (Trigger* obstacle : {onFuse, block, enemy})
        EXPECT_EQ(std::count(burning.begin(), burning.end(), obstacle->transform()->position()), 1)
            << obstacle->name();
    EXPECT_TRUE(onFuse->gameObject()->activeSelf());
    EXPECT_TRUE(block->gameObject()->activeSelf());
    EXPECT_FALSE(enemy->gameObject()->activeSelf());
    EXPECT_FALSE(pickup->gameObject()->activeSelf());
    EXPECT_TRUE(farBlock->gameObject()->activeSelf());
    EXPECT_TRUE(farPickup->gameObject()->activeSelf());

    // The chunk shown again: the effects go back to the pool, hidden, and the blast is off.
    const std::vector<PooledEffect*> used = bomb->bombExplosions;
    bomb->OnReset();
    EXPECT_TRUE(bomb->bombExplosions.empty());
    for (PooledEffect* effect : used) EXPECT_FALSE(effect->gameObject()->activeSelf());
    PooledEffect* again = pool.Get<PooledEffect>("BombExplosion");
    EXPECT_NE(std::find(used.begin(), used.end(), again), used.end());
    EXPECT_FALSE(bomb->collider->enabled());
}

TEST_F(Bombs, ABlastWithoutAPoolSaysSoAndStillHidesWhatItShould) {
    Trigger* enemy = Piece("EnemyFollower", {2.5f, 0, 11})->GetComponent<Trigger>();
    bomb->TriggerBomb(nullptr);
    EXPECT_EQ(TicksToBlast(), 51);
    Contacts();
    EXPECT_TRUE(world.log().Contains("Bomb has no pool"));
    EXPECT_FALSE(enemy->gameObject()->activeSelf());
    EXPECT_TRUE(bomb->bombExplosions.empty());
    bomb->OnReset();  // no pool: nothing to give back
}

}  // namespace
}  // namespace Quorvin::Orvex::Game
