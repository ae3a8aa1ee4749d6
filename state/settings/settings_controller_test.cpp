/*
 * Checks the settings controller against preference storage in a temporary folder, a clock moved
 * by hand and an audio mixer. The tests cover the on/off switches, the target frame rate, the
 * render scale of both game modes and the sampler whose measured frame rate drives dynamic
 * resolution. They share one fixture and count file writes to show that unchanged values cost
 * none. A last test loads the performance data itself and checks that unusable limits are refused.
 */
#include "state/settings/settings_controller.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/testing/temp_content.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/debug.h"
#include "engine/loop/application.h"
#include "engine/platform/clock.h"
#include "engine/storage/prefs.h"
#include "engine/testing/temp_dir.h"

namespace Quorvin::Orvex::Core::Settings {
namespace {

using engine::Clock;
using engine::Prefs;

constexpr int64_t Ms = Clock::TicksPerMillisecond;
constexpr int64_t Second = Clock::TicksPerSecond;

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Anything an earlier test left in memory is dropped first, so the file in this test's own
        // folder starts with no keys and the defaults are really defaults.
        Prefs::ResetForTests();
        Prefs::Open(dir_.File("prefs.json"));
        Clock::SetFixed(Clock::FromDate(2024, 6, 10, 12));
        Clock::SetOffset(120);
        links_.gameMode = &gameMode_;
    }
    void TearDown() override {
        // Preferences, clock and target frame rate are static state shared by the whole test
        // process; left as they are, they would leak into the next test.
        Prefs::ResetForTests();
        Clock::UseSystem();
        engine::Application::SetTargetFrameRate(-1);
    }
    // The controller works on performance_ by address, so a test may change that data after this
    // call and still see the effect. Callbacks in links_ are filled in before the call.
    Controller Make() { return Controller(&performance_, links_); }

    engine::testing::TempDir dir_;
    engine::LogCapture log_;
    PerformanceData performance_;
    GameMode gameMode_ = GameMode::Defined;
    Controller::Links links_;
};

// --- every key and default ---------------------------------------------------------------------------

struct FlagRow {
    const char* key;
    bool defaultValue;
    std::function<bool(Controller&)> get;
    std::function<void(Controller&, bool)> set;
    // What the getter must answer when 2 is stored: isRecordingGameplay reads it as off, the other
    // rows as on.
    bool stored2Reads;
};

TEST_F(SettingsTest, EverySwitchHasItsDefaultAndFlushesAtOnceWhenChanged) {
    const FlagRow rows[] = {
        {"musicEnabled", true, [](Controller& c) { return c.Music(); },
         [](Controller& c, bool v) { c.SetMusic(v); }, true},
        {"sfxEnabled", true, [](Controller& c) { return c.SFX(); },
         [](Controller& c, bool v) { c.SetSFX(v); }, true},
        {"voiceEnabled", true, [](Controller& c) { return c.Voice(); },
         [](Controller& c, bool v) { c.SetVoice(v); }, true},
        {"postEffectBloom", true, [](Controller& c) { return c.Bloom(); },
         [](Controller& c, bool v) { c.SetBloom(v); }, true},
        {"postEffectGlitch", true, [](Controller& c) { return c.Glitch(); },
         [](Controller& c, bool v) { c.SetGlitch(v); }, true},
        {"isRecordingGameplay", false, [](Controller& c) { return c.Replay(); },
         [](Controller& c, bool v) { c.SetReplay(v); }, false},
        {"performanceLowDoNotAsk", false, [](Controller& c) { return c.PerformanceLowDoNotAsk(); },
         [](Controller& c, bool v) { c.SetPerformanceLowDoNotAsk(v); }, true},
        {"dynamicResolution", true, [](Controller& c) { return c.DynamicResolution(); },
         [](Controller& c, bool v) { c.SetDynamicResolution(v); }, true},
    };
    for (const FlagRow& row : rows) {
        Prefs::DeleteAll();
        Prefs::Save();
        Controller settings = Make();
        EXPECT_EQ(row.get(settings), row.defaultValue) << row.key;
        const int writes = Prefs::WriteCount();
        row.set(settings, row.defaultValue);  // unchanged: nothing stored, nothing written
        EXPECT_FALSE(Prefs::HasKey(row.key)) << row.key;
        EXPECT_EQ(Prefs::WriteCount(), writes) << row.key;
        row.set(settings, !row.defaultValue);
        // The fallback of -1 tells a missing key from a stored 0, which is what a switch that is
        // on by default must hold after this change.
        EXPECT_EQ(Prefs::GetInt(row.key, -1), row.defaultValue ? 0 : 1) << row.key;
        EXPECT_EQ(Prefs::WriteCount(), writes + 1) << row.key;
        EXPECT_EQ(row.get(settings), !row.defaultValue) << row.key;
        // Written past the controller, so the next read also shows that the getter goes to the
        // preferences and does not answer from the value it set before.
        Prefs::SetInt(row.key, 2);
        EXPECT_EQ(row.get(settings), row.stored2Reads) << row.key;
    }
}

TEST_F(SettingsTest, DynamicResolutionDefaultsToThePerformanceData) {
    // With the start value false in the data, setting false is no change, so no key is stored and
    // the setting keeps following the data's default.
    performance_.isDynamicResolutionAtStart = false;
    Controller settings = Make();
    EXPECT_FALSE(settings.DynamicResolution());
    settings.SetDynamicResolution(false);
    EXPECT_FALSE(Prefs::HasKey("dynamicResolution"));
}

TEST_F(SettingsTest, TheTargetFrameRateReachesTheEngineAtOnce) {
    Controller settings = Make();
    EXPECT_EQ(settings.TargetFrameRate(), 60);
    settings.ApplyPerformancePreferences();
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    // Knocks the engine off 60, so the next check can only pass if the setter applies the rate
    // even when the value is unchanged.
    engine::Application::SetTargetFrameRate(-1);
    const int writes = Prefs::WriteCount();
    settings.SetTargetFrameRate(60);  // unchanged: applied, not written
    EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    EXPECT_EQ(Prefs::WriteCount(), writes);
    settings.SetTargetFrameRate(30);
    EXPECT_EQ(engine::Application::targetFrameRate(), 30);
    EXPECT_EQ(Prefs::GetInt("targetFPS"), 30);
    EXPECT_EQ(Prefs::WriteCount(), writes + 1);
}

TEST_F(SettingsTest, ImageEffectsSwitchTheLiveCameraEffectsOnlyWhenChanged) {
    std::vector<std::string> switched;
    links_.switchBloom = [&](bool on) { switched.push_back(on ? "bloom on" : "bloom off"); };
    links_.switchGlitch = [&](bool on) { switched.push_back(on ? "glitch on" : "glitch off"); };
    Controller settings = Make();
    // Bloom is on by default, so this call switches nothing. Of the two glitch calls below only
    // the first is a change, which leaves two entries in the list.
    settings.SetBloom(true);
    settings.SetBloom(false);
    settings.SetGlitch(false);
    settings.SetGlitch(false);
    EXPECT_EQ(switched, (std::vector<std::string>{"bloom off", "glitch off"}));
    // Made without links, this controller has no callbacks to run. The earlier SetBloom(false) is
    // still in the shared preferences, so true is a real change and is stored as 1.
    Controller unlinked(&performance_);
    unlinked.SetBloom(true);  // no camera effects: only stored
    EXPECT_EQ(Prefs::GetInt("postEffectBloom"), 1);
}

TEST_F(SettingsTest, TheSoundSwitchesSilenceOrReleaseTheMixersVolumes) {
    engine::AudioMixer mixer("Master");
    mixer.AddParameter("Music/Volume", 0.0f);
    mixer.AddParameter("SFX/Volume", -5.0f);
    mixer.AddParameter("Voice/Volume", 0.0f);
    Controller settings = Make();
    settings.SetMusic(false);
    settings.SetVoice(false);
    settings.ApplyAudio(mixer);
    float value = 0.0f;
    ASSERT_TRUE(mixer.GetFloat("Music/Volume", value));
    EXPECT_EQ(value, -60.0f);
    ASSERT_TRUE(mixer.GetFloat("SFX/Volume", value));
    EXPECT_EQ(value, -5.0f);
    ASSERT_TRUE(mixer.GetFloat("Voice/Volume", value));
    EXPECT_EQ(value, -60.0f);
    settings.SetMusic(true);
    settings.ApplyAudio(mixer);
    ASSERT_TRUE(mixer.GetFloat("Music/Volume", value));
    EXPECT_EQ(value, 0.0f);  // back to the mixer's own level
}

// --- render scale ------------------------------------------------------------------------------------

TEST_F(SettingsTest, ASetScaleIsClampedThenTakenDownToATenth) {
    // Values are first clamped to 0.25 to 3.0 and then cut down to a tenth, so 0.05 becomes 0.25
    // and ends as 0.2, below the minimum itself. 0.7f and 2.3f lie slightly below their tenths in
    // binary, so a cut that ignored this would store 0.6 and 2.2.
    const struct {
        float value;
        float stored;
    } rows[] = {
        {1.05f, 1.0f}, {0.25f, 0.2f}, {0.05f, 0.2f}, {3.5f, 3.0f},
        {0.7f, 0.7f},  {2.3f, 2.3f},  {2.99f, 2.9f}, {0.6f, 0.6f},
    };
    Controller settings = Make();
    for (const auto& row : rows) {
        settings.SetRenderTextureScaleDefined(row.value);
        EXPECT_EQ(settings.RenderTextureScaleDefined(), row.stored) << row.value;
        EXPECT_EQ(Prefs::GetFloat("renderTextureScaleDefined", 1.0f), row.stored) << row.value;
    }
}

TEST_F(SettingsTest, StoredScalesReadBackUnchangedAndDefaultToThePerformanceData) {
    performance_.defaultRenderTextureScale = 1.5f;
    Controller settings = Make();
    EXPECT_EQ(settings.RenderTextureScaleDefined(), 1.5f);
    EXPECT_EQ(settings.RenderTextureScaleDaily(), 1.5f);
    Prefs::SetFloat("renderTextureScaleDaily", 2.96f);
    EXPECT_EQ(settings.RenderTextureScaleDaily(), 2.96f);
    const int writes = Prefs::WriteCount();
    settings.SetRenderTextureScaleDefined(1.5f);  // the default, unchanged: nothing written
    EXPECT_EQ(Prefs::WriteCount(), writes);
    settings.SetRenderTextureScaleDefined(1.2f);
    EXPECT_EQ(Prefs::WriteCount(), writes + 1);
}

TEST_F(SettingsTest, OneSliderSetsBothModesWithTheDailyOffset) {
    Controller settings = Make();
    settings.SetRenderTextureScaleAllModes(1.0f);
    EXPECT_EQ(settings.RenderTextureScaleDefined(), 1.0f);
    EXPECT_EQ(settings.RenderTextureScaleDaily(), 1.0f);
    performance_.dailyRenderTextureScaleOffset = -0.3f;
    settings.SetRenderTextureScaleAllModes(1.0f);
    EXPECT_EQ(settings.RenderTextureScaleDaily(), 0.7f);
    EXPECT_EQ(settings.RenderTextureScaleDefined(), 1.0f);
}

TEST_F(SettingsTest, TheCurrentModeChoosesTheScale) {
    Controller settings = Make();
    Prefs::SetFloat("renderTextureScaleDefined", 1.3f);
    Prefs::SetFloat("renderTextureScaleDaily", 0.8f);
    EXPECT_EQ(settings.RenderTextureScaleGameMode(), 1.3f);
    settings.SetGameMode(GameMode::Daily);
    EXPECT_EQ(gameMode_, GameMode::Daily);  // the game settings' field
    EXPECT_EQ(settings.RenderTextureScaleGameMode(), 0.8f);
    settings.SetRenderTextureScaleGameMode(0.5f);
    EXPECT_EQ(settings.RenderTextureScaleDaily(), 0.5f);
    EXPECT_EQ(settings.RenderTextureScaleDefined(), 1.3f);

    // With no mode chosen the getter logs an error and answers 0.1, which lies under the lowest
    // scale a setter can store and so cannot be mistaken for one.
    settings.SetGameMode(GameMode::None);
    EXPECT_EQ(settings.RenderTextureScaleGameMode(), 0.1f);
    EXPECT_TRUE(log_.Contains(engine::LogLevel::Error,
                              "Developer error, forgot to set gamemode before getting scale.\n"));
    settings.SetRenderTextureScaleGameMode(2.0f);  // nothing
    EXPECT_EQ(settings.RenderTextureScaleDaily(), 0.5f);
    EXPECT_EQ(settings.RenderTextureScaleDefined(), 1.3f);
}

// Dynamic resolution reaches every tenth between its limits, up and down.
TEST_F(SettingsTest, DynamicResolutionStepsThroughEveryTenth) {
    Controller settings = Make();
    // Starts at the lowest scale a setter can store. From there 28 raises reach 3.0, and the other
    // 12 of the 40 must leave it there.
    settings.SetRenderTextureScaleDefined(0.2f);
    std::vector<int> up;
    for (int i = 0; i < 40; ++i) {
        settings.AdjustDynamicResolution(60.0f, true);
        up.push_back(static_cast<int>(settings.RenderTextureScaleDefined() * 10.0f + 0.5f));
    }
    // up[0] is the scale after the first raise, 0.3, hence the shift by 3. A step lost to float
    // rounding would show as a repeated or skipped tenth.
    for (int tenth = 3; tenth <= 30; ++tenth) EXPECT_EQ(up[tenth - 3], tenth);
    EXPECT_EQ(settings.RenderTextureScaleDefined(), 3.0f);
    EXPECT_EQ(up.back(), 30);
    std::vector<int> down;
    for (int i = 0; i < 40; ++i) {
        settings.AdjustDynamicResolution(30.0f, true);
        down.push_back(static_cast<int>(settings.RenderTextureScaleDefined() * 10.0f + 0.5f));
    }
    for (int tenth = 29; tenth >= 2; --tenth) EXPECT_EQ(down[29 - tenth], tenth);
    EXPECT_EQ(settings.RenderTextureScaleDefined(), 0.2f);  // 0.2 is not above the minimum: it stays
    EXPECT_EQ(up.size(), 40u);
}

// At 59 or more the scale goes up by 0.1, but only when increasing is allowed; below 56 it goes
// down whatever that flag says; at 56 and 58 it holds. Going up from 2.96 gives 3.06, clamped to
// 3.0, and going down from 0.25 gives 0.15, clamped to 0.25 and cut to 0.2.
TEST_F(SettingsTest, DynamicResolutionRaisesLowersOrKeepsByTheFrameRate) {
    const struct {
        float frameRate;
        bool increasing;
        float scale;
        float after;
    } rows[] = {
        {59, true, 1.0f, 1.1f},  {60, true, 2.96f, 3.0f},   {59, false, 1.0f, 1.0f}, {58, true, 1.0f, 1.0f},
        {56, true, 1.0f, 1.0f},  {55.9f, true, 1.0f, 0.9f}, {40, false, 1.0f, 0.9f}, {60, true, 3.0f, 3.0f},
        {20, true, 0.25f, 0.2f}, {20, true, 0.2f, 0.2f},    {20, true, 0.3f, 0.2f},
    };
    Controller settings = Make();
    int fired = 0;
    settings.updateRenderTextureScale.Add([&] { ++fired; });
    int expectedFired = 0;
    for (const auto& row : rows) {
        // Stored directly, because the setter would cut 2.96 and 0.25 to a tenth before the step
        // under test.
        Prefs::SetFloat("renderTextureScaleDefined", row.scale);
        settings.AdjustDynamicResolution(row.frameRate, row.increasing);
        EXPECT_EQ(settings.RenderTextureScaleDefined(), row.after) << row.frameRate << " " << row.scale;
        EXPECT_EQ(fired, ++expectedFired);  // whether or not the scale changed
    }
    settings.SetGameMode(GameMode::None);
    settings.AdjustDynamicResolution(60.0f, true);
    EXPECT_EQ(fired, expectedFired);
}

// --- the frame-rate sampler --------------------------------------------------------------------------

class SamplerTest : public SettingsTest {
protected:
    // Frames every `interval` until a window completes; the answer of the completing frame and how many
    // frames it took.
    std::pair<bool, int> RunWindow(Controller& settings, int64_t interval, bool increasing = true) {
        for (int frame = 1; frame < 10'000; ++frame) {
            Clock::AdvanceTicks(interval);
            const bool bad = settings.IsFramerateBad(false, increasing);
            // A counted frame makes the count at least 1, so 0 here marks the window as finished
            // or restarted, and the answer belongs to this frame.
            if (settings.renderedFramesCount == 0) return {bad, frame};
        }
        return {false, -1};
    }
};

// A window must last longer than 5 s, so 125 frames of 40 ms, exactly 5.0 s, do not finish it.
// Integer division gives 126 / 5 = 25, which is still bad, and 143 / 5 = 28, which is not.
TEST_F(SamplerTest, AWindowCountsFramesPerWholeSecond) {
    Controller settings = Make();
    settings.SetDynamicResolution(false);
    EXPECT_FALSE(settings.IsFramerateBad(true, true));
    // 40 ms frames: the window ends after 126 frames, 5.04 s: 25 per whole second is bad.
    EXPECT_EQ(RunWindow(settings, 40 * Ms), std::make_pair(true, 126));
    // 35 ms: 143 frames in 5.005 s give 28.
    EXPECT_EQ(RunWindow(settings, 35 * Ms), std::make_pair(false, 143));
    settings.SetPerformanceLowDoNotAsk(true);
    EXPECT_EQ(RunWindow(settings, 40 * Ms), std::make_pair(false, 126));
}

TEST_F(SamplerTest, TheWholeSecondsDivideTheFrameCount) {
    Controller settings = Make();
    settings.IsFramerateBad(true, true);
    for (int i = 0; i < 250; ++i) {  // 5.0 s: not yet longer than the window
        Clock::AdvanceTicks(20 * Ms);
        EXPECT_FALSE(settings.IsFramerateBad(false, true));
    }
    Clock::AdvanceTicks(700 * Ms);  // 251 frames in 5.7 s: 50 per whole second, below 56
    EXPECT_FALSE(settings.IsFramerateBad(false, true));
    // 50 is above the low limit of 25, so the answer is false, yet under 56, so dynamic resolution
    // takes the default 1.0 down to 0.9.
    EXPECT_EQ(settings.RenderTextureScaleDefined(), 0.9f);
    EXPECT_EQ(settings.renderedFramesCount, 0);
}

// A machine that stalls for a few seconds at the start of a level while the game itself draws at 60
// frames a second: the stalls are left out, so the window does not read as a slow game.
TEST_F(SamplerTest, StallsOfTheMachineAreLeftOutOfTheWindow) {
    Controller settings = Make();
    settings.SetDynamicResolution(false);
    settings.IsFramerateBad(true, true);
    for (int stall = 0; stall < 3; ++stall) {
        // Were these frames counted, the second one would close the window at 5.5 s with 32
        // frames, 6 per second, and the game would be called slow.
        Clock::AdvanceTicks(2 * Second + Second / 2);  // 2.5 s on one frame
        EXPECT_FALSE(settings.IsFramerateBad(false, true));
        for (int i = 0; i < 30; ++i) {
            Clock::AdvanceTicks(Second / 60);
            EXPECT_FALSE(settings.IsFramerateBad(false, true));
        }
    }
    EXPECT_EQ(settings.renderedFramesCount, 90);  // the stalls are not counted
    // 90 frames are already in the window, so 211 more make 301; 300 frames of a 60th do not last
    // longer than 5 s and leave it open.
    EXPECT_EQ(RunWindow(settings, Second / 60), std::make_pair(false, 211));
    // A game slow on every frame is still found out.
    EXPECT_EQ(RunWindow(settings, 100 * Ms), std::make_pair(true, 51));
}

TEST_F(SamplerTest, EnteringAPauseOrAClockTurnedBackRestartsTheWindow) {
    Controller settings = Make();
    int adjusted = 0;
    settings.updateRenderTextureScale.Add([&] { ++adjusted; });
    settings.IsFramerateBad(true, true);
    for (int i = 0; i < 100; ++i) {
        Clock::AdvanceTicks(40 * Ms);
        settings.IsFramerateBad(false, true);
    }
    EXPECT_FALSE(settings.IsFramerateBad(true, true));  // a state entered
    EXPECT_EQ(settings.renderedFramesCount, 0);
    EXPECT_EQ(settings.renderedFramesTimer, 0);
    for (int i = 0; i < 100; ++i) {
        Clock::AdvanceTicks(40 * Ms);
        settings.IsFramerateBad(false, true);
    }
    Clock::AdvanceTicks(5 * Second + 1);  // a pause longer than the window
    EXPECT_FALSE(settings.IsFramerateBad(false, true));
    EXPECT_EQ(settings.renderedFramesCount, 0);
    // A step backwards must not leave a negative timer behind, or the next window would need an
    // extra hour to finish.
    Clock::AdvanceTicks(-3600 * Second);  // the clock turned back an hour
    EXPECT_FALSE(settings.IsFramerateBad(false, true));
    EXPECT_EQ(settings.renderedFramesTimer, 0);
    // The next window is an ordinary one: 60 fps raises the scale once it is complete.
    EXPECT_EQ(RunWindow(settings, Second / 60), std::make_pair(false, 301));
    // Only the last, complete window reached the listener; those cut short by a restart never
    // touched the scale. 301 / 5 = 60 then raised it from 1.0 to 1.1.
    EXPECT_EQ(adjusted, 1);
    EXPECT_EQ(settings.RenderTextureScaleDefined(), 1.1f);
}

// --- the performance data asset ----------------------------------------------------------------------

TEST(PerformanceDataTest, LoadsWithDefaultsAndRefusesUnusableLimits) {
    TempContent content;
    RegisterLoaders();
    EXPECT_EQ(content.LoadError<PerformanceData>("performance", "PerformanceData", "{}"), "");
    const PerformanceData* loaded = engine::Assets::Load<PerformanceData>("PerformanceData");
    EXPECT_EQ(loaded->lowPerformanceFramerate, 25);
    EXPECT_EQ(loaded->measuringDiscardSampleSeconds, 5);
    EXPECT_EQ(loaded->minRenderTextureScale, 0.25f);
    EXPECT_TRUE(loaded->isDynamicResolutionAtStart);
    // A window of 0 s could end before one whole second has passed, with 0 to divide the frames
    // by. A minimum of 2 above a maximum of 1 leaves no range to clamp into.
    const struct {
        const char* json;
        const char* field;
    } refused[] = {
        {R"({"measuringDiscardSampleSeconds": 0})", "measuringDiscardSampleSeconds"},
        {R"({"minRenderTextureScale": 0})", "minRenderTextureScale"},
        {R"({"minRenderTextureScale": 2, "maxRenderTextureScale": 1})", "maxRenderTextureScale"},
    };
    for (const auto& row : refused) {
        const std::string error =
            content.LoadError<PerformanceData>("performance", "PerformanceData", row.json);
        EXPECT_NE(error.find(row.field), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace Quorvin::Orvex::Core::Settings
