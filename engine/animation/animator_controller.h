// AnimatorController: an animator's data, shared by every animator that plays it: parameters, states
// (each with an optional clip of key frames on named children) and the transitions between states.
// Transitions are instant: a state is entered at its start and its clip applies from that frame.
//
// Content file content/animators/<name>.json (the // remarks are not part of it):
//
//   {
//     "parameters": [ {"name": "isShown", "type": "bool", "default": false},
//                     {"name": "Tick", "type": "trigger"},
//                     {"name": "x_movement", "type": "float"}, {"name": "tier", "type": "int", "default": 2}
//                     ],
//     "defaultState": "Hidden",                      // optional; the first state otherwise
//     "states": [
//       {"name": "Hidden", "speed": 1,               // speed optional, 1
//        "clip": {"length": 0.25, "loop": false,     // length optional: the last key's time
//                 "curves": [ {"path": "Panel", "property": "alpha", "keys": [[0, 1], [0.25, 0]]},
//                             {"path": "Beam", "property": "position", "keys": [[0, 0, 0, 0], [1, 0, 2, 0]]},
//                             {"path": "", "property": "active", "keys": [[0.25, 0]]} ]}},
//       {"name": "Shown"}                            // no clip: a pose-less state one second long
//     ],
//     "transitions": [
//       {"from": "Hidden", "to": "Shown", "conditions": [{"parameter": "isShown", "mode": "if"}]},
//       {"from": "*", "to": "Hidden", "conditions": [{"parameter": "Tick", "mode": "if"}],
//        "canTransitionToSelf": false},             // "*": from any state; checked before the others
//       {"from": "Shown", "to": "Hidden", "exitTime": 1.0}
//     ]
//   }
//
// Parameter types: "float", "int", "bool", "trigger" ("default" optional: 0 / false).
// Curve paths are '/'-separated names below the animator's object ("" is the object itself).
// Properties and their key values after the time: "position", "rotation" (Euler degrees), "scale"
// (local, three numbers); "anchoredPosition" (a RectTransform's, two numbers); "alpha" (the target's
// CanvasGroup, else its Graphic's colour, one number); "active" (one number, non-zero = active).
// Keys are in time order; values are joined linearly and held before the first key and after the
// last; "active" steps at each key. A looping clip wraps its time; otherwise it holds its last pose.
// Condition modes: bool "if" / "ifNot"; trigger "if" (the trigger is used up when the transition
// fires); float "greater" / "less"; int "greater" / "less" / "equals" / "notEqual"; float and int
// modes take "threshold". "exitTime" (normalized time of the state) makes a transition wait until
// the state has run that far; a transition needs conditions, an exit time or both. The first
// transition whose conditions hold fires, at most one per frame; that frame the state left shows the
// pose it reached, then the new state its first. What a state does not animate keeps its value.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/vector.h"

namespace engine {

// The animator's name hash (FNV-1a); the same text always gives the same number.
int32_t AnimatorStringToHash(std::string_view name);
// The hash of prefix + name, without joining them.
int32_t AnimatorStringToHash(std::string_view prefix, std::string_view name);

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    int32_t hash = 0;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0.0f;
    int32_t defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    int parameter = 0;  // index into the controller's parameters
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;  // state index
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 0.0f;
    bool canTransitionToSelf = false;  // any-state transitions only
};

enum class ClipProperty { Position, Rotation, Scale, AnchoredPosition, Alpha, Active };

struct ClipKey {
    float time = 0.0f;
    Vector3 value{0.0f};  // scalars in x, two-number values in x and y
};

struct ClipCurve {
    std::string path;
    ClipProperty property = ClipProperty::Position;
    std::vector<ClipKey> keys;

    // The value at a time within the clip.
    Vector3 Sample(float time) const;
};

struct AnimationClip {
    float length = 0.0f;
    bool loop = false;
    std::vector<ClipCurve> curves;
};

struct AnimatorState {
    std::string name;
    int32_t nameHash = 0;      // of the name
    int32_t fullPathHash = 0;  // of "Base Layer.<name>"
    float speed = 1.0f;
    bool hasClip = false;
    AnimationClip clip;

    // Seconds per unit of normalized time: the clip's length, or one second without a clip or with an
    // empty one.
    float length() const { return hasClip && clip.length > 0.0f ? clip.length : 1.0f; }
};

class AnimatorController {
public:
    // Reads the format above; errors (engine::JsonError) name the field. `source` names the file in
    // messages when known.
    static std::unique_ptr<AnimatorController> FromJson(const nlohmann::json& data, std::string name,
                                                        std::string source = {});
    // Makes Assets::Load<AnimatorController>(name) read content/animators/<name>.json.
    static void RegisterLoader();

    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    int defaultState = 0;

    // Indices, or -1. A state is found by its name hash or its full path hash.
    int FindState(int32_t hash) const;
    int FindParameter(int32_t hash, AnimatorParameterType type) const;
};

}  // namespace engine
