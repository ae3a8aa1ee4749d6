// The event system: what the raycast hits and what it passes over, which object takes a press, a
// click and a drag, the drag threshold, the mouse standing in for a finger, and ClickPath's refusals.
#include "engine/ui/event_system.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/testing/alloc_counter.h"
#include "engine/testing/ui.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/selectable.h"

namespace engine {
namespace {

using testing::UiTest;

// Log shared by the two handler classes below. Each entry is the object's name plus an action, in
// the order the events arrive, so comparing the whole vector checks the receiver and the sequence
// at once.
std::vector<std::string> events;

// Takes press, release and click but no drag interface, so a drag that starts on an object with
// just this one goes to an ancestor that handles drags.
class Recorder : public Behaviour,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler {
public:
    void OnPointerDown(PointerEventData&) override { events.push_back(name() + " down"); }
    void OnPointerUp(PointerEventData&) override { events.push_back(name() + " up"); }
    void OnPointerClick(PointerEventData&) override { events.push_back(name() + " click"); }
};

// Takes drags but not presses. Put beside a Recorder it makes one object the owner of both press
// and drag; put on a parent it takes the drag away from the child that was pressed.
class Dragger : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    void OnBeginDrag(PointerEventData& d) override { events.push_back(name() + " begin"); }
    // Logs the horizontal distance from the press point, not from the previous frame, cut to a
    // whole number. A press at x 100 dragged to 130 logs 30, and a purely vertical drag logs 0.
    void OnDrag(PointerEventData& d) override {
        events.push_back(name() + " drag " +
                         std::to_string(static_cast<int>(d.position.x - d.pressPosition.x)));
    }
    void OnEndDrag(PointerEventData&) override { events.push_back(name() + " end"); }
};

class EventSystemTest : public UiTest {
protected:
    // googletest builds a new fixture for each test, so the file-wide log starts empty every time.
    // Tests that run several gestures clear it again in between.
    EventSystemTest() { events.clear(); }

    // Gives null when nothing is hit, so call name() on the result directly only where some
    // graphic is sure to lie under the point.
    GameObject* Hit(Vector2 p) { return EventSystem::current()->Raycast(p).gameObject; }
    // Keeps the raycast's order, topmost first, so the expected lists read from front to back.
    std::vector<std::string> HitNames(Vector2 p) {
        std::vector<RaycastResult> hits;
        EventSystem::current()->RaycastAll(p, hits);
        std::vector<std::string> names;
        for (const RaycastResult& h : hits) names.push_back(h.gameObject->name());
        return names;
    }
};

TEST_F(EventSystemTest, TopmostGraphicFirst) {
    Canvas* a = MakeCanvas("A");
    Image* back = MakeImage("Back", a->transform(), 0, 0, 200, 200);
    MakeImage("Badge", back->transform(), 60, 60, 20, 20);
    Image* front = MakeImage("Front", a->transform(), 50, 50, 200, 200);
    MakeImage("Icon", front->transform(), 10, 10, 20, 20);

    // Child offsets count from the parent: Icon at 10 inside Front at 50 spans 60 to 80, the same
    // square as Badge inside Back. So 65,65 lies in all four images, 100,100 in Back and Front,
    // and 20,20 in Back alone.
    EXPECT_EQ(Hit({20, 20})->name(), "Back");
    EXPECT_EQ(Hit({100, 100})->name(), "Front");
    // Later siblings cover earlier ones and everything below them; children cover their parent.
    EXPECT_EQ(HitNames({65, 65}), (std::vector<std::string>{"Icon", "Front", "Badge", "Back"}));

    // Higher sorting order on top; any overlay canvas over a camera canvas whatever the order.
    Canvas* b = MakeCanvas("B", 5);
    MakeImage("Over", b->transform(), 0, 0, 30, 30);
    Canvas* c = MakeCanvas("C", 100);
    // Order 100 is the highest here, yet this canvas must come last: the render mode is compared
    // before the sorting order.
    c->SetRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
    MakeImage("Camera", c->transform(), 0, 0, 30, 30);
    EXPECT_EQ(HitNames({20, 20}), (std::vector<std::string>{"Over", "Back", "Camera"}));
    // Between equals, the newer canvas is on top.
    Canvas* d = MakeCanvas("D", 5);
    // Same order and same rectangle as Over on canvas B, which leaves creation order as the one
    // thing that can decide.
    MakeImage("Newer", d->transform(), 0, 0, 30, 30);
    EXPECT_EQ(Hit({20, 20})->name(), "Newer");

    // Nothing is hit off the screen, even where a rectangle reaches.
    MakeImage("Wide", d->transform(), -100, 0, 2000, 30);
    // Wide spans x from -100 to 1900, so both points are inside its rectangle and a null can come
    // only from the screen bounds. x = 1000 already counts as outside.
    EXPECT_EQ(Hit({-5, 10}), nullptr);
    EXPECT_EQ(Hit({1000, 10}), nullptr);
}

TEST_F(EventSystemTest, PassedOverGraphicsLetThePointerThrough) {
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas in the table cannot capture; they reach
        // whatever they change through the object passed in.
        void (*change)(GameObject& front);
    };
    const Case cases[] = {
        {"not a raycast target", [](GameObject& f) { f.GetComponent<Image>()->SetRaycastTarget(false); }},
        {"image disabled", [](GameObject& f) { f.GetComponent<Image>()->SetEnabled(false); }},
        {"object inactive", [](GameObject& f) { f.SetActive(false); }},
        {"group does not block",
         [](GameObject& f) { f.AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); }},
        {"nested canvas disabled", [](GameObject& f) { f.AddComponent<Canvas>()->SetEnabled(false); }},
        {"under a parent whose group does not block",
         [](GameObject& f) {
             // Puts the group on Holder rather than on Front, to check that the setting is
             // inherited. Back is not under Holder and stays hittable.
             f.transform()->parent()->gameObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas* canvas = MakeCanvas("Canvas");
        MakeImage("Back", canvas->transform(), 0, 0, 100, 100);
        // Holder has no graphic of its own. It gives Front a parent that Back does not share.
        GameObject* holder = GameObject::Create("Holder", canvas->transform());
        GameObject* front = MakeImage("Front", holder->transform(), 0, 0, 100, 100)->gameObject();
        // Front has to be on top before the change, or finding Back afterwards would prove
        // nothing.
        ASSERT_EQ(Hit({50, 50}), front);
        c.change(*front);
        // Stops the test here on a miss, because the next line dereferences the result.
        ASSERT_NE(Hit({50, 50}), nullptr);
        EXPECT_EQ(Hit({50, 50})->name(), "Back");
        // Removes this case's images at once, so the next case casts against its own canvas only.
        Object::DestroyImmediate(canvas->gameObject());
    }
}

// A pass-through subtree is left out of the walk only while no group ignores its parents: one that
// does, deep below, takes the pointer again, and the walk finds it.
TEST_F(EventSystemTest, AGroupIgnoringItsParentsCatchesThePointerUnderAPassThroughOne) {
    Canvas* canvas = MakeCanvas("Canvas");
    MakeImage("Back", canvas->transform(), 0, 0, 100, 100);
    GameObject* holder = GameObject::Create("Holder", canvas->transform());
    holder->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    GameObject* front = MakeImage("Front", holder->transform(), 0, 0, 100, 100)->gameObject();
    ASSERT_EQ(Hit({50, 50})->name(), "Back");
    // Holder's group lets the pointer through but does not ignore its parents, so it does not
    // count.
    EXPECT_EQ(CanvasGroup::IgnoringParentsCount(), 0);

    // The new group keeps its default of blocking raycasts. Once it ignores its parents, that
    // default replaces what Holder's group says, and Front is hit again.
    CanvasGroup* own = front->AddComponent<CanvasGroup>();
    own->SetIgnoreParentGroups(true);
    EXPECT_EQ(CanvasGroup::IgnoringParentsCount(), 1);
    EXPECT_EQ(Hit({50, 50}), front);

    own->SetIgnoreParentGroups(false);
    EXPECT_EQ(Hit({50, 50})->name(), "Back");
    // Switched on again so that the group is destroyed with the flag set: the count belongs to the
    // whole class and must drop on destruction as well as through the setter.
    own->SetIgnoreParentGroups(true);
    Object::DestroyImmediate(canvas->gameObject());
    EXPECT_EQ(CanvasGroup::IgnoringParentsCount(), 0);
}

TEST_F(EventSystemTest, ALockedGroupStillCatchesThePointer) {
    Canvas* canvas = MakeCanvas("Canvas");
    Button* behind =
        MakeImage("Behind", canvas->transform(), 0, 0, 100, 100)->gameObject()->AddComponent<Button>();
    GameObject* front = MakeImage("Front", canvas->transform(), 0, 0, 100, 100)->gameObject();
    Button* locked = front->AddComponent<Button>();
    // The group sits on the locked button's own object and turns off interaction only; it still
    // blocks raycasts.
    front->AddComponent<CanvasGroup>()->SetInteractable(false);
    int clicks = 0;
    // Both buttons add to the same counter, so zero shows two things: the locked button ignored
    // the click, and the one behind it was not reached.
    behind->onClick.Add([&] { ++clicks; });
    locked->onClick.Add([&] { ++clicks; });
    Down({50, 50});
    Up({50, 50});
    EXPECT_EQ(clicks, 0);
}

TEST_F(EventSystemTest, AClickNeedsPressAndReleaseOverTheSameObject) {
    Canvas* canvas = MakeCanvas("Canvas");
    MakeImage("A", canvas->transform(), 0, 0, 100, 100)->gameObject()->AddComponent<Recorder>();
    MakeImage("B", canvas->transform(), 200, 0, 100, 100)->gameObject()->AddComponent<Recorder>();
    // The label has no handler of its own; its parent takes its events.
    Image* plate = MakeImage("Plate", canvas->transform(), 400, 0, 100, 100);
    plate->gameObject()->AddComponent<Recorder>();
    MakeImage("Label", plate->transform(), 10, 10, 50, 50);

    // The release is 10 pixels from the press but still over A. Nothing here handles drags, so the
    // movement does not cost the click.
    Down({50, 50});
    Up({60, 50});
    EXPECT_EQ(events, (std::vector<std::string>{"A down", "A up", "A click"}));

    events.clear();
    Down({50, 50});
    // B has a Recorder too, so its absence from the log shows that a release over an object that
    // was not pressed sends it nothing.
    Move({250, 50});
    Up({250, 50});
    // The release goes to the object pressed, wherever it happens; nobody clicks.
    EXPECT_EQ(events, (std::vector<std::string>{"A down", "A up"}));

    events.clear();
    // Label covers 410 to 460 across and 10 to 60 down, so the raycast hits Label at 420,20 and
    // Plate gets the events as its parent.
    Down({420, 20});
    Up({420, 20});
    EXPECT_EQ(events, (std::vector<std::string>{"Plate down", "Plate up", "Plate click"}));

    events.clear();
    // With no object pressed, the later release over A has no receiver, and A gets neither an up
    // nor a click.
    Down({700, 300});  // over nothing
    Up({50, 50});
    EXPECT_TRUE(events.empty());
}

TEST_F(EventSystemTest, TheMouseActsAsAPointerWhenNothingTouches) {
    Canvas* canvas = MakeCanvas("Canvas");
    MakeImage("A", canvas->transform(), 0, 0, 100, 100)->gameObject()->AddComponent<Recorder>();
    // Input is fed first and takes effect in the next step, so the move, the press and the release
    // each get a frame of their own.
    Input::FeedMouseMove({30, 30});
    world.Step();
    EXPECT_TRUE(EventSystem::current()->IsPointerOverGameObject());
    Input::FeedMouseButton(0, true);
    world.Step();
    Input::FeedMouseButton(0, false);
    world.Step();
    EXPECT_EQ(events, (std::vector<std::string>{"A down", "A up", "A click"}));
    Input::FeedMouseMove({300, 300});
    world.Step();
    EXPECT_FALSE(EventSystem::current()->IsPointerOverGameObject());
}

// A pointer that neither presses nor lifts (an idle mouse, a held finger) is cast only when someone
// asks what it is over, once a frame, and the answer is what an eager cast would have said; a press
// and a lift cast at once.
TEST_F(EventSystemTest, AnIdleOrHeldPointerIsCastOnlyWhenAsked) {
    Canvas* canvas = MakeCanvas("Canvas");
    Button* b = MakeImage("B", canvas->transform(), 0, 0, 100, 100)->gameObject()->AddComponent<Button>();
    EventSystem& es = *EventSystem::current();
    Input::FeedMouseMove({50, 50});
    world.Step();
    // Read after the step that placed the mouse, so that only casts from later frames make a
    // difference.
    const uint64_t before = es.pointerCasts();
    world.Step(30);
    EXPECT_EQ(es.pointerCasts(), before);  // nobody asked
    EXPECT_TRUE(es.IsPointerOverGameObject());
    EXPECT_TRUE(es.IsHovering(b->gameObject()));
    // The button's state depends on hovering, so reading it is a third question. It uses the
    // result that the first one cast.
    EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Highlighted);
    EXPECT_EQ(es.pointerCasts(), before + 1);  // once for all three questions
    // The button leaves from under a still mouse: the next question sees it gone.
    b->gameObject()->SetActive(false);
    // An answer holds for the rest of its frame, so a new frame is needed before the change can
    // show.
    world.Step();
    EXPECT_FALSE(es.IsPointerOverGameObject());
    EXPECT_FALSE(es.IsHovering(b->gameObject()));
    // A press casts in its own frame, asked or not.
    b->gameObject()->SetActive(true);
    b->gameObject()->AddComponent<Recorder>();
    // Read after the questions above have made their cast, so the press accounts for the one
    // extra.
    const uint64_t idle = es.pointerCasts();
    Input::FeedMouseButton(0, true);
    world.Step();
    EXPECT_EQ(es.pointerCasts(), idle + 1);
    EXPECT_EQ(events, (std::vector<std::string>{"B down"}));
    Input::FeedMouseButton(0, false);
    world.Step();
    // One cast for the press and one for the release.
    EXPECT_EQ(es.pointerCasts(), idle + 2);

    // A finger: cast as it lands and as it lifts, not while it is held and moved.
    events.clear();
    Input::FeedFingerDown(1, {20, 20});
    world.Step();
    const uint64_t landed = es.pointerCasts();
    // The finger goes from x 20 to 29, staying over the button and moving 9 pixels in all, less
    // than the default drag threshold of 10.
    for (int i = 0; i < 10; ++i) {
        Input::FeedFingerMove(1, {20.0f + static_cast<float>(i), 20});
        world.Step();
    }
    EXPECT_EQ(es.pointerCasts(), landed);
    EXPECT_TRUE(es.IsPointerOverGameObject(1));
    EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Pressed);
    Input::FeedFingerUp(1, {29, 20});
    world.Step();
    // One cast for the question about the held finger, shared with the selection state, and one
    // for the lift.
    EXPECT_EQ(es.pointerCasts(), landed + 2);
    EXPECT_EQ(events, (std::vector<std::string>{"B down", "B up", "B click"}));
}

TEST_F(EventSystemTest, PointerOverAnswersPerFingerAndForThePrimary) {
    Canvas* canvas = MakeCanvas("Canvas");
    MakeImage("A", canvas->transform(), 0, 0, 100, 100);
    // Finger 3 is fed first, which makes it the primary pointer that the call without an id asks
    // about.
    Input::FeedFingerDown(3, {50, 50});
    Input::FeedFingerDown(4, {500, 300});
    world.Step();
    EventSystem& es = *EventSystem::current();
    EXPECT_TRUE(es.IsPointerOverGameObject(3));
    EXPECT_FALSE(es.IsPointerOverGameObject(4));
    EXPECT_TRUE(es.IsPointerOverGameObject());  // the first touch
    // Still known in the frame the finger lifts, forgotten after.
    Input::FeedFingerUp(3, {50, 50});
    world.Step();
    EXPECT_TRUE(es.IsPointerOverGameObject(3));
    // The second step drops the lifted finger, and an id that is no longer known answers false.
    world.Step();
    EXPECT_FALSE(es.IsPointerOverGameObject(3));
}

TEST_F(EventSystemTest, DragBeginsAtTheThreshold) {
    Canvas* canvas = MakeCanvas("Canvas");
    GameObject* pad = MakeImage("Pad", canvas->transform(), 0, 0, 400, 400)->gameObject();
    pad->AddComponent<Dragger>();
    pad->AddComponent<Recorder>();
    // Set here because the distances below depend on it and the event system is shared between
    // tests.
    EventSystem::current()->pixelDragThreshold = 10;
    Down({100, 100});
    // 9 pixels from the press is short of the threshold. The next move makes exactly 10, which is
    // enough, and sends both the begin and the first drag in that frame.
    Move({109, 100});
    EXPECT_EQ(events, (std::vector<std::string>{"Pad down"}));
    Move({110, 100});
    Move({130, 100});
    Up({130, 100});
    // The pad handles both, so its press survives the drag and the release over it still clicks.
    EXPECT_EQ(events, (std::vector<std::string>{"Pad down", "Pad begin", "Pad drag 10", "Pad drag 30",
                                                "Pad up", "Pad click", "Pad end"}));
}

TEST_F(EventSystemTest, ADragTakenByAParentEndsTheChildsPress) {
    Canvas* canvas = MakeCanvas("Canvas");
    GameObject* list = MakeImage("List", canvas->transform(), 0, 0, 400, 400)->gameObject();
    list->AddComponent<Dragger>();
    // Item handles presses but not drags, so the press belongs to Item and the drag to List, its
    // parent.
    Button* item = MakeImage("Item", list->transform(), 0, 0, 400, 50)->gameObject()->AddComponent<Button>();
    item->gameObject()->AddComponent<Recorder>();
    int clicks = 0;
    item->onClick.Add([&] { ++clicks; });
    Down({100, 20});
    EXPECT_EQ(item->currentSelectionState(), Selectable::SelectionState::Pressed);
    // 20 pixels down crosses the threshold. List takes the drag and Item gets its up in the same
    // frame, long before the finger lifts.
    Move({100, 40});
    // Back at the press point and over Item, yet the ended press does not revive: lifting here
    // sends only List's end and clicks nothing.
    Move({100, 20});
    Up({100, 20});
    EXPECT_EQ(clicks, 0);
    // The drags log 0 because Dragger measures horizontally and this one is vertical.
    EXPECT_EQ(events, (std::vector<std::string>{"Item down", "List begin", "Item up", "List drag 0",
                                                "List drag 0", "List end"}));
    EXPECT_EQ(item->currentSelectionState(), Selectable::SelectionState::Normal);
}

TEST_F(EventSystemTest, SelectionStateFollowsThePointer) {
    Canvas* canvas = MakeCanvas("Canvas");
    Button* b = MakeImage("B", canvas->transform(), 0, 0, 100, 100)->gameObject()->AddComponent<Button>();
    using S = Selectable::SelectionState;
    EXPECT_EQ(b->currentSelectionState(), S::Normal);
    Input::FeedMouseMove({50, 50});
    world.Step();
    EXPECT_EQ(b->currentSelectionState(), S::Highlighted);
    Input::FeedMouseButton(0, true);
    world.Step();
    EXPECT_EQ(b->currentSelectionState(), S::Pressed);
    // The mouse button is still held here. Off the object, a held press shows as Normal, not
    // Pressed.
    Input::FeedMouseMove({500, 50});
    world.Step();
    EXPECT_EQ(b->currentSelectionState(), S::Normal);
    b->SetInteractable(false);
    // Disabled shows at once, without a step in between.
    EXPECT_EQ(b->currentSelectionState(), S::Disabled);
}

TEST_F(EventSystemTest, ClickPathClicksOnlyWhatAFingerCould) {
    struct Case {
        const char* what;
        const char* path;
        // Null for the cases that leave the screen as built.
        void (*change)(GameObject& screen, GameObject& button);
        ui::ClickResult expected;
    };
    const Case cases[] = {
        {"reachable", "Canvas/Screen/Ok", nullptr, ui::ClickResult::Clicked},
        {"no such object", "Canvas/Screen/Nope", nullptr, ui::ClickResult::NotFound},
        {"no button", "Canvas/Screen", nullptr, ui::ClickResult::NoButton},
        {"inactive", "Canvas/Screen/Ok", [](GameObject& s, GameObject& b) { s.SetActive(false); },
         ui::ClickResult::Inactive},
        {"button disabled", "Canvas/Screen/Ok",
         [](GameObject& s, GameObject& b) { b.GetComponent<Button>()->SetEnabled(false); },
         ui::ClickResult::Inactive},
        {"not interactable", "Canvas/Screen/Ok",
         [](GameObject& s, GameObject& b) { b.GetComponent<Button>()->SetInteractable(false); },
         ui::ClickResult::NotInteractable},
        {"hidden screen", "Canvas/Screen/Ok",
         [](GameObject& s, GameObject& b) {
             // This screen both refuses interaction and lets the pointer through. Expecting
             // NotInteractable fixes the order of the checks: interactability comes before the
             // raycast.
             auto* g = s.AddComponent<CanvasGroup>();
             g->SetAlpha(0);
             g->SetInteractable(false);
             g->SetBlocksRaycasts(false);
         },
         ui::ClickResult::NotInteractable},
        {"lets the pointer through", "Canvas/Screen/Ok",
         [](GameObject& s, GameObject& b) { s.AddComponent<CanvasGroup>()->SetBlocksRaycasts(false); },
         ui::ClickResult::Blocked},
        {"covered", "Canvas/Screen/Ok",
         [](GameObject& s, GameObject& b) { UiTest::MakeImage("Cover", s.transform(), 0, 0, 1000, 500); },
         ui::ClickResult::Blocked},
        {"off screen", "Canvas/Screen/Ok",
         [](GameObject& s, GameObject& b) {
             // The button stays active and interactable, so the raycast at its centre is what
             // turns the click down.
             b.GetComponent<RectTransform>()->SetAnchoredPosition({2000, 0});
         },
         ui::ClickResult::Blocked},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas* canvas = MakeCanvas("Canvas");
        // A bare rectangle with neither graphic nor button: it serves the NoButton case and does
        // not catch the pointer itself.
        GameObject* screen = MakeRect("Screen", canvas->transform(), 0, 0, 1000, 500)->gameObject();
        // Its centre, where ClickPath presses, is 200,140. Cover spans that point in the covered
        // case.
        GameObject* ok = MakeImage("Ok", screen->transform(), 100, 100, 200, 80)->gameObject();
        ok->AddComponent<Recorder>();
        int clicks = 0;
        ok->AddComponent<Button>()->onClick.Add([&] { ++clicks; });
        if (c.change != nullptr) c.change(*screen, *ok);
        events.clear();
        // No step follows: the press, release and click must all have been sent by the time this
        // returns.
        const ui::ClickResult result = ui::ClickPath(c.path);
        EXPECT_EQ(result, c.expected) << ui::ToString(result);
        const bool clicked = c.expected == ui::ClickResult::Clicked;
        // A refusal must leave no trace, so the log is checked as well: not even a down may reach
        // the button.
        EXPECT_EQ(clicks, clicked ? 1 : 0);
        if (clicked)
            EXPECT_EQ(events, (std::vector<std::string>{"Ok down", "Ok up", "Ok click"}));
        else
            EXPECT_TRUE(events.empty());
        // Paths are looked up by name and every case names its canvas alike, so a leftover could
        // be found in place of the next one.
        Object::DestroyImmediate(canvas->gameObject());
    }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(EventSystemTest, SteadyPointerFramesAllocateNothing) {
    // Without the counting allocator the count would say nothing about allocations, so the test
    // skips rather than passes.
    if (!testing::AllocationCounter::Installed()) GTEST_SKIP() << "no counting allocator in this binary";
    Canvas* canvas = MakeCanvas("Canvas");
    // Twenty rows 20 pixels high, each with a child, give the raycast a realistic number of
    // graphics to walk.
    for (int i = 0; i < 20; ++i) {
        Image* row = MakeImage("Row", canvas->transform(), 0, static_cast<float>(i * 20), 400, 20);
        row->gameObject()->AddComponent<Button>()->onClick.Add([] {});
        MakeImage("Icon", row->transform(), 5, 5, 10, 10);
    }
    // An empty canvas above the rows whose group lets the pointer through, so the cast has to get
    // past it in each cycle.
    MakeCanvas("Over", 3)->gameObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    canvas->gameObject()->AddComponent<Dragger>();  // the rows' drags bubble up to it
    auto cycle = [&] {
        // Lands on the row spanning y 40 to 60. The 30 pixel move then passes the threshold, so
        // the drag goes to the canvas and the row's button does not click.
        Down({100, 50});
        Move({100, 80});
        Up({100, 80});
        // Adds a frame without touches, in which the mouse is the pointer.
        Input::FeedMouseMove({10, 10});
        world.Step();
    };
    // Warm-up cycles, so that storage which grows on first use has reached its size before
    // counting starts.
    cycle();
    cycle();
    events.clear();
    // Room for the 30 entries logged below, so the log does not grow while allocations are
    // counted. The entries must stay short too: "Canvas drag 0" has 13 characters and fits the
    // in-place buffer of the common std::string implementations, while a longer object name could
    // allocate by itself.
    events.reserve(64);
    testing::AllocationCounter counter;
    for (int i = 0; i < 10; ++i) cycle();
    EXPECT_EQ(counter.count(), 0);
    // Ten cycles of three events. This also shows that the gestures really ran, since a count of
    // zero would hold for idle frames too.
    EXPECT_EQ(events.size(), 30u);  // each cycle: begin, drag, end
}

}  // namespace
}  // namespace engine
