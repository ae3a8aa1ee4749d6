// Animation curves: key frames joined by cubic Hermite segments, held flat before the first key and
// after the last. Fields are public and plain so content files and prefabs can fill them.
#pragma once

#include <vector>

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    // Slopes (value per unit of time) arriving at and leaving the key. An infinite slope on either
    // side of a segment holds the earlier key's value across it (a step).
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // The keys are sorted by time.
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // A straight line between the two keys.
    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    // A flat line of the one value between the two times.
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    // 0 for a curve without keys. Expects keys sorted by time, as the constructor leaves them.
    float Evaluate(float time) const;

    std::vector<Keyframe> keys;
};

}  // namespace engine
