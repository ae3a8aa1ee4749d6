/*
 * Copies a texture's pixels, row order reversed, into a temporary RGBA buffer and hands it to
 * stb_image_write, which encodes and writes the file.
 */
#include "engine/media/png.h"

#include <cstring>
#include <vector>

// The writer is compiled into this unit alone (static), apart from the desktop back end's own copy.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

bool WritePng(const std::filesystem::path& path, const Texture2D& picture) {
    const int width = picture.width(), height = picture.height();
    if (width <= 0 || height <= 0) return false;
    const std::vector<Color32>& pixels = picture.pixels();
    std::vector<uint8_t> rows(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    const size_t row = static_cast<size_t>(width) * 4;
    // The last source row lands first: with height 3, y = 0 is copied to row 2 and y = 2 to row 0.
    // Each Color32 goes over as four raw bytes, so its memory layout must stay R, G, B, A.
    for (int y = 0; y < height; ++y)
        std::memcpy(rows.data() + static_cast<size_t>(height - 1 - y) * row,
                    reinterpret_cast<const uint8_t*>(pixels.data()) + static_cast<size_t>(y) * row, row);
    return stbi_write_png(path.string().c_str(), width, height, 4, rows.data(), static_cast<int>(row)) != 0;
}

}  // namespace engine
