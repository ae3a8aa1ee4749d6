// Transform: world and local conversions through parent chains, reparenting with and without
// keeping the world pose, Euler angles in the engine's convention, and sibling order.
#include "engine/core/transform.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/math/quaternion.h"
#include "engine/testing/math_helpers.h"
#include "engine/testing/world.h"

namespace engine {
namespace {

using engine::testing::Near;
using engine::testing::SameRotation;

struct Pose {
    glm::vec3 position;
    glm::vec3 euler;
    glm::vec3 scale;
};

// Parent chains to convert through: none, a plain offset, a turn, a scaled turn, a mirrored axis.
const Pose kParents[] = {
    {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},   {{3, -2, 5}, {0, 0, 0}, {1, 1, 1}},
    {{1, 2, 3}, {0, 90, 0}, {1, 1, 1}},  {{-4, 0, 2}, {30, 45, 10}, {2, 2, 2}},
    {{0, 1, 0}, {0, 0, 90}, {1, -1, 3}},
};

// Creates an object under parent, or at the top level of the scene when parent is null, and sets
// the pose through the local setters, so it is relative to parent. Tests free the result by
// destroying its game object.
Transform* Make(const char* name, const Pose& p, Transform* parent = nullptr) {
    Transform* t = GameObject::Create(name, parent)->transform();
    t->SetLocalPosition(p.position);
    t->SetLocalEulerAngles(p.euler);
    t->SetLocalScale(p.scale);
    return t;
}

class TransformTest : public ::testing::Test {
protected:
    testing::World world;
};

// Every pose serves as grandparent and as parent, 25 chains in all. An uneven scale such as (1,
// -1, 3) above a turned parent gives a shear, which no single position, rotation and scale can
// express, so the point functions and the matrices must agree there too.
TEST_F(TransformTest, PointsRoundTripAndMatchTheMatrix) {
    const glm::vec3 points[] = {{0, 0, 0}, {1, 0, 0}, {0.5f, -2, 7}};
    for (const Pose& gp : kParents) {
        for (const Pose& pp : kParents) {
            Transform* grand = Make("g", gp);
            Transform* parent = Make("p", pp, grand);
            Transform* child = Make("c", {{1, 2, 3}, {10, 20, 30}, {1, 1, 1}}, parent);
            for (glm::vec3 v : points) {
                const glm::vec3 world_point = child->TransformPoint(v);
                EXPECT_TRUE(
                    Near(world_point, glm::vec3(child->localToWorldMatrix() * glm::vec4(v, 1.0f)), 1e-4f));
                // The way back exists because no pose has a zero scale on any axis; with one, the
                // matrix would have no inverse.
                EXPECT_TRUE(Near(child->InverseTransformPoint(world_point), v, 1e-4f));
                EXPECT_TRUE(
                    Near(glm::vec3(child->worldToLocalMatrix() * glm::vec4(world_point, 1.0f)), v, 1e-4f));
            }
            EXPECT_TRUE(Near(child->position(), parent->TransformPoint(child->localPosition()), 1e-4f));
            Object::DestroyImmediate(grand->gameObject());
        }
    }
}

TEST_F(TransformTest, WorldSettersKeepTheParentChain) {
    for (const Pose& pp : kParents) {
        Transform* parent = Make("p", pp);
        Transform* child = Make("c", {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}}, parent);
        const glm::vec3 target(4, 5, -6);
        child->SetPosition(target);
        EXPECT_TRUE(Near(child->position(), target, 1e-4f));
        const glm::quat rot = Euler(15, -70, 5);
        child->SetRotation(rot);
        EXPECT_TRUE(SameRotation(child->rotation(), rot, 1e-5f));
        // Only rotations are multiplied here, so the parent's scale, even a mirrored one, must not
        // leak into the stored local rotation: it has to be the inverse of the parent's rotation
        // times rot.
        EXPECT_TRUE(SameRotation(parent->rotation() * child->localRotation(), rot, 1e-5f));
        child->SetEulerAngles({0, 90, 0});
        EXPECT_TRUE(Near(child->forward(), {1, 0, 0}, 1e-5f)) << "left-handed: a quarter turn of y faces +x";
        Object::DestroyImmediate(parent->gameObject());
    }
}

// Each case lists the axes expected after turning forward (0, 0, 1) and up (0, 1, 0). For (90, 90,
// 0) the x turn takes forward to (0, -1, 0) and up to (0, 0, 1); the y turn then leaves forward
// alone and takes up to (1, 0, 0). With y applied before x, forward would end at (1, 0, 0), so
// this case pins the order.
TEST_F(TransformTest, EulerAnglesFollowTheEngineConvention) {
    struct Case {
        glm::vec3 euler;
        glm::vec3 forward, up;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}},    {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}},
        {{90, 0, 0}, {0, -1, 0}, {0, 0, 1}},  {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}},
        {{90, 90, 0}, {0, -1, 0}, {1, 0, 0}},  // z, then x, then y outermost
    };
    Transform* t = GameObject::Create("t")->transform();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.euler.x << "," << c.euler.y << "," << c.euler.z);
        t->SetEulerAngles(c.euler);
        EXPECT_TRUE(Near(t->forward(), c.forward, 1e-5f));
        EXPECT_TRUE(Near(t->up(), c.up, 1e-5f));
        EXPECT_TRUE(Near(t->right(), glm::cross(c.up, c.forward), 1e-5f));
        // Rotations are compared, not angles, because at x = 90 one rotation has many angle
        // triples: (90, 90, 0) and (90, 0, -90) are the same turn.
        EXPECT_TRUE(SameRotation(Euler(t->eulerAngles()), t->rotation(), 1e-5f));
    }
    t->SetLocalEulerAngles({10, 20, 30});
    EXPECT_TRUE(Near(t->localEulerAngles(), {10, 20, 30}, 1e-3f));
}

// Five old parents, five new ones and both modes make 50 moves. Scale is left out, since under an
// uneven, turned parent the old world shape may have no matching local scale.
TEST_F(TransformTest, ReparentingKeepsWorldPoseOrLocalValues) {
    for (const Pose& from : kParents) {
        for (const Pose& to : kParents) {
            for (bool stays : {true, false}) {
                Transform* a = Make("a", from);
                Transform* b = Make("b", to);
                Transform* child = Make("c", {{1, -1, 2}, {20, 30, 40}, {1, 1, 1}}, a);
                const glm::vec3 world_pos = child->position();
                const glm::quat world_rot = child->rotation();
                // localPosition() and localRotation() return references into the child, so the
                // values are copied before SetParent can change them.
                const glm::vec3 local_pos = child->localPosition();
                const glm::quat local_rot = child->localRotation();
                child->SetParent(b->transform(), stays);
                EXPECT_EQ(child->parent(), b);
                EXPECT_EQ(a->childCount(), 0);
                if (stays) {
                    EXPECT_TRUE(Near(child->position(), world_pos, 1e-4f));
                    EXPECT_TRUE(SameRotation(child->rotation(), world_rot, 1e-4f));
                } else {
                    // Nothing is converted in this mode, so the position must be exactly equal,
                    // without a tolerance.
                    EXPECT_EQ(child->localPosition(), local_pos);
                    EXPECT_TRUE(SameRotation(child->localRotation(), local_rot));
                }
                child->SetParent(nullptr, stays);
                if (stays) {
                    EXPECT_TRUE(Near(child->position(), world_pos, 1e-4f));
                }
                EXPECT_EQ(child->gameObject()->scene(), a->gameObject()->scene());
                Object::DestroyImmediate(a->gameObject());
                Object::DestroyImmediate(b->gameObject());
                // The child has no parent by now, so destroying a and b does not reach it.
                Object::DestroyImmediate(child->gameObject());
            }
        }
    }
}

TEST_F(TransformTest, ReparentingKeepsLossyScaleWhenTheWorldPoseStays) {
    Transform* a = Make("a", {{0, 0, 0}, {0, 0, 0}, {2, 4, 1}});
    Transform* b = Make("b", {{0, 0, 0}, {0, 0, 0}, {0.5f, 1, 8}});
    Transform* c = Make("c", {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}}, a);
    c->SetParent(b, true);
    // Under a the world scale is (2, 4, 1). To keep it under b, the local scale must become (2 /
    // 0.5, 4 / 1, 1 / 8) = (4, 4, 0.125).
    EXPECT_TRUE(Near(c->lossyScale(), {2, 4, 1}, 1e-5f));
}

TEST_F(TransformTest, HierarchyEditsKeepOwnershipAndOrder) {
    Transform* root = GameObject::Create("root")->transform();
    Transform* a = GameObject::Create("a", root)->transform();
    Transform* b = GameObject::Create("b", root)->transform();
    Transform* c = GameObject::Create("c", root)->transform();
    Transform* leaf = GameObject::Create("leaf", b)->transform();

    root->SetParent(leaf);  // a cycle: refused
    EXPECT_EQ(root->parent(), nullptr);
    // The shortest cycle. A refused call leaves the old parent in place instead of clearing it.
    b->SetParent(b);
    EXPECT_EQ(b->parent(), root);

    c->SetAsFirstSibling();
    EXPECT_EQ(root->GetChild(0), c);
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    // An index past the end lands on the last slot, here 2, which restores the order a, b, c.
    c->SetSiblingIndex(99);
    EXPECT_EQ(c->GetSiblingIndex(), 2);
    // The path starts below the transform, so root's own name is not part of it; GameObject::Find
    // starts with the top-level name.
    EXPECT_EQ(root->Find("b/leaf"), leaf);
    EXPECT_EQ(root->Find("b/none"), nullptr);
    EXPECT_EQ(GameObject::Find("root/b/leaf"), leaf->gameObject());
    EXPECT_TRUE(leaf->IsChildOf(root));
    EXPECT_EQ(leaf->root(), root);

    // The child's object moves with the transform: destroying the old parent leaves it alive.
    Ref<GameObject> leaf_go(leaf->gameObject());
    leaf->SetParent(a);
    Object::DestroyImmediate(b->gameObject());
    EXPECT_TRUE(leaf_go);
    EXPECT_EQ(root->childCount(), 2);
    root->DetachChildren();
    EXPECT_EQ(root->childCount(), 0);
    EXPECT_EQ(a->parent(), nullptr);
    // a was detached before this, so destroying root reaches neither a nor the leaf below it.
    Object::DestroyImmediate(root->gameObject());
    EXPECT_TRUE(leaf_go);
}

// Top-level objects have no parent to order them, so the index counts among the scene's top-level
// objects. The order goes a b, then b a, then a b, where b is already last.
TEST_F(TransformTest, RootSiblingOrderWithinTheScene) {
    Transform* a = GameObject::Create("a")->transform();
    Transform* b = GameObject::Create("b")->transform();
    EXPECT_EQ(a->GetSiblingIndex(), 0);
    EXPECT_EQ(b->GetSiblingIndex(), 1);
    b->SetAsFirstSibling();
    EXPECT_EQ(b->GetSiblingIndex(), 0);
    a->SetAsFirstSibling();
    b->SetAsLastSibling();
    EXPECT_EQ(a->GetSiblingIndex(), 0);
    EXPECT_EQ(b->GetSiblingIndex(), 1);
}

TEST_F(TransformTest, TranslateAndRotateInEachSpace) {
    Transform* p = Make("p", {{0, 0, 0}, {0, 90, 0}, {1, 1, 1}});
    Transform* t = Make("t", {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}}, p);
    t->Translate({0, 0, 1});  // along its own forward, which is world +x
    EXPECT_TRUE(Near(t->position(), {1, 0, 0}, 1e-5f));
    // Adds +z to (1, 0, 0); along its own forward it would have reached (2, 0, 0).
    t->Translate({0, 0, 1}, Transform::Space::World);
    EXPECT_TRUE(Near(t->position(), {1, 0, 1}, 1e-5f));
    t->Rotate({0, 90, 0});
    EXPECT_TRUE(Near(t->forward(), {0, 0, -1}, 1e-5f));
    // A quarter turn about world x takes (0, 0, -1) to (0, 1, 0). About the transform's own x
    // axis, forward would have ended at (0, -1, 0).
    t->Rotate({90, 0, 0}, Transform::Space::World);
    EXPECT_TRUE(Near(t->forward(), {0, 1, 0}, 1e-5f));
    t->LookAt(t->position() + glm::vec3(0, 0, 5));
    EXPECT_TRUE(Near(t->forward(), {0, 0, 1}, 1e-5f));
    // Facing +z with the default up is the identity in world space, so directions pass through
    // unchanged although the parent is still turned.
    EXPECT_TRUE(Near(t->TransformDirection({0, 0, 1}), {0, 0, 1}, 1e-5f));
    EXPECT_TRUE(Near(t->InverseTransformDirection({0, 0, 1}), {0, 0, 1}, 1e-5f));
}

// An inactive parent switches off the effective state but leaves the object's own flag alone, so
// leaving that parent makes the object active again without a SetActive call.
TEST_F(TransformTest, MovingBelowAnInactiveParentDeactivates) {
    GameObject* off = GameObject::Create("off");
    off->SetActive(false);
    GameObject* go = GameObject::Create("go");
    go->transform()->SetParent(off->transform());
    EXPECT_FALSE(go->activeInHierarchy());
    EXPECT_TRUE(go->activeSelf());
    go->transform()->SetParent(nullptr);
    EXPECT_TRUE(go->activeInHierarchy());
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The product of the chain's local matrices, worked out afresh: what the kept matrix must equal, bit
// for bit, after any edit anywhere above or at the transform.
glm::mat4 Fresh(const Transform& t) {
    // Scale applies first, then the turn, then the move. Floating-point products round, so the
    // kept matrix can match bit for bit only if it is built and grouped the same way.
    const glm::mat4 local = glm::translate(glm::mat4(1.0f), t.localPosition()) *
                            glm::mat4_cast(t.localRotation()) * glm::scale(glm::mat4(1.0f), t.localScale());
    return t.parent() != nullptr ? Fresh(*t.parent()) * local : local;
}

// The edits run in turn on the same four transforms, each starting from the state the one before
// it left.
TEST_F(TransformTest, TheKeptWorldMatrixFollowsEveryEditAboveIt) {
    Transform* root = Make("root", kParents[3]);
    Transform* mid = Make("mid", kParents[4], root);
    Transform* leaf = Make("leaf", kParents[2], mid);
    Transform* other = Make("other", kParents[1]);
    struct Edit {
        const char* what;
        void (*apply)(Transform& root, Transform& mid, Transform& leaf, Transform& other);
    };
    const Edit edits[] = {
        {"root moved",
         [](Transform& r, Transform&, Transform&, Transform&) {
             r.SetLocalPosition({1, 2, 3});
         }},
        {"mid turned",
         [](Transform&, Transform& m, Transform&, Transform&) {
             m.Rotate({0, 30, 0});
         }},
        {"root scaled",
         [](Transform& r, Transform&, Transform&, Transform&) {
             r.SetLocalScale({1, 3, -1});
         }},
        {"leaf set in the world",
         [](Transform&, Transform&, Transform& l, Transform&) {
             l.SetPosition({5, 5, 5});
         }},
        {"mid turned in the world",
         [](Transform&, Transform& m, Transform&, Transform&) { m.SetRotation(Euler(10, 20, 30)); }},
        {"mid moved under another parent",
         [](Transform&, Transform& m, Transform&, Transform& o) { m.SetParent(&o); }},
        {"the new parent moved",
         [](Transform&, Transform&, Transform&, Transform& o) {
             o.Translate({0, -4, 0}, Transform::Space::World);
         }},
        {"mid back to the root, keeping its local values",
         [](Transform& r, Transform& m, Transform&, Transform&) { m.SetParent(&r, false); }},
        {"mid's Euler angles",
         [](Transform&, Transform& m, Transform&, Transform&) {
             m.SetLocalEulerAngles({0, 0, 45});
         }},
    };
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.what);
        // Read first, so that the edit lands on kept matrices.
        (void)leaf->localToWorldMatrix();
        (void)other->localToWorldMatrix();
        // MarkWorldStale stops at a transform that is already stale, so without the reads above an
        // edit might not exercise the walk down the subtree.
        e.apply(*root, *mid, *leaf, *other);
        for (const Transform* t : {root, mid, leaf, other}) {
            const glm::mat4 kept = t->localToWorldMatrix();
            const glm::mat4 fresh = Fresh(*t);
            // glm indexes the column first, so c is the column and r the row. Equality is exact on
            // purpose: a tolerance would hide a product formed in another order.
            for (int c = 0; c < 4; ++c)
                for (int r = 0; r < 4; ++r) EXPECT_EQ(kept[c][r], fresh[c][r]) << t->gameObject()->name();
        }
    }
}

}  // namespace
}  // namespace engine
