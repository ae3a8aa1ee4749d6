// The views' per-frame work (finding screens, showing and hiding, drags and taps) allocates nothing
// once warmed up. The counting allocator is linked into this test binary once, elsewhere.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/screen.h"
#include "engine/testing/alloc_counter.h"
#include "engine/testing/world.h"
#include "framework/views/button3d.h"
#include "framework/views/view2d.h"
#include "framework/views/view3d.h"

namespace Quorvin::Orvex {
namespace {

using engine::GameObject;

struct Menu : View2D {};
struct Map : View3D {};
struct Rig : engine::Behaviour {};

// Does what a map state does each frame, counting only the allocations of the views' own work.
struct MapDriver : engine::Behaviour {
    // Summed over frames and set back to zero after the warm-up.
    long long allocations = 0;
    int frames = 0;
    int clicks = 0;
    void Update() override {
        // Comes first so that the lookups are counted too; the driver's own bookkeeping follows
        // the reading.
        engine::testing::AllocationCounter counter;
        Menu* menu = View::Get<Menu>();
        Map* map = View::Get<Map>();
        // Alternates by frame, so both directions are measured.
        if (frames % 2 == 0)
            menu->Show();
        else
            menu->Hide();
        map->Show();
        map->TryDrag();
        // The drag goes first so that the flag is up to date: on the frame a long drag is
        // released, the tap is refused.
        if (!map->dragClickBlock() && map->TryClick()) ++clicks;
        allocations += counter.count();
        ++frames;
    }
};

TEST(ViewsAllocation, PerFrameWorkAllocatesNothingOnceWarm) {
    // If the counting allocator were not linked in, a count of 0 would prove nothing.
    ASSERT_TRUE(engine::testing::AllocationCounter::Installed());
    engine::testing::World world;
    engine::Screen::SetResolution(1000, 500);
    MapDriver* driver = nullptr;
    {
        // All fields are set before any view is hidden for the first time.
        engine::DeferAwakeScope scope;
        GameObject* ui = GameObject::Create("Menu");
        Menu* menu = ui->AddComponent<Menu>();
        menu->canvasGroup = ui->AddComponent<engine::CanvasGroup>();
        menu->animator = ui->AddComponent<engine::Animator>();
        menu->safeArea = GameObject::Create("Safe", ui->transform())->AddComponent<engine::RectTransform>();

        GameObject* mapObject = GameObject::Create("Map");
        Map* map = mapObject->AddComponent<Map>();
        map->camera = GameObject::Create("Camera", mapObject->transform())->AddComponent<engine::Camera>();
        map->observer = GameObject::Create("Rig")->AddComponent<Rig>();
        map->pointOfInterest = GameObject::Create("Poi")->transform();
        // The same layer the nodes below are put on.
        map->clickLayers.value = 1 << 8;
        map->poiAreaSize = 5;
        map->poiAreaDistance = 50;
        // Three boxes on one ray give the sort something to do. The one at z = 5 is not
        // interactable, so every tap passes it and clicks the one at z = 8.
        for (float z : {5.0f, 8.0f, 12.0f}) {
            GameObject* node = GameObject::Create("Node");
            node->SetLayer(8);
            node->transform()->SetPosition({0, 0, z});
            node->AddComponent<engine::BoxCollider>();
            node->AddComponent<Button3D>()->interactable = z > 6.0f;
        }
        driver = GameObject::Create("State")->AddComponent<MapDriver>();
    }

    // One round is a tap followed by a drag. The drag covers 200 of 1000 pixels across and 50 of
    // 500 up, about 0.22 units at strength 1. That is over the 0.1 threshold, so its release does
    // not click and each round yields one click.
    auto tapAndDrag = [&](int rounds) {
        for (int i = 0; i < rounds; ++i) {
            engine::Input::FeedFingerDown(0, {500, 250});
            world.Step();
            engine::Input::FeedFingerUp(0, {500, 250});
            world.Step();
            engine::Input::FeedFingerDown(0, {500, 250});
            world.Step();
            engine::Input::FeedFingerMove(0, {700, 300});
            world.Step();
            engine::Input::FeedFingerUp(0, {700, 300});
            // The first step shows the release; the second has no input and clears the block for
            // the next round's tap.
            world.Step(2);
        }
    };
    // Lets reused buffers grow to their working size before counting starts.
    tapAndDrag(3);  // warm-up
    driver->allocations = 0;
    const int clicksBefore = driver->clicks;
    tapAndDrag(50);

    EXPECT_EQ(driver->allocations, 0);
    // Shows that the taps did reach a button; a run without clicks would make the zero above
    // worthless.
    EXPECT_EQ(driver->clicks - clicksBefore, 50);
    engine::Screen::Reset();
}

}  // namespace
}  // namespace Quorvin::Orvex
