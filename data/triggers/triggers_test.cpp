// Triggers: the type names that double as pool ids, finding a trigger below a point, the tutorial's chain of
// blobs, and the pooled effect.
#include <gtest/gtest.h>

#include "data/triggers/pooled_effect.h"
#include "data/triggers/trigger.h"
#include "data/triggers/trigger_type.h"
#include "data/triggers/tutorial_trigger.h"
#include "engine/animation/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "engine/testing/world.h"

namespace Quorvin::Orvex::Game {
namespace {

using engine::GameObject;
using engine::Vector3;

TEST(TriggerTypes, EveryNameReadsBackAsItsTypeAndThereIsNoSix) {
    // Runs past Bomb (8) to 9, so that both the gap at 6 and the first value after the end are
    // seen to give an empty name.
    for (int value = 0; value <= 9; ++value) {
        const auto type = static_cast<TriggerType>(value);
        const std::string_view name = TriggerTypeName(type);
        if (value == 6 || value == 9) {
            EXPECT_EQ(name, "") << value;
            continue;
        }
        EXPECT_EQ(TriggerTypeFromName(name), type) << name;
    }
    // The pool ids of the power-ups and the jet gap's pickups.
    EXPECT_EQ(TriggerTypeName(TriggerType::Pickup), "Pickup");
    EXPECT_EQ(TriggerTypeName(TriggerType::Bomb), "Bomb");
    // Names must match exactly, including the capital letter.
    EXPECT_FALSE(TriggerTypeFromName("pickup").has_value());
}

class Triggers : public ::testing::Test {
protected:
    // A trigger whose box sits on a child, as chunk pieces build them.
    Trigger* Volume(const char* name, Vector3 position, Vector3 size) {
        GameObject* root = GameObject::Create(name);
        root->transform()->SetPosition(position);
        auto* trigger = root->AddComponent<Trigger>();
        auto* box = GameObject::Create("Hit", root->transform())->AddComponent<engine::BoxCollider>();
        box->size = size;
        // A trigger volume rather than a solid box, so finding it also shows that the casts ask
        // for such volumes.
        box->SetIsTrigger(true);
        return trigger;
    }
    engine::testing::World world;
};

TEST_F(Triggers, AtPositionFindsTheHighestVolumeAboveThePointThroughItsParents) {
    EXPECT_EQ(Trigger::AtPosition({0, 0, 0}), nullptr);
    Trigger* low = Volume("low", {0, 0, 0}, {1, 2, 1});
    EXPECT_EQ(Trigger::AtPosition({0, 0, 0}), low);
    // The low box spans y -1 to 1 and the high one 4 to 6, so the line coming down from 100 meets
    // the high one first.
    Trigger* high = Volume("high", {0, 5, 0}, {1, 2, 1});
    EXPECT_EQ(Trigger::AtPosition({0, 0, 0}), high);
    // More than 100 units up is out of sight.
    high->transform()->SetPosition({0, 103, 0});
    // At y 103 the box spans 102 to 104, wholly above the start of the line at 100.
    EXPECT_EQ(Trigger::AtPosition({0, 0, 0}), low);
    // A hidden trigger is not found.
    low->Hide();
    EXPECT_EQ(Trigger::AtPosition({0, 0, 0}), nullptr);
    low->Show();
    EXPECT_EQ(Trigger::AtPosition({0, 0, 0}), low);
}

TEST_F(Triggers, AtPositionWithARadiusFindsAVolumeBesideThePoint) {
    // The box spans x 0.7 to 1.7: the line at x 0 misses it, a sphere of radius 0.8 reaches it,
    // and one of 0.6 stops 0.1 short.
    Trigger* side = Volume("side", {1.2f, 0, 0}, {1, 2, 1});
    EXPECT_EQ(Trigger::AtPosition({0, 0, 0}), nullptr);
    EXPECT_EQ(Trigger::AtPosition({0, 0, 0}, 0.8f), side);
    EXPECT_EQ(Trigger::AtPosition({0, 0, 0}, 0.6f), nullptr);
}

TEST_F(Triggers, ACollidedObjectWithoutTriggerGivesNone) {
    // The line does hit this box; the null comes from finding no Trigger on its object or parents.
    auto* box = GameObject::Create("scenery")->AddComponent<engine::BoxCollider>();
    box->size = {1, 2, 1};
    EXPECT_EQ(Trigger::AtPosition({0, 0, 0}), nullptr);
}

class TutorialTriggers : public Triggers {
protected:
    TutorialTrigger* Blob(const char* name, bool disabledOnStart, TutorialTrigger* next) {
        GameObject* o = GameObject::Create(name);
        // Awake reads disabledOnStart and the collider, so it has to wait until this scope closes
        // on return, when the fields below are set.
        engine::DeferAwakeScope defer;
        auto* collider = o->AddComponent<engine::SphereCollider>();
        collider->SetIsTrigger(true);
        auto* t = o->AddComponent<TutorialTrigger>();
        t->collider = collider;
        t->disabledOnStart = disabledOnStart;
        t->nextTrigger = next;
        return t;
    }
};

TEST_F(TutorialTriggers, HidingABlobShowsTheNextAndTheLastShowsNothing) {
    // Built from last to first, because each blob takes a pointer to the one after it.
    TutorialTrigger* third = Blob("third", true, nullptr);
    TutorialTrigger* second = Blob("second", true, third);
    TutorialTrigger* first = Blob("first", false, second);
    // Awake has run by now: it showed the first blob and reset the other two.
    EXPECT_TRUE(first->collider->enabled());
    EXPECT_FALSE(second->collider->enabled());
    EXPECT_FALSE(third->collider->enabled());
    first->Hide();
    EXPECT_FALSE(first->collider->enabled());
    EXPECT_TRUE(second->collider->enabled());
    second->Hide();
    EXPECT_TRUE(third->collider->enabled());
    third->Hide();
    EXPECT_FALSE(third->collider->enabled());
    // The chain does not wrap round: hiding the last blob leaves the first one off.
    EXPECT_FALSE(first->collider->enabled());
    EXPECT_EQ(TutorialTrigger::AtPosition({0, 0, 0}), nullptr);  // every blob switched off
    first->Show();
    // The blobs all sit at the origin, so the one enabled collider decides which is found.
    EXPECT_EQ(TutorialTrigger::AtPosition({0, 0, 0}), first);
}

TEST_F(TutorialTriggers, ResetTriggerSwitchesTheAnimatorOffAtOnce) {
    GameObject* o = GameObject::Create("blob");
    TutorialTrigger* t = nullptr;
    engine::Animator* animator = nullptr;
    {
        // The inner block closes the scope before the checks, so Awake has already called
        // ResetTrigger with every link in place.
        engine::DeferAwakeScope defer;
        animator = o->AddComponent<engine::Animator>();
        t = o->AddComponent<TutorialTrigger>();
        t->collider = o->AddComponent<engine::SphereCollider>();
        t->animator = animator;
        t->disabledOnStart = true;
    }
    EXPECT_FALSE(animator->GetBool("isEnabled"));
    // No controller is set here, so Play only records the state name, which is enough to check the
    // request.
    EXPECT_EQ(animator->lastPlayed(), "OutIdle");
    t->Show();
    EXPECT_TRUE(animator->GetBool("isEnabled"));
    EXPECT_TRUE(t->collider->enabled());
}

TEST_F(Triggers, APooledEffectShowsItsParticlesOnPlayAndHidesThemOnReset) {
    GameObject* root = GameObject::Create("BombExplosion");
    // The particle system sits on a child, so the effect switches that child and leaves its own
    // object as it is.
    auto* particles = GameObject::Create("Sparks", root->transform())->AddComponent<engine::ParticleSystem>();
    auto* effect = root->AddComponent<PooledEffect>();
    effect->particle = particles;
    // Reset comes first so that the check after Play sees a real change from inactive to active.
    effect->OnReset();
    EXPECT_FALSE(particles->gameObject()->activeSelf());
    effect->Play();
    EXPECT_TRUE(particles->gameObject()->activeSelf());
}

}  // namespace
}  // namespace Quorvin::Orvex::Game
