/*
 * Checks the JSON readers against small documents, both for the values they return and for the
 * exact text of their errors. The error cases run through ErrorOf, which turns a thrown JsonError
 * into a string to compare. File errors are tried on real files in a temporary directory, while
 * JsonView is tested on documents parsed in memory.
 */
#include "engine/storage/json.h"

#include <limits>

#include <gtest/gtest.h>

#include "engine/testing/temp_dir.h"

namespace engine {
namespace {

enum class Kind { World = 0, Monument = 1 };

// Gives "no error" when nothing is thrown, so a missing failure shows up as a text mismatch. Only
// JsonError is caught; another exception type escapes and fails the test.
std::string ErrorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const JsonError& e) {
        return e.what();
    }
    return "no error";
}

TEST(JsonFileTest, ErrorsNameTheFileAndThePosition) {
    engine::testing::TempDir dir;
    // The stray word sits on the third line, which is the line the message must name.
    dir.Write("bad.json", "{\n  \"size\": 4,\n  oops\n}");
    const std::string bad = dir.File("bad.json");
    const std::string message = ErrorOf([&] { ReadJsonFile(bad); });
    // rfind from position 0 matches only at the start, so this is a prefix check that leaves the
    // column number and the parser's wording open.
    EXPECT_EQ(message.rfind(bad + ": parse error at line 3, column", 0), 0u) << message;

    const std::string missing = dir.File("missing.json");
    EXPECT_EQ(ErrorOf([&] { ReadJsonFile(missing); }), missing + ": cannot open (No such file or directory)");

    dir.Write("good.json", "{\"size\": 4}");
    EXPECT_EQ(ReadJsonFile(dir.File("good.json"))["size"], 4);
}

TEST(JsonViewTest, TypedFieldsAndDefaults) {
    const nlohmann::json doc = nlohmann::json::parse(R"({
        "size": 12.5, "count": 3, "big": 2147483647, "name": "tier", "on": true, "kind": "Monument",
        "tiers": [{"size": 1}, {"size": 2.5}]
    })");
    JsonView v(doc, "chunks/a.json");
    EXPECT_EQ(v.Float("size"), 12.5f);
    EXPECT_EQ(v.Float("count"), 3.0f);  // an integer is a number too
    EXPECT_EQ(v.Int("count"), 3);
    // The upper edge of the accepted range: one more would be out of range for int32_t.
    EXPECT_EQ(v.Int("big"), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(v.String("name"), "tier");
    EXPECT_TRUE(v.Bool("on"));
    EXPECT_EQ(v.Enum<Kind>("kind", {{"World", Kind::World}, {"Monument", Kind::Monument}}), Kind::Monument);
    EXPECT_EQ(v.Member("tiers").Size(), 2u);
    EXPECT_EQ(v.Member("tiers").Element(1).Float("size"), 2.5f);

    EXPECT_EQ(v.Int("absent", -2), -2);
    EXPECT_EQ(v.Float("absent", 0.25f), 0.25f);
    EXPECT_EQ(v.String("absent", "none"), "none");
    EXPECT_FALSE(v.Bool("absent", false));
    EXPECT_EQ(v.Enum<Kind>("absent", {{"World", Kind::World}}, Kind::World), Kind::World);
    // The fallback of 9 is ignored because the field is present.
    EXPECT_EQ(v.Int("count", 9), 3);
}

TEST(JsonViewTest, ErrorsNameTheFileAndTheField) {
    // The values are wrong in different ways: 4294967296 is an integer but too large for int32_t,
    // and 1e300 is a valid double but far beyond a float.
    const nlohmann::json doc = nlohmann::json::parse(R"({
        "size": "big", "count": 1.5, "huge": 4294967296, "far": 1e300, "kind": "Castle", "flag": 1,
        "tiers": [{"size": 1}, {"size": null}], "sub": 3
    })");
    const JsonView v(doc, "chunks/a.json");
    struct Case {
        // std::function lets lambdas of different types share one table.
        std::function<void()> read;
        const char* message;
    };
    const Case cases[] = {
        {[&] { v.Float("size"); }, "chunks/a.json: field 'size': expected number"},
        {[&] { v.Float("size", 1.0f); }, "chunks/a.json: field 'size': expected number"},
        {[&] { v.Int("count"); }, "chunks/a.json: field 'count': expected integer"},
        {[&] { v.Int("huge"); }, "chunks/a.json: field 'huge': integer out of range"},
        {[&] { v.Float("far"); }, "chunks/a.json: field 'far': number out of range"},
        {[&] { v.Bool("flag"); }, "chunks/a.json: field 'flag': expected boolean"},
        {[&] { v.String("count"); }, "chunks/a.json: field 'count': expected string"},
        {[&] { v.Int("missing"); }, "chunks/a.json: field 'missing': missing"},
        {[&] { v.Member("tiers").Element(1).Float("size"); },
         "chunks/a.json: field 'tiers[1].size': expected number"},
        {[&] { v.Member("tiers").Element(2); }, "chunks/a.json: field 'tiers[2]': missing"},
        {[&] { v.Member("sub").Int("x"); }, "chunks/a.json: field 'sub': expected object"},
        {[&] { v.Member("sub").Size(); }, "chunks/a.json: field 'sub': expected array"},
        {[&] {
             // Castle matches neither name, so the message lists the accepted ones in the order
             // given here.
             v.Enum<Kind>("kind", {{"World", Kind::World}, {"Monument", Kind::Monument}});
         },
         "chunks/a.json: field 'kind': unknown value 'Castle' (expected one of World, Monument)"},
    };
    for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.read), c.message);

    // Without a known file (inside an asset loader) the message starts at the field.
    EXPECT_EQ(ErrorOf([&] { JsonView(doc).Float("size"); }), "field 'size': expected number");
    // A named variable, because the view keeps only a pointer to the value. At the root the path
    // is empty, so the message has the file but no field part.
    const nlohmann::json array = nlohmann::json::array();
    EXPECT_EQ(ErrorOf([&] { JsonView(array, "x.json").Int("a"); }), "x.json: expected object");
}

TEST(JsonViewTest, LargestFloatSurvivesItsShortestText) {
    const float max = std::numeric_limits<float>::max();
    // As a double this text is slightly above the largest float, yet it must come back as that
    // float and not be refused.
    EXPECT_EQ(NarrowToFloat(3.4028235e38), max);
    EXPECT_EQ(NarrowToFloat(-3.4028235e38), -max);
    EXPECT_EQ(NarrowToFloat(0.1), 0.1f);
    // Past the halfway point to the next power of two, so there is no float to round to.
    EXPECT_FALSE(NarrowToFloat(3.5e38).has_value());
    EXPECT_FALSE(NarrowToFloat(std::numeric_limits<double>::quiet_NaN()).has_value());
}

}  // namespace
}  // namespace engine
