/*
 * Draws small sprites from inline JSON and probes single pixels of the result, then checks the
 * errors for bad input and the sprites under content. The first two tests need no files; the last
 * one draws what Assets::List finds through LoadSprite. Pixel positions are authored units times
 * the scale, here 64 / 32 = 2.
 */
#include "engine/render/vector_sprite.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/assets/assets.h"
#include "engine/core/exceptions.h"

namespace engine {
namespace {

// Row 0 is the bottom one, so y grows upwards as in the authored shapes. There is no range check:
// x and y must lie inside the picture.
const Color32& At(const SpritePixels& s, int x, int y) {
    return s.pixels[static_cast<size_t>(y) * static_cast<size_t>(s.width) + static_cast<size_t>(x)];
}

TEST(VectorSprite, ShapesPaintInOrderWithSmoothEdges) {
    const SpritePixels s = RasteriseSprite(nlohmann::json::parse(R"({
        "size": [32, 16], "pixels": 64,
        "shapes": [
            {"rect": {"min": [0, 0], "max": [16, 16]}, "color": "#ff0000"},
            {"circle": {"center": [8, 8], "radius": 4}, "color": [0, 0, 255, 128]},
            {"star": {"center": [24, 8], "outer": 8, "inner": 3}, "color": "#00ff00ff"}]})"));
    ASSERT_EQ(s.width, 64);
    ASSERT_EQ(s.height, 32);
    // The rectangle, and the half-clear circle over it.
    EXPECT_EQ(At(s, 2, 2), (Color32{255, 0, 0, 255}));
    // Pixel (16, 16) is unit (8, 8), the circle's centre. Alpha 128 over opaque red leaves 255 *
    // 127 / 255 = 127 red and adds 128 blue.
    const Color32 mixed = At(s, 16, 16);
    EXPECT_EQ(mixed.a, 255);
    EXPECT_NEAR(mixed.r, 127, 2);
    EXPECT_NEAR(mixed.b, 128, 2);
    // The star's centre and its tip straight up; clear between the tips, low down.
    EXPECT_EQ(At(s, 48, 16).g, 255);
    EXPECT_EQ(At(s, 48, 16).a, 255);
    // The tip is at unit y 8 + 8 = 16, and row 30 covers 15 to 15.5, just below it.
    EXPECT_GT(At(s, 48, 30).a, 0);
    EXPECT_EQ(At(s, 62, 1).a, 0);
    // An edge pixel of the circle is partly covered.
    bool partial = false;
    // Only the circle has blue, 128 where it covers fully, so a value between 0 and 120 must come
    // from its edge.
    for (const Color32& p : s.pixels) partial = partial || (p.b > 0 && p.b < 120);
    EXPECT_TRUE(partial);
}

TEST(VectorSprite, BadValuesNameTheirField) {
    const struct {
        const char* json;
        const char* field;
    } cases[] = {
        {R"({"shapes": []})", "sprite.size"},
        {R"({"size": [8, 8], "shapes": [{"circle": {"center": [1, 1]}}]})", "shapes[0].circle.radius"},
        {R"({"size": [8, 8], "shapes": [{"rect": {"min": [0, 0], "max": [1, 1]}, "color": "red"}]})",
         "shapes[0].color"},
        {R"({"size": [8, 8], "shapes": [{"blob": {}}]})", "shapes[0]"},
        {R"({"size": [8, 8], "pixels": 100000, "shapes": []})", "pixels"},
    };
    for (const auto& c : cases) {
        try {
            RasteriseSprite(nlohmann::json::parse(c.json));
            // Reached only when nothing was thrown; the loop still goes on to the other cases.
            ADD_FAILURE() << c.json << " was accepted";
        } catch (const Exception& e) {
            EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
        }
    }
}

TEST(VectorSprite, EveryContentSpriteDrawsAndNamesOutsideTheFolderAreRefused) {
    const auto names = Assets::List("sprites");
    // An empty list would let the loop below pass without drawing anything.
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        SpritePixels s;
        std::string error;
        ASSERT_TRUE(LoadSprite(name, s, error)) << error;
        bool painted = false;
        for (const Color32& p : s.pixels) painted = painted || p.a > 0;
        EXPECT_TRUE(painted) << name;
    }
    SpritePixels s;
    std::string error;
    EXPECT_FALSE(LoadSprite("../levels/v2_level01", s, error));
    EXPECT_FALSE(LoadSprite("no_such_sprite", s, error));
    EXPECT_NE(error.find("no_such_sprite"), std::string::npos);
}

}  // namespace
}  // namespace engine
