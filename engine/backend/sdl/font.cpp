/*
 * Bakes a font file into one coverage atlas and turns text into textured quads over it. Load fills
 * the atlas, the glyph table and the ranges that map code points to glyphs; Layout and LineWidth
 * give nothing useful before it. Layout decodes the text, splits it into lines in baked pixels,
 * then places each line in screen pixels, y up. Both share mutable scratch buffers, so one Font
 * must not be used from two threads at once.
 */
#include "engine/backend/sdl/font.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include <stb/stb_truetype.h>

namespace engine::sdl {

void DecodeUtf8(std::string_view text, std::vector<uint32_t>& out) {
    out.clear();
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<uint8_t>(text[i]);
        int extra = 0;
        uint32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The last continuation byte sits at i + extra and must lie inside the text, or the loop
        // below would read past its end.
        if (i + static_cast<size_t>(extra) >= text.size()) {
            out.push_back(0xFFFD);
            break;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto b = static_cast<uint8_t>(text[i + static_cast<size_t>(k)]);
            if ((b & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            // Each continuation byte adds six bits: C3 A9 starts as 0x03 and becomes 0x03 << 6 |
            // 0x29 = 0xE9.
            cp = (cp << 6) | (b & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Only the lead byte is skipped, so the byte that broke the sequence is decoded
            // afresh: E2 28 still yields the "(".
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
}

bool Font::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    stbtt_fontinfo info;
    if (file.empty() || !stbtt_InitFont(&info, file.data(), stbtt_GetFontOffsetForIndex(file.data(), 0)))
        return false;
    const float scale = stbtt_ScaleForPixelHeight(&info, kBakePixels);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    ascent_ = static_cast<float>(ascent) * scale;
    descent_ = static_cast<float>(descent) * scale;
    line_gap_ = static_cast<float>(gap) * scale;

    // Latin with its supplements, Greek, Cyrillic, general punctuation, the euro sign, the
    // replacement character.
    static constexpr std::pair<uint32_t, int> kRanges[] = {{0x20, 0x5F},  {0xA0, 0x60},  {0x100, 0x180},
                                                           {0x370, 0x90}, {0x400, 0x60}, {0x2010, 0x18},
                                                           {0x20AC, 1},   {0xFFFD, 1}};
    atlas_.assign(static_cast<size_t>(kAtlas) * kAtlas, 0);
    stbtt_pack_context pack;
    if (!stbtt_PackBegin(&pack, atlas_.data(), kAtlas, kAtlas, 0, kPadding, nullptr)) return false;
    std::vector<stbtt_packedchar> packed;
    glyphs_.clear();
    ranges_.clear();
    for (const auto& [first, count] : kRanges) {
        packed.assign(static_cast<size_t>(count), stbtt_packedchar{});
        stbtt_PackFontRange(&pack, file.data(), 0, kBakePixels, static_cast<int>(first), count,
                            packed.data());
        // Taken before this range's glyphs are appended, so it points at the first of them: 0 for
        // the range at 0x20, 95 for the one at 0xA0.
        ranges_.push_back({first, count, static_cast<int>(glyphs_.size())});
        for (const stbtt_packedchar& p : packed)
            glyphs_.push_back({p.x0, p.y0, p.x1, p.y1, p.xoff, p.yoff, p.xoff2, p.yoff2, p.xadvance});
    }
    stbtt_PackEnd(&pack);
    return true;
}

const Font::Glyph* Font::Find(uint32_t cp) const {
    for (const Range& r : ranges_)
        if (cp >= r.first && cp < r.first + static_cast<uint32_t>(r.count))
            return &glyphs_[static_cast<size_t>(r.index) + (cp - r.first)];
    // Unknown code points fall back to the replacement glyph; the test stops the recursion when
    // that one is absent too.
    return cp == 0xFFFD ? nullptr : Find(0xFFFD);
}

float Font::Advance(uint32_t cp) const {
    const Glyph* g = Find(cp);
    return g != nullptr ? g->advance : 0.0f;
}

float Font::LineWidth(std::string_view text, float pixelSize) const {
    DecodeUtf8(text, codepoints_);
    float w = 0.0f;
    for (uint32_t cp : codepoints_) w += Advance(cp);
    return w * pixelSize / kBakePixels;
}

void Font::Layout(std::string_view text, float pixelSize, const Rect& box, TextAnchor anchor,
                  std::vector<Quad>& out) const {
    // Written as a negated comparison so that a NaN size is turned away as well.
    if (!loaded() || text.empty() || !(pixelSize > 0.0f)) return;
    const float s = pixelSize / kBakePixels;
    DecodeUtf8(text, codepoints_);
    const std::vector<uint32_t>& cps = codepoints_;

    // Lines: break at '\n', and before the word that would cross the box's right edge.
    lines_.clear();
    // The limit is in baked pixels, so advances need no scaling while breaking lines: a 200 pixel
    // box at size 32 has s = 0.8 and a limit of 250.
    const float maxWidth = box.width / s;
    size_t start = 0;
    // The "<=" gives text ending in a newline its empty last line, which counts towards the
    // height.
    while (start <= cps.size()) {
        float width = 0.0f;
        size_t end = start, lastSpace = SIZE_MAX;
        while (end < cps.size() && cps[end] != '\n') {
            const float w = Advance(cps[end]);
            // The first character of a line is always accepted, so a box narrower than one letter
            // still makes progress. Spaces may overhang the edge. A word with no space before it
            // on the line is cut where it stops fitting.
            if (width + w > maxWidth && end > start && cps[end] != ' ') {
                if (lastSpace != SIZE_MAX) end = lastSpace;
                break;
            }
            if (cps[end] == ' ') lastSpace = end;
            width += w;
            ++end;
        }
        lines_.push_back({start, end});
        if (end >= cps.size()) break;
        // Skip the break itself: the newline or the space the line wrapped at.
        start = (cps[end] == '\n' || cps[end] == ' ') ? end + 1 : end;
    }

    const float lineHeight = (ascent_ - descent_ + line_gap_) * s;
    const float total = lineHeight * static_cast<float>(lines_.size());
    const int column = static_cast<int>(anchor) % 3;  // left, centre, right
    const int row = static_cast<int>(anchor) / 3;     // upper, middle, lower
    float top = box.y + box.height;
    // With y up, lines run down from top. For a box at y 100, height 300, and 80 of text, top is
    // 400 for upper, 290 for middle and 180 for lower.
    if (row == 1) top = box.y + (box.height + total) * 0.5f;
    if (row == 2) top = box.y + total;
    const float inv = 1.0f / static_cast<float>(kAtlas);
    // Small text draws a stroke like the l of "Profile" under a pixel wide: a quad that thin covers no
    // pixel's centre and the letter is lost. Each quad takes in up to a screen pixel of the empty border
    // around its glyph, so that every letter reaches at least one pixel and the filtered atlas gives it
    // its share of coverage there.
    const float border = std::min(static_cast<float>(kPadding - 1), 1.0f / s);
    // The quad and its atlas window grow by the same distance, so the glyph is not stretched. At
    // size 40 the border is 1 and grow 1 pixel; at size 4 the border is held to 3 atlas pixels,
    // within the padding, and grow is 0.3.
    const float grow = border * s, du = border * inv;
    for (size_t li = 0; li < lines_.size(); ++li) {
        const auto [a, b] = lines_[li];
        float width = 0.0f;
        for (size_t i = a; i < b; ++i) width += Advance(cps[i]) * s;
        float x = box.x;
        if (column == 1) x = box.x + (box.width - width) * 0.5f;
        if (column == 2) x = box.x + box.width - width;
        const float baseline = top - static_cast<float>(li) * lineHeight - ascent_ * s;
        for (size_t i = a; i < b; ++i) {
            const Glyph* g = Find(cps[i]);
            if (g == nullptr) continue;
            // Glyphs without an area, such as the space, emit no quad but still advance x. The
            // baked offsets run downwards from the baseline, hence the subtraction, and the lower
            // edge y0 pairs with the atlas row y1.
            if (g->x1 > g->x0 && g->y1 > g->y0)
                out.push_back({x + g->xoff * s - grow, baseline - g->yoff2 * s - grow,
                               x + g->xoff2 * s + grow, baseline - g->yoff * s + grow, g->x0 * inv - du,
                               g->y1 * inv + du, g->x1 * inv + du, g->y0 * inv - du});
            x += g->advance * s;
        }
    }
}

}  // namespace engine::sdl
