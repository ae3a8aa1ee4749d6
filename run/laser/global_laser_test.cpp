// The global laser on the shipped rig, driven frame by frame with the engine's frame time as a play state
// drives it: the pattern table, the warning, spawning and active phases with their sounds and hum, the
// flicker, switching off, restarts, pause, mute and reset, the enemy drones' follow, and the beams' hit
// volumes where the pattern data puts them at chosen frames.
//
// Frames are 1/64 s so that every phase time is a whole number of frames: started at frame 0, the warning
// ends at frame 48 (0.75 s), the beams come on at frame 144 (2.25 s) and go off at 144 + T × 64.
//
// Sections: fixture · pattern table · phases · flicker and switching off · pause, mute, reset · enemy drones
// · hit volumes
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "data/triggers/trigger.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/audio/audio_mixer.h"
#include "engine/loop/time.h"
#include "engine/math/quaternion.h"
#include "run/laser/global_laser.h"
#include "run/testing/entities.h"

namespace Quorvin::Orvex::Game {
namespace {

using engine::GameObject;
using engine::Vector3;
using entity_test::ExpectNear;

// 1/64 is a power of two, so summing frame times brings in no rounding error: 48 additions give
// exactly 0.75, and a phase ends on a definite frame instead of one early or late.
constexpr float kDt = 1.0f / 64.0f;
constexpr int kHintFrame = 48;
constexpr int kOnFrame = 143;

// --- fixture
// -------------------------------------------------------------------------------------------------

// What a play state does with the laser each frame, after its trigger handling.
class LaserDriver : public engine::Behaviour {
public:
    // BuildRig sets this before the first step. Update uses it unchecked, so it must point at a
    // live laser whenever a frame runs.
    GlobalLaser* laser = nullptr;
    // Between drone group 1 and its point right after each active tick (the pattern moves the point later
    // in the frame, in the animators' pass).
    float worstFollowGap = 0.0f;
    // The gap is read after Tick has moved the drone group and before the animators move the point
    // again. Frames without active beams are left out, so the drones' approach during the warning
    // and spawning phases does not count.
    void Update() override {
        laser->Tick(engine::Time::deltaTime());
        if (!laser->isActive) return;
        const Vector3 gap = laser->enemyDrone1grp->position() - laser->enemyPoint1->position();
        // Keeps the largest gap seen, so a single frame of lag still shows at the end of a long
        // run.
        worstFollowGap = std::max(worstFollowGap, std::sqrt(glm::dot(gap, gap)));
    }
};

// The arguments of one start. Tests fill it by position, so the field order matters:
// {StaticVertical, 2, 3.0f, false, false, false, true, 0.5f, 0.25f} is a 3 s middle beam that
// flickers, 0.5 s on and 0.25 s off.
struct Start {
    LaserPattern pattern = LaserPattern::StaticVertical;
    int sub = 2;  // the same number for every sub-pattern argument
    float timer = 0.0f;
    bool overrideTimer = false;
    bool deactivate = false;
    bool mirrored = false;
    bool flicker = false;
    float onTime = 0.75f;
    float offTime = 0.75f;
};

// Holds one rig, one driver and the mixer that the laser's hum is read from. Tests call Trigger,
// then move to chosen frames with StepTo and look at the laser, its animators and the trigger
// volumes.
class Laser : public entity_test::RunWorld {
protected:
    void SetUp() override {
        RunWorld::SetUp();
        mixer = engine::AudioMixer::Create("Sfx");
        // The hum starts closed at -80, the value the tests expect whenever no beam is on; 0 is
        // the open value. The parameter has to exist before BuildRig gives the mixer to the laser.
        mixer->AddParameter("LaserIdle", -80.0f);
        BuildRig();
    }
    void TearDown() override {
        engine::AudioMixer::ClearRegistry();
        RunWorld::TearDown();
    }

    // Gives a test a fresh, idle laser. Tests that loop over several moments call it for each one,
    // so that no phase, timer or animator state carries over from the case before.
    void BuildRig() {
        // The old laser and driver go at once, not at the end of a frame, so two lasers never
        // share the scene and the old driver cannot tick a destroyed one in the step below.
        if (laser != nullptr) engine::Object::DestroyImmediate(laser->gameObject());
        if (driver != nullptr) engine::Object::DestroyImmediate(driver->gameObject());
        GameObject* root = engine::Assets::Load<LaserRigTemplate>("GlobalLaser")->Instantiate();
        root->transform()->SetPosition({0.0f, 0.0f, 40.0f});  // where the player's run has got to
        laser = root->GetComponent<GlobalLaser>();
        laser->audioMixer = mixer;
        driver = GameObject::Create("PlayState")->AddComponent<LaserDriver>();
        driver->laser = laser;
        // One frame runs before the count begins, so objects have been through a first update by
        // the time a test triggers anything. It is not part of the frame numbers.
        world.Step(1, kDt);
        frame = 0;
    }

    // Starts the laser through the static entry point and sets the frame count back to 0. Every
    // later StepTo target is therefore measured from this start, also when it interrupts an
    // earlier one.
    void Trigger(const Start& s) {
        GlobalLaser::TriggerGlobalLaser(
            s.pattern, static_cast<PatternStaticVertical>(s.sub), static_cast<PatternStaticHorizontal>(s.sub),
            static_cast<PatternStaticOther>(s.sub), static_cast<PatternFullscreenMovement>(s.sub),
            static_cast<PatternSpinning>(s.sub), s.timer, s.overrideTimer, s.deactivate, s.mirrored,
            s.flicker, s.onTime, s.offTime);
        frame = 0;
    }
    // The target is an absolute frame number, not a number of steps. A target already reached does
    // nothing, so a test can name the same frame twice, but it cannot go back.
    void StepTo(int target) {
        while (frame < target) {
            world.Step(1, kDt);
            ++frame;
        }
    }
    float Idle() const {
        float value = 0.0f;
        mixer->GetFloat("LaserIdle", value);
        return value;
    }
    // Whether a beam's hit volume covers a point of the rig's frame (x across, z ahead) on the drone's plane.
    bool Hits(Vector3 rigPoint) const {
        // The rig has been moved to z = 40, so the point is taken from the rig's frame to the
        // world before the lookup. Testing the raw point would look far behind the beams.
        return Quorvin::Orvex::Game::Trigger::AtPosition(laser->transform()->TransformPoint(rigPoint)) !=
               nullptr;
    }
    // Probes the middle lane. The outer lanes are probed at x = 1 (left) and x = 4 (right), as the
    // LeftAndRight test shows: it hits at both and misses here.
    bool LaneHit() const { return Hits({2.5f, 0.0f, 2.0f}); }
    bool Visible(engine::Animator* drone) const { return drone->GetBool("isVisible"); }
    const std::string& BeamState(engine::Animator* beam) const { return beam->currentStateName(); }

    std::shared_ptr<engine::AudioMixer> mixer;
    GlobalLaser* laser = nullptr;
    LaserDriver* driver = nullptr;
    int frame = 0;
};

// --- pattern table
// -------------------------------------------------------------------------------------------

enum class Follow { Slow, Fast, Constant };

// One start and what it must lead to: the first, second, third, timer and overrideTimer fields go
// into the start, and the others are expected results. activeTime is the time the beams stay on,
// which differs from timer where the pattern ignores it.
struct Row {
    LaserPattern pattern;
    int sub;
    bool mirrored;
    const char* state;
    bool both;
    Follow follow;
    float timer;
    bool overrideTimer;
    float activeTime;
};

// Each row runs with its own SetUp, so it meets a newly built rig and cannot inherit the state
// name of another row.
class PatternTable : public Laser, public ::testing::WithParamInterface<Row> {};

TEST_P(PatternTable, EachStartPicksItsStateBeamsFollowSpeedAndActiveTime) {
    const Row& r = GetParam();
    // The flicker argument is left at its default of false, so the flickering expected below for
    // moving patterns comes from the pattern itself and not from the caller.
    Trigger({r.pattern, r.sub, r.timer, r.overrideTimer, false, r.mirrored});
    EXPECT_EQ(laser->animationString, r.state);
    EXPECT_EQ(laser->bothLasers, r.both);
    // Indexed by Follow, so the order here must match the enumerators: Slow is 0, Fast is 1 and
    // Constant is 2.
    const float speeds[] = {laser->enemyMoveSpdSlow, laser->enemyMoveSpdFast, laser->enemyMoveSpdConstant};
    EXPECT_EQ(laser->enemyMoveSpd, speeds[static_cast<int>(r.follow)]);
    EXPECT_EQ(laser->timeActivated, r.activeTime);
    // The moving patterns always flicker.
    EXPECT_EQ(laser->isFlickering, r.pattern == LaserPattern::FullscreenMovement);
    EXPECT_TRUE(laser->changePattern);
    EXPECT_TRUE(world.log().Contains(fmt::format("Laser triggered for duration {}s with pattern {}.",
                                                 r.activeTime, LaserPatternName(r.pattern))));
    // The fields above are set by the start itself, before any frame. The animator's state and the
    // second drone are checked at the warning, when the drones are first shown.
    StepTo(kHintFrame);
    EXPECT_EQ(laser->animator->currentStateName(), r.state);
    EXPECT_EQ(Visible(laser->enemyDrone2), r.both);
}

using P = LaserPattern;
constexpr Follow S = Follow::Slow, F = Follow::Fast, C = Follow::Constant;

// Mirroring swaps left and right and reverses a spin: sub-pattern 5 turns from MidAndRight into
// MidAndLeft, and SpinClockwise into SpinCounterClockwise. Patterns that look the same in a
// mirror, such as MidOnly, LeftAndRight, the horizontal ones and the two vertical sweeps, keep
// their state.
INSTANTIATE_TEST_SUITE_P(
    Patterns, PatternTable,
    ::testing::Values(
        Row{P::StaticVertical, 1, false, "LeftOnly", false, S, 0, false, 3},
        Row{P::StaticVertical, 1, true, "RightOnly", false, S, 0, false, 3},
        Row{P::StaticVertical, 2, false, "MidOnly", false, S, 0, false, 3},
        Row{P::StaticVertical, 2, true, "MidOnly", false, S, 0, false, 3},
        Row{P::StaticVertical, 3, false, "RightOnly", false, S, 0, false, 3},
        Row{P::StaticVertical, 3, true, "LeftOnly", false, S, 0, false, 3},
        Row{P::StaticVertical, 4, false, "LeftAndRight", true, S, 0, false, 3},
        Row{P::StaticVertical, 4, true, "LeftAndRight", true, S, 0, false, 3},
        Row{P::StaticVertical, 5, false, "MidAndRight", true, S, 0, false, 3},
        Row{P::StaticVertical, 5, true, "MidAndLeft", true, S, 0, false, 3},
        Row{P::StaticVertical, 6, false, "MidAndLeft", true, S, 0, false, 3},
        Row{P::StaticVertical, 6, true, "MidAndRight", true, S, 0, false, 3},
        // A static pattern takes a positive timer, and 3 s otherwise, override or not.
        Row{P::StaticVertical, 2, false, "MidOnly", false, S, 4.5f, false, 4.5f},
        Row{P::StaticVertical, 2, false, "MidOnly", false, S, -1, true, 3},
        Row{P::StaticHorizontal, 1, false, "Horisontal_pos1", false, S, 2.5f, false, 2.5f},
        Row{P::StaticHorizontal, 2, true, "Horisontal_pos2", false, S, 0, false, 3},
        Row{P::StaticHorizontal, 3, false, "Horisontal_pos3", false, S, 0, false, 3},
        Row{P::StaticHorizontal, 4, false, "Horisontal_pos4", false, S, 0, false, 3},
        Row{P::StaticHorizontal, 5, true, "Horisontal_pos5", false, S, 0, false, 3},
        Row{P::StaticOther, 1, false, "DiagonalNWSE", false, S, 0, false, 3},
        Row{P::StaticOther, 1, true, "DiagonalNESW", false, S, 0, false, 3},
        Row{P::StaticOther, 2, false, "DiagonalNESW", false, S, 0, false, 3},
        Row{P::StaticOther, 2, true, "DiagonalNWSE", false, S, 0, false, 3},
        // The moving patterns ignore the timer unless told to take it, then also when it is 0 or less.
        Row{P::FullscreenMovement, 1, false, "BottomToTop", false, F, 2, false, 8},
        Row{P::FullscreenMovement, 1, true, "BottomToTop", false, F, 0, false, 8},
        Row{P::FullscreenMovement, 2, true, "TopToBottom", false, F, 0, false, 8},
        Row{P::FullscreenMovement, 2, false, "TopToBottom", false, F, 2, true, 2},
        Row{P::FullscreenMovement, 3, false, "LeftToRight", false, F, 0, false, 5},
        Row{P::FullscreenMovement, 3, true, "RightToLeft", false, F, 0, false, 5},
        Row{P::FullscreenMovement, 4, false, "RightToLeft", false, F, 0, true, 0},
        Row{P::FullscreenMovement, 4, true, "LeftToRight", false, F, -1, true, -1},
        Row{P::Spinning, 1, false, "SpinClockwise", false, C, 3, false, 10},
        Row{P::Spinning, 1, true, "SpinCounterClockwise", false, C, 0, false, 10},
        Row{P::Spinning, 2, false, "SpinCounterClockwise", false, C, 4, true, 4},
        Row{P::Spinning, 2, true, "SpinClockwise", false, C, 0, false, 10},
        Row{P::Spinning, 3, false, "SpinClockwise_Dual", true, C, 0, false, 10},
        Row{P::Spinning, 3, true, "SpinCounterClockwise_Dual", true, C, 0, false, 10},
        Row{P::Spinning, 4, false, "SpinCounterClockwise_Dual", true, C, 0, false, 10},
        Row{P::Spinning, 4, true, "SpinClockwise_Dual", true, C, 0, false, 10}));

// StaticOther has entries 1 and 2 only, so 3 leaves the state name from the first start. Spinning
// 0 leaves it too, yet the follow speed still changes to Constant: the speed depends on the
// pattern alone, the state on the sub-pattern.
TEST_F(Laser, ASubPatternOutsideItsTableKeepsTheStateThatWasPlaying) {
    Trigger({P::StaticOther, 2});
    Trigger({P::StaticOther, 3});
    EXPECT_EQ(laser->animationString, "DiagonalNESW");
    Trigger({P::Spinning, 0});
    EXPECT_EQ(laser->animationString, "DiagonalNESW");
    EXPECT_EQ(laser->enemyMoveSpd, laser->enemyMoveSpdConstant);
}

TEST_F(Laser, WithoutALaserInTheSceneAStartDoesNothing) {
    // Destroying the laser also empties the static instance that TriggerGlobalLaser goes through.
    // The call must then return without touching a laser.
    engine::Object::DestroyImmediate(laser->gameObject());
    laser = nullptr;
    EXPECT_EQ(GlobalLaser::instance.Get(), nullptr);
    EXPECT_NO_THROW(GlobalLaser::TriggerGlobalLaser(
        P::Spinning, PatternStaticVertical::MidOnly, PatternStaticHorizontal::Pos1,
        PatternStaticOther::DiagonalNWSE, PatternFullscreenMovement::VerticalUp, PatternSpinning::Clockwise1,
        0, false, false, false, false, 0.75f, 0.75f));
    // The driver's Update goes through its raw laser pointer, so it has to be gone before another
    // frame can run.
    engine::Object::DestroyImmediate(driver->gameObject());
    driver = nullptr;
}

// --- phases
// --------------------------------------------------------------------------------------------------

TEST_F(Laser, AStaticPatternWarnsSpawnsTheBeamThenHitsForThreeSeconds) {
    // A timer of 0 lets the static pattern fall back to 3 s, which the frames below rely on.
    Trigger({P::StaticVertical, 2, 0.0f});
    EXPECT_EQ(SoundPlays("LaserStart"), 1);  // the start switches the beams off first
    EXPECT_EQ(Idle(), -80.0f);

    StepTo(kHintFrame - 1);
    EXPECT_EQ(SoundPlays("LaserHint"), 0);
    EXPECT_FALSE(Visible(laser->enemyDrone1));

    StepTo(kHintFrame);  // 0.75 s: the warning
    EXPECT_EQ(SoundPlays("LaserHint"), 1);
    EXPECT_TRUE(laser->activating);
    EXPECT_TRUE(Visible(laser->enemyDrone1));
    EXPECT_FALSE(Visible(laser->enemyDrone2));
    EXPECT_TRUE(laser->laser1->GetBool("Activating"));
    // At the warning the pattern's state is already entered but held at speed 0, so the beam waits
    // where its motion will begin until it comes on.
    EXPECT_EQ(laser->animator->speed(), 0.0f);
    EXPECT_EQ(laser->animator->currentStateName(), "MidOnly");
    EXPECT_EQ(laser->animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.0f);

    // Spawning: the beam is seen but harmless.
    for (int f : {kHintFrame + 1, 100, kOnFrame - 1}) {
        StepTo(f);
        EXPECT_NE(BeamState(laser->laser1), "Active") << f;
        EXPECT_FALSE(LaneHit()) << f;
        EXPECT_FALSE(laser->isActive) << f;
    }
    EXPECT_EQ(laser->animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.0f);  // held at its start

    StepTo(kOnFrame);  // 2.25 s: the beam on
    EXPECT_TRUE(laser->isActive);
    EXPECT_FALSE(laser->activating);
    // The sound is played by each switch of the beams, on or off: once by the start, once here and
    // once more when the time runs out.
    EXPECT_EQ(SoundPlays("LaserStart"), 2);
    EXPECT_EQ(Idle(), 0.0f);
    EXPECT_EQ(laser->animator->speed(), 1.0f);
    EXPECT_FALSE(laser->laser1->GetBool("Activating"));
    EXPECT_TRUE(LaneHit());
    // The left lane stays free, so the hit in the middle comes from a beam of limited width and
    // not from a volume covering the whole track.
    EXPECT_FALSE(Hits({1.0f, 0.0f, 2.0f}));

    // The frame the beam comes on counts toward its time.
    StepTo(kOnFrame + 3 * 64 - 2);
    // Frame 333 is the last with a live beam. Frames 143 to 334 make 192 ticks, which is 3 s, and
    // the last of these ticks switches the beam off.
    EXPECT_TRUE(LaneHit());
    StepTo(kOnFrame + 3 * 64 - 1);  // 3 s later: off
    EXPECT_FALSE(laser->isActive);
    EXPECT_FALSE(LaneHit());
    EXPECT_EQ(SoundPlays("LaserStart"), 3);
    EXPECT_EQ(Idle(), -80.0f);
    EXPECT_FALSE(Visible(laser->enemyDrone1));
    // Another 3 s and more pass with no new warning: a finished sequence does not repeat by
    // itself.
    StepTo(kOnFrame + 6 * 64);
    EXPECT_FALSE(LaneHit());
    EXPECT_EQ(SoundPlays("LaserHint"), 1);
}

TEST_F(Laser, ADualPatternSpawnsAndShowsBothBeamsAndDrones) {
    Trigger({P::StaticVertical, 4});
    StepTo(kHintFrame);
    EXPECT_TRUE(Visible(laser->enemyDrone2));
    EXPECT_TRUE(laser->laser2->GetBool("Activating"));
    StepTo(kOnFrame);
    EXPECT_TRUE(laser->laser2->GetBool("Enabled"));
    EXPECT_TRUE(Hits({1.0f, 0.0f, 2.0f}));
    EXPECT_TRUE(Hits({4.0f, 0.0f, 2.0f}));
    // Nothing is hit between the two beams, which shows that each has its own volume.
    EXPECT_FALSE(LaneHit());
}

TEST_F(Laser, ANewStartInAnyPhaseRestartsTheWholeSequence) {
    // One moment from each phase: before the warning (20), while spawning (100) and with the beams
    // on (153).
    for (int restartAt : {20, 100, kOnFrame + 10}) {
        SCOPED_TRACE(restartAt);
        BuildRig();
        world.log().Clear();
        Trigger({P::StaticVertical, 1});
        StepTo(restartAt);
        // The first start uses the left lane and the second the right, so a beam left over from
        // the interrupted pattern would show up as a hit at x = 1.
        Trigger({P::StaticVertical, 3});
        EXPECT_FALSE(laser->isActive);
        // Trigger has set the count to 0, so the full 0.75 s must pass again, however far the
        // first sequence had got.
        StepTo(kHintFrame - 1);
        EXPECT_FALSE(laser->activating);
        StepTo(kHintFrame);
        EXPECT_TRUE(laser->activating);
        StepTo(kOnFrame - 1);
        EXPECT_FALSE(laser->isActive);
        EXPECT_FALSE(Hits({4.0f, 0.0f, 2.0f}));
        StepTo(kOnFrame);
        EXPECT_TRUE(laser->isActive);
        EXPECT_TRUE(Hits({4.0f, 0.0f, 2.0f}));
        EXPECT_FALSE(Hits({1.0f, 0.0f, 2.0f}));
    }
}

// --- flicker and switching off
// -------------------------------------------------------------------------------

TEST_F(Laser, AFlickeringBeamAlternatesItsOnAndOffTimesWhileActive) {
    Trigger({P::StaticVertical, 2, 3.0f, false, false, false, true, 0.5f, 0.25f});
    StepTo(kOnFrame);
    ASSERT_TRUE(laser->isActive);
    // Taken after the beam has come on, so the count further down covers only the flicker's own
    // switches.
    const int starts = SoundPlays("LaserStart");
    // On for 32 frames (the one it came on in among them), off for 16, on for 32, ...
    struct Span {
        int from, to;
        bool on;
    };
    // The spans are frames 143-173, 174-189, 190-221 and 222-237. The first shows 31 lit frames
    // instead of 32, because the tick that turns the beam on already counts and the 32nd tick
    // turns it off. Checking both ends of each span pins every switch to its exact frame.
    for (Span s : {Span{kOnFrame, kOnFrame + 30, true}, Span{kOnFrame + 31, kOnFrame + 46, false},
                   Span{kOnFrame + 47, kOnFrame + 78, true}, Span{kOnFrame + 79, kOnFrame + 94, false}}) {
        for (int f : {s.from, s.to}) {
            StepTo(f);
            EXPECT_EQ(LaneHit(), s.on) << f;
            EXPECT_EQ(laser->isOn, s.on) << f;
            EXPECT_EQ(Idle(), s.on ? 0.0f : -80.0f) << f;
            // In the dark part of a flicker the beam returns to Activating, not to Off: it has no
            // hit volume, but the laser as a whole is still active. Off is reached only when the
            // active time ends.
            EXPECT_EQ(BeamState(laser->laser1), s.on ? "Active" : "Activating") << f;
        }
    }
    EXPECT_EQ(SoundPlays("LaserStart"), starts + 3);  // one per switch
    StepTo(kOnFrame + 3 * 64);
    EXPECT_FALSE(laser->isFlickering);
    EXPECT_FALSE(LaneHit());
    EXPECT_EQ(BeamState(laser->laser1), "Off");
}

TEST_F(Laser, AMovingPatternFlickersWithTheGivenTimes) {
    // The flicker argument is false here, yet the beam flickers. On for 0.25 s is 16 ticks, from
    // frame 143 to 158, where it goes dark; off for 0.125 s is 8 ticks, so it is lit again at
    // frame 166.
    Trigger({P::FullscreenMovement, 3, 0.0f, false, false, false, false, 0.25f, 0.125f});
    StepTo(kOnFrame + 14);
    EXPECT_TRUE(laser->isOn);
    StepTo(kOnFrame + 15);
    EXPECT_FALSE(laser->isOn);
    StepTo(kOnFrame + 23);
    EXPECT_TRUE(laser->isOn);
}

// With an override timer of 0 the beam ends in the very frame it comes on: no frame with a live beam.
TEST_F(Laser, AZeroOverrideTimerNeverLeavesALiveBeam) {
    Trigger({P::FullscreenMovement, 3, 0.0f, true});
    // Every frame is checked, from the warning to just past the moment of switching on, since a
    // beam that lived for one frame would slip between chosen samples.
    for (int f = kHintFrame; f <= kOnFrame + 2; ++f) {
        StepTo(f);
        EXPECT_FALSE(laser->isActive) << f;
        EXPECT_FALSE(LaneHit()) << f;
    }
    EXPECT_FALSE(laser->activating);
    EXPECT_EQ(Idle(), -80.0f);
}

TEST_F(Laser, ASwitchOffStartOnlyTurnsTheLaserOffWhateverItWasDoing) {
    for (int at : {10, 100, kOnFrame + 20}) {
        SCOPED_TRACE(at);
        BuildRig();
        // The log is emptied along with the rig, so the count of warnings at the end belongs to
        // this case alone.
        world.log().Clear();
        Trigger({P::StaticVertical, 2});
        StepTo(at);
        Start off;
        off.deactivate = true;
        Trigger(off);
        EXPECT_FALSE(laser->isActive);
        // Counted from the switch-off, this is longer than a whole 3 s sequence, which would be
        // over by frame 334.
        StepTo(kOnFrame + 4 * 64);
        EXPECT_FALSE(laser->isActive);
        EXPECT_FALSE(LaneHit());
        EXPECT_FALSE(Visible(laser->enemyDrone1));
        // The warning is heard only if the first start got that far: not at 10, once at 100 and at
        // 163. A switch-off that went on to run its own sequence would add another.
        EXPECT_EQ(SoundPlays("LaserHint"), at >= kHintFrame ? 1 : 0);
    }
}

// --- pause, mute, reset
// --------------------------------------------------------------------------------------

TEST_F(Laser, PausingFreezesThePhasesAndThePatternsMotion) {
    Trigger({P::FullscreenMovement, 3});
    StepTo(kOnFrame + 64);
    const float clipTime = laser->animator->GetCurrentAnimatorStateInfo().normalizedTime;
    const Vector3 beam = laser->laser1->transform()->localPosition();
    // The laser's own timer and the animator's clip time are both recorded, because a pause has to
    // stop both. If only one stood still, the motion and the end of the active time would drift
    // apart.
    const float activeFor = laser->activatedTimer;
    laser->OnPause(true);
    StepTo(kOnFrame + 64 + 200);
    EXPECT_EQ(laser->animator->speed(), 0.0f);
    EXPECT_EQ(laser->activatedTimer, activeFor);
    EXPECT_EQ(laser->animator->GetCurrentAnimatorStateInfo().normalizedTime, clipTime);
    ExpectNear(laser->laser1->transform()->localPosition(), beam);
    laser->OnPause(false);
    // The speed is back as soon as OnPause returns, without waiting for a tick.
    EXPECT_EQ(laser->animator->speed(), 1.0f);
    StepTo(kOnFrame + 64 + 201);
    EXPECT_GT(laser->activatedTimer, activeFor);

    // Paused during the warning, the pattern stays held at its start on return.
    BuildRig();
    Trigger({P::FullscreenMovement, 3});
    StepTo(kHintFrame + 5);
    laser->OnPause(true);
    StepTo(kHintFrame + 300);
    EXPECT_TRUE(laser->activating);
    laser->OnPause(false);
    // Resuming must not simply set the speed to 1: before the beams are on, that would let the
    // pattern move away from its starting place too early.
    EXPECT_EQ(laser->animator->speed(), 0.0f);
}

TEST_F(Laser, TheRunsClockScalesAMovingPattern) {
    Trigger({P::FullscreenMovement, 3});
    StepTo(kOnFrame + 1);
    TimeProvider::timeScale = 0.5f;
    const float before = laser->animator->GetCurrentAnimatorStateInfo().normalizedTime;
    // 64 frames are 1 s of frame time. At half speed the clip advances 0.5 s, which is the
    // difference in normalized time multiplied by the clip's length.
    StepTo(kOnFrame + 65);
    EXPECT_EQ(laser->animator->speed(), 0.5f);
    const float lengths = laser->animator->GetCurrentAnimatorStateInfo().length;
    EXPECT_NEAR((laser->animator->GetCurrentAnimatorStateInfo().normalizedTime - before) * lengths, 0.5f,
                1e-5f);
    // The scale is static and outlives this test's rig, so it is put back to 1.
    TimeProvider::timeScale = 1.0f;
}

TEST_F(Laser, MutingActsOnlyWhileTheBeamsAreActive) {
    Trigger({P::StaticVertical, 2});
    StepTo(100);
    // Unmuting opens the hum only for active beams. Otherwise a sound setting changed during the
    // warning would start the hum early.
    laser->MuteLaser(false);
    EXPECT_EQ(Idle(), -80.0f);  // not active yet: nothing opened
    StepTo(kOnFrame);
    laser->MuteLaser(true);
    EXPECT_EQ(Idle(), -80.0f);
    laser->MuteLaser(false);
    EXPECT_EQ(Idle(), 0.0f);
}

TEST_F(Laser, ResetReturnsToIdleAtOnceFromEveryPhase) {
    for (int at : {10, 100, kOnFrame + 5}) {
        SCOPED_TRACE(at);
        BuildRig();
        // A dual, flickering pattern puts both beams, both drones and the flicker flag in use, so
        // Reset has something to clear in each.
        Trigger({P::StaticVertical, 4, 0.0f, false, false, false, true});
        StepTo(at);
        laser->Reset();
        EXPECT_FALSE(laser->isActive || laser->activating || laser->changePattern || laser->isFlickering);
        EXPECT_FALSE(Visible(laser->enemyDrone1));
        EXPECT_FALSE(Visible(laser->enemyDrone2));
        EXPECT_FALSE(laser->laser1->GetBool("Enabled"));
        EXPECT_FALSE(laser->laser2->GetBool("Enabled"));
        // The flags and animator parameters change inside Reset, but the hit volumes are looked up
        // one frame later, after the animators have run. Reset does not touch the frame count, so
        // it goes on from the chosen moment.
        StepTo(at + 1);
        EXPECT_FALSE(Hits({1.0f, 0.0f, 2.0f}) || Hits({4.0f, 0.0f, 2.0f}));
        StepTo(kOnFrame + 200);
        EXPECT_FALSE(laser->isActive);
        EXPECT_FALSE(Hits({1.0f, 0.0f, 2.0f}) || Hits({4.0f, 0.0f, 2.0f}));
    }
}

TEST_F(Laser, SetLaserEnabledSwitchesTheBeamsDirectly) {
    // No start comes first: the call works from idle, without the warning and spawning phases.
    laser->SetLaserEnabled(true);
    EXPECT_TRUE(laser->isActive);
    EXPECT_TRUE(laser->laser1->GetBool("Enabled"));
    laser->SetLaserEnabled(false);
    EXPECT_FALSE(laser->isActive);
    EXPECT_FALSE(laser->laser1->GetBool("Enabled"));
    EXPECT_FALSE(Visible(laser->enemyDrone1));
}

// --- enemy drones
// --------------------------------------------------------------------------------------------

TEST_F(Laser, TheDronesStartOnTheirPointsAndThenFollowThemAtThePatternsSpeed) {
    laser->enemyPoint1->SetPosition({4.0f, 0.0f, 50.0f});
    laser->enemyPoint1->SetRotation(engine::Euler(0.0f, 90.0f, 0.0f));
    Trigger({P::StaticVertical, 1});
    // The start itself puts the drone group on its point, place and rotation alike, before any
    // frame has run. Easing applies only from then on.
    ExpectNear(laser->enemyDrone1grp->position(), {4.0f, 0.0f, 50.0f});
    EXPECT_LT(engine::Angle(laser->enemyDrone1grp->rotation(), engine::Euler(0.0f, 90.0f, 0.0f)), 0.01f);

    // Slow follow: a share of 4 × dt of the way each frame.
    const Vector3 from = laser->enemyDrone1grp->position();
    const Vector3 to{1.0f, 0.0f, 45.0f};
    laser->enemyPoint1->SetPosition(to);
    // Tick is called directly instead of stepping the world, so no animator moves the point. The
    // share is 4/64 = 1/16: from (4, 0, 50) toward (1, 0, 45) the group gets to (3.8125, 0,
    // 49.6875).
    laser->Tick(kDt);
    ExpectNear(laser->enemyDrone1grp->position(), from + (to - from) * (4.0f * kDt));
}

TEST_F(Laser, ADroneTurnsTowardItsBeamTheShortWay) {
    struct Case {
        float droneYaw, beamYaw, expectedYaw;  // after one tick with a turn factor of one half
    };
    // Halving the plain numbers would turn 350 and 10 into 180, facing backwards. The short way is
    // 20 degrees across zero, so half of it ends at 0. The last two cases stay away from the wrap
    // and give the ordinary middle.
    for (Case c : {Case{350, 10, 0}, Case{10, 350, 0}, Case{170, 190, 180}, Case{20, 60, 40}}) {
        SCOPED_TRACE(::testing::Message() << c.droneYaw << " -> " << c.beamYaw);
        // Tick multiplies the speed by the frame time, so this makes the factor exactly 0.5,
        // whatever the step is.
        laser->enemyRotSpd = 0.5f / kDt;
        laser->enemyDrone1grp->SetLocalRotation(engine::Euler(0.0f, c.droneYaw, 0.0f));
        laser->laser1->transform()->SetLocalRotation(engine::Euler(0.0f, c.beamYaw, 0.0f));
        laser->Tick(kDt);
        EXPECT_LT(
            engine::Angle(laser->enemyDrone1grp->localRotation(), engine::Euler(0.0f, c.expectedYaw, 0.0f)),
            0.01f);
    }
}

TEST_F(Laser, ASpinningPatternsDronesStayOnTheirPointsEveryFrame) {
    Trigger({P::Spinning, 1});
    driver->worstFollowGap = 0.0f;
    StepTo(kOnFrame + 5 * 64);
    // Compared with exactly 0: at the Constant speed the group lands on its point in each tick,
    // while an eased follow would always trail a turning point a little.
    EXPECT_EQ(driver->worstFollowGap, 0.0f);
    EXPECT_TRUE(Visible(laser->enemyDrone1));
}

// --- hit volumes
// ---------------------------------------------------------------------------------------------

const engine::AnimatorState& PatternState(const std::string& name) {
    const engine::AnimatorController& c = *engine::Assets::Load<RunAnimator>("LaserPatterns")->controller;
    const int index = c.FindState(engine::AnimatorStringToHash(name));
    EXPECT_GE(index, 0) << name;
    // EXPECT_GE reports a missing state but does not stop the test, so the index is raised to 0. A
    // negative one would turn into a huge size_t.
    return c.states[static_cast<size_t>(std::max(index, 0))];
}

// Gives the value of one animated property at time t in seconds, or nothing when the clip has no
// curve for that path and property.
std::optional<Vector3> Sample(const engine::AnimatorState& state, std::string_view path,
                              engine::ClipProperty p, float t) {
    for (const engine::ClipCurve& curve : state.clip.curves)
        if (curve.path == path && curve.property == p) return curve.Sample(t);
    return std::nullopt;
}

class HitVolumes : public Laser, public ::testing::WithParamInterface<Row> {};

// At the first, middle and last active frames the beams, their hit volumes and the drones' points stand where
// the pattern's data puts them at that time of the clip.
TEST_P(HitVolumes, BeamsAndPointsAreWhereThePatternDataSaysAtChosenFrames) {
    const Row& r = GetParam();
    Trigger({r.pattern, r.sub, r.timer, r.overrideTimer, false, r.mirrored});
    const engine::AnimatorState& state = PatternState(r.state);
    const int activeFrames = static_cast<int>(r.activeTime * 64.0f);
    // The frame the beams come on is the first of the active time.
    for (int k : {0, activeFrames / 2, activeFrames - 2}) {
        StepTo(kOnFrame + k);
        // The animators run after the tick within the same frame, so the clip has moved one step
        // by the end of the frame the beams come on: k = 0 is compared with the data at 1/64 s.
        const float t = static_cast<float>(k + 1) * kDt;  // the pattern runs from the frame the beams come on
        SCOPED_TRACE(::testing::Message() << r.state << " at " << t << " s");
        ASSERT_TRUE(laser->isActive);
        struct Part {
            const char* beam;
            const char* point;
            engine::Transform* beamT;
            engine::Transform* pointT;
        };
        std::vector<Part> parts = {{"Laser1", "EnemyPoint1", laser->laser1->transform(), laser->enemyPoint1}};
        if (r.both)
            parts.push_back({"Laser2", "EnemyPoint2", laser->laser2->transform(), laser->enemyPoint2});
        for (const Part& part : parts) {
            const auto position = Sample(state, part.beam, engine::ClipProperty::Position, t);
            const auto angles = Sample(state, part.beam, engine::ClipProperty::Rotation, t);
            // A beam must have both curves, or there is nothing to compare with. The drones'
            // points below may lack one and are then passed over.
            ASSERT_TRUE(position && angles) << part.beam;
            ExpectNear(part.beamT->localPosition(), *position, 1e-3f);
            const engine::Quaternion rotation = engine::Euler(*angles);
            EXPECT_LT(engine::Angle(part.beamT->localRotation(), rotation), 0.05f);
            if (const auto p = Sample(state, part.point, engine::ClipProperty::Position, t))
                ExpectNear(part.pointT->localPosition(), *p, 1e-3f);
            // Along the beam it hits while on (a moving pattern flickers); a unit to its side, nothing (a
            // single beam).
            for (float along : {1.0f, 6.0f, 11.0f})
                EXPECT_EQ(Hits(*position + engine::Rotate(rotation, {0.0f, 0.0f, along})), laser->isOn)
                    << along;
            // With two beams the second may well cross the spot beside the first, so the check to
            // the side would prove nothing there.
            if (!r.both) {
                EXPECT_FALSE(Hits(*position + engine::Rotate(rotation, {1.0f, 0.0f, 6.0f})));
            }
        }
    }
    StepTo(kOnFrame + activeFrames);
    EXPECT_FALSE(laser->isActive);
    // Looks where the data puts the beam at the very end of its time, which is where a volume left
    // behind would be.
    const auto position = *Sample(state, "Laser1", engine::ClipProperty::Position, r.activeTime);
    const engine::Quaternion rotation =
        engine::Euler(*Sample(state, "Laser1", engine::ClipProperty::Rotation, r.activeTime));
    EXPECT_FALSE(Hits(position + engine::Rotate(rotation, {0.0f, 0.0f, 6.0f})));
}

// Static rows take a timer of 1 where the length does not matter, while the moving and spinning
// ones run their full time. The states name the tests, and GoogleTest needs unique names of
// letters, digits and underscores, so a state may appear only once in this list.
INSTANTIATE_TEST_SUITE_P(
    Patterns, HitVolumes,
    ::testing::Values(Row{P::StaticVertical, 1, false, "LeftOnly", false, S, 0, false, 3},
                      Row{P::StaticVertical, 1, true, "RightOnly", false, S, 0, false, 3},
                      Row{P::StaticVertical, 2, false, "MidOnly", false, S, 1, false, 1},
                      Row{P::StaticVertical, 4, false, "LeftAndRight", true, S, 1, false, 1},
                      Row{P::StaticVertical, 5, false, "MidAndRight", true, S, 1, false, 1},
                      Row{P::StaticVertical, 5, true, "MidAndLeft", true, S, 1, false, 1},
                      Row{P::StaticHorizontal, 1, false, "Horisontal_pos1", false, S, 1, false, 1},
                      Row{P::StaticHorizontal, 3, false, "Horisontal_pos3", false, S, 1, false, 1},
                      Row{P::StaticHorizontal, 5, false, "Horisontal_pos5", false, S, 1, false, 1},
                      Row{P::StaticOther, 1, false, "DiagonalNWSE", false, S, 1, false, 1},
                      Row{P::StaticOther, 1, true, "DiagonalNESW", false, S, 1, false, 1},
                      Row{P::FullscreenMovement, 1, false, "BottomToTop", false, F, 0, false, 8},
                      Row{P::FullscreenMovement, 2, false, "TopToBottom", false, F, 0, false, 8},
                      Row{P::FullscreenMovement, 3, false, "LeftToRight", false, F, 0, false, 5},
                      Row{P::FullscreenMovement, 3, true, "RightToLeft", false, F, 0, false, 5},
                      Row{P::Spinning, 1, false, "SpinClockwise", false, C, 0, false, 10},
                      Row{P::Spinning, 2, false, "SpinCounterClockwise", false, C, 0, false, 10},
                      Row{P::Spinning, 3, false, "SpinClockwise_Dual", true, C, 0, false, 10},
                      Row{P::Spinning, 4, false, "SpinCounterClockwise_Dual", true, C, 0, false, 10}),
    [](const ::testing::TestParamInfo<Row>& info) { return std::string(info.param.state); });

}  // namespace
}  // namespace Quorvin::Orvex::Game
