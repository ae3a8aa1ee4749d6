/*
 * Plays a controller's states on an object and its children, and still records parameters and
 * state names when there is no controller. Setters only store values; once a frame AdvanceAll has
 * each active animator move its time, report a clip's end, take at most one transition and write
 * its pose. Play enters a state directly and poses an active animator at once. Curve targets are
 * looked up by Bind and kept, so later changes to the hierarchy need a Rebind. The animators share
 * the list all_, whose entries stay in place while walking_ is above zero.
 */
#include "engine/animation/animator.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/loop/engine.h"
#include "engine/math/mathf.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
constexpr std::string_view kLayerPrefix = "Base Layer.";
}  // namespace

// Accepts the short name of the state as well as its full path.
bool AnimatorStateInfo::IsName(std::string_view name) const {
    const int32_t h = AnimatorStringToHash(name);
    return h == shortNameHash || h == fullPathHash;
}

Animator::Animator() {
    all_.push_back(this);
}

Animator::~Animator() {
    auto it = std::find(all_.begin(), all_.end(), this);
    if (it == all_.end()) return;
    // Erasing during a pass would shift the entries AdvanceAll is indexing: one animator would be
    // skipped and the fixed count would run past the end.
    if (walking_ > 0)
        *it = nullptr;  // compacted once the pass is over
    else
        all_.erase(it);
}

// --- controller ----------------------------------------------------------------------------------

void Animator::SetRuntimeAnimatorController(const AnimatorController* controller) {
    controller_ = controller;
    // Values set earlier are lost, including those recorded while there was no controller.
    params_.clear();
    if (controller != nullptr) {
        for (const AnimatorParameter& p : controller->parameters) {
            // The controller's order is kept because conditions refer to parameters by position.
            // Ensure adds undeclared ones at the end, so these positions stay valid.
            Param& q = params_.emplace_back(Param{p.name, p.hash, p.type});
            q.f = p.defaultFloat;
            q.i = p.defaultInt;
            q.b = p.defaultBool;
        }
    }
    // The old targets belong to the previous controller's curves; the next Advance, or a Play that
    // poses, looks them up again.
    bound_ = false;
    free_state_.clear();
    if (controller != nullptr)
        Enter(controller->defaultState, 0.0f);
    else
        state_ = -1;
}

void Animator::Rebind() {
    Bind();
}

void Animator::Bind() {
    bindings_.clear();
    binding_start_.clear();
    bound_ = true;
    if (controller_ == nullptr) return;
    for (const AnimatorState& s : controller_->states) {
        // Marks where this state's targets begin in the flat list. With states of 2 and 3 curves
        // the starts are 0 and 2, so the second state's last curve is at 2 + 2 = 4.
        binding_start_.push_back(bindings_.size());
        // An empty path means the animator's own object. A target that is null still takes a slot,
        // which keeps the numbering right, and ApplyPose skips it.
        for (const ClipCurve& curve : s.clip.curves)
            bindings_.push_back({curve.path.empty() ? transform() : transform()->Find(curve.path)});
    }
}

// Looks the targets up again even if an earlier Play did, so children added in between are found.
void Animator::Start() {
    Bind();
}

// --- parameters ----------------------------------------------------------------------------------

Animator::Param* Animator::Find(int32_t hash, AnimatorParameterType type) {
    // The type is part of the key: a Bool and a Trigger of the same name are two separate
    // parameters.
    for (Param& p : params_)
        if (p.hash == hash && p.type == type) return &p;
    return nullptr;
}

const Animator::Param* Animator::Find(int32_t hash, AnimatorParameterType type) const {
    for (const Param& p : params_)
        if (p.hash == hash && p.type == type) return &p;
    return nullptr;
}

void Animator::DeclareParameter(std::string_view name, AnimatorParameterType type) {
    Ensure(StringToHash(name), name, type);
}

// The reference points into params_, and adding another parameter may move the storage, so callers
// use it at once and do not keep it.
Animator::Param& Animator::Ensure(int32_t hash, std::string_view name, AnimatorParameterType type) {
    if (Param* p = Find(hash, type)) return *p;
    // A call by id has no name to show: the warning prints the hash in decimal and the stored name
    // stays empty.
    std::string label = name.empty() ? fmt::format("{}", hash) : std::string(name);
    // Only once per name: the value is recorded from now on, so a per-frame setter warns just once.
    if (controller_ != nullptr) Debug::LogWarning(fmt::format("Parameter '{}' does not exist.", label));
    return params_.emplace_back(Param{name.empty() ? std::string() : std::move(label), hash, type});
}

void Animator::SetBool(std::string_view name, bool value) {
    Ensure(StringToHash(name), name, AnimatorParameterType::Bool).b = value;
}
void Animator::SetBool(int32_t id, bool value) {
    Ensure(id, {}, AnimatorParameterType::Bool).b = value;
}
void Animator::SetFloat(std::string_view name, float value) {
    Ensure(StringToHash(name), name, AnimatorParameterType::Float).f = value;
}
void Animator::SetFloat(int32_t id, float value) {
    Ensure(id, {}, AnimatorParameterType::Float).f = value;
}
void Animator::SetInteger(std::string_view name, int32_t value) {
    Ensure(StringToHash(name), name, AnimatorParameterType::Int).i = value;
}
void Animator::SetInteger(int32_t id, int32_t value) {
    Ensure(id, {}, AnimatorParameterType::Int).i = value;
}

void Animator::SetTrigger(std::string_view name) {
    Param& p = Ensure(StringToHash(name), name, AnimatorParameterType::Trigger);
    p.b = true;
    // Counts the calls, not the transitions they cause: clearing the trigger leaves this number
    // alone.
    ++p.setCount;
}
void Animator::SetTrigger(int32_t id) {
    Param& p = Ensure(id, {}, AnimatorParameterType::Trigger);
    p.b = true;
    ++p.setCount;
}
void Animator::ResetTrigger(std::string_view name) {
    ResetTrigger(StringToHash(name));
}
void Animator::ResetTrigger(int32_t id) {
    // Uses Find and not Ensure, so clearing an unknown trigger neither records it nor logs a
    // warning.
    if (Param* p = Find(id, AnimatorParameterType::Trigger)) p->b = false;
}

bool Animator::GetBool(std::string_view name) const {
    return GetBool(StringToHash(name));
}
bool Animator::GetBool(int32_t id) const {
    // Reading never adds a parameter: an unknown one, or one of another type, reads as false here
    // and as 0 in the number getters.
    const Param* p = Find(id, AnimatorParameterType::Bool);
    return p != nullptr && p->b;
}
float Animator::GetFloat(std::string_view name) const {
    return GetFloat(StringToHash(name));
}
float Animator::GetFloat(int32_t id) const {
    const Param* p = Find(id, AnimatorParameterType::Float);
    return p != nullptr ? p->f : 0.0f;
}
int32_t Animator::GetInteger(std::string_view name) const {
    return GetInteger(StringToHash(name));
}
int32_t Animator::GetInteger(int32_t id) const {
    const Param* p = Find(id, AnimatorParameterType::Int);
    return p != nullptr ? p->i : 0;
}
bool Animator::IsTriggerSet(std::string_view name) const {
    const Param* p = Find(StringToHash(name), AnimatorParameterType::Trigger);
    return p != nullptr && p->b;
}
int Animator::TriggerCount(std::string_view name) const {
    const Param* p = Find(StringToHash(name), AnimatorParameterType::Trigger);
    return p != nullptr ? p->setCount : 0;
}

// --- states and playback -------------------------------------------------------------------------

void Animator::Enter(int state, float normalizedTime) {
    state_ = state;
    // time_ is in seconds while a controller is set: 0.5 of a 2 second state is stored as 1.0.
    time_ = normalizedTime * controller_->states[static_cast<size_t>(state)].length();
    // Makes the next Advance show this exact time before it starts counting.
    entered_this_frame_ = true;
    end_reported_ = false;
}

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    last_played_ = stateName;
    if (controller_ == nullptr) {
        if (normalizedTime == kKeepTime && free_state_ == stateName) return;
        free_state_ = stateName;
        // With no controller there is no length to scale by, so time_ holds the normalized value
        // itself and NormalizedTime returns it as it is.
        time_ = normalizedTime == kKeepTime ? 0.0f : normalizedTime;
        entered_this_frame_ = true;
        return;
    }
    Play(StringToHash(stateName), layer, normalizedTime);
}

void Animator::Play(int32_t stateHash, int layer, float normalizedTime) {
    if (controller_ == nullptr) {
        // A hash cannot be turned back into a name here, so its decimal digits serve as the state
        // name.
        Play(std::string_view(fmt::format("{}", stateHash)), layer, normalizedTime);
        return;
    }
    const int index = controller_->FindState(stateHash);
    if (index < 0) {
        // Keep what the caller asked for readable, even though nothing plays it.
        if (last_played_.empty() || AnimatorStringToHash(last_played_) != stateHash)
            last_played_ = fmt::format("{}", stateHash);
        Debug::LogWarning(fmt::format("Animator.Play: state '{}' could not be found on '{}'.", last_played_,
                                      gameObject()->name()));
        return;
    }
    last_played_ = controller_->states[static_cast<size_t>(index)].name;
    if (normalizedTime == kKeepTime) {
        // With kKeepTime a state that is already playing runs on undisturbed, while an explicit
        // time, even 0, enters it again.
        if (index == state_) return;
        normalizedTime = 0.0f;
    }
    Enter(index, normalizedTime);
    // At once, so that the pose holds before anything else this frame looks at it.
    if (isActiveAndEnabled()) {
        // Play can come before Start has looked up the targets.
        if (!bound_) Bind();
        ApplyPose();
    }
}

float Animator::NormalizedTime() const {
    if (controller_ == nullptr || state_ < 0) return time_;
    // Not wrapped for loops: 5 seconds into a 2 second state gives 2.5.
    return time_ / controller_->states[static_cast<size_t>(state_)].length();
}

// The layer has no effect on the answer, just as in Play.
AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    info.normalizedTime = NormalizedTime();
    if (controller_ != nullptr && state_ >= 0) {
        const AnimatorState& s = controller_->states[static_cast<size_t>(state_)];
        info.shortNameHash = s.nameHash;
        info.fullPathHash = s.fullPathHash;
        info.length = s.length();
        info.speed = s.speed;
        info.loop = s.hasClip && s.clip.loop;
    } else if (!free_state_.empty()) {
        info.shortNameHash = AnimatorStringToHash(free_state_);
        info.fullPathHash = AnimatorStringToHash(kLayerPrefix, free_state_);
    }
    return info;
}

const std::string& Animator::currentStateName() const {
    if (controller_ != nullptr && state_ >= 0) return controller_->states[static_cast<size_t>(state_)].name;
    return free_state_;
}

// --- frame pass ----------------------------------------------------------------------------------

bool Animator::Holds(const AnimatorCondition& c) const {
    const Param& p = params_[static_cast<size_t>(c.parameter)];
    const bool isInt = p.type == AnimatorParameterType::Int;
    switch (c.mode) {
        case AnimatorConditionMode::If:
            return p.b;
        case AnimatorConditionMode::IfNot:
            return !p.b;
        case AnimatorConditionMode::Greater:
            return isInt ? static_cast<float>(p.i) > c.threshold : p.f > c.threshold;
        case AnimatorConditionMode::Less:
            return isInt ? static_cast<float>(p.i) < c.threshold : p.f < c.threshold;
        case AnimatorConditionMode::Equals:
            // The threshold loses its fraction and the integer field is compared, so a threshold
            // of 2.7 tests for 2.
            return p.i == static_cast<int32_t>(c.threshold);
        case AnimatorConditionMode::NotEqual:
            return p.i != static_cast<int32_t>(c.threshold);
    }
    return false;
}

bool Animator::CanTake(const AnimatorTransition& t, float normalizedTime) const {
    if (t.from == AnimatorTransition::kAnyState) {
        // Without this, a transition from any state would restart its own target on every pass for
        // as long as its conditions hold.
        if (t.to == state_ && !t.canTransitionToSelf) return false;
    } else if (t.from != state_) {
        return false;
    }
    // The time is not wrapped, so a looping state that has once passed an exit time of 0.9 still
    // meets it at 1.2.
    if (t.hasExitTime && normalizedTime < t.exitTime) return false;
    // Every condition must hold; with none, the exit time alone decides.
    for (const AnimatorCondition& c : t.conditions)
        if (!Holds(c)) return false;
    return true;
}

void Animator::ApplyPose() {
    if (controller_ == nullptr || state_ < 0) return;
    const AnimatorState& s = controller_->states[static_cast<size_t>(state_)];
    if (!s.hasClip) return;
    const float length = s.clip.length;
    // Loops wrap and other clips hold their last moment: at 5 seconds a 2 second clip is sampled
    // at 1 when it loops and at 2 when it does not. An empty length is sampled at 0 and never
    // reaches Repeat.
    const float t = length <= 0.0f
                        ? 0.0f
                        : (s.clip.loop ? Mathf::Repeat(time_, length) : Mathf::Clamp(time_, 0.0f, length));
    const size_t first = binding_start_[static_cast<size_t>(state_)];
    for (size_t k = 0; k < s.clip.curves.size(); ++k) {
        Transform* target = bindings_[first + k].target.Get();
        // The target was missing at the bind or has been destroyed since; the other curves still
        // apply.
        if (target == nullptr) continue;
        const ClipCurve& curve = s.clip.curves[k];
        const Vector3 v = curve.Sample(t);
        GameObject& go = *target->gameObject();
        switch (curve.property) {
            case ClipProperty::Position:
                target->SetLocalPosition(v);
                break;
            case ClipProperty::Rotation:
                target->SetLocalEulerAngles(v);
                break;
            case ClipProperty::Scale:
                target->SetLocalScale(v);
                break;
            case ClipProperty::AnchoredPosition:
                if (RectTransform* rt = go.GetComponent<RectTransform>()) rt->SetAnchoredPosition({v.x, v.y});
                break;
            case ClipProperty::Alpha:
                // A canvas group comes first; without one, only the alpha of the graphic changes
                // and its other colour channels stay.
                if (CanvasGroup* group = go.GetComponent<CanvasGroup>()) {
                    group->SetAlpha(v.x);
                } else if (Graphic* graphic = go.GetComponent<Graphic>()) {
                    Color c = graphic->color();
                    c.a = v.x;
                    graphic->SetColor(c);
                }
                break;
            case ClipProperty::Active:
                // Any sample other than 0 means active, and SetActive is called only when the
                // state really changes.
                if (go.activeSelf() != (v.x != 0.0f)) go.SetActive(v.x != 0.0f);
                break;
        }
    }
}

void Animator::Advance(float dt) {
    if (!bound_) Bind();
    // Read and cleared before anything else, so a Play made by a clipEnded listener below can set
    // the flag again for the next pass.
    const bool entered = entered_this_frame_;
    entered_this_frame_ = false;
    if (controller_ == nullptr) {
        if (!entered) time_ += dt * speed_;
        return;
    }
    const AnimatorState& s = controller_->states[static_cast<size_t>(state_)];
    // A state entered since the last pass shows its starting pose this frame.
    if (!entered) time_ += dt * speed_ * s.speed;
    if (s.hasClip && !s.clip.loop && !end_reported_ && time_ >= s.length()) {
        // Set before the listeners run: if one of them plays a state, Enter clears the flag and
        // that state's end can be reported too. Setting it afterwards would silence the new state.
        end_reported_ = true;
        clipEnded.Invoke(s.name);
        // A listener may have removed the controller or disabled this animator. It may also have
        // changed the controller, so s is not used after the call.
        if (controller_ == nullptr || !isActiveAndEnabled()) return;
    }
    const float normalized = NormalizedTime();
    const AnimatorTransition* taken = nullptr;
    // The first pass looks only at transitions from any state and the second at those from the
    // current one, so the former win wherever they stand in the list. Within a pass the first
    // match wins.
    for (int pass = 0; pass < 2 && taken == nullptr; ++pass) {
        for (const AnimatorTransition& t : controller_->transitions) {
            if ((t.from == AnimatorTransition::kAnyState) != (pass == 0)) continue;
            if (CanTake(t, normalized)) {
                taken = &t;
                break;
            }
        }
    }
    if (taken != nullptr) {
        // The state being left shows where it got to, so nothing it alone animates stops short.
        ApplyPose();
        // Only the triggers this transition tests are used up; others stay set until a transition
        // takes them or ResetTrigger clears them.
        for (const AnimatorCondition& c : taken->conditions) {
            Param& p = params_[static_cast<size_t>(c.parameter)];
            if (p.type == AnimatorParameterType::Trigger) p.b = false;
        }
        // Time past the exit point is not carried over: the new state starts at 0.
        Enter(taken->to, 0.0f);
        entered_this_frame_ = false;  // this pass shows the new state's start; the next one advances it
    }
    ApplyPose();
}

void Animator::AdvanceAll(float dt) {
    ++walking_;
    // Animators created during the pass are added after this count and wait for the next one.
    // Access is by index because adding may move the list's storage.
    const size_t count = all_.size();
    for (size_t i = 0; i < count; ++i) {
        Animator* a = all_[i];
        // A null entry is an animator destroyed during this pass.
        if (a == nullptr || !a->isActiveAndEnabled()) continue;
        try {
            a->Advance(dt);
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
    }
    // Passes can nest, so only the outermost one removes the null entries.
    if (--walking_ == 0) std::erase(all_, nullptr);
}

namespace animation {

void Install() {
    // Install may be called more than once; this flag keeps the loader from being registered
    // again.
    static bool loader_registered = false;
    if (!loader_registered) {
        AnimatorController::RegisterLoader();
        loader_registered = true;
    }
    static int hook = 0;
    // Poses are written before the late updates, so code running there sees this frame's
    // positions.
    Engine::Instance().AddHookOnce(hook, FramePhase::BeforeLateUpdate,
                                   [](float dt) { Animator::AdvanceAll(dt); });
}

}  // namespace animation
}  // namespace engine
