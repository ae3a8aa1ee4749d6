// How far a screenshot is from its golden picture: pixels whose channels differ by more than a small
// step count as off, and the picture matches while few enough pixels are off. Drivers, fonts and
// rounding move edges by a shade; a changed screen moves whole areas.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orvex::golden {

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4
};

struct Tolerance {
    int channelStep = 24;        // a channel may differ by this much and the pixel still counts as equal
    double offFraction = 0.005;  // of all pixels
};

struct Difference {
    bool sameSize = false;
    size_t offPixels = 0;
    size_t totalPixels = 0;
    int largestStep = 0;

    bool Matches(const Tolerance& tolerance) const {
        return sameSize &&
               static_cast<double>(offPixels) <= tolerance.offFraction * static_cast<double>(totalPixels);
    }
    std::string Describe() const;
};

Difference Compare(const Picture& shot, const Picture& golden, const Tolerance& tolerance);

}  // namespace orvex::golden
