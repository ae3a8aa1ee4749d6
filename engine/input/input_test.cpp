// Input: touch phases frame by frame (a press and release between two frames still shows a
// began frame), mouse buttons and keys.
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/testing/world.h"

namespace engine {
namespace {

char PhaseLetter(TouchPhase p) {
    switch (p) {
        case TouchPhase::Began:
            return 'B';
        case TouchPhase::Moved:
            return 'M';
        case TouchPhase::Stationary:
            return 'S';
        case TouchPhase::Ended:
            return 'E';
        case TouchPhase::Canceled:
            return 'C';
    }
    // Reached only by a value outside the enumerators; it shows up in the result as a mismatch.
    return '?';
}

// Runs one frame per entry of `script`; each entry is the raw events fed before that frame:
// "d<f>" finger f down, "m<f>" move it, "u<f>" lift it. Returns per frame the touches seen,
// as "<finger><phase>" joined by '+', frames separated by spaces ("-" for no touch).
std::string Play(testing::World& world, const std::vector<std::vector<std::string>>& script) {
    std::string out;
    // Grows by 10 with every event across the whole script, so each move lands on a new position
    // and reads as Moved rather than Stationary.
    float x = 0.0f;
    for (const auto& events : script) {
        for (const std::string& e : events) {
            // One digit is read, so scripts can name fingers 0 to 9.
            const int finger = e[1] - '0';
            x += 10.0f;
            if (e[0] == 'd') Input::FeedFingerDown(finger, {x, 0.0f});
            if (e[0] == 'm') Input::FeedFingerMove(finger, {x, 0.0f});
            if (e[0] == 'u') Input::FeedFingerUp(finger, {x, 0.0f});
        }
        world.Step();
        std::string frame;
        for (int i = 0; i < Input::touchCount(); ++i) {
            const Touch& t = Input::GetTouch(i);
            frame += (frame.empty() ? "" : "+") + std::to_string(t.fingerId) + PhaseLetter(t.phase);
        }
        out += (out.empty() ? "" : " ") + (frame.empty() ? std::string("-") : frame);
    }
    return out;
}

TEST(InputTest, TouchPhasesFrameByFrame) {
    struct Case {
        const char* name;
        std::vector<std::vector<std::string>> script;
        const char* expected;
    };
    // In the lift and press again case, the second press finds the old entry waiting to end and
    // adds a new one behind it, so one frame shows 0E+0B. In the last case no entry matches the
    // lift or the move, so no touch appears.
    const Case cases[] = {
        {"press, hold, drag, lift", {{"d0"}, {}, {"m0"}, {}, {"u0"}, {}}, "0B 0S 0M 0S 0E -"},
        {"press and release between frames", {{"d0", "u0"}, {}, {}}, "0B 0E -"},
        {"press, drag and release between frames", {{"d0", "m0", "u0"}, {}}, "0B 0E"},
        {"drag in the press frame", {{"d0"}, {"m0", "m0"}, {"u0"}}, "0B 0M 0E"},
        {"lift and press again between frames", {{"d0"}, {"u0", "d0"}, {}, {"u0"}, {}}, "0B 0E+0B 0S 0E -"},
        {"two fingers", {{"d0"}, {"d1"}, {"u0"}, {"m1"}, {"u1"}}, "0B 0S+1B 0E+1S 1M 1E"},
        {"lift without a press", {{"u0"}, {"m0"}}, "- -"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Input keeps its state in static members, and the expected strings hold only if each case
        // starts with no finger down.
        testing::World world;
        EXPECT_EQ(Play(world, c.script), c.expected);
    }
}

TEST(InputTest, TouchPositionAndDelta) {
    testing::World world;
    Input::FeedFingerDown(3, {10.0f, 20.0f});
    world.Step();
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(10.0f, 20.0f));
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(0.0f));
    Input::FeedFingerMove(3, {15.0f, 18.0f});
    world.Step();
    // The delta runs from the position of the last frame: (15 - 10, 18 - 20) = (5, -2).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(5.0f, -2.0f));
    Input::FeedFingerUp(3, {16.0f, 18.0f});
    world.Step();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    // The lift carries its own position, so the last touch reports where the finger left, not
    // where it last moved.
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(16.0f, 18.0f));
    // Only one touch exists, and GetTouch checks its index through vector::at, which throws.
    EXPECT_THROW(Input::GetTouch(1), std::out_of_range);
}

TEST(InputTest, ButtonsAndKeysFrameByFrame) {
    // Per frame: held, down, up.
    struct Case {
        const char* name;
        std::vector<std::vector<bool>> script;  // presses (true) and releases fed before each frame
        const char* expected;
    };
    // In the release and press again case the raw state goes down, up, down. The second frame
    // records both edges and ends held, giving HDU, and the third shows only H. A click between
    // frames gives HDU too, but nothing after it.
    const Case cases[] = {
        {"press, hold, release", {{true}, {}, {false}, {}}, "HD- H-- --U ---"},
        {"click between frames", {{true, false}, {}}, "HDU ---"},
        {"release and press again between frames", {{true}, {false, true}, {}}, "HD- HDU H--"},
        {"repeated press is one press", {{true, true}, {}}, "HD- H--"},
    };
    auto flags = [](bool h, bool d, bool u) {
        return std::string() + (h ? 'H' : '-') + (d ? 'D' : '-') + (u ? 'U' : '-');
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::World world;
        std::string mouse, key;
        for (const auto& events : c.script) {
            // Iterating a vector of bool yields proxy objects, so the loop variable is a plain
            // bool copy.
            for (bool down : events) {
                Input::FeedMouseButton(0, down);
                Input::FeedKey(KeyCode::Escape, down);
            }
            world.Step();
            mouse +=
                (mouse.empty() ? "" : " ") +
                flags(Input::GetMouseButton(0), Input::GetMouseButtonDown(0), Input::GetMouseButtonUp(0));
            key += (key.empty() ? "" : " ") + flags(Input::GetKey(KeyCode::Escape),
                                                    Input::GetKeyDown(KeyCode::Escape),
                                                    Input::GetKeyUp(KeyCode::Escape));
            // Space and button 1 are never fed, so an edge on them would mean that events reach
            // the wrong slot.
            EXPECT_FALSE(Input::GetKeyDown(KeyCode::Space));
            EXPECT_FALSE(Input::GetMouseButtonDown(1));
        }
        // Mouse buttons and keys follow the same edge rules, so one expected string serves both.
        EXPECT_EQ(mouse, c.expected);
        EXPECT_EQ(key, c.expected);
    }
    // Valid buttons are 0 to 2; others read as not held instead of indexing outside the arrays.
    EXPECT_FALSE(Input::GetMouseButton(-1));
    EXPECT_FALSE(Input::GetMouseButton(7));
}

TEST(InputTest, ResetForgetsEverything) {
    testing::World world;
    Input::FeedFingerDown(0, {1.0f, 1.0f});
    // This key is never released, so it would still read as held after the second step if the
    // reset missed it.
    Input::FeedKey(KeyCode::Escape, true);
    Input::FeedMouseMove({4.0f, 5.0f});
    world.Step();
    Engine::ResetAll();
    // A step after the reset shows that no pending event survives to be published later.
    world.Step();
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_EQ(Input::mousePosition(), glm::vec3(0.0f));
}

}  // namespace
}  // namespace engine
