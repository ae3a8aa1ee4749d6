// Font: a TrueType face baked once into an alpha atlas (stb_truetype), and the layout of UI text into
// quads over it: word wrap to the box, explicit line breaks, the nine alignments.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/rect.h"
#include "engine/ui/graphic.h"

namespace engine::sdl {

// The face every UI text is drawn with.
inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class Font {
public:
    struct Quad {
        float x0, y0, x1, y1;  // screen pixels, y up
        float u0, v0, u1, v1;  // v0 at y0
    };

    // Bakes Latin, Greek and Cyrillic letters with the common punctuation; false when the file is
    // missing or is not a font.
    bool Load(const std::string& path);
    bool loaded() const { return !glyphs_.empty(); }

    int atlasSize() const { return kAtlas; }
    // One coverage byte per pixel, rows from the top of the atlas.
    const std::vector<uint8_t>& atlas() const { return atlas_; }

    // Appends the quads of `text` set at `pixelSize` inside `box` (screen pixels, y up).
    void Layout(std::string_view text, float pixelSize, const Rect& box, TextAnchor anchor,
                std::vector<Quad>& out) const;
    // The width of one line of text at pixelSize (no wrapping).
    float LineWidth(std::string_view text, float pixelSize) const;

private:
    static constexpr int kAtlas = 1024;
    static constexpr float kBakePixels = 40.0f;
    // Empty atlas pixels around each glyph.
    static constexpr int kPadding = 4;
    struct Glyph {
        uint16_t x0, y0, x1, y1;
        float xoff, yoff, xoff2, yoff2, advance;
    };
    struct Range {
        uint32_t first;
        int count;
        int index;  // of its first glyph in glyphs_
    };
    const Glyph* Find(uint32_t codepoint) const;
    float Advance(uint32_t codepoint) const;

    std::vector<uint8_t> atlas_;
    std::vector<Glyph> glyphs_;
    std::vector<Range> ranges_;
    float ascent_ = 0.0f, descent_ = 0.0f, line_gap_ = 0.0f;  // at the baked size, descent negative

    // Layout scratch, kept to spare the per-frame allocations.
    mutable std::vector<uint32_t> codepoints_;
    mutable std::vector<std::pair<size_t, size_t>> lines_;
};

// Decodes UTF-8, replacing malformed bytes with U+FFFD.
void DecodeUtf8(std::string_view text, std::vector<uint32_t>& out);

}  // namespace engine::sdl
