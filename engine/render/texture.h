// Textures: the Texture base (size, wrap and filter modes), Texture2D (pixels the game writes
// and samples) and RenderTexture (an offscreen target cameras draw into).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/rect.h"
#include "engine/math/vector.h"

namespace engine {

// 8-bit RGBA, the storage of texture pixels.
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    static Color32 From(const Color& c);
    Color ToColor() const;
    bool operator==(const Color32&) const = default;
};

enum class TextureWrapMode { Repeat, Clamp };
enum class FilterMode { Point, Bilinear };
enum class TextureFormat { RGBA32, RGB24 };

class Texture {
public:
    virtual ~Texture() = default;
    int width() const { return width_; }
    int height() const { return height_; }
    std::string name;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;
    FilterMode filterMode = FilterMode::Bilinear;

protected:
    Texture(int width, int height) : width_(width), height_(height) {}
    int width_;
    int height_;
};

class Texture2D final : public Texture {
public:
    // Starts transparent black.
    Texture2D(int width, int height, TextureFormat format = TextureFormat::RGBA32, bool mipChain = false);

    TextureFormat format() const { return format_; }
    // Out-of-range coordinates follow the wrap mode.
    Color GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color& color);
    // u, v in texture space (0..1 spans the texture), between pixel centres, following the wrap mode.
    Color GetPixelBilinear(float u, float v) const;
    // Uploads the pixels to the GPU; headless it only counts.
    void Apply() { ++apply_count_; }
    int applyCount() const { return apply_count_; }
    // Copies a rectangle of the active render texture (black where it has no pixels) to (destX, destY).
    void ReadPixels(const Rect& source, int destX, int destY);
    const std::vector<Color32>& pixels() const { return pixels_; }

private:
    int Wrap(int v, int size) const;
    TextureFormat format_;
    std::vector<Color32> pixels_;
    int apply_count_ = 0;
};

struct RenderTextureDescriptor {
    int width = 0;
    int height = 0;
    int depthBufferBits = 24;
    int msaaSamples = 1;
};

class RenderTexture final : public Texture {
public:
    RenderTexture(int width, int height, int depth = 24);
    explicit RenderTexture(const RenderTextureDescriptor& descriptor);
    ~RenderTexture() override;

    int depth() const { return descriptor_.depthBufferBits; }
    const RenderTextureDescriptor& descriptor() const { return descriptor_; }

    // The GPU side exists between Create and Release; a camera drawing into a texture that was never
    // created creates it.
    bool Create();
    void Release();
    bool IsCreated() const { return created_; }

    // Pixels a renderer drew, for read-back; made (black) on first use, dropped by Release.
    std::vector<Color32>& pixels();
    bool HasPixels() const { return !pixels_.empty(); }

    // The target that ReadPixels reads from; null means the screen.
    static RenderTexture* active() { return active_; }
    static void SetActive(RenderTexture* texture) { active_ = texture; }

private:
    RenderTextureDescriptor descriptor_;
    bool created_ = false;
    std::vector<Color32> pixels_;
    inline static RenderTexture* active_ = nullptr;
};

}  // namespace engine
