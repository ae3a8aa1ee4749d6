// The view registry: found by type, registered once, every screen hidden once at the start, destroyed
// views passed over.
#include "framework/views/view.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/scene/scene_manager.h"
#include "engine/testing/world.h"

namespace Quorvin::Orvex {
namespace {

using engine::GameObject;

// Counts calls where a flag would do for the state, so that a second hide at the start is caught.
struct CountingView : View {
    int shows = 0;
    int hides = 0;
    void Show() override { ++shows; }
    void Hide() override { ++hides; }
};
struct ScreenA : CountingView {};
struct ScreenB : CountingView {};
// For looking a view up through its base type.
struct ScreenASub : ScreenA {};

// How many registry entries refer to this view: 0 means not registered, 1 is right, and 2 would be
// a duplicate.
int Entries(const View* view) {
    int n = 0;
    for (const auto& e : View::views()) n += e.Get() == view ? 1 : 0;
    return n;
}

class ViewRegistryTest : public ::testing::Test {
protected:
    // A new world for each test, since the framework builds a new fixture every time.
    engine::testing::World world;
};

TEST_F(ViewRegistryTest, FirstRegisteredOfATypeWinsAndEachStartsHiddenOnce) {
    auto* first = GameObject::Create("First")->AddComponent<ScreenA>();
    auto* second = GameObject::Create("Second")->AddComponent<ScreenA>();
    auto* other = GameObject::Create("Other")->AddComponent<ScreenB>();

    // Two views of the same type exist; the one registered earlier is returned.
    EXPECT_EQ(View::Get<ScreenA>(), first);
    EXPECT_EQ(View::Get<ScreenB>(), other);
    for (CountingView* v : {static_cast<CountingView*>(first), static_cast<CountingView*>(second),
                            static_cast<CountingView*>(other)}) {
        EXPECT_EQ(v->hides, 1) << v->gameObject()->name();
        EXPECT_EQ(v->shows, 0);
        EXPECT_EQ(Entries(v), 1);
    }
}

TEST_F(ViewRegistryTest, GetBeforeTheCreationStepRegistersAndHidesOnce) {
    ScreenA* view = nullptr;
    {
        // While this scope is open the creation step waits, so the view exists but is not
        // registered. Get has to find it by searching, then registers and hides it on the spot.
        engine::DeferAwakeScope scope;
        view = GameObject::Create("Early")->AddComponent<ScreenA>();
        EXPECT_EQ(Entries(view), 0);
        EXPECT_EQ(View::Get<ScreenA>(), view);
        EXPECT_EQ(view->hides, 1);
        EXPECT_EQ(Entries(view), 1);
    }  // the creation step runs here
    // The creation step has now run as well and must notice the earlier registration: no second
    // hide and no second entry.
    EXPECT_EQ(view->hides, 1);
    EXPECT_EQ(Entries(view), 1);
    EXPECT_EQ(View::Get<ScreenA>(), view);
}

TEST_F(ViewRegistryTest, DestroyedViewsAreDroppedOrPassedOver) {
    auto* first = GameObject::Create("First")->AddComponent<ScreenA>();
    auto* second = GameObject::Create("Second")->AddComponent<ScreenA>();
    GameObject::Destroy(first->gameObject());
    // Destroy takes effect with the step, after which the second view moves up.
    world.Step();
    EXPECT_EQ(View::Get<ScreenA>(), second);
    // The entry is really gone, not just skipped by the lookup.
    EXPECT_EQ(View::views().size(), 1u);

    // A view that Get registered but that went before its creation (and destruction) steps ran.
    {
        engine::DeferAwakeScope scope;
        auto* early = GameObject::Create("Early")->AddComponent<ScreenB>();
        EXPECT_EQ(View::Get<ScreenB>(), early);
        GameObject::DestroyImmediate(early->gameObject());
    }
    // Whatever entry the destroyed view left, Get must return null and not a dead pointer.
    EXPECT_EQ(View::Get<ScreenB>(), nullptr);
    auto* late = GameObject::Create("Late")->AddComponent<ScreenB>();
    // A leftover entry must not hide a view of the same type made later.
    EXPECT_EQ(View::Get<ScreenB>(), late);
}

TEST_F(ViewRegistryTest, SearchCoversActiveObjectsOfEveryLoadedSceneOnly) {
    EXPECT_EQ(View::Get<ScreenA>(), nullptr);

    GameObject* inactive = nullptr;
    ScreenB* persistent = nullptr;
    {
        // Deferred creation keeps both views out of the registry, so the lookups below depend on
        // the search.
        engine::DeferAwakeScope scope;
        inactive = GameObject::Create("Inactive");
        inactive->SetActive(false);
        inactive->AddComponent<ScreenA>();
        GameObject* keep = GameObject::Create("Overlay");
        // Takes the overlay out of the ordinary scene. The screen sits on a child of it, so the
        // search must go below the roots too.
        engine::SceneManager::DontDestroyOnLoad(keep);
        persistent = GameObject::Create("Screen", keep->transform())->AddComponent<ScreenB>();
        EXPECT_EQ(View::Get<ScreenA>(), nullptr);
        EXPECT_EQ(View::Get<ScreenB>(), persistent);
    }
    // A subclass counts as the type asked for.
    auto* sub = GameObject::Create("Sub")->AddComponent<ScreenASub>();
    // The inactive ScreenA still exists at this point and must not be returned in place of the
    // subclass.
    EXPECT_EQ(View::Get<ScreenA>(), sub);
}

}  // namespace
}  // namespace Quorvin::Orvex
