// Text: UTF-8 decoding and the layout of lines in their box.
#include "engine/backend/sdl/font.h"

#include <gtest/gtest.h>

namespace engine::sdl {
namespace {

TEST(Utf8Test, DecodesAndReplacesWhatIsMalformed) {
    struct Case {
        std::string text;
        std::vector<uint32_t> expect;
    };
    const Case cases[] = {
        {"Ab", {'A', 'b'}},
        {"\xC3\xA9\xE2\x82\xAC", {0xE9, 0x20AC}},  // é €
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"a\xFF"
         "b",
         {'a', 0xFFFD, 'b'}},                     // a byte that starts nothing
        {"a\xC3", {'a', 0xFFFD}},                 // cut short at the end
        {"\xE2\x28\xA1", {0xFFFD, '(', 0xFFFD}},  // a broken continuation
    };
    std::vector<uint32_t> out;
    for (const Case& c : cases) {
        DecodeUtf8(c.text, out);
        EXPECT_EQ(out, c.expect) << c.text;
    }
}

class FontTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!font_.Load(kDefaultFontPath)) GTEST_SKIP() << "no font at " << kDefaultFontPath;
    }
    Font font_;
};

TEST_F(FontTest, WrapsWordsInsideTheBoxAndAligns) {
    std::vector<Font::Quad> quads;
    const Rect box{100, 100, 200, 300};
    font_.Layout("one two three four five six", 32.0f, box, TextAnchor::UpperLeft, quads);
    ASSERT_FALSE(quads.empty());
    float top = -1e9f, bottom = 1e9f;
    for (const Font::Quad& q : quads) {
        EXPECT_GE(q.x0, box.x - 2.0f);
        EXPECT_LE(q.x1, box.x + box.width + 2.0f);
        top = std::max(top, q.y1);
        bottom = std::min(bottom, q.y0);
    }
    EXPECT_LE(top, box.y + box.height);
    EXPECT_LT(bottom, box.y + box.height - 48.0f) << "the words should wrap onto several lines";

    quads.clear();
    font_.Layout("mid", 32.0f, box, TextAnchor::MiddleCenter, quads);
    ASSERT_EQ(quads.size(), 3u);
    const float centreX = (quads.front().x0 + quads.back().x1) * 0.5f;
    EXPECT_NEAR(centreX, box.x + box.width * 0.5f, 4.0f);

    quads.clear();
    font_.Layout("a\nb", 32.0f, box, TextAnchor::LowerRight, quads);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_GT(quads[0].y0, quads[1].y1 - 1.0f);  // the first line above the second
    EXPECT_NEAR(quads[1].x1, box.x + box.width, 4.0f);
}

// Text on a small window: the thin strokes (the l and i of "Profile") still reach a whole pixel, so no
// letter falls between the pixels' centres.
TEST_F(FontTest, SmallTextKeepsEveryLetterAtLeastAPixelAcross) {
    for (const float size : {4.0f, 6.0f, 9.0f}) {
        std::vector<Font::Quad> quads;
        font_.Layout("Profile il|", size, Rect{0, 0, 400, 40}, TextAnchor::UpperLeft, quads);
        ASSERT_EQ(quads.size(), 10u) << size;
        for (const Font::Quad& q : quads) {
            EXPECT_GE(q.x1 - q.x0, 1.0f) << "at " << size << " px";
            EXPECT_GE(q.y1 - q.y0, 1.0f) << "at " << size << " px";
            EXPECT_LT(q.u0, q.u1);
            EXPECT_GT(q.v0, q.v1);
        }
    }
}

}  // namespace
}  // namespace engine::sdl
