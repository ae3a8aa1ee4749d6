/*
 * Turns a JSON description of coloured shapes into an RGBA image. LoadSprite checks the name,
 * reads and parses the file and passes it to RasteriseSprite, which has ParseShape turn each entry
 * into a Shape and then tests sample points of every pixel against those shapes in list order.
 * Coordinates are in sprite units from (0, 0) to `size`, and row 0 of the image holds the smallest
 * y. Bad data throws with the path of the field; LoadSprite catches standard exceptions and
 * returns their text in `error`, while direct callers of RasteriseSprite must catch for
 * themselves.
 */
#include "engine/render/vector_sprite.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include <fmt/format.h>

#include "engine/assets/assets.h"
#include "engine/core/exceptions.h"

namespace engine {

namespace {

struct P {
    float x, y;
};

struct Paint {
    float r, g, b, a;
};

[[noreturn]] void Bad(const std::string& field, const std::string& why) {
    throw Exception(fmt::format("sprite field '{0}': {1}", field, why));
}

// A NaN fallback marks the field as required. A field that is present but not a number throws even
// when there is a fallback.
float Number(const nlohmann::json& object, const char* field, const std::string& where,
             float fallback = NAN) {
    if (!object.contains(field)) {
        if (std::isnan(fallback)) Bad(where + "." + field, "missing");
        return fallback;
    }
    const nlohmann::json& v = object.at(field);
    if (!v.is_number()) Bad(where + "." + field, "not a number");
    return v.get<float>();
}

P Point(const nlohmann::json& v, const std::string& where) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
        Bad(where, "not a point [x, y]");
    return {v[0].get<float>(), v[1].get<float>()};
}

P PointField(const nlohmann::json& object, const char* field, const std::string& where) {
    if (!object.contains(field)) Bad(where + "." + field, "missing");
    return Point(object.at(field), where + "." + field);
}

// Returns -1 for a character that is not a hex digit; ParseColor checks for it before joining two
// digits.
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

Paint ParseColor(const nlohmann::json& v, const std::string& where) {
    // Alpha stays at 255 when the colour gives only three channels.
    float c[4] = {255, 255, 255, 255};
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if (s.size() != 7 && s.size() != 9) Bad(where, "not #rrggbb or #rrggbbaa");
        if (s[0] != '#') Bad(where, "not #rrggbb or #rrggbbaa");
        // The length check leaves an odd size, so each step finds a full pair of digits after the
        // '#'. "#ff8000" gives 255, 128 and 0.
        for (size_t i = 0; i + 1 < s.size(); i += 2) {
            const int hi = Hex(s[i + 1]), lo = Hex(s[i + 2]);
            if (hi < 0 || lo < 0) Bad(where, "not a hex colour");
            c[i / 2] = static_cast<float>(hi * 16 + lo);
        }
    } else if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        // Numbers are on the 0 to 255 scale, like the hex form, so [1, 1, 1] is almost black.
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) Bad(where, "not a number");
            c[i] = std::clamp(v[i].get<float>(), 0.0f, 255.0f);
        }
    } else {
        Bad(where, "not a colour");
    }
    return {c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f};
}

// Squared distance from p to the segment a-b.
float SegmentDistance2(P p, P a, P b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len2 = dx * dx + dy * dy;
    // t is how far along a-b the nearest point lies. A segment of no length would divide by zero,
    // so it counts as the point a.
    float t = len2 > 0.0f ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0f;
    // Past either end the nearest point is the end itself, which gives lines round caps.
    t = std::clamp(t, 0.0f, 1.0f);
    const float ex = p.x - (a.x + t * dx), ey = p.y - (a.y + t * dy);
    return ex * ex + ey * ey;
}

// Even-odd rule.
bool InPolygon(P p, const std::vector<P>& points) {
    bool inside = false;
    // j starts at the last point, so the edge that closes the outline is tested too.
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        const P a = points[i], b = points[j];
        // Comparing both ends with the same strict test counts a corner at the height of p once,
        // not twice. It also skips level edges before the division, whose divisor would be zero
        // for them.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// ParseShape fills in the fields its kind needs, and the bounds for every kind. Contains relies on
// those bounds: a shape whose box is too small is cut off at the box.
struct Shape {
    enum class Kind { Circle, Ring, Rect, Polygon, Line } kind;
    P a{}, b{};                                    // centre / min / from; max / to
    float r = 0, w = 0;                            // radius or corner; ring or line width
    std::vector<P> points;                         // polygons and stars
    float minX = 0, minY = 0, maxX = 0, maxY = 0;  // bounds, for a quick reject
    Paint paint{};

    bool Contains(P p) const {
        if (p.x < minX || p.x > maxX || p.y < minY || p.y > maxY) return false;
        switch (kind) {
            case Kind::Circle: {
                const float dx = p.x - a.x, dy = p.y - a.y;
                return dx * dx + dy * dy <= r * r;
            }
            case Kind::Ring: {
                const float d = std::hypot(p.x - a.x, p.y - a.y);
                // The width is taken inwards from the radius: radius 10 and width 2 cover
                // distances 8 to 10.
                return d <= r && d >= r - w;
            }
            case Kind::Rect: {
                // With square corners the bounds are the rectangle itself, so the test above has
                // already decided.
                if (r <= 0.0f) return true;
                // Rounded corners: the point is within r of the rectangle shrunk by r.
                const float cx = std::clamp(p.x, a.x + r, b.x - r), cy = std::clamp(p.y, a.y + r, b.y - r);
                // In a 10 by 10 rectangle from the origin with r = 2, the point (1, 1) is nearest
                // to (2, 2): the squared distance 2 is within 4, so it is inside. (0.2, 0.2) gives
                // 6.48 and is cut off.
                const float dx = p.x - cx, dy = p.y - cy;
                return dx * dx + dy * dy <= r * r;
            }
            case Kind::Polygon:
                return InPolygon(p, points);
            case Kind::Line:
                // Compares squares to spare a root: w * w / 4 is half the width squared.
                return SegmentDistance2(p, a, b) <= w * w * 0.25f;
        }
        return false;
    }
};

// An entry yields one shape. If it has several shape keys, the order of the tests decides: ring
// before circle, then rect, line, polygon and star. Without a colour the shape is opaque white.
Shape ParseShape(const nlohmann::json& entry, const std::string& where) {
    if (!entry.is_object()) Bad(where, "not an object");
    Shape s{};
    s.paint = entry.contains("color") ? ParseColor(entry.at("color"), where + ".color") : Paint{1, 1, 1, 1};
    auto bounds = [&s](float x0, float y0, float x1, float y1) {
        s.minX = x0;
        s.minY = y0;
        s.maxX = x1;
        s.maxY = y1;
    };
    if (entry.contains("circle") || entry.contains("ring")) {
        const bool ring = entry.contains("ring");
        const std::string w = where + (ring ? ".ring" : ".circle");
        const nlohmann::json& d = entry.at(ring ? "ring" : "circle");
        s.kind = ring ? Shape::Kind::Ring : Shape::Kind::Circle;
        s.a = PointField(d, "center", w);
        s.r = Number(d, "radius", w);
        if (ring) s.w = Number(d, "width", w);
        bounds(s.a.x - s.r, s.a.y - s.r, s.a.x + s.r, s.a.y + s.r);
    } else if (entry.contains("rect")) {
        const nlohmann::json& d = entry.at("rect");
        s.kind = Shape::Kind::Rect;
        s.a = PointField(d, "min", where + ".rect");
        s.b = PointField(d, "max", where + ".rect");
        // The corner is held to half the shorter side, or the shrunk rectangle in Contains would
        // turn inside out. A 10 by 4 rectangle with corner 5 gets 2, which makes its short ends
        // round.
        s.r = std::min(Number(d, "corner", where + ".rect", 0.0f),
                       std::min(s.b.x - s.a.x, s.b.y - s.a.y) * 0.5f);
        bounds(s.a.x, s.a.y, s.b.x, s.b.y);
    } else if (entry.contains("line")) {
        const nlohmann::json& d = entry.at("line");
        s.kind = Shape::Kind::Line;
        s.a = PointField(d, "from", where + ".line");
        s.b = PointField(d, "to", where + ".line");
        s.w = Number(d, "width", where + ".line");
        // The box grows by half the width on every side, which leaves room for the round caps.
        const float h = s.w * 0.5f;
        bounds(std::min(s.a.x, s.b.x) - h, std::min(s.a.y, s.b.y) - h, std::max(s.a.x, s.b.x) + h,
               std::max(s.a.y, s.b.y) + h);
    } else if (entry.contains("polygon") || entry.contains("star")) {
        s.kind = Shape::Kind::Polygon;
        if (entry.contains("polygon")) {
            // A missing list becomes a JSON null, which fails the array test and so gives the same
            // message as a list that is too short.
            const nlohmann::json& pts = entry.at("polygon").value("points", nlohmann::json());
            if (!pts.is_array() || pts.size() < 3) Bad(where + ".polygon.points", "fewer than three points");
            for (size_t i = 0; i < pts.size(); ++i)
                s.points.push_back(Point(pts[i], fmt::format("{0}.polygon.points[{1}]", where, i)));
        } else {
            const nlohmann::json& d = entry.at("star");
            const std::string w = where + ".star";
            const P c = PointField(d, "center", w);
            const float outer = Number(d, "outer", w), inner = Number(d, "inner", w);
            // A fraction is cut off before the range check, so 5.9 makes five tips.
            const int n = static_cast<int>(Number(d, "points", w, 5.0f));
            if (n < 2 || n > 64) Bad(w + ".points", "not between 2 and 64");
            const float rotation = Number(d, "rotation", w, 0.0f) * std::numbers::pi_v<float> / 180.0f;
            // Tips and notches alternate, so n tips need 2n corners, pi / n apart: five tips give
            // ten corners at steps of 36 degrees.
            for (int i = 0; i < 2 * n; ++i) {
                // The first tip points up.
                const float angle = std::numbers::pi_v<float> * 0.5f + rotation +
                                    std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(n);
                const float radius = i % 2 == 0 ? outer : inner;
                s.points.push_back({c.x + radius * std::cos(angle), c.y + radius * std::sin(angle)});
            }
        }
        // Starts from a real point, since a box started at zero would always take in the origin.
        s.minX = s.maxX = s.points[0].x;
        s.minY = s.maxY = s.points[0].y;
        for (const P& p : s.points) {
            s.minX = std::min(s.minX, p.x);
            s.maxX = std::max(s.maxX, p.x);
            s.minY = std::min(s.minY, p.y);
            s.maxY = std::max(s.maxY, p.y);
        }
    } else {
        Bad(where, "no shape (circle, ring, rect, polygon, star or line)");
    }
    return s;
}

}  // namespace

SpritePixels RasteriseSprite(const nlohmann::json& data) {
    if (!data.is_object()) Bad("", "the sprite is not an object");
    const P size = PointField(data, "size", "sprite");
    // Written as "not greater" so that NaN is refused as well.
    if (!(size.x > 0.0f) || !(size.y > 0.0f)) Bad("size", "not positive");
    const int longest = static_cast<int>(Number(data, "pixels", "sprite", 128.0f));
    if (longest < 4 || longest > 1024) Bad("pixels", "not between 4 and 1024");
    std::vector<Shape> shapes;
    // Without a list of shapes the sprite is valid and comes out fully clear.
    const nlohmann::json& list = data.value("shapes", nlohmann::json::array());
    if (!list.is_array()) Bad("shapes", "not a list");
    for (size_t i = 0; i < list.size(); ++i)
        shapes.push_back(ParseShape(list[i], fmt::format("shapes[{0}]", i)));

    SpritePixels out;
    // The longer side gets `longest` pixels and the other keeps the proportion: a size of 2 by 1
    // at 128 gives 128 by 64. A very thin sprite still gets one pixel across.
    const float scale = static_cast<float>(longest) / std::max(size.x, size.y);
    out.width = std::max(1, static_cast<int>(std::lround(size.x * scale)));
    out.height = std::max(1, static_cast<int>(std::lround(size.y * scale)));
    out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    constexpr int kSamples = 4;
    // Taken from the rounded pixel counts, so the samples span the whole sprite on both axes even
    // when rounding changed the proportion slightly.
    const float unitsPerPixelX = size.x / static_cast<float>(out.width);
    const float unitsPerPixelY = size.y / static_cast<float>(out.height);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            // Premultiplied sums over the samples.
            float r = 0, g = 0, b = 0, a = 0;
            // 16 samples per pixel, at 0.125, 0.375, 0.625 and 0.875 of its width and height,
            // smooth the edges.
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const P p{
                        (static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples) * unitsPerPixelX,
                        (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples) *
                            unitsPerPixelY};
                    float cr = 0, cg = 0, cb = 0, ca = 0;
                    for (const Shape& shape : shapes) {
                        if (!shape.Contains(p)) continue;
                        const float sa = shape.paint.a;
                        // Each shape goes over what is already there, so later entries lie on top.
                        // Half-transparent blue over opaque red gives 0.5 red, 0.5 blue and alpha
                        // 1.
                        cr = shape.paint.r * sa + cr * (1.0f - sa);
                        cg = shape.paint.g * sa + cg * (1.0f - sa);
                        cb = shape.paint.b * sa + cb * (1.0f - sa);
                        ca = sa + ca * (1.0f - sa);
                    }
                    r += cr;
                    g += cg;
                    b += cb;
                    a += ca;
                }
            }
            constexpr float n = kSamples * kSamples;
            Color32& px =
                out.pixels[static_cast<size_t>(y) * static_cast<size_t>(out.width) + static_cast<size_t>(x)];
            // Alpha is the average over all samples: opaque paint on 8 of 16 gives 127.5, stored
            // as 128.
            px.a = static_cast<uint8_t>(std::lround(a / n * 255.0f));
            // Back to straight alpha; a fully clear pixel keeps the colour of nothing.
            const float inv = a > 0.0f ? 1.0f / a : 0.0f;
            // Dividing by the alpha sum keeps an edge at full colour: opaque red on 4 of 16
            // samples stores red 255 with alpha 64. The clamp catches rounding just above 1.
            px.r = static_cast<uint8_t>(std::lround(std::clamp(r * inv, 0.0f, 1.0f) * 255.0f));
            px.g = static_cast<uint8_t>(std::lround(std::clamp(g * inv, 0.0f, 1.0f) * 255.0f));
            px.b = static_cast<uint8_t>(std::lround(std::clamp(b * inv, 0.0f, 1.0f) * 255.0f));
        }
    }
    // Clear pixels take the colour of a painted neighbour, so that filtering and mipmaps do not darken
    // the edges.
    for (int pass = 0; pass < 2; ++pass) {
        // Reads the old image and writes a copy, so a pass spreads colour by one pixel only. Done
        // in place, a filled pixel would feed the next ones in the same pass.
        std::vector<Color32> next = out.pixels;
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) {
                Color32& px =
                    next[static_cast<size_t>(y) * static_cast<size_t>(out.width) + static_cast<size_t>(x)];
                // All four channels at zero means not yet filled. A pixel filled in the first pass
                // has colour but no alpha, so it is kept and can pass its colour on in the second.
                if (px.a != 0 || px.r != 0 || px.g != 0 || px.b != 0) continue;
                for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= out.width || ny >= out.height) continue;
                    const Color32& n = out.pixels[static_cast<size_t>(ny) * static_cast<size_t>(out.width) +
                                                  static_cast<size_t>(nx)];
                    if (n.a == 0 && n.r == 0 && n.g == 0 && n.b == 0) continue;
                    // Alpha stays 0, so the visible outline does not change. The first neighbour
                    // with anything in it wins, in the order right, left, next row, previous row.
                    px = {n.r, n.g, n.b, 0};
                    break;
                }
            }
        out.pixels.swap(next);
    }
    return out;
}

// Returns false with a message in `error` on failure. `out` is assigned only once the whole sprite
// has been made, so a bad file leaves the caller's old pixels as they were; `error` is not cleared
// on success.
bool LoadSprite(const std::string& name, SpritePixels& out, std::string& error) {
    // Names come from content and saved choices: only plain names reach the file system.
    if (name.empty() || name.find_first_of("/\\") != std::string::npos ||
        name.find("..") != std::string::npos) {
        error = fmt::format("sprite '{0}': not a sprite name", name);
        return false;
    }
    try {
        const std::string text = Assets::ReadText("sprites/" + name + ".json");
        out = RasteriseSprite(nlohmann::json::parse(text));
        return true;
    } catch (const std::exception& e) {
        error = fmt::format("sprite '{0}': {1}", name, e.what());
        return false;
    }
}

}  // namespace engine
