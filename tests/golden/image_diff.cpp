/*
 * Compares two RGBA pictures byte by byte and counts the pixels that stray beyond a tolerance. A
 * size mismatch ends the comparison early, and the counts then serve both the verdict and the
 * printed text.
 */
#include "tests/golden/image_diff.h"

#include <cstdlib>

namespace orvex::golden {

std::string Difference::Describe() const {
    if (!sameSize) return "the pictures differ in size";
    return std::to_string(offPixels) + " of " + std::to_string(totalPixels) +
           " pixels off (largest channel step " + std::to_string(largestStep) + ")";
}

Difference Compare(const Picture& shot, const Picture& golden, const Tolerance& tolerance) {
    Difference d;
    // Equal dimensions are not enough: the data must also hold four bytes for each pixel, because
    // the loop below indexes both vectors alike.
    d.sameSize = shot.width == golden.width && shot.height == golden.height &&
                 shot.rgba.size() == golden.rgba.size() &&
                 shot.rgba.size() == static_cast<size_t>(shot.width) * static_cast<size_t>(shot.height) * 4;
    if (!d.sameSize) return d;
    d.totalPixels = shot.rgba.size() / 4;
    for (size_t p = 0; p < d.totalPixels; ++p) {
        int step = 0;
        // The worst channel, alpha included, speaks for the pixel.
        for (size_t c = 0; c < 4; ++c) {
            const int delta = std::abs(int(shot.rgba[p * 4 + c]) - int(golden.rgba[p * 4 + c]));
            if (delta > step) step = delta;
        }
        if (step > d.largestStep) d.largestStep = step;
        if (step > tolerance.channelStep) ++d.offPixels;
    }
    return d;
}

}  // namespace orvex::golden
