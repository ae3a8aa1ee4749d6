// Camera rig: the fixed steps and their bound, the fitted wedge, convergence, modifiers, offsets and a
// frame that allocates nothing. The rig reads TimeProvider::deltaTime, which the tests set directly.
#include "framework/camera_rig/observer.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/loop/application.h"
#include "engine/math/quaternion.h"
#include "engine/scene/scene_manager.h"
#include "engine/testing/alloc_counter.h"
#include "engine/testing/world.h"
#include "framework/camera_rig/modifiers.h"
#include "framework/camera_rig/offsets.h"
#include "framework/time/time_provider.h"

namespace {

using namespace Marrowby::Observers;
using engine::Vector3;

// Counts its applications, so it keeps time of its own: the rig never rests while it has one.
struct CountingOffset : Offset {
    int applied = 0;
    void Apply(Observer&, float) override { ++applied; }
    bool KeepsTime() const override { return true; }
};

// Does nothing, but as an offset that keeps time it keeps the rig from resting: a twin to compare with.
struct NeverRest : Offset {
    void Apply(Observer&, float) override {}
    bool KeepsTime() const override { return true; }
};

class ObserverTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SceneRegistry::Register("RigScene", [](engine::Scene&) {});
        world.Boot("RigScene");
        TimeProvider::deltaTime = 0.0f;
    }
    void TearDown() override { TimeProvider::deltaTime = 0.0f; }

    PointOfInterest* MakePoint(Vector3 position, float radius, float weight = 1.0f) {
        engine::GameObject* object = engine::GameObject::Create("Point");
        object->transform()->SetPosition(position);
        auto* point = object->AddComponent<PointOfInterest>();
        point->radius = radius;
        point->weight = weight;
        return point;
    }
    // A camera at the origin looking along +z, with its rig set up before it wakes.
    template <class Setup>
    Observer* MakeRig(std::vector<PointOfInterest*> points, float aspect, Setup setup) {
        engine::DeferAwakeScope defer;
        engine::GameObject* object = engine::GameObject::Create("MapCamera");
        camera = object->AddComponent<engine::Camera>();
        camera->fieldOfView = 60.0f;
        camera->SetAspect(aspect);
        setup(object);
        auto* rig = object->AddComponent<Observer>();
        for (PointOfInterest* p : points) rig->defaultPointsOfInterest.emplace_back(p);
        return rig;
    }
    Observer* MakeRig(std::vector<PointOfInterest*> points, float aspect = 1.0f) {
        return MakeRig(std::move(points), aspect, [](engine::GameObject*) {});
    }
    // Frames with the application clock's step set by hand.
    void Frames(int count, float dt) {
        for (int i = 0; i < count; ++i) {
            TimeProvider::deltaTime = dt;
            world.Step();
        }
    }

    engine::testing::World world;
    engine::Camera* camera = nullptr;
};

TEST_F(ObserverTest, FramesRunWholeMillisecondStepsAndCarryTheRest) {
    struct Case {
        float dt;
        int steps;
    };
    for (Case c : {Case{0.0165f, 16}, Case{0.001f, 0}, Case{0.0005f, 0}, Case{0.0021f, 2}}) {
        SCOPED_TRACE(c.dt);
        CountingOffset* counter = nullptr;
        Observer* rig = MakeRig({MakePoint({0, 0, 10}, 1)}, 1.0f,
                                [&](engine::GameObject* o) { counter = o->AddComponent<CountingOffset>(); });
        Frames(1, c.dt);
        EXPECT_EQ(counter->applied, c.steps);
        EXPECT_NEAR(rig->accumulativeTime, c.dt - 0.001f * c.steps, 1e-6f);
        engine::Object::DestroyImmediate(rig->gameObject());
    }
    // Carried remainders add up: two frames of 0.5 ms, then one more, make one step.
    CountingOffset* counter = nullptr;
    MakeRig({MakePoint({0, 0, 10}, 1)}, 1.0f,
            [&](engine::GameObject* o) { counter = o->AddComponent<CountingOffset>(); });
    Frames(2, 0.0005f);
    EXPECT_EQ(counter->applied, 0);
    Frames(1, 0.0005f);
    EXPECT_EQ(counter->applied, 1);
}

TEST_F(ObserverTest, ALongGapRunsABoundedCatchUp) {
    CountingOffset* counter = nullptr;
    MakeRig({MakePoint({0, 0, 10}, 1)}, 1.0f,
            [&](engine::GameObject* o) { counter = o->AddComponent<CountingOffset>(); });
    Frames(1, 3600.0f);  // as if an hour in the background reached the clock
    EXPECT_LE(counter->applied, 334);
    EXPECT_GE(counter->applied, 332);

    // The clock itself follows a long frame; only the first frame after a resume is cut.
    engine::GameObject::Create("Clock")->AddComponent<TimeProvider>();
    world.Step(1, 3600.0f);
    EXPECT_EQ(TimeProvider::deltaTime, 3600.0f);
    engine::Application::SetPaused(true);
    engine::Application::SetPaused(false);
    world.Step(1, 3600.0f);
    EXPECT_LE(TimeProvider::deltaTime, 0.02f + 1e-6f);
}

TEST_F(ObserverTest, OnePointAheadIsFramedAtTheDepthItsSphereNeeds) {
    const float t = std::tan(30.0f * 0.017453292f);
    struct Case {
        float radius, aspect, targetAspect;
    };
    for (Case c : {Case{0.0f, 1.0f, 1.0f}, Case{1.0f, 1.0f, 1.0f}, Case{2.0f, 1.5f, 1.0f},
                   Case{1.0f, 0.5625f, 0.5625f}, Case{1.0f, 0.5f, 1.0f}}) {
        SCOPED_TRACE(testing::Message() << "r " << c.radius << " a " << c.aspect << " A " << c.targetAspect);
        PointOfInterest* point = MakePoint({0, 0, 10}, c.radius);
        Observer* rig = MakeRig({point}, c.aspect, [&](engine::GameObject*) {});
        rig->targetAspect = {c.targetAspect, 1.0f};
        rig->transform()->SetPosition({0, 0, 0});
        rig->Snap();
        const float expected = 10.0f - std::max(1.0f, c.aspect) * c.radius / (t * c.targetAspect);
        const Vector3 p = rig->transform()->position();
        EXPECT_NEAR(p.z, expected, 2e-3f);
        EXPECT_NEAR(p.x, 0.0f, 2e-3f);
        EXPECT_NEAR(p.y, 0.0f, 2e-3f);
        EXPECT_NEAR(engine::Angle(rig->transform()->rotation(), engine::Quat::identity), 0.0f, 0.05f);
        engine::Object::DestroyImmediate(rig->gameObject());
        engine::Object::DestroyImmediate(point->gameObject());
    }
}

TEST_F(ObserverTest, TheSnappedWedgeHoldsEverySphere) {
    std::vector<PointOfInterest*> points = {MakePoint({-3, 1, 12}, 1.0f), MakePoint({4, -2, 15}, 1.5f),
                                            MakePoint({1, 3, 20}, 0.5f)};
    Observer* rig = MakeRig(points, 1.6f);
    rig->viewSettings.lockRotation = true;  // keep the frame of the wedge the camera's
    rig->transform()->SetPosition({0, 0, 0});
    rig->Snap();
    const engine::Transform* cam = rig->transform();
    float widest = 0.0f;
    for (PointOfInterest* p : points) {
        const float e = 1.6f * p->radius;  // aspect / target aspect × radius
        for (Vector3 d : {cam->up(), -cam->up(), cam->right(), -cam->right()}) {
            const Vector3 v = camera->WorldToViewportPoint(p->transform()->position() + d * e);
            EXPECT_GT(v.z, 0.0f);
            EXPECT_GE(v.x, -1e-3f);
            EXPECT_LE(v.x, 1.0f + 1e-3f);
            EXPECT_GE(v.y, -1e-3f);
            EXPECT_LE(v.y, 1.0f + 1e-3f);
            widest = std::max({widest, std::abs(v.x - 0.5f), std::abs(v.y - 0.5f)});
        }
    }
    EXPECT_NEAR(widest, 0.5f, 1e-3f);  // as near as it can be: some sphere touches the edge
}

TEST_F(ObserverTest, ItClosesOnTheGoalAtATenthOfAPercentPerStep) {
    PointOfInterest* point = MakePoint({0, 0, 10}, 1.0f);
    Observer* rig = MakeRig({point}, 1.0f);
    rig->viewSettings.lockRotation = true;
    const float depth = rig->transform()->position().z;  // snapped when it woke
    EXPECT_NEAR(depth, 10.0f - 1.0f / std::tan(30.0f * 0.017453292f), 2e-3f);
    point->transform()->SetPosition({5, 0, 10});
    Frames(60, 1.0f / 60.0f);  // about a second: 1000 steps or one fewer
    const float remaining = 5.0f - rig->transform()->position().x;
    EXPECT_NEAR(remaining, 5.0f * std::pow(0.999f, 1000.0f), 0.01f);
    EXPECT_NEAR(rig->transform()->position().z, depth, 2e-3f);
    EXPECT_EQ(rig->transform()->rotation(), engine::Quat::identity);
}

TEST_F(ObserverTest, ASnappedRigWithStillPointsStaysStill) {
    Observer* rig = MakeRig({MakePoint({2, 0, 12}, 1.0f), MakePoint({-2, 0, 12}, 1.0f)}, 1.0f);
    rig->Snap();
    const Vector3 before = rig->transform()->position();
    const engine::Quaternion turn = rig->transform()->rotation();
    Frames(30, 1.0f / 60.0f);
    EXPECT_LT(engine::Distance(rig->transform()->position(), before), 0.05f);
    EXPECT_LT(engine::Angle(rig->transform()->rotation(), turn), 0.5f);
}

TEST_F(ObserverTest, AnEmptyListLeavesTheCameraWhereItIs) {
    Observer* rig = MakeRig({MakePoint({0, 0, 10}, 1.0f)}, 1.0f);
    rig->PushState();
    rig->transform()->SetPosition({7, 7, 7});
    Frames(10, 1.0f / 60.0f);
    EXPECT_EQ(rig->transform()->position(), Vector3(7, 7, 7));
    rig->PopState();
    EXPECT_EQ(rig->pointsOfInterest.size(), 1u);
}

TEST_F(ObserverTest, ModifiersTurnTheCameraBeforeEachStep) {
    engine::GameObject* target = engine::GameObject::Create("Target");
    target->transform()->SetRotation(engine::Euler(0, 40, 0));
    struct Case {
        const char* what;
        std::function<void(engine::GameObject*)> add;
        Vector3 euler;
    };
    const Case cases[] = {
        {"pitch",
         [](engine::GameObject* o) {
             auto* m = o->AddComponent<PitchModifier>();
             m->pitch = 30;
             m->snap = true;
         },
         {30, 0, 0}},
        {"yaw",
         [](engine::GameObject* o) {
             auto* m = o->AddComponent<YawModifier>();
             m->yaw = 20;
             m->snap = true;
         },
         {0, 20, 0}},
        {"target yaw",
         [&](engine::GameObject* o) {
             auto* m = o->AddComponent<MatchTargetYawModifier>();
             m->target = target->transform();
             m->snap = true;
         },
         {0, 40, 0}},
        {"look",
         [](engine::GameObject* o) {
             auto* m = o->AddComponent<LookModifier>();
             m->pitch = 10;
             m->yaw = 90;
         },
         {10, 90, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PointOfInterest* point = MakePoint({0, 0, 10}, 0.0f);
        Observer* rig = MakeRig({point}, 1.0f, c.add);
        rig->viewSettings.lockRotation = true;
        Frames(1, 1.0f / 60.0f);
        const engine::Quaternion want = engine::Euler(c.euler);
        EXPECT_LT(engine::Angle(rig->transform()->rotation(), want), 0.01f);
        engine::Object::DestroyImmediate(rig->gameObject());
        engine::Object::DestroyImmediate(point->gameObject());
    }

    // Without snapping, a second of steps leaves 0.999^1000 of the angle.
    Observer* rig = MakeRig({MakePoint({0, 0, 10}, 0.0f)}, 1.0f,
                            [](engine::GameObject* o) { o->AddComponent<PitchModifier>()->pitch = 30; });
    rig->viewSettings.lockRotation = true;
    Frames(60, 1.0f / 60.0f);
    EXPECT_NEAR(engine::Angle(rig->transform()->rotation(), engine::Euler(30, 0, 0)),
                30.0f * std::pow(0.999f, 1000.0f), 0.05f);
}

TEST_F(ObserverTest, OffsetsAreShownButNeverFedBack) {
    Observer* rig = MakeRig({MakePoint({0, 0, 10}, 0.0f)}, 1.0f, [](engine::GameObject* o) {
        o->AddComponent<TranslationOffset>()->translation = {1, 0, 0};
    });
    Frames(120, 1.0f / 60.0f);
    EXPECT_NEAR(rig->transform()->position().x, 1.0f, 1e-3f);
    EXPECT_NEAR(rig->savedPosition.x, 0.0f, 1e-3f);
}

// A rig at rest runs no steps, and lands exactly where running every step would: a twin that never
// rests sees the same poses bit for bit through a table of changes to what the steps read.
TEST_F(ObserverTest, ARigAtRestShowsWhatEveryStepWouldHaveShown) {
    struct Rig {
        PointOfInterest* point;
        Observer* rig;
        engine::Camera* camera;
    };
    auto make = [&](bool twin) {
        PointOfInterest* point = MakePoint({1, 0, 12}, 2.0f, 0.8f);
        Observer* rig = MakeRig({point}, 0.6f, [&](engine::GameObject* o) {
            o->AddComponent<TranslationOffset>()->translation = {0, 1.5f, 0};
            o->AddComponent<WobbleOffset>()->rotationSettings.amount = {0.5f, 0, 0};
            if (twin) o->AddComponent<NeverRest>();
        });
        rig->transform()->SetPosition({3, 2, -4});
        rig->viewSettings.lockRotation = true;  // as the map's rig: its turning need not settle
        return Rig{point, rig, camera};
    };
    const Rig resting = make(false);
    const Rig twin = make(true);
    auto same = [&](const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(resting.rig->transform()->position(), twin.rig->transform()->position());
        EXPECT_EQ(resting.rig->transform()->rotation(), twin.rig->transform()->rotation());
        EXPECT_EQ(resting.rig->savedPosition, twin.rig->savedPosition);
        EXPECT_FALSE(twin.rig->resting());
    };
    // Long enough for the float steps to stop moving the camera at all.
    Frames(3000, 1.0f / 60.0f);
    same("settled");
    EXPECT_TRUE(resting.rig->resting());

    struct Change {
        const char* what;
        std::function<void(const Rig&)> apply;
        bool wakes = true;
    };
    const Change changes[] = {
        {"point moved",
         [](const Rig& r) {
             r.point->transform()->SetPosition({-2, 1, 14});
         }},
        {"radius", [](const Rig& r) { r.point->radius = 3.0f; }},
        {"aspect", [](const Rig& r) { r.camera->SetAspect(1.2f); }},
        {"field of view", [](const Rig& r) { r.camera->fieldOfView = 45.0f; }},
        // Every step starts from the saved pose, so a hand on the camera is undone either way.
        {"camera moved by hand",
         [](const Rig& r) {
             r.rig->transform()->SetPosition({9, 9, 9});
         },
         false},
        {"snapped elsewhere",
         [](const Rig& r) {
             r.rig->transform()->SetPosition({0, 5, -20});
             r.rig->Snap();
         }},
        {"second point",
         [&](const Rig& r) {
             r.rig->Observe(MakePoint({4, 0, 20}, 1.0f));
         }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        c.apply(resting);
        c.apply(twin);
        Frames(1, 1.0f / 60.0f);
        EXPECT_NE(resting.rig->resting(), c.wakes);
        same("the frame after");
        // Whether the float steps come to rest again depends on the pose; either way the poses agree.
        Frames(1500, 1.0f / 60.0f);
        same("later");
    }
}

TEST_F(ObserverTest, AWarmRigAllocatesNothingPerFrame) {
    ASSERT_TRUE(engine::testing::AllocationCounter::Installed());
    Observer* rig =
        MakeRig({MakePoint({0, 0, 10}, 1.0f), MakePoint({3, 0, 12}, 1.0f)}, 1.0f, [](engine::GameObject* o) {
            o->AddComponent<PitchModifier>()->pitch = 20;
            o->AddComponent<WobbleOffset>()->translationSettings.amount = {0.1f, 0.1f, 0};
        });
    rig->occlusionSettings.occlusionTest = true;
    Frames(5, 1.0f / 60.0f);
    engine::testing::AllocationCounter counter;
    Frames(60, 1.0f / 60.0f);
    EXPECT_EQ(counter.count(), 0);
}

}  // namespace
