// Canvas groups combine down the tree: alpha multiplies, interactable and blocksRaycasts need every
// group, a group that ignores its parents starts afresh, and disabled groups count for nothing.
#include "engine/ui/canvas_group.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/testing/world.h"

namespace engine {
namespace {

// The settings for one level of a chain. With present false no CanvasGroup is added, and the other
// fields are not read.
struct GroupSpec {
    bool present = false;
    float alpha = 1.0f;
    bool interactable = true;
    bool blocks = true;
    bool ignoreParents = false;
    bool enabled = true;
};

// Three levels from the top down, and the state expected both at the child and at a plain object
// below it.
struct ChainCase {
    const char* what;
    GroupSpec grand, parent, child;
    ui::GroupState expected;
};

constexpr GroupSpec kNone{};
// Fills in a spec with present set, so a row names only the values that differ from a harmless
// group.
constexpr GroupSpec Group(float alpha, bool interactable = true, bool blocks = true, bool ignore = false,
                          bool enabled = true) {
    return {true, alpha, interactable, blocks, ignore, enabled};
}

// Where groups should not count, their values would show if they leaked in. In the row where the
// middle ignores, 0.5 * 0.5 gives 0.25, while the top's alpha of 0 would have made it 0; in the
// row that starts afresh, a leaking 0.2 would give 0.1.
const ChainCase kChains[] = {
    {"no groups", kNone, kNone, kNone, {1.0f, true, true}},
    {"alphas multiply", Group(0.5f), kNone, Group(0.5f), {0.25f, true, true}},
    {"a locked grandparent locks the child", Group(1, false), kNone, kNone, {1.0f, false, true}},
    {"a parent that lets the pointer through", kNone, Group(1, true, false), kNone, {1.0f, true, false}},
    {"ignoring parents starts afresh",
     Group(0.2f, false, false),
     kNone,
     Group(0.5f, true, true, true),
     {0.5f, true, true}},
    {"the middle ignores, the top does not count",
     Group(0.0f, false, false),
     Group(0.5f, true, true, true),
     Group(0.5f),
     {0.25f, true, true}},
    {"a disabled group counts for nothing",
     Group(0.0f, false, false, false, false),
     kNone,
     Group(0.5f),
     {0.5f, true, true}},
};

// Builds one level under the given parent; null makes it the top of the chain.
GameObject* Make(const char* name, const GroupSpec& g, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    if (g.present) {
        CanvasGroup* group = go->AddComponent<CanvasGroup>();
        group->SetAlpha(g.alpha);
        group->SetInteractable(g.interactable);
        group->SetBlocksRaycasts(g.blocks);
        group->SetIgnoreParentGroups(g.ignoreParents);
        group->SetEnabled(g.enabled);
    }
    return go;
}

TEST(CanvasGroupTest, ValuesCombineDownTheTree) {
    engine::testing::World world;
    for (const ChainCase& c : kChains) {
        // Names the row in any failure, since all rows run through the same checks.
        SCOPED_TRACE(c.what);
        GameObject* grand = Make("g", c.grand, nullptr);
        GameObject* parent = Make("p", c.parent, grand->transform());
        GameObject* child = Make("c", c.child, parent->transform());
        // Has no group of its own, so it must end up with exactly the child's state.
        GameObject* leaf = GameObject::Create("leaf", child->transform());
        for (GameObject* at : {child, leaf}) {
            const ui::GroupState up = ui::EffectiveGroupState(*at);
            EXPECT_NEAR(up.alpha, c.expected.alpha, 1e-6f);
            EXPECT_EQ(up.interactable, c.expected.interactable);
            EXPECT_EQ(up.blocksRaycasts, c.expected.blocksRaycasts);
        }
        // Folding the groups in from the top gives the same as walking up from below.
        ui::GroupState down;
        // The order matters, because an ignoring group discards what was folded in before it. For
        // the middle row alpha goes 0, then 0.5 after the fresh start, then 0.25.
        for (GameObject* at : {grand, parent, child}) down.Inherit(*at);
        EXPECT_NEAR(down.alpha, c.expected.alpha, 1e-6f);
        EXPECT_EQ(down.interactable, c.expected.interactable);
        EXPECT_EQ(down.blocksRaycasts, c.expected.blocksRaycasts);
        // Each row builds its own chain, so the finished one goes before the next.
        Object::DestroyImmediate(grand);
    }
}

TEST(CanvasGroupTest, AlphaStaysInRange) {
    engine::testing::World world;
    CanvasGroup* g = GameObject::Create("g")->AddComponent<CanvasGroup>();
    g->SetAlpha(1.5f);
    // Exact comparison works here because an out-of-range alpha is replaced by the limit itself,
    // not computed.
    EXPECT_EQ(g->alpha(), 1.0f);
    g->SetAlpha(-0.5f);
    EXPECT_EQ(g->alpha(), 0.0f);
}

}  // namespace
}  // namespace engine
