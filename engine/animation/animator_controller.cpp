/*
 * Builds an AnimatorController from JSON and answers the lookups and curve samples made on it
 * while it plays. Parameters are read first, then states, then transitions, because a transition
 * stores indices into the two lists before it. A field that breaks a rule ends the read through
 * Fail, so a controller that is returned has valid indices, at least one key per curve and modes
 * that fit their parameters.
 */
#include "engine/animation/animator_controller.h"

#include <fmt/format.h>

#include "engine/assets/assets.h"
#include "engine/storage/json.h"

namespace engine {

namespace {
// Takes the running hash, so calls can be chained: feeding a prefix and then a name gives the same
// number as feeding the joined text. The bytes are read as unsigned, so characters above 127 hash
// alike on each platform, and the unsigned multiplication wraps by definition.
uint32_t Fnv(uint32_t h, std::string_view text) {
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}
}  // namespace

int32_t AnimatorStringToHash(std::string_view name) {
    return static_cast<int32_t>(Fnv(2166136261u, name));
}

// "Base Layer." followed by "Spin" hashes like "Base Layer.Spin", with no joined string built.
int32_t AnimatorStringToHash(std::string_view prefix, std::string_view name) {
    return static_cast<int32_t>(Fnv(Fnv(2166136261u, prefix), name));
}

// Times outside the keys hold the nearest end. Past those checks the time lies strictly between
// the first and last key, so the search starts at 1 and stops before running off the list. With y
// keys of 0 at time 0 and 4 at time 1, time 0.25 gives 1.
Vector3 ClipCurve::Sample(float time) const {
    if (keys.empty()) return Vector3(0.0f);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // Curves have a handful of keys; a linear search is the cheapest.
    size_t i = 1;
    while (keys[i].time < time) ++i;
    const ClipKey& a = keys[i - 1];
    const ClipKey& b = keys[i];
    // The search stops at the first key not earlier than the time, so a time exactly on a key has
    // that key as b and must already return its value.
    if (property == ClipProperty::Active) return time < b.time ? a.value : b.value;
    const float span = b.time - a.time;
    const float t = span > 0.0f ? (time - a.time) / span : 1.0f;
    // Two keys may share a time, which makes a jump: at that time the first of the pair is
    // returned, just after it the blend starts from the second.
    return a.value + (b.value - a.value) * t;
}

namespace {

// How many numbers follow the time in a key. The switch covers each enumerator; the last return
// serves only a value outside the enum.
int ValueCount(ClipProperty p) {
    switch (p) {
        case ClipProperty::Position:
        case ClipProperty::Rotation:
        case ClipProperty::Scale:
            return 3;
        case ClipProperty::AnchoredPosition:
            return 2;
        case ClipProperty::Alpha:
        case ClipProperty::Active:
            return 1;
    }
    return 1;
}

AnimationClip ReadClip(const JsonView& v) {
    AnimationClip clip;
    clip.loop = v.Bool("loop", false);
    // The latest key time over all curves, used as the length when none is given. A single key at
    // 0 gives length 0, which AnimatorState::length() turns into one second.
    float lastKey = 0.0f;
    const JsonView curves = v.Member("curves");
    for (size_t c = 0; c < curves.Size(); ++c) {
        const JsonView cv = curves.Element(c);
        ClipCurve curve;
        curve.path = cv.String("path", "");
        curve.property =
            cv.Enum<ClipProperty>("property", {{"position", ClipProperty::Position},
                                               {"rotation", ClipProperty::Rotation},
                                               {"scale", ClipProperty::Scale},
                                               {"anchoredPosition", ClipProperty::AnchoredPosition},
                                               {"alpha", ClipProperty::Alpha},
                                               {"active", ClipProperty::Active}});
        const int count = ValueCount(curve.property);
        const JsonView keys = cv.Member("keys");
        // Checked here because the reads of keys.back() below and in Sample need a key to exist.
        if (keys.Size() == 0) keys.Fail("a curve needs at least one key");
        for (size_t k = 0; k < keys.Size(); ++k) {
            const JsonView kv = keys.Element(k);
            // The time comes first, so a scale key has four numbers and an alpha key two.
            if (kv.Size() != static_cast<size_t>(count + 1))
                kv.Fail(fmt::format("expected the time and {} value{}", count, count == 1 ? "" : "s"));
            ClipKey key;
            key.time = kv.Element(0).AsFloat();
            // Components the property does not use stay 0.
            for (int i = 0; i < count; ++i) key.value[i] = kv.Element(static_cast<size_t>(i + 1)).AsFloat();
            // Equal times pass; only a step backwards is refused, since Sample searches in order.
            if (!curve.keys.empty() && key.time < curve.keys.back().time)
                kv.Fail("keys must be in time order");
            curve.keys.push_back(key);
        }
        lastKey = std::max(lastKey, curve.keys.back().time);
        clip.curves.push_back(std::move(curve));
    }
    clip.length = v.Float("length", lastKey);
    // lastKey starts at 0 and never falls, so only a length written in the file can be negative
    // and the field named here exists.
    if (clip.length < 0.0f) v.Member("length").Fail("must not be negative");
    return clip;
}

// Fail does not return, so no value is needed after it. The view is the string itself, which lets
// the error name the field that holds the bad reference.
int StateIndex(const AnimatorController& c, const JsonView& v) {
    const std::string name = v.AsString();
    for (size_t i = 0; i < c.states.size(); ++i)
        if (c.states[i].name == name) return static_cast<int>(i);
    v.Fail(fmt::format("no state named '{}'", name));
}

// Needs the controller's parameters to be complete, since the name is turned into an index into
// them.
AnimatorCondition ReadCondition(const AnimatorController& c, const JsonView& v) {
    AnimatorCondition cond;
    const JsonView param = v.Member("parameter");
    const std::string name = param.AsString();
    cond.parameter = -1;
    // The loop needs no early stop, as FromJson refuses a second parameter of the same name.
    for (size_t i = 0; i < c.parameters.size(); ++i)
        if (c.parameters[i].name == name) cond.parameter = static_cast<int>(i);
    if (cond.parameter < 0) param.Fail(fmt::format("no parameter named '{}'", name));
    const JsonView mode = v.Member("mode");
    cond.mode = mode.AsEnum<AnimatorConditionMode>({{"if", AnimatorConditionMode::If},
                                                    {"ifNot", AnimatorConditionMode::IfNot},
                                                    {"greater", AnimatorConditionMode::Greater},
                                                    {"less", AnimatorConditionMode::Less},
                                                    {"equals", AnimatorConditionMode::Equals},
                                                    {"notEqual", AnimatorConditionMode::NotEqual}});
    const AnimatorParameterType type = c.parameters[static_cast<size_t>(cond.parameter)].type;
    bool fits = false;
    switch (type) {
        case AnimatorParameterType::Bool:
            fits = cond.mode == AnimatorConditionMode::If || cond.mode == AnimatorConditionMode::IfNot;
            break;
        case AnimatorParameterType::Trigger:
            fits = cond.mode == AnimatorConditionMode::If;
            break;
        case AnimatorParameterType::Float:
            fits = cond.mode == AnimatorConditionMode::Greater || cond.mode == AnimatorConditionMode::Less;
            break;
        case AnimatorParameterType::Int:
            fits = cond.mode != AnimatorConditionMode::If && cond.mode != AnimatorConditionMode::IfNot;
            break;
    }
    if (!fits) mode.Fail(fmt::format("mode does not fit the parameter '{}'", name));
    // Numeric modes must state a threshold; for bools and triggers it is not read and stays 0.
    if (type == AnimatorParameterType::Float || type == AnimatorParameterType::Int)
        cond.threshold = v.Float("threshold");
    return cond;
}

}  // namespace

std::unique_ptr<AnimatorController> AnimatorController::FromJson(const nlohmann::json& data, std::string name,
                                                                 std::string source) {
    auto c = std::make_unique<AnimatorController>();
    c->name = std::move(name);
    const JsonView root(data, std::move(source));

    if (root.Has("parameters")) {
        const JsonView params = root.Member("parameters");
        for (size_t i = 0; i < params.Size(); ++i) {
            const JsonView pv = params.Element(i);
            AnimatorParameter p;
            p.name = pv.String("name");
            p.hash = AnimatorStringToHash(p.name);
            p.type = pv.Enum<AnimatorParameterType>("type", {{"float", AnimatorParameterType::Float},
                                                             {"int", AnimatorParameterType::Int},
                                                             {"bool", AnimatorParameterType::Bool},
                                                             {"trigger", AnimatorParameterType::Trigger}});
            // Names alone are compared, so one name with two types is refused as well.
            for (const AnimatorParameter& other : c->parameters)
                if (other.name == p.name) pv.Member("name").Fail(fmt::format("parameter '{}' twice", p.name));
            switch (p.type) {
                case AnimatorParameterType::Float:
                    p.defaultFloat = pv.Float("default", 0.0f);
                    break;
                case AnimatorParameterType::Int:
                    p.defaultInt = pv.Int("default", 0);
                    break;
                case AnimatorParameterType::Bool:
                    p.defaultBool = pv.Bool("default", false);
                    break;
                // A trigger starts unset, and a default written for it is not read.
                case AnimatorParameterType::Trigger:
                    break;
            }
            c->parameters.push_back(std::move(p));
        }
    }

    const JsonView states = root.Member("states");
    // One state at least also makes index 0 valid as the fallback default state below.
    if (states.Size() == 0) states.Fail("a controller needs at least one state");
    for (size_t i = 0; i < states.Size(); ++i) {
        const JsonView sv = states.Element(i);
        AnimatorState s;
        s.name = sv.String("name");
        for (const AnimatorState& other : c->states)
            if (other.name == s.name) sv.Member("name").Fail(fmt::format("state '{}' twice", s.name));
        s.nameHash = AnimatorStringToHash(s.name);
        s.fullPathHash = AnimatorStringToHash("Base Layer.", s.name);
        s.speed = sv.Float("speed", 1.0f);
        if (sv.Has("clip")) {
            s.hasClip = true;
            s.clip = ReadClip(sv.Member("clip"));
        }
        c->states.push_back(std::move(s));
    }
    // Looked up only after the whole list is read, so the default may be any state in it.
    c->defaultState = root.Has("defaultState") ? StateIndex(*c, root.Member("defaultState")) : 0;

    if (root.Has("transitions")) {
        const JsonView transitions = root.Member("transitions");
        for (size_t i = 0; i < transitions.Size(); ++i) {
            const JsonView tv = transitions.Element(i);
            AnimatorTransition t;
            const JsonView from = tv.Member("from");
            // The star is tested before the names, so a state named "*" could not be given as a
            // source.
            t.from = from.AsString() == "*" ? AnimatorTransition::kAnyState : StateIndex(*c, from);
            t.to = StateIndex(*c, tv.Member("to"));
            if (tv.Has("conditions")) {
                const JsonView conds = tv.Member("conditions");
                for (size_t k = 0; k < conds.Size(); ++k)
                    t.conditions.push_back(ReadCondition(*c, conds.Element(k)));
            }
            // Presence decides, not the value: an exit time of 0 still counts as one.
            t.hasExitTime = tv.Has("exitTime");
            if (t.hasExitTime) t.exitTime = tv.Float("exitTime");
            // Neither would fire on every frame for ever.
            if (t.conditions.empty() && !t.hasExitTime)
                tv.Fail("a transition needs conditions or an exit time");
            t.canTransitionToSelf = tv.Bool("canTransitionToSelf", false);
            c->transitions.push_back(std::move(t));
        }
    }
    return c;
}

void AnimatorController::RegisterLoader() {
    Assets::RegisterLoader<AnimatorController>(
        "animators",
        [](const nlohmann::json& data, const std::string& name) { return FromJson(data, name); });
}

// Accepts either hash, and the first match in file order wins.
int AnimatorController::FindState(int32_t hash) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].nameHash == hash || states[i].fullPathHash == hash) return static_cast<int>(i);
    return -1;
}

// The type must match too: a bool "isShown" is not found when asked for as a float.
int AnimatorController::FindParameter(int32_t hash, AnimatorParameterType type) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].hash == hash && parameters[i].type == type) return static_cast<int>(i);
    return -1;
}

}  // namespace engine
