// png_compare SHOT GOLDEN: exits 0 when the screenshot matches its golden picture within the tolerance,
// 1 when it does not, 2 when a picture cannot be read.
#include <cstdio>
#include <string>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>

#include "tests/golden/image_diff.h"

namespace {

bool Load(const char* path, orvex::golden::Picture& out) {
    int channels = 0;
    unsigned char* data = stbi_load(path, &out.width, &out.height, &channels, 4);
    if (data == nullptr) return false;
    out.rgba.assign(data, data + static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4);
    stbi_image_free(data);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: png_compare SHOT GOLDEN\n");
        return 2;
    }
    orvex::golden::Picture shot, golden;
    for (auto [path, picture] : {std::pair{argv[1], &shot}, std::pair{argv[2], &golden}}) {
        if (!Load(path, *picture)) {
            std::fprintf(stderr, "png_compare: cannot read %s\n", path);
            return 2;
        }
    }
    const orvex::golden::Tolerance tolerance;
    const orvex::golden::Difference d = orvex::golden::Compare(shot, golden, tolerance);
    std::printf("%s: %s\n", argv[2], d.Describe().c_str());
    return d.Matches(tolerance) ? 0 : 1;
}
