/*
 * Stores pixels row by row as 8-bit colours, at index y * width + x, and converts them to and from
 * float colours on the way. Reads outside a Texture2D follow its wrap mode, while writes outside
 * are dropped. ReadPixels takes its source from whichever render texture is active. Sizes are
 * raised to at least 1, so Wrap never divides by zero.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <cmath>

namespace engine {

Color32 Color32::From(const Color& c) {
    // Clamping comes first, as a value outside 0..1 would not fit in a byte. 0.5 becomes 127.5 and
    // rounds to 128.
    auto q = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

Color Color32::ToColor() const {
    return Color(r, g, b, a) / 255.0f;
}

// --- Texture2D -----------------------------------------------------------------------------------------

Texture2D::Texture2D(int width, int height, TextureFormat format, bool)
    : Texture(std::max(1, width), std::max(1, height)), format_(format) {
    pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
}

int Texture2D::Wrap(int v, int size) const {
    if (wrapMode == TextureWrapMode::Clamp) return std::clamp(v, 0, size - 1);
    const int m = v % size;
    // The remainder keeps the sign of v: with size 4, -1 % 4 is -1, which becomes pixel 3.
    return m < 0 ? m + size : m;
}

Color Texture2D::GetPixel(int x, int y) const {
    const size_t i = static_cast<size_t>(Wrap(y, height_)) * static_cast<size_t>(width_) +
                     static_cast<size_t>(Wrap(x, width_));
    return pixels_[i].ToColor();
}

void Texture2D::SetPixel(int x, int y, const Color& color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Color32 c = Color32::From(color);
    if (format_ == TextureFormat::RGB24) c.a = 255;
    pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = c;
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    // Pixel centres sit at (i + 0.5) / size.
    const float fx = u * static_cast<float>(width_) - 0.5f;
    const float fy = v * static_cast<float>(height_) - 0.5f;
    // Floor, not a cast, so that positions left of the first centre go down to -1. With width 4
    // and u = 0, fx is -0.5: Repeat then blends pixels 3 and 0 half and half.
    const float x0f = std::floor(fx), y0f = std::floor(fy);
    const float tx = fx - x0f, ty = fy - y0f;
    const int x0 = static_cast<int>(x0f), y0 = static_cast<int>(y0f);
    const Color c00 = GetPixel(x0, y0), c10 = GetPixel(x0 + 1, y0);
    const Color c01 = GetPixel(x0, y0 + 1), c11 = GetPixel(x0 + 1, y0 + 1);
    return (c00 * (1.0f - tx) + c10 * tx) * (1.0f - ty) + (c01 * (1.0f - tx) + c11 * tx) * ty;
}

void Texture2D::ReadPixels(const Rect& source, int destX, int destY) {
    RenderTexture* rt = RenderTexture::active();
    const int sx = static_cast<int>(source.x), sy = static_cast<int>(source.y);
    const int w = static_cast<int>(source.width), h = static_cast<int>(source.height);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int tx = destX + x, ty = destY + y;
            if (tx < 0 || ty < 0 || tx >= width_ || ty >= height_) continue;
            // Opaque black stands wherever there is no active target, no drawn pixels or no such
            // source pixel. HasPixels is asked first because pixels() would allocate a buffer.
            Color32 c{0, 0, 0, 255};
            const int rx = sx + x, ry = sy + y;
            if (rt != nullptr && rt->HasPixels() && rx >= 0 && ry >= 0 && rx < rt->width() &&
                ry < rt->height())
                c = rt->pixels()[static_cast<size_t>(ry) * static_cast<size_t>(rt->width()) +
                                 static_cast<size_t>(rx)];
            if (format_ == TextureFormat::RGB24) c.a = 255;
            pixels_[static_cast<size_t>(ty) * static_cast<size_t>(width_) + static_cast<size_t>(tx)] = c;
        }
}

// --- RenderTexture -------------------------------------------------------------------------------------

RenderTexture::RenderTexture(int width, int height, int depth)
    : RenderTexture(RenderTextureDescriptor{width, height, depth, 1}) {}

RenderTexture::RenderTexture(const RenderTextureDescriptor& descriptor)
    : Texture(std::max(1, descriptor.width), std::max(1, descriptor.height)), descriptor_(descriptor) {
    // The descriptor takes the raised sizes, so it agrees with width() and height().
    descriptor_.width = width_;
    descriptor_.height = height_;
}

RenderTexture::~RenderTexture() {
    // active_ does not own its target, so it must not be left pointing at a destroyed one.
    if (active_ == this) active_ = nullptr;
}

bool RenderTexture::Create() {
    created_ = true;
    return true;
}

void RenderTexture::Release() {
    created_ = false;
    pixels_.clear();
    // clear() alone keeps the memory reserved; this asks for it to be given back.
    pixels_.shrink_to_fit();
}

std::vector<Color32>& RenderTexture::pixels() {
    // After Release the next call starts again with a full black buffer.
    if (pixels_.empty())
        pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), Color32{0, 0, 0, 255});
    return pixels_;
}

}  // namespace engine
