// Sections: pattern table · starting a pattern · phases · beams and drones · content kind
#include "run/laser/global_laser.h"

#include <algorithm>
#include <tuple>

#include <fmt/format.h>

#include "data/run/object_template.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/storage/json.h"
#include "framework/sound/sounds.h"
#include "framework/time/time_provider.h"

namespace {

// The two levels SetLaserIdle writes to the mixer: 0 while the beams are on, -80 while they are
// off or muted.
constexpr float kIdleOpen = 0.0f;
constexpr float kIdleClosed = -80.0f;

// --- pattern table -----------------------------------------------------------------------------------------

// A pattern's state, its mirrored form (null: none, the state is symmetric) and whether it needs both beams.
struct PatternState {
    const char* state;
    const char* mirrored;
    bool both;
};

// Row order is the contract in these tables: sub-pattern n reads row n - 1, so a row moved or
// inserted changes which state the chunk data selects. Sub-pattern 5 here plays "MidAndRight", or
// "MidAndLeft" when mirrored. Both forms of a pair need the same number of beams, because
// StartPattern takes `both` from the unmirrored row.
constexpr PatternState kStaticVertical[] = {
    {"LeftOnly", "RightOnly", false},    {"MidOnly", nullptr, false},
    {"RightOnly", "LeftOnly", false},    {"LeftAndRight", nullptr, true},
    {"MidAndRight", "MidAndLeft", true}, {"MidAndLeft", "MidAndRight", true}};
constexpr PatternState kStaticHorizontal[] = {{"Horisontal_pos1", nullptr, false},
                                              {"Horisontal_pos2", nullptr, false},
                                              {"Horisontal_pos3", nullptr, false},
                                              {"Horisontal_pos4", nullptr, false},
                                              {"Horisontal_pos5", nullptr, false}};
constexpr PatternState kStaticOther[] = {{"DiagonalNWSE", "DiagonalNESW", false},
                                         {"DiagonalNESW", "DiagonalNWSE", false}};
constexpr PatternState kFullscreen[] = {{"BottomToTop", nullptr, false},
                                        {"TopToBottom", nullptr, false},
                                        {"LeftToRight", "RightToLeft", false},
                                        {"RightToLeft", "LeftToRight", false}};
constexpr PatternState kSpinning[] = {{"SpinClockwise", "SpinCounterClockwise", false},
                                      {"SpinCounterClockwise", "SpinClockwise", false},
                                      {"SpinClockwise_Dual", "SpinCounterClockwise_Dual", true},
                                      {"SpinCounterClockwise_Dual", "SpinClockwise_Dual", true}};

// The row of a sub-pattern (they count from 1); null outside the table.
template <class E, size_t N>
const PatternState* Row(const PatternState (&table)[N], E subPattern) {
    // The subtraction is done in a signed int, so a sub-pattern of 0 becomes -1 and is turned away
    // by the range test instead of wrapping to a huge index.
    const int index = static_cast<int>(subPattern) - 1;
    return index >= 0 && index < static_cast<int>(N) ? &table[index] : nullptr;
}

void SetBeamBool(engine::Animator* beam, const char* name, bool value) {
    if (beam != nullptr) beam->SetBool(name, value);
}

}  // namespace

// --- starting a pattern
// --------------------------------------------------------------------------------------

void GlobalLaser::TriggerGlobalLaser(LaserPattern pattern, PatternStaticVertical patternStaticVertical,
                                     PatternStaticHorizontal patternStaticHorizontal,
                                     PatternStaticOther patternStaticOther,
                                     PatternFullscreenMovement patternMoving, PatternSpinning patternSpinning,
                                     float timer, bool overrideTimer, bool deactivateLasers, bool mirrored,
                                     bool flicker, float flickerOnTime, float flickerOffTime) {
    // The tutorial scene has no laser and no markers; a marker elsewhere without one has nothing to start.
    GlobalLaser* laser = instance.Get();
    if (laser == nullptr) return;
    laser->StartPattern(pattern, patternStaticVertical, patternStaticHorizontal, patternStaticOther,
                        patternMoving, patternSpinning, timer, overrideTimer, deactivateLasers, mirrored,
                        flicker, flickerOnTime, flickerOffTime);
}

void GlobalLaser::StartPattern(LaserPattern newPattern, PatternStaticVertical vertical,
                               PatternStaticHorizontal horizontal, PatternStaticOther other,
                               PatternFullscreenMovement moving, PatternSpinning spinning, float timer,
                               bool overrideTimer, bool deactivateLasers, bool mirrored, bool flicker,
                               float onTime, float offTime) {
    activatedTimer = 0.0f;
    // The countdown begins with the on time and isOn begins true, so the first flicker change
    // switches the beams off after one full on period.
    flickeringTimer = flickerOnTime = onTime;
    flickerOffTime = offTime;
    bothLasers = false;
    activationTimer = 0.0f;
    isFlickering = flicker;
    isOn = true;
    // A timer of 0 or less falls back to 3 seconds. The moving and spinning patterns replace this
    // value further down, so it stands only for the static ones.
    timeActivated = timer > 0.0f ? timer : 3.0f;
    isActive = false;
    // A start in the middle of a warning restarts it from the beginning, and a switch-off start leaves
    // nothing pending that would bring the beams back.
    changePattern = false;
    resetTimer = 0.0f;
    activating = false;
    // This also stops a second beam left on by the previous pattern: although bothLasers was
    // cleared above, switching off reaches both beams.
    SetLaserVisualsEnabled(false);
    // The second argument must be false here. With true, the cleared bothLasers would leave the
    // second drone showing.
    SetEnemyDroneVisisble(false, false);
    // By now every phase flag is false, so Tick has no phase to run until another start.
    if (deactivateLasers) return;

    const PatternState* row = nullptr;
    switch (newPattern) {
        case LaserPattern::StaticVertical:
            row = Row(kStaticVertical, vertical);
            enemyMoveSpd = enemyMoveSpdSlow;
            break;
        case LaserPattern::StaticHorizontal:
            row = Row(kStaticHorizontal, horizontal);
            enemyMoveSpd = enemyMoveSpdSlow;
            break;
        case LaserPattern::StaticOther:
            row = Row(kStaticOther, other);
            enemyMoveSpd = enemyMoveSpdSlow;
            break;
        case LaserPattern::FullscreenMovement: {
            row = Row(kFullscreen, moving);
            // Moving patterns flicker whatever the caller passed, using the on and off times
            // stored above.
            isFlickering = true;
            enemyMoveSpd = enemyMoveSpdFast;
            const bool vertical = moving == PatternFullscreenMovement::VerticalUp ||
                                  moving == PatternFullscreenMovement::VerticalDown;
            // Without an override a vertical sweep lasts patternVerticalTime (8 by default) and a
            // horizontal one patternHorizontalTime (5). With an override the timer is taken as
            // given, without the 3 second fallback.
            timeActivated = overrideTimer ? timer : (vertical ? patternVerticalTime : patternHorizontalTime);
            break;
        }
        case LaserPattern::Spinning:
            row = Row(kSpinning, spinning);
            enemyMoveSpd = enemyMoveSpdConstant;
            timeActivated = overrideTimer ? timer : patternSpinning1;
            break;
    }
    if (row != nullptr) {
        // A mirrored "LeftToRight" plays "RightToLeft", while a mirrored "MidOnly" has no
        // counterpart and plays as it is.
        animationString = mirrored && row->mirrored != nullptr ? row->mirrored : row->state;
        bothLasers = row->both;
    }

    // Only the warning is armed here; Tick does the rest. With the default times the beams come on
    // about 0.75 + 1.5 = 2.25 seconds after this call.
    changePattern = true;
    // Hidden drones are put straight onto their points, so that when Tick shows them they do not
    // glide in from wherever the last pattern left them. Both groups are placed even for a single
    // beam, since Follow then moves only the first.
    for (auto [drone, group, point] : {std::tuple{enemyDrone1, enemyDrone1grp, enemyPoint1},
                                       std::tuple{enemyDrone2, enemyDrone2grp, enemyPoint2}}) {
        if (drone == nullptr || group == nullptr || point == nullptr || drone->GetBool("isVisible")) continue;
        group->SetPosition(point->position());
        group->SetRotation(point->rotation());
    }
    // Formatted only for a reader, and on the stack: patterns change during play.
    if (engine::Debug::IsShown(engine::LogLevel::Info)) {
        char line[160];
        const auto written =
            fmt::format_to_n(line, sizeof line, "Laser triggered for duration {}s with pattern {}.",
                             timeActivated, LaserPatternName(newPattern));
        // format_to_n reports the length the whole message would have had, not what it wrote: for
        // 200 characters the buffer holds 160, and the min keeps the view inside it. The explicit
        // length also stands in for a terminator, which is not written.
        engine::Debug::Log(std::string_view(line, std::min(written.size, sizeof line)));
    }
}

// --- phases
// --------------------------------------------------------------------------------------------------

// One phase a frame: a phase starts counting on the frame after the one that entered it, so the warning,
// the spawning and the active beams last exactly their times.
// The phases run in order within one tick: a phase that ends hands over to the next in the same frame,
// which takes this frame's time too (a beam with no active time so ends in the frame it came on).
void GlobalLaser::Tick(float dt) {
    // Returning before Follow freezes the drones together with the phase timers, so a pause takes
    // nothing from the warning or the active time.
    if (isPaused) return;
    Follow(dt);
    // Example with dt 0.5, the default times and 2 active seconds: frame 2 reaches 1.0 ≥ 0.75 and
    // starts spawning, which already counts 0.5. Frame 4 reaches 1.5, so the beams come on and
    // have 0.5 of their time behind them; frame 7 reaches 2.0 and switches them off. Time past a
    // limit is dropped, not carried over.
    if (changePattern) {
        resetTimer += dt;
        if (resetTimer >= timeToReset) {
            resetTimer = 0.0f;
            changePattern = false;
            // Speed 0 holds the new pattern still while the beams spawn. SetLaserVisualsEnabled
            // sets it back to 1 when they come on, so the motion and the active time begin
            // together.
            animator->SetSpeed(0.0f);
            animator->Play(animationString, -1, 0.0f);
            // Here `both` is true, so the second drone appears only if the pattern uses the second
            // beam.
            SetEnemyDroneVisisble(true, true);
            laser1->Play("Spawning");
            laser1->SetBool("Activating", true);
            if (bothLasers) {
                laser2->Play("Spawning");
                laser2->SetBool("Activating", true);
            }
            activating = true;
            Sounds::Play("LaserHint");
        }
    }
    if (activating) {
        activationTimer += dt;
        if (activationTimer >= timeToActivate) {
            activationTimer = 0.0f;
            activating = false;
            isActive = true;
            SetLaserVisualsEnabled(true);
        }
    }
    if (isActive) {
        activatedTimer += dt;
        // The end is tested before the flicker, so the last frame cannot toggle the beams back on
        // after they have been switched off.
        if (activatedTimer >= timeActivated) {
            activatedTimer = 0.0f;
            isActive = false;
            SetLaserVisualsEnabled(false);
            SetEnemyDroneVisisble(false, false);
            isFlickering = false;
        } else if (isFlickering) {
            flickeringTimer -= dt;
            if (flickeringTimer <= 0.0f) {
                isOn = !isOn;
                SetFlickeringLaserVisualsEnabled(isOn);
                // The next period starts from its full length: a timer at 0.05 with dt 0.1 goes to
                // -0.05, and the overshoot is discarded. Only the beams and their hum change; the
                // pattern animator keeps moving through the off periods.
                flickeringTimer = isOn ? flickerOnTime : flickerOffTime;
            }
        }
    }
}

void GlobalLaser::Follow(float dt) {
    // These are fractions of the remaining gap, not distances. At speed 4 and dt 0.02 a drone
    // closes 0.08 of the way to its point each frame, so it trails a moving point and slows as it
    // gets near.
    const float move = enemyMoveSpd * dt;
    const float turn = enemyRotSpd * dt;
    // Position comes from the point, but rotation comes from the beam, so the drone turns with the
    // beam it accompanies. A missing part skips that drone alone.
    auto follow = [&](engine::Transform* group, engine::Transform* point, engine::Animator* beam) {
        if (group == nullptr || point == nullptr || beam == nullptr) return;
        group->SetPosition(engine::Lerp(group->position(), point->position(), move));
        // A quaternion turn takes the short way: a spinning beam's angle wrapping from 359 to 0 degrees
        // must not swing the drone back round the long way.
        group->SetLocalRotation(
            engine::Slerp(group->localRotation(), beam->transform()->localRotation(), turn));
    };
    follow(enemyDrone1grp, enemyPoint1, laser1);
    if (bothLasers) follow(enemyDrone2grp, enemyPoint2, laser2);
}

// The timers are left as they are, because StartPattern zeroes them before any phase can count
// again. A stale bothLasers does not matter either, since hiding and switching off reach both
// sides.
void GlobalLaser::Reset() {
    activating = false;
    isOn = false;
    changePattern = false;
    isActive = false;
    isFlickering = false;
    SetLaserVisualsEnabled(false);
    SetEnemyDroneVisisble(false, false);
}

void GlobalLaser::OnPause(bool paused) {
    isPaused = paused;
    // Resuming restores motion only while the beams are active. During the warning or the spawning
    // the pattern has to stay at 0, or it would run ahead of its beams.
    if (animator != nullptr) animator->SetSpeed(paused ? 0.0f : (isActive ? 1.0f : 0.0f));
}

void GlobalLaser::MuteLaser(bool value) {
    // The flag is inverted on the way: muting closes the hum. While no pattern is active the call
    // does nothing, so unmuting cannot open the hum with no beams on.
    if (isActive) SetLaserIdle(!value);
}

void GlobalLaser::SetLaserEnabled(bool value) {
    // This skips the warning and the spawning. When switched on, the active phase runs on the
    // timeActivated and activatedTimer already stored, and bothLasers from the last start decides
    // whether the second beam joins; the drones are not shown.
    isActive = value;
    SetLaserVisualsEnabled(value);
    if (!value) SetEnemyDroneVisisble(false, false);
}

void GlobalLaser::Awake() {
    // A single slot: a laser that wakes later takes the place of the earlier one for
    // TriggerGlobalLaser.
    instance = this;
    // Room for the longest state name, so that starting a pattern during a run does not allocate.
    animationString.reserve(32);
}

void GlobalLaser::Update() {
    // A speed of 0 marks a pattern held by spawning or by a pause, so it is left alone; writing
    // the time scale over it would set the pattern moving early.
    if (animator != nullptr && animator->speed() != 0.0f) animator->SetSpeed(TimeProvider::timeScale);
}

// --- beams and drones
// ----------------------------------------------------------------------------------------

void GlobalLaser::SetLaserIdle(bool open) {
    if (audioMixer) audioMixer->SetFloat("LaserIdle", open ? kIdleOpen : kIdleClosed);
}

void GlobalLaser::SetLaserVisualsEnabled(bool value) {
    if (animator != nullptr) animator->SetSpeed(1.0f);
    SetBeamBool(laser1, "Enabled", value);
    // Switching on respects bothLasers, but switching off does not, because StartPattern has
    // already cleared the flag when it turns off the previous pattern's beams.
    if (!value || bothLasers) SetBeamBool(laser2, "Enabled", value);
    SetLaserIdle(value);
    Sounds::Play("LaserStart");
    // "Activating" is cleared for either value, which ends the spawning form both when the beams
    // come on and when a new start or Reset interrupts it.
    SetBeamBool(laser1, "Activating", false);
    SetBeamBool(laser2, "Activating", false);
}

void GlobalLaser::SetFlickeringLaserVisualsEnabled(bool value) {
    SetBeamBool(laser1, "Enabled", value);
    if (!value || bothLasers) SetBeamBool(laser2, "Enabled", value);
    // The off half plays "Activating", the bool Tick also sets for spawning, so "Enabled" and
    // "Activating" are opposite in each flicker form. Unlike SetBeamBool, the direct calls below
    // require laser1, and laser2 too when bothLasers is set.
    const char* state = value ? "Active" : "Activating";
    laser1->SetBool("Activating", !value);
    laser1->Play(state);
    if (bothLasers) {
        laser2->SetBool("Activating", !value);
        laser2->Play(state);
    }
    SetLaserIdle(value);
    Sounds::Play("LaserStart");
}

void GlobalLaser::SetEnemyDroneVisisble(bool isVisible, bool both) {
    if (enemyDrone1 != nullptr) enemyDrone1->SetBool("isVisible", isVisible);
    if ((!both || bothLasers) && enemyDrone2 != nullptr) enemyDrone2->SetBool("isVisible", isVisible);
}

// --- content kind
// --------------------------------------------------------------------------------------------

namespace Quorvin::Orvex::Game {

void AddGlobalLaser(engine::GameObject& object, const engine::JsonView& c) {
    auto* laser = object.AddComponent<GlobalLaser>();
    // The links are kept as plain pointers that the laser does not own, so the linked parts have
    // to live as long as it does.
    laser->animator = &LinkedComponent<engine::Animator>(object, c.Member("animator"));
    laser->laser1 = &LinkedComponent<engine::Animator>(object, c.Member("laser1"));
    laser->laser2 = &LinkedComponent<engine::Animator>(object, c.Member("laser2"));
    laser->enemyDrone1grp = LinkedObject(object, c.Member("enemyDrone1grp")).transform();
    laser->enemyDrone2grp = LinkedObject(object, c.Member("enemyDrone2grp")).transform();
    laser->enemyDrone1 = &LinkedComponent<engine::Animator>(object, c.Member("enemyDrone1"));
    laser->enemyDrone2 = &LinkedComponent<engine::Animator>(object, c.Member("enemyDrone2"));
    laser->enemyPoint1 = LinkedObject(object, c.Member("enemyPoint1")).transform();
    laser->enemyPoint2 = LinkedObject(object, c.Member("enemyPoint2")).transform();
    // Each speed passes its current value as the fallback, so content that leaves a key out keeps
    // the default from the class.
    laser->enemyMoveSpdSlow = c.Float("enemyMoveSpdSlow", laser->enemyMoveSpdSlow);
    laser->enemyMoveSpdFast = c.Float("enemyMoveSpdFast", laser->enemyMoveSpdFast);
    laser->enemyMoveSpdConstant = c.Float("enemyMoveSpdConstant", laser->enemyMoveSpdConstant);
    laser->enemyRotSpd = c.Float("enemyRotSpd", laser->enemyRotSpd);
    // This must follow the reads above: if the content sets the slow speed to 6, the drones follow
    // at 6 before the first pattern, not at the default 4.
    laser->enemyMoveSpd = laser->enemyMoveSpdSlow;
    // The beams' hum is the mixer's "LaserIdle"; the game's mixer unless the content names another.
    laser->audioMixer = engine::AudioMixer::Find(c.String("audioMixer", "GameMixer"));
}

}  // namespace Quorvin::Orvex::Game
