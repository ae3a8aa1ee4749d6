// Tolerant comparisons of vectors and rotations for the maths tests.
#pragma once

#include "engine/testing/tests_only.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/quaternion.h"

namespace engine::testing {

// The tolerance bounds the length of the difference, not each component: an error of 8e-6 on all
// three axes is about 1.39e-5 long and fails the default.
inline ::testing::AssertionResult Near(Vector3 actual, Vector3 expected, float tolerance = 1e-5f) {
    // A NaN in either vector makes this comparison false, so it ends in the failure below.
    if (glm::length(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not near (" << expected.x
           << ", " << expected.y << ", " << expected.z << ")";
}

// q and -q are the same rotation.
inline ::testing::AssertionResult SameRotation(Quaternion actual, Quaternion expected,
                                               float tolerance = 1e-5f) {
    // For unit quaternions the dot product is the cosine of half the angle between them, so the
    // default tolerance admits about 0.009 radians.
    if (1.0f - std::fabs(glm::dot(actual, expected)) <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(w " << actual.w << ", " << actual.x << ", " << actual.y << ", "
                                         << actual.z << ") is not the rotation (w " << expected.w << ", "
                                         << expected.x << ", " << expected.y << ", " << expected.z << ")";
}

}  // namespace engine::testing
