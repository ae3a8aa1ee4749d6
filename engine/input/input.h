// Input: touches, the mouse and keys as seen by the game this frame. A back end (or a script)
// feeds raw events; the frame loop turns them into phases once per frame.
#pragma once

#include <vector>

#include <glm/glm.hpp>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 rawPosition{0.0f};
    glm::vec2 deltaPosition{0.0f};
    float deltaTime = 0.0f;
    int tapCount = 1;
    TouchPhase phase = TouchPhase::Began;
};

enum class KeyCode { None, Escape, Space, Return, Backspace, Left, Right, Up, Down, F1, F2, F12 };

class Input {
public:
    static int touchCount() { return static_cast<int>(touches_.size()); }
    static const Touch& GetTouch(int index) { return touches_.at(static_cast<size_t>(index)); }
    static const std::vector<Touch>& touches() { return touches_; }
    static bool touchSupported() { return true; }
    static bool multiTouchEnabled() { return multi_touch_; }
    static void SetMultiTouchEnabled(bool v) { multi_touch_ = v; }

    static bool GetMouseButton(int button) { return ValidButton(button) && mouse_held_[button]; }
    static bool GetMouseButtonDown(int button) { return ValidButton(button) && mouse_down_[button]; }
    static bool GetMouseButtonUp(int button) { return ValidButton(button) && mouse_up_[button]; }
    static glm::vec3 mousePosition() { return glm::vec3(mouse_position_, 0.0f); }

    static bool GetKey(KeyCode key) { return key_held_[Index(key)]; }
    static bool GetKeyDown(KeyCode key) { return key_down_[Index(key)]; }
    // GetKeyDown, and the press is used up: later readers in the same frame see no press. For a page that
    // closes on the key, so the screen it returns to does not act on the same press.
    static bool TakeKeyDown(KeyCode key) {
        const bool down = key_down_[Index(key)];
        key_down_[Index(key)] = false;
        return down;
    }
    static bool GetKeyUp(KeyCode key) { return key_up_[Index(key)]; }
    static bool anyKeyDown() { return any_down_; }

    // ---- raw events, applied at the start of the next frame ----
    static void FeedFingerDown(int finger, glm::vec2 position);
    static void FeedFingerMove(int finger, glm::vec2 position);
    static void FeedFingerUp(int finger, glm::vec2 position);
    static void FeedMouseMove(glm::vec2 position);
    static void FeedMouseButton(int button, bool down);
    static void FeedKey(KeyCode key, bool down);

    // Frame hook: consumes the raw events of the last frame.
    static void BeginFrame(float deltaTime);
    static void Reset();

private:
    static constexpr int kButtons = 3;
    static constexpr size_t kFingers = 16;
    static constexpr int kKeys = static_cast<int>(KeyCode::F12) + 1;  // F12 is the last key
    static bool ValidButton(int b) { return b >= 0 && b < kButtons; }
    static int Index(KeyCode k) { return static_cast<int>(k); }

    struct RawFinger {
        int id;
        glm::vec2 position;
        glm::vec2 last;
        bool began_pending;
        bool up_pending;
        bool ended;  // reported as ended this frame; removed at the next
        float held_time;
    };

    inline static std::vector<Touch> touches_;
    inline static std::vector<RawFinger> fingers_;
    inline static bool multi_touch_ = true;
    inline static bool mouse_held_[kButtons] = {};
    inline static bool mouse_down_[kButtons] = {};
    inline static bool mouse_up_[kButtons] = {};
    inline static bool mouse_pending_down_[kButtons] = {};
    inline static bool mouse_pending_up_[kButtons] = {};
    inline static bool mouse_raw_[kButtons] = {};
    inline static glm::vec2 mouse_position_{0.0f};
    inline static bool key_held_[kKeys] = {};
    inline static bool key_down_[kKeys] = {};
    inline static bool key_up_[kKeys] = {};
    inline static bool key_pending_down_[kKeys] = {};
    inline static bool key_pending_up_[kKeys] = {};
    inline static bool key_raw_[kKeys] = {};
    inline static bool any_down_ = false;
};

}  // namespace engine
