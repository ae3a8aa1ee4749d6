/*
 * Checks the asset loading calls end to end, with JSON and text files written to a temporary
 * folder that stands in as the content root. The fixture registers a counting loader before each
 * test, so a test can tell a shared instance from a second read. The tests then cover sharing,
 * links between assets, error texts, cycles, listing and plain text. The registry is process-wide,
 * so each fixture test clears its instances and puts the old root back when it ends.
 */
#include "engine/assets/assets.h"

#include <gtest/gtest.h>

#include "engine/core/debug.h"
#include "engine/core/exceptions.h"
#include "engine/storage/json.h"
#include "engine/testing/temp_dir.h"

namespace engine {
namespace {

// Both numbers are read from JSON: size is required, while a missing count becomes 1 through the
// loader, not the 0 given here. The link does not own its target, since the registry holds both
// instances.
struct Tier {
    std::string name;
    float size = 0;
    int32_t count = 0;
    Tier* next = nullptr;  // a link by name, resolved at load
};

// Gives one test a type whose loader it can replace without touching the loader of Tier.
struct Untyped {};

class AssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        previousRoot_ = Assets::ContentRoot();
        Assets::SetContentRoot(dir_.path());
        // The lambda counts its runs in this fixture, so each test registers its own, replacing
        // the one before.
        Assets::RegisterLoader<Tier>("tiers", [this](const nlohmann::json& data, const std::string& name) {
            ++loads_;
            JsonView v(data);
            auto tier = std::make_unique<Tier>();
            tier->name = name;
            tier->size = v.Float("size");
            tier->count = v.Int("count", 1);
            // Loads the link while this file is still on the loading stack, which is how a cycle
            // is noticed.
            if (v.Has("next")) tier->next = Assets::Load<Tier>(v.String("next"));
            return tier;
        });
    }
    void TearDown() override {
        Assets::Clear();
        Assets::SetContentRoot(previousRoot_);
    }
    std::string File(std::string_view relative) const { return dir_.File(relative); }

    // Returns the text of the error so that tests can compare it. A load that succeeds gives "no
    // error", which matches no expected message, so it cannot pass unnoticed.
    template <class T>
    std::string LoadError(std::string_view name) {
        try {
            Assets::Load<T>(name);
        } catch (const Exception& e) {
            return e.what();
        }
        return "no error";
    }

    engine::testing::TempDir dir_;
    // A copy, not a reference: ContentRoot refers to the registry's own path, which SetUp
    // overwrites next.
    std::filesystem::path previousRoot_;
    int loads_ = 0;
};

TEST_F(AssetsTest, EachNameIsLoadedOnceAndShared) {
    dir_.Write("tiers/easy.json", R"({"size": 2.5, "count": 4})");
    Tier* first = Assets::Load<Tier>("easy");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, "easy");
    EXPECT_EQ(first->size, 2.5f);
    EXPECT_EQ(first->count, 4);
    // Differs from the 4 in the file, so reading 9 below proves that the instance was shared and
    // not read again.
    first->count = 9;  // run-time fields are process-wide
    EXPECT_EQ(Assets::Load<Tier>("easy"), first);
    EXPECT_EQ(Assets::TryLoad<Tier>("easy")->count, 9);
    EXPECT_EQ(loads_, 1);

    // From here first dangles, so the test loads the asset anew and finds the file's 4 again.
    Assets::Clear();
    EXPECT_EQ(Assets::Load<Tier>("easy")->count, 4);
    EXPECT_EQ(loads_, 2);
}

TEST_F(AssetsTest, LoaderMayLoadItsLinks) {
    dir_.Write("tiers/easy.json", R"({"size": 1, "next": "hard"})");
    dir_.Write("tiers/hard.json", R"({"size": 3})");
    Tier* easy = Assets::Load<Tier>("easy");
    // The loader of easy has already loaded hard, so this call finds the stored instance and the
    // count stays at 2, not 3.
    EXPECT_EQ(easy->next, Assets::Load<Tier>("hard"));
    EXPECT_EQ(loads_, 2);
}

TEST_F(AssetsTest, ErrorsNameTheFileAndTheField) {
    dir_.Write("tiers/wrongtype.json", R"({"size": "large"})");
    dir_.Write("tiers/nosize.json", R"({"count": 2})");
    // The closing parenthesis is the twelfth character, hence column 12 in the expected message.
    dir_.Write("tiers/malformed.json", R"({"size": 2,)");
    dir_.Write("tiers/badlink.json", R"({"size": 2, "next": "absent"})");
    struct Case {
        const char* name;
        std::string message;
    };
    // Each message is the expected start of the error. In the two-file cycle, the innermost error
    // begins with first.json, so the load of second.json puts its own name in front, and the outer
    // load of first.json does the same. In selfloop the error already begins with the right file,
    // so no name is added.
    const Case cases[] = {
        {"missing", File("tiers/missing.json") + ": cannot open (No such file or directory)"},
        {"wrongtype", File("tiers/wrongtype.json") + ": field 'size': expected number"},
        {"nosize", File("tiers/nosize.json") + ": field 'size': missing"},
        {"malformed", File("tiers/malformed.json") + ": parse error at line 1, column 12"},
        // A broken link names the file that links and the file that is missing.
        {"badlink", File("tiers/badlink.json") + ": " + File("tiers/absent.json") + ": cannot open"},
        // Numbers beyond a double are the file's parse error too.
        {"overflow", File("tiers/overflow.json") + ": number overflow"},
        {"longint", File("tiers/longint.json") + ": number overflow"},
        // A link back to a file still loading is a cycle, named round the files, not a stack overflow.
        {"selfloop", File("tiers/selfloop.json") + ": a cycle of references: " + File("tiers/selfloop.json") +
                         " -> " + File("tiers/selfloop.json")},
        {"first", File("tiers/first.json") + ": " + File("tiers/second.json") + ": " +
                      File("tiers/first.json") + ": a cycle of references: " + File("tiers/first.json") +
                      " -> " + File("tiers/second.json") + " -> " + File("tiers/first.json")},
    };
    dir_.Write("tiers/overflow.json", R"({"size": 1e309})");
    dir_.Write("tiers/longint.json", "{\"size\": 1, \"count\": " + std::string(5000, '9') + "}");
    dir_.Write("tiers/selfloop.json", R"({"size": 1, "next": "selfloop"})");
    dir_.Write("tiers/first.json", R"({"size": 1, "next": "second"})");
    dir_.Write("tiers/second.json", R"({"size": 1, "next": "first"})");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string message = LoadError<Tier>(c.name);
        EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;

        LogCapture log;
        // The failed load stored no instance and took its file off the loading stack, so a second
        // attempt meets the same error and not a false cycle.
        EXPECT_EQ(Assets::TryLoad<Tier>(c.name), nullptr);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.message)) << log.Joined();
    }
}

TEST_F(AssetsTest, LoaderErrorsOfOtherKindsAlsoNameTheFile) {
    Assets::RegisterLoader<Untyped>("raw", [](const nlohmann::json& data, const std::string&) {
        data.at("size").get<float>();  // nlohmann's own checks, as a loader might use them
        return std::make_unique<Untyped>();
    });
    dir_.Write("raw/a.json", R"({"size": "x"})");
    EXPECT_EQ(LoadError<Untyped>("a"), File("raw/a.json") + ": type must be number, but is string");

    // Replaces the loader above. This one ignores the data, so the bad size no longer matters and
    // the null result is what fails.
    Assets::RegisterLoader<Untyped>(
        "raw", [](const nlohmann::json&, const std::string&) { return std::unique_ptr<Untyped>(); });
    EXPECT_EQ(LoadError<Untyped>("a"), File("raw/a.json") + ": the loader gave no asset");
}

TEST_F(AssetsTest, TypeWithoutLoaderIsAnError) {
    struct Unregistered {};
    const std::string message = LoadError<Unregistered>("x");
    EXPECT_NE(message.find("no loader registered for"), std::string::npos) << message;
    EXPECT_NE(message.find("Unregistered"), std::string::npos) << message;
}

TEST_F(AssetsTest, ListGivesSortedJsonNames) {
    dir_.Write("tiers/b.json", "{}");
    dir_.Write("tiers/a.json", "{}");
    dir_.Write("tiers/C.json", "{}");
    dir_.Write("tiers/notes.txt", "");
    dir_.Write("tiers/sub/d.json", "{}");
    // Sorting goes by character code, so C (67) comes before a (97). The text file and the JSON
    // file in the subfolder are left out.
    EXPECT_EQ(Assets::List("tiers"), (std::vector<std::string>{"C", "a", "b"}));
    EXPECT_TRUE(Assets::List("absent").empty());
}

TEST_F(AssetsTest, ReadTextGivesTheFileAsIs) {
    // The mixed line endings show that neither kind is translated.
    dir_.Write("sheets/lang.csv", "key,en,de\r\nhello,Hello,Hallo\n");
    EXPECT_EQ(Assets::ReadText("sheets/lang.csv"), "key,en,de\r\nhello,Hello,Hallo\n");
    try {
        Assets::ReadText("sheets/missing.csv");
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(std::string(e.what()),
                  File("sheets/missing.csv") + ": cannot open (No such file or directory)");
    }
}

// Does not use the fixture, whose SetUp would already have changed the root.
TEST(AssetsRootTest, DefaultsToTheSourceContentFolder) {
    EXPECT_EQ(Assets::ContentRoot(), std::filesystem::path(ORVEX_SOURCE_CONTENT_DIR));
}

}  // namespace
}  // namespace engine
