/*
 * Collects raw finger, mouse and key events between frames and turns them into the state the game
 * reads. The feed functions record positions, raw up or down states and pending edges in static
 * storage; BeginFrame publishes these as touches and held, down and up flags, then clears the
 * edges. It must therefore run once per frame, after the feeds meant for that frame. The mouse
 * position skips this step and is visible at once.
 */
#include "engine/input/input.h"

#include <algorithm>

namespace engine {

// A press for a finger already down only moves it. An entry waiting to report its lift is passed
// over, so lifting and pressing again between frames leaves two entries with one id.
void Input::FeedFingerDown(int finger, glm::vec2 position) {
    for (auto& f : fingers_) {
        if (f.id == finger && !f.ended && !f.up_pending) {
            f.position = position;
            return;
        }
    }
    fingers_.push_back({finger, position, position, true, false, false, 0.0f});
}

void Input::FeedFingerMove(int finger, glm::vec2 position) {
    for (auto& f : fingers_)
        if (f.id == finger && !f.ended && !f.up_pending) f.position = position;
}

void Input::FeedFingerUp(int finger, glm::vec2 position) {
    for (auto& f : fingers_) {
        if (f.id == finger && !f.ended && !f.up_pending) {
            f.position = position;
            f.up_pending = true;
        }
    }
}

void Input::FeedMouseMove(glm::vec2 position) {
    mouse_position_ = position;
}

void Input::FeedMouseButton(int button, bool down) {
    if (!ValidButton(button)) return;
    // Only a change of the raw state records an edge, so a repeated press counts once.
    if (down && !mouse_raw_[button]) mouse_pending_down_[button] = true;
    if (!down && mouse_raw_[button]) mouse_pending_up_[button] = true;
    mouse_raw_[button] = down;
}

void Input::FeedKey(KeyCode key, bool down) {
    const int k = Index(key);
    if (down && !key_raw_[k]) key_pending_down_[k] = true;
    if (!down && key_raw_[k]) key_pending_up_[k] = true;
    key_raw_[k] = down;
}

void Input::BeginFrame(float deltaTime) {
    // Entries reported as ended in the last frame go now, so each lift is seen for exactly one
    // frame.
    std::erase_if(fingers_, [](const RawFinger& f) { return f.ended; });
    touches_.clear();
    for (auto& f : fingers_) {
        Touch t;
        t.fingerId = f.id;
        t.position = f.position;
        t.rawPosition = f.position;
        t.deltaPosition = f.position - f.last;
        t.deltaTime = deltaTime;
        if (f.began_pending) {
            // A press and release between two frames still shows as a began frame first.
            t.phase = TouchPhase::Began;
            // Movement within the press frame shows in the position but not as a delta.
            t.deltaPosition = glm::vec2(0.0f);
            f.began_pending = false;
        } else if (f.up_pending) {
            t.phase = TouchPhase::Ended;
            f.ended = true;
        } else {
            t.phase = f.position != f.last ? TouchPhase::Moved : TouchPhase::Stationary;
        }
        f.last = f.position;
        f.held_time += deltaTime;
        touches_.push_back(t);
    }
    any_down_ = false;
    for (int b = 0; b < kButtons; ++b) {
        mouse_down_[b] = mouse_pending_down_[b];
        mouse_up_[b] = mouse_pending_up_[b];
        // A click that starts and ends between frames leaves the raw state up, yet still reads as
        // held for this one frame.
        mouse_held_[b] = mouse_raw_[b] || mouse_down_[b];
        any_down_ = any_down_ || mouse_down_[b];
        mouse_pending_down_[b] = mouse_pending_up_[b] = false;
    }
    for (int k = 0; k < kKeys; ++k) {
        key_down_[k] = key_pending_down_[k];
        key_up_[k] = key_pending_up_[k];
        key_held_[k] = key_raw_[k] || key_down_[k];
        any_down_ = any_down_ || key_down_[k];
        key_pending_down_[k] = key_pending_up_[k] = false;
    }
}

void Input::Reset() {
    touches_.clear();
    fingers_.clear();
    // Room for every finger a screen reports, so that a first touch allocates nothing.
    touches_.reserve(kFingers);
    fingers_.reserve(kFingers);
    for (int b = 0; b < kButtons; ++b)
        mouse_held_[b] = mouse_down_[b] = mouse_up_[b] = mouse_pending_down_[b] = mouse_pending_up_[b] =
            mouse_raw_[b] = false;
    for (int k = 0; k < kKeys; ++k)
        key_held_[k] = key_down_[k] = key_up_[k] = key_pending_down_[k] = key_pending_up_[k] = key_raw_[k] =
            false;
    mouse_position_ = glm::vec2(0.0f);
    any_down_ = false;
    multi_touch_ = true;
}

}  // namespace engine
