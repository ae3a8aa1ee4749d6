// Animators: transitions on each kind of parameter, triggers used up once, exit times, any-state
// transitions, clip poses frame by frame, Play with a start time, and the recording of values the
// controller does not know. Also the content format's errors.
#include "engine/animation/animator.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/core/game_object.h"
#include "engine/storage/json.h"
#include "engine/testing/alloc_counter.h"
#include "engine/testing/math_helpers.h"
#include "engine/testing/world.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

using engine::testing::Near;

constexpr float kDt = 0.25f;  // exact in binary, so clip times below are exact too

// A beam that sweeps up over one second in "Sweep" and loops "Spin"; "Hidden" waits for "isShown".
const char* kController = R"({
  "parameters": [
    {"name": "isShown", "type": "bool"},
    {"name": "Go", "type": "trigger"},
    {"name": "power", "type": "float", "default": 0.5},
    {"name": "tier", "type": "int", "default": 1}
  ],
  "defaultState": "Hidden",
  "states": [
    {"name": "Idle"},
    {"name": "Hidden", "clip": {"curves": [{"path": "Beam", "property": "active", "keys": [[0, 0]]}]}},
    {"name": "Sweep", "clip": {"length": 1, "curves": [
      {"path": "Beam", "property": "active", "keys": [[0, 1]]},
      {"path": "Beam", "property": "position", "keys": [[0, 0, 0, 0], [1, 0, 4, 0]]},
      {"path": "Beam/Tip", "property": "scale", "keys": [[0, 1, 1, 1], [0.5, 3, 1, 1]]}]}},
    {"name": "Spin", "speed": 2, "clip": {"length": 1, "loop": true, "curves": [
      {"path": "", "property": "rotation", "keys": [[0, 0, 0, 0], [1, 0, 360, 0]]}]}},
    {"name": "Strong"},
    {"name": "Top"}
  ],
  "transitions": [
    {"from": "Hidden", "to": "Sweep", "conditions": [{"parameter": "isShown", "mode": "if"}]},
    {"from": "Sweep", "to": "Hidden", "conditions": [{"parameter": "isShown", "mode": "ifNot"}]},
    {"from": "Sweep", "to": "Spin", "exitTime": 1},
    {"from": "*", "to": "Idle", "conditions": [{"parameter": "Go", "mode": "if"}]},
    {"from": "Idle", "to": "Strong", "conditions": [{"parameter": "power", "mode": "greater", "threshold": 0.75},
                                                    {"parameter": "tier", "mode": "equals", "threshold": 3}]},
    {"from": "Strong", "to": "Top", "conditions": [{"parameter": "tier", "mode": "greater", "threshold": 3}]}
  ]
})";

// A rig with a Beam child and a Tip below it, named to match the curve paths in kController. The
// world is a member, so it exists before the constructor body calls Install and creates objects.
// The controller is held here because the animator keeps only a plain pointer to it.
class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        animation::Install();
        controller = AnimatorController::FromJson(nlohmann::json::parse(kController), "beam");
        rig = GameObject::Create("Rig");
        beam = GameObject::Create("Beam", rig->transform());
        tip = GameObject::Create("Tip", beam->transform());
        animator = rig->AddComponent<Animator>();
        animator->SetRuntimeAnimatorController(controller.get());
    }

    // Frames last a quarter second, so four of them cover a one-second clip.
    void Step(int frames = 1) { world.Step(frames, kDt); }
    std::string State() const { return animator->currentStateName(); }
    float BeamY() const { return beam->transform()->localPosition().y; }

    engine::testing::World world;
    std::unique_ptr<AnimatorController> controller;
    GameObject* rig;
    GameObject* beam;
    GameObject* tip;
    Animator* animator;
};

TEST_F(AnimatorTest, BoolTransitionsAndClipPosesFrameByFrame) {
    Step();
    EXPECT_EQ(State(), "Hidden");
    EXPECT_FALSE(beam->activeSelf());

    animator->SetBool("isShown", true);
    Step();  // the transition's frame shows the state's first pose
    EXPECT_EQ(State(), "Sweep");
    EXPECT_TRUE(beam->activeSelf());
    // Beam moves 4 units in one second, so 1 per frame. Tip's x scale goes from 1 to 3 by 0.5
    // seconds and then holds its last key.
    const float expectedY[] = {0.0f, 1.0f, 2.0f, 3.0f};
    const float expectedTip[] = {1.0f, 2.0f, 3.0f, 3.0f};
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE(frame);
        // Frame 0 was already run by the step that took the transition.
        if (frame > 0) Step();
        EXPECT_FLOAT_EQ(BeamY(), expectedY[frame]);
        EXPECT_FLOAT_EQ(tip->transform()->localScale().x, expectedTip[frame]);
        EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, frame * kDt);
    }
    animator->SetBool("isShown", false);
    // This frame brings Sweep to 1.0, where its exit time holds too. The transition back to Hidden
    // stands earlier in the list, so it is the one that fires.
    Step();
    EXPECT_EQ(State(), "Hidden");
    EXPECT_FALSE(beam->activeSelf());
    // The state left shows where it got to in that frame; what the next does not animate keeps it.
    EXPECT_FLOAT_EQ(BeamY(), 4.0f);
    // A full frame in Hidden, which has no position curve and so leaves the height alone.
    Step();
    EXPECT_FLOAT_EQ(BeamY(), 4.0f);
}

TEST_F(AnimatorTest, ExitTimeThenALoopingClipAtItsSpeed) {
    animator->SetBool("isShown", true);
    Step();   // into Sweep at 0
    Step(3);  // 0.75
    EXPECT_EQ(State(), "Sweep");
    Step();  // 1.0: the exit time is reached
    EXPECT_EQ(State(), "Spin");
    // Sweep applied its pose at 1.0 before giving way, and Spin does not move the beam.
    EXPECT_FLOAT_EQ(BeamY(), 4.0f);
    // Each frame adds 0.25 times 2, half a length. At the third entry the clip has run one whole
    // turn and wraps to 0.
    const float expectedYaw[] = {0.0f, 180.0f, 0.0f, 180.0f};  // speed 2: half a turn per frame
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE(frame);
        if (frame > 0) Step();
        // Adding 360 before the remainder brings a negative angle such as -180 to 180.
        EXPECT_NEAR(std::fmod(rig->transform()->localEulerAngles().y + 360.0f, 360.0f), expectedYaw[frame],
                    1e-3f);
    }
    const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo();
    EXPECT_TRUE(info.IsName("Spin"));
    EXPECT_TRUE(info.IsName("Base Layer.Spin"));
    EXPECT_FALSE(info.IsName("Sweep"));
    EXPECT_TRUE(info.loop);
    // Not wrapped: three frames of 0.5 since entry put it halfway through the second turn.
    EXPECT_FLOAT_EQ(info.normalizedTime, 1.5f);
}

TEST_F(AnimatorTest, TriggerIsUsedOnceAndWaitsUntilThen) {
    Step();
    animator->SetTrigger("Go");
    EXPECT_TRUE(animator->IsTriggerSet("Go"));
    Step();
    EXPECT_EQ(State(), "Idle");
    EXPECT_FALSE(animator->IsTriggerSet("Go"));
    // Idle has no clip and so counts as one second long; three frames make 0.75. A fresh entry
    // would have set the time back to 0.
    Step(3);
    EXPECT_EQ(State(), "Idle");  // no second trip through the any-state transition
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.75f);

    // A reset trigger does nothing; the count keeps every set.
    animator->SetTrigger("Go");
    animator->ResetTrigger("Go");
    Step();
    // Idle ran on from 0.75 without being entered again.
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 1.0f);
    // Both sets count, the one taken by a transition and the one that was reset.
    EXPECT_EQ(animator->TriggerCount("Go"), 2);
}

TEST_F(AnimatorTest, FloatAndIntConditionsMustAllHold) {
    // The any-state transition leads out of Hidden into Idle, the only state that leads to Strong.
    animator->SetTrigger("Go");
    Step();
    ASSERT_EQ(State(), "Idle");
    EXPECT_FLOAT_EQ(animator->GetFloat("power"), 0.5f);  // the default
    // 0.9 passes the 0.75 threshold, which leaves the int condition as the only one that fails.
    animator->SetFloat("power", 0.9f);
    Step();
    EXPECT_EQ(State(), "Idle");  // tier is still 1
    animator->SetInteger("tier", 3);
    Step();
    EXPECT_EQ(State(), "Strong");
    // Greater is strict: with tier at 3 and a threshold of 3, Strong must not move on to Top.
    Step();
    EXPECT_EQ(State(), "Strong");
    animator->SetInteger("tier", 4);
    Step();
    EXPECT_EQ(State(), "Top");
}

TEST_F(AnimatorTest, PlayJumpsAtOnceAndHoldsTheRequestedTimeThatFrame) {
    animator->SetBool("isShown", true);  // else Sweep goes straight back to Hidden
    Step();
    // Half of a one-second state is 0.5 seconds, where the beam stands at 2. An explicit time
    // applies although Sweep is already playing.
    animator->Play("Sweep", -1, 0.5f);
    // At once, before the frame's pass.
    EXPECT_EQ(State(), "Sweep");
    EXPECT_FLOAT_EQ(BeamY(), 2.0f);
    Step();
    EXPECT_FLOAT_EQ(BeamY(), 2.0f);  // the pass of the frame of the jump does not move it on
    Step();
    EXPECT_FLOAT_EQ(BeamY(), 3.0f);

    // Without a time, a state already playing goes on; another state starts at its beginning.
    animator->Play("Sweep");
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.75f);
    animator->Play("Spin");
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.0f);
    // The overload by hash, with layer 0 in place of -1. The explicit 0 puts the beam back at its
    // first key at once.
    animator->Play(Animator::StringToHash("Sweep"), 0, 0.0f);
    EXPECT_EQ(State(), "Sweep");
    EXPECT_FLOAT_EQ(BeamY(), 0.0f);

    // Emptied so that the warning found below can only come from the refused Play, which leaves
    // the state as it was but still records the name.
    world.log().Clear();
    animator->Play("Nowhere");
    EXPECT_EQ(State(), "Sweep");
    EXPECT_EQ(animator->lastPlayed(), "Nowhere");
    EXPECT_TRUE(world.log().Contains(LogLevel::Warning, "state 'Nowhere' could not be found on 'Rig'"));
}

TEST_F(AnimatorTest, SpeedScalesAndZeroFreezes) {
    animator->SetBool("isShown", true);
    animator->Play("Sweep", -1, 0.0f);
    // Uses up the frame of the jump, which does not advance the time, so Sweep stands at 0 when
    // the speed changes.
    Step();
    animator->SetSpeed(0.0f);
    Step(3);
    EXPECT_FLOAT_EQ(BeamY(), 0.0f);
    animator->SetSpeed(2.0f);
    // 0.25 seconds at speed 2 moves the clip by 0.5, hence a height of 2.
    Step();
    EXPECT_FLOAT_EQ(BeamY(), 2.0f);
    // An inactive animator stands still.
    rig->SetActive(false);
    Step(2);
    rig->SetActive(true);
    // One more frame at speed 2 goes from 0.5 to 1.0, the top of the sweep. Sweep's exit time is
    // reached there, and the height stays because Spin has no position curve.
    Step();
    EXPECT_FLOAT_EQ(BeamY(), 4.0f);
}

TEST_F(AnimatorTest, ClipEndIsReportedOncePerEntry) {
    int ends = 0;
    // The callback checks the name as well. Play leaves Hidden before any frame runs, so Sweep is
    // the only state whose end can be reported.
    animator->clipEnded.Add([&](const std::string& state) {
        EXPECT_EQ(state, "Sweep");
        ++ends;
    });
    // Detached while the transition list is edited in place. The entry at index 2, Sweep to Spin,
    // is the one removed.
    animator->SetRuntimeAnimatorController(nullptr);
    // A copy without the exit-time transition, so Sweep stays and holds its last pose.
    controller->transitions.erase(controller->transitions.begin() + 2);
    animator->SetRuntimeAnimatorController(controller.get());
    // Must follow the setting of the controller, which puts the parameters back to their defaults;
    // with isShown false, Sweep would leave for Hidden.
    animator->SetBool("isShown", true);
    animator->Play("Sweep", -1, 0.0f);
    // The first frame holds at 0 and seven more make 1.75 seconds, well past the end at 1.0, yet
    // one report is expected.
    Step(8);
    EXPECT_EQ(ends, 1);
    EXPECT_FLOAT_EQ(BeamY(), 4.0f);
    // Playing the same state with a time is a new entry, so its end is reported again: the frames
    // stand at 0.5, 0.75, 1.0 and 1.25.
    animator->Play("Sweep", -1, 0.5f);
    Step(4);
    EXPECT_EQ(ends, 2);
}

TEST_F(AnimatorTest, UnknownParametersAreRecordedWithOneWarning) {
    world.log().Clear();
    // Three sets of the same unknown name, so that a warning per call would be counted as 3.
    for (int i = 0; i < 3; ++i) animator->SetBool("isShowing", true);
    EXPECT_TRUE(animator->GetBool("isShowing"));
    EXPECT_EQ(world.log().Count(LogLevel::Warning), 1);
    EXPECT_TRUE(world.log().Contains("Parameter 'isShowing' does not exist."));
    // A name with another type is another parameter.
    animator->SetFloat("isShown", 2.0f);
    // The float of the same name is stored beside the bool, whose default false stays untouched.
    EXPECT_FALSE(animator->GetBool("isShown"));
    EXPECT_FLOAT_EQ(animator->GetFloat("isShown"), 2.0f);
    // The transition out of Hidden reads the bool, so the recorded float must not set it off.
    Step();
    EXPECT_EQ(State(), "Hidden");
}

TEST_F(AnimatorTest, WithoutAControllerItRecordsValuesAndStates) {
    Animator* bare = GameObject::Create("Bare")->AddComponent<Animator>();
    world.log().Clear();
    // Set by hash and read back by name below, which shows that both reach the same parameter.
    const int32_t id = Animator::StringToHash("Infinite");
    bare->SetBool(id, true);
    bare->SetFloat("x_movement", 2.5f);
    bare->SetInteger("n", 7);
    bare->SetTrigger("Increase");
    bare->SetTrigger("Increase");
    bare->Play("OutIdle");
    EXPECT_TRUE(bare->GetBool("Infinite"));
    EXPECT_FLOAT_EQ(bare->GetFloat("x_movement"), 2.5f);
    EXPECT_EQ(bare->GetInteger("n"), 7);
    EXPECT_EQ(bare->TriggerCount("Increase"), 2);
    EXPECT_TRUE(bare->GetCurrentAnimatorStateInfo().IsName("OutIdle"));
    // The first frame holds the start and the second adds 0.25 seconds; a state known only by name
    // counts as one second long.
    Step(2);
    EXPECT_FLOAT_EQ(bare->GetCurrentAnimatorStateInfo().normalizedTime, 0.25f);
    // Unknown names warn only when there is a controller that could have had them.
    EXPECT_EQ(world.log().Count(LogLevel::Warning), 0);
}

// The controller is set while the rig has no children, so the curve targets have to be looked up
// again later for the beam to move. There is no Tip here, and the beam's curves must play
// regardless.
TEST_F(AnimatorTest, ChildrenMadeAfterTheControllerAreBoundAtStart) {
    GameObject* late = GameObject::Create("Late");
    Animator* a = late->AddComponent<Animator>();
    a->SetRuntimeAnimatorController(controller.get());
    GameObject::Create("Beam", late->transform());
    a->SetBool("isShown", true);
    Step(3);  // into Sweep at 0, then two frames on
    EXPECT_FLOAT_EQ(late->transform()->Find("Beam")->localPosition().y, 2.0f);
}

// Panel has a CanvasGroup, so its alpha goes there; Label has none, so the image's colour takes
// it.
TEST_F(AnimatorTest, UiPropertiesDriveGroupsAndRectangles) {
    const char* json = R"({"states": [{"name": "Show", "clip": {"length": 1, "curves": [
        {"path": "Panel", "property": "alpha", "keys": [[0, 0], [1, 1]]},
        {"path": "Panel", "property": "anchoredPosition", "keys": [[0, 0, -100], [1, 0, 0]]},
        {"path": "Panel/Label", "property": "alpha", "keys": [[0, 1], [1, 0]]}]}}]})";
    auto c = AnimatorController::FromJson(nlohmann::json::parse(json), "show");
    GameObject* view = GameObject::Create("View");
    GameObject* panel = GameObject::Create("Panel", view->transform());
    CanvasGroup* group = panel->AddComponent<CanvasGroup>();
    RectTransform* rt = panel->AddComponent<RectTransform>();
    Image* label = GameObject::Create("Label", panel->transform())->AddComponent<Image>();
    Animator* a = view->AddComponent<Animator>();
    a->SetRuntimeAnimatorController(c.get());
    // The frames stand at 0, 0.25 and 0.5, so each curve is read halfway: the panel's y is -100
    // plus half of 100, which is -50.
    Step(3);
    EXPECT_FLOAT_EQ(group->alpha(), 0.5f);
    EXPECT_FLOAT_EQ(rt->anchoredPosition().y, -50.0f);
    EXPECT_FLOAT_EQ(label->color().a, 0.5f);
}

TEST_F(AnimatorTest, SteadyFramesAllocateNothing) {
    // Without the counting allocator a count of 0 would prove nothing.
    if (!engine::testing::AllocationCounter::Installed())
        GTEST_SKIP() << "no counting allocator in this binary";
    std::vector<Animator*> more;
    for (int i = 0; i < 8; ++i) {
        GameObject* r = GameObject::Create("Rig");
        GameObject* b = GameObject::Create("Beam", r->transform());
        GameObject::Create("Tip", b->transform());
        Animator* a = r->AddComponent<Animator>();
        a->SetRuntimeAnimatorController(controller.get());
        more.push_back(a);
    }
    // One round ends in Hidden, where it began, so that it can be repeated with the same path
    // through the states.
    auto cycle = [&] {
        for (Animator* a : more) {
            a->SetBool("isShown", true);
            // Below the 0.75 threshold, so Idle cannot go on to Strong.
            a->SetFloat("power", 0.1f);
        }
        // Sweep is entered in the first frame and reaches 1.0 in the fifth, which leads into Spin;
        // the sixth plays Spin.
        Step(6);  // Hidden, Sweep, into the looping Spin
        for (Animator* a : more) {
            a->SetTrigger("Go");
            // Cleared so that Hidden, played at the end of the round, stays put instead of leaving
            // for Sweep.
            a->SetBool("isShown", false);
        }
        Step(2);
        for (Animator* a : more) a->Play("Hidden", -1, 0.0f);
        Step();
    };
    // An uncounted round first, so that whatever is allocated on first use is already there when
    // counting starts.
    cycle();
    engine::testing::AllocationCounter counter;
    // Five rounds of nine frames, with parameter sets, transitions and jumps among them, all under
    // the counter.
    for (int i = 0; i < 5; ++i) cycle();
    EXPECT_EQ(counter.count(), 0);
}

// Each case breaks one rule of the format. The expected text is only a part of the message, so
// some cases give the field path and others just the reason.
TEST(AnimatorControllerTest, ContentErrorsNameTheField) {
    struct Case {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {R"({"states": []})", "field 'states': a controller needs at least one state"},
        {R"({"states": [{"name": "A"}], "defaultState": "B"})", "field 'defaultState': no state named 'B'"},
        {R"({"states": [{"name": "A"}, {"name": "A"}]})", "field 'states[1].name': state 'A' twice"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A"}]})",
         "field 'transitions[0]': a transition needs conditions or an exit time"},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "conditions": [{"parameter": "x", "mode": "if"}]}]})",
         "no parameter named 'x'"},
        {R"({"parameters": [{"name": "x", "type": "float"}], "states": [{"name": "A"}],
            "transitions": [{"from": "*", "to": "A", "conditions": [{"parameter": "x", "mode": "if"}]}]})",
         "mode does not fit the parameter 'x'"},
        {R"({"states": [{"name": "A", "clip": {"curves": [{"path": "", "property": "scale", "keys": [[0, 1]]}]}}]})",
         "expected the time and 3 values"},
        {R"({"states": [{"name": "A", "clip": {"curves": [{"property": "alpha", "keys": [[1, 1], [0, 0]]}]}}]})",
         "keys must be in time order"},
        {R"({"states": [{"name": "A", "clip": {"curves": [{"property": "colour", "keys": [[0, 1]]}]}}]})",
         "unknown value 'colour'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            AnimatorController::FromJson(nlohmann::json::parse(c.json), "x", "animators/x.json");
            // Reached only when FromJson returns normally. The failure is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const JsonError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            // The source passed to FromJson must appear in the message too, so that an error leads
            // to its file.
            EXPECT_NE(std::string(e.what()).find("animators/x.json"), std::string::npos) << e.what();
        }
    }
}

TEST(AnimatorControllerTest, LoadsFromTheContentFolder) {
    // This test does not use the fixture, so it needs its own world, and Install to register the
    // loader for controllers.
    engine::testing::World world;
    animation::Install();
    engine::testing::TempDir dir;
    // Kept so that the content root, which outlives this test, can be put back.
    const std::filesystem::path old = Assets::ContentRoot();
    std::filesystem::create_directories(std::filesystem::path(dir.path()) / "animators");
    // The stream is a temporary: it is closed at the end of this statement, so the file is
    // complete before it is loaded.
    std::ofstream(std::filesystem::path(dir.path()) / "animators" / "beam.json") << kController;
    Assets::SetContentRoot(dir.path());
    const AnimatorController* c = Assets::Load<AnimatorController>("beam");
    // Restored before the first assertion, because a failing ASSERT leaves the test at once and
    // would skip it.
    Assets::SetContentRoot(old);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->name, "beam");
    EXPECT_EQ(c->states[static_cast<size_t>(c->defaultState)].name, "Hidden");
    // Spin is the fourth state in kController, found here by its full path hash rather than by its
    // short name.
    EXPECT_EQ(c->FindState(Animator::StringToHash("Base Layer.Spin")), 3);
    // Comes after the last use of c, a plain pointer that this test does not own.
    Assets::Clear();
}

}  // namespace
}  // namespace engine
