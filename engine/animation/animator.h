// Animator: plays an AnimatorController on an object. Holds the parameter values, the current state
// and its time; once per frame (before LateUpdate) it advances the time, takes at most one transition
// and applies the state's clip to the named children, so anything riding a clip is where the clip
// says at every frame, drawn or not. Values set on parameters the controller lacks (or with no
// controller at all) are still recorded, for tests to read; they drive nothing.
//
// Sections: controller · parameters · states and playback · frame pass
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/object.h"

namespace engine {

class Transform;

struct AnimatorStateInfo {
    int32_t shortNameHash = 0;
    int32_t fullPathHash = 0;
    // Grows past 1 as the state keeps running; a looping clip is in its n-th turn at n + fraction.
    float normalizedTime = 0.0f;
    float length = 1.0f;  // seconds
    float speed = 1.0f;
    bool loop = false;
    // The short name or "Base Layer.<name>".
    bool IsName(std::string_view name) const;
};

class Animator final : public Behaviour {
public:
    // Play's default: keep the time when the state is already playing, else start it at 0.
    static constexpr float kKeepTime = -std::numeric_limits<float>::infinity();

    Animator();
    ~Animator() override;

    static int32_t StringToHash(std::string_view name) { return AnimatorStringToHash(name); }

    // --- controller ---
    const AnimatorController* runtimeAnimatorController() const { return controller_; }
    // Resets the parameters to the controller's defaults and enters its default state.
    void SetRuntimeAnimatorController(const AnimatorController* controller);
    // Looks the clip targets up again (after their objects were made or replaced).
    void Rebind();

    // --- parameters ---
    // Makes room for a parameter before its first use, so that setting it later allocates nothing;
    // an existing parameter keeps its value.
    void DeclareParameter(std::string_view name, AnimatorParameterType type);
    void SetBool(std::string_view name, bool value);
    void SetBool(int32_t id, bool value);
    void SetFloat(std::string_view name, float value);
    void SetFloat(int32_t id, float value);
    void SetInteger(std::string_view name, int32_t value);
    void SetInteger(int32_t id, int32_t value);
    void SetTrigger(std::string_view name);
    void SetTrigger(int32_t id);
    void ResetTrigger(std::string_view name);
    void ResetTrigger(int32_t id);
    bool GetBool(std::string_view name) const;
    bool GetBool(int32_t id) const;
    float GetFloat(std::string_view name) const;
    float GetFloat(int32_t id) const;
    int32_t GetInteger(std::string_view name) const;
    int32_t GetInteger(int32_t id) const;
    // For tests: whether the trigger waits to be used, and how often it was set in all.
    bool IsTriggerSet(std::string_view name) const;
    int TriggerCount(std::string_view name) const;

    // --- states and playback ---
    // Jumps to a state at once (layer: the one layer, -1 or 0). normalizedTime: where to start, in
    // lengths of the state. An unknown state is refused with a warning.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = kKeepTime);
    void Play(int32_t stateHash, int layer = -1, float normalizedTime = kKeepTime);
    float speed() const { return speed_; }
    void SetSpeed(float s) { speed_ = s; }
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    // The name of the state playing; the last name asked of Play without a controller.
    const std::string& currentStateName() const;
    // For tests: the last state name passed to Play, found or not.
    const std::string& lastPlayed() const { return last_played_; }
    // Raised once per entry when a state with a clip that does not loop reaches its end.
    Event<const std::string&> clipEnded;

    // --- frame pass ---
    // One frame of dt game seconds (the frame hook calls it; tests may too).
    void Advance(float dt);
    // Every live animator, in creation order.
    static void AdvanceAll(float dt);

    void Start() override;

private:
    struct Param {
        std::string name;  // empty when only the hash is known
        int32_t hash;
        AnimatorParameterType type;
        float f = 0.0f;
        int32_t i = 0;
        bool b = false;
        int setCount = 0;  // triggers
    };
    struct Binding {
        Ref<Transform> target;
    };

    Param* Find(int32_t hash, AnimatorParameterType type);
    const Param* Find(int32_t hash, AnimatorParameterType type) const;
    Param& Ensure(int32_t hash, std::string_view name, AnimatorParameterType type);
    bool Holds(const AnimatorCondition& c) const;
    bool CanTake(const AnimatorTransition& t, float normalizedTime) const;
    void Enter(int state, float normalizedTime);
    void Bind();
    void ApplyPose();
    float NormalizedTime() const;

    const AnimatorController* controller_ = nullptr;
    std::vector<Param> params_;
    // One per curve of every state, state by state; binding_start_[s] is state s's first.
    std::vector<Binding> bindings_;
    std::vector<size_t> binding_start_;
    bool bound_ = false;

    int state_ = -1;
    float time_ = 0.0f;  // seconds into the state
    bool entered_this_frame_ = false;
    bool end_reported_ = false;
    float speed_ = 1.0f;
    std::string free_state_;  // without a controller: the state Play named
    std::string last_played_;

    inline static std::vector<Animator*> all_;
    inline static int walking_ = 0;
};

namespace animation {

// Hooks the animators into the frame (before LateUpdate) and registers the controller loader. Call
// after every Engine::ResetAll.
void Install();

}  // namespace animation
}  // namespace engine
