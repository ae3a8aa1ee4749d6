// Localisation: language fallbacks, tolerance of bad sheet rows, components following a switch, the
// cell parsers, and the shipped table's consistency.
#include "framework/localisation/localized.h"

#include <filesystem>
#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include "engine/assets/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/scene/scene_manager.h"
#include "engine/testing/world.h"
#include "engine/ui/graphic.h"
#include "engine/ui/toggle.h"
#include "framework/localisation/cloud_sheet.h"

namespace {

namespace fs = std::filesystem;
using Quorvin::Localized;
using Quorvin::LocalizedText;
using Quorvin::CloudSheets::CloudSheet;

// Each `key` is the name LoadLanguage takes and the key the sheet is found by; each `file` is
// looked up in the "localization" folder next to the table.
constexpr const char* kTwoLanguages = R"({"sheets": [{"key": "english", "file": "en.csv"},
                                                       {"key": "german", "file": "de.csv"}]})";

// A content folder of its own, so each test writes the sheets it needs.
class LocalisationTest : public ::testing::Test {
protected:
    // Localized keeps its state in statics that outlive a test, so it is reset here as well as in
    // TearDown. The root is redirected before the scene boots, so a lookup made from then on reads
    // this test's folder.
    void SetUp() override {
        previousRoot = engine::Assets::ContentRoot();
        engine::Assets::SetContentRoot(content.path());
        fs::create_directories(fs::path(content.path()) / "localization");
        Localized::Reset();
        engine::SceneRegistry::Register("LocalisationScene", [](engine::Scene&) {});
        world.Boot("LocalisationScene");
    }
    // The old root has to come back: the LocalizationContent test at the end of the file runs
    // without this fixture and loads the shipped table through the content root.
    void TearDown() override {
        Localized::Reset();
        engine::Assets::SetContentRoot(previousRoot);
    }
    // Binary mode keeps "\r\n" and "\n" exactly as the test spells them. The temporary stream
    // closes at the end of the statement, so the file is complete before anything loads it.
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(fs::path(content.path()) / "localization" / name, std::ios::binary) << text;
    }
    // Only english has "bye", so after a switch to german that key is the one without a text.
    void WriteTwoLanguages() {
        Write("Localization.json", kTwoLanguages);
        Write("en.csv", "key,value\nhello,Hello\nbye,Bye\n");
        Write("de.csv", "key,value\nhello,Hallo\n");
    }
    // Awake is held back while the scope lives, so `defaultKey` is set before the component first
    // looks up its text. The scope ends on return, and the caller can read the shown text straight
    // away.
    LocalizedText* MakeText(const std::string& name, const std::string& defaultKey) {
        engine::DeferAwakeScope defer;
        engine::GameObject* object = engine::GameObject::Create(name);
        object->AddComponent<engine::Text>();
        auto* localized = object->AddComponent<LocalizedText>();
        localized->defaultKey = defaultKey;
        return localized;
    }
    static std::string Shown(const LocalizedText* t) { return t->GetComponent<engine::Text>()->text(); }

    // Members are destroyed in reverse order, so `world` and its objects end before `content`.
    engine::testing::TempDir content;
    fs::path previousRoot;
    engine::testing::World world;
};

TEST_F(LocalisationTest, LookupsFallBackAsTheGameExpects) {
    WriteTwoLanguages();
    struct Case {
        const char* language;  // loaded first; "" loads nothing
        const char* key;
        const char* text;
        const char* error;  // "" for none
    };
    // A key absent from the loaded language is not sought in english: german lacks "bye", so the
    // answer is the missing text plus an error naming german. 'N/A' stands in the message when
    // GetCopy gets no object name.
    const Case cases[] = {
        {"", "hello", "Hello", ""},  // the first lookup loads english
        {"german", "hello", "Hallo", ""},
        {"german", "bye", "-Missing-", "No key 'bye' in 'german' on object 'N/A'."},
        {"english", "Hello", "-Missing-", "No key 'Hello' in 'english' on object 'N/A'."},  // case counts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + "/" + c.key);
        // Without the reset, the first case would depend on what was loaded before it, and later
        // ones on their predecessor.
        Localized::Reset();
        if (*c.language) Localized::LoadLanguage(c.language);
        // Cleared after the load, so a case that names a language counts only errors from the
        // lookup itself. In the first case the lookup also loads english, and that load must be
        // silent too.
        world.log().Clear();
        EXPECT_EQ(Localized::GetCopy(c.key), c.text);
        if (*c.error)
            EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, c.error)) << world.log().Joined();
        else
            EXPECT_EQ(world.log().Count(engine::LogLevel::Error), 0) << world.log().Joined();
    }
    // The last case loaded english, and its failed lookup leaves the current language alone.
    EXPECT_EQ(Localized::currentLanguage(), "english");
}

// A failed load changes the name but not the texts. "hello" is therefore still answered in
// English, while an error for an unknown key names 'klingon', the language asked for last.
TEST_F(LocalisationTest, AMissingSheetKeepsTheTextsButNamesTheNewLanguage) {
    WriteTwoLanguages();
    Localized::LoadLanguage("english");
    Localized::LoadLanguage("klingon");
    EXPECT_TRUE(world.log().Contains(engine::LogLevel::Error, "klingon does not exist in localization!"));
    EXPECT_EQ(Localized::currentLanguage(), "klingon");
    EXPECT_EQ(Localized::GetCopy("hello"), "Hello");
    // The second argument only fills the object name in the error, in place of 'N/A'.
    EXPECT_EQ(Localized::GetCopy("nope", "Title"), "-Missing-");
    EXPECT_TRUE(world.log().Contains("No key 'nope' in 'klingon' on object 'Title'."));
}

TEST_F(LocalisationTest, WithNoLoadableTableEveryLookupAnswersMissing) {
    struct Case {
        const char* what;
        const char* list;  // "" writes no table at all
    };
    // Each case breaks the path to the english sheet at a different point: the table file, its
    // entry for english, its syntax, or the sheet it names. All must end in the same answer and
    // the same errors.
    const Case cases[] = {
        {"no table", ""},
        {"no english sheet", R"({"sheets": [{"key": "german", "file": "de.csv"}]})"},
        {"table not json", "{\"sheets\": ["},
        {"sheet file absent", R"({"sheets": [{"key": "english", "file": "gone.csv"}]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The folder is emptied for each case, or a table written by the previous one would still
        // be found.
        fs::remove_all(fs::path(content.path()) / "localization");
        fs::create_directories(fs::path(content.path()) / "localization");
        if (*c.list) Write("Localization.json", c.list);
        Write("de.csv", "key,value\nhello,Hallo\n");
        Localized::Reset();
        world.log().Clear();
        EXPECT_EQ(Localized::GetCopy("hello"), "-Missing-");
        // The second lookup shows that a failed first load leaves the answer unchanged and does
        // not throw.
        EXPECT_EQ(Localized::GetCopy("hello"), "-Missing-");
        EXPECT_TRUE(world.log().Contains("english does not exist in localization!")) << world.log().Joined();
        EXPECT_TRUE(world.log().Contains("No key 'hello' in 'english' on object 'N/A'."));
    }
}

TEST_F(LocalisationTest, BadRowsAreReportedWithSheetAndRowAndSkipped) {
    Write("Localization.json", R"({"sheets": [{"key": "english", "file": "en.csv"}]})");
    // Rows are counted from 1 without the header, so "lonely" is row 2 and the second "hello" row
    // 3. The earlier row wins, and the rows after a bad one are still read, which is why "bye"
    // resolves.
    Write("en.csv", "key,value\nhello,Hello\nlonely\nhello,Again\nbye,Bye\n");
    Localized::LoadLanguage("english");
    EXPECT_TRUE(
        world.log().Contains(engine::LogLevel::Error, "sheet 'english', row 2 ('lonely'): no \"value\" cell"))
        << world.log().Joined();
    EXPECT_TRUE(world.log().Contains(
        engine::LogLevel::Error, "sheet 'english', row 3 ('hello'): the key is already in an earlier row"));
    EXPECT_EQ(Localized::GetCopy("hello"), "Hello");
    EXPECT_EQ(Localized::GetCopy("bye"), "Bye");
    EXPECT_EQ(Localized::GetCopy("lonely"), "-Missing-");
}

TEST_F(LocalisationTest, ABrokenSheetFileLeavesOnlyItsLanguageOut) {
    WriteTwoLanguages();
    Write("de.csv", "key,value\nhello,\"Hallo\n");
    Localized::LoadLanguage("german");
    EXPECT_TRUE(world.log().Contains("localization/de.csv:2: a quoted field is never closed"))
        << world.log().Joined();
    EXPECT_TRUE(world.log().Contains("german does not exist in localization!"));
    // The table itself is intact, so english still loads from it after german has failed.
    Localized::LoadLanguage("english");
    EXPECT_EQ(Localized::GetCopy("hello"), "Hello");
}

TEST_F(LocalisationTest, ComponentsFollowASwitchInCreationOrderAndDestroyedOnesAreSkipped) {
    WriteTwoLanguages();
    LocalizedText* first = MakeText("First", "hello");
    LocalizedText* doomed = MakeText("Doomed", "hello");
    LocalizedText* keyed = MakeText("Keyed", "hello");
    EXPECT_EQ(Shown(first), "Hello");  // made before any load: english came in on its own
    keyed->SetKey("bye");
    EXPECT_EQ(Shown(keyed), "Bye");
    // Destroyed from the middle of the three, so the switch below has to get past the gap and
    // still reach `keyed`.
    engine::Object::DestroyImmediate(doomed->gameObject());

    world.log().Clear();
    Localized::LoadLanguage("german");
    EXPECT_EQ(Shown(first), "Hallo");
    EXPECT_EQ(Shown(keyed), "-Missing-");  // keeps its key: german has no "bye"
    EXPECT_EQ(keyed->usedKey, "bye");
    EXPECT_EQ(world.log().Joined().find("Doomed"), std::string::npos);
    EXPECT_TRUE(world.log().Contains("No key 'bye' in 'german' on object 'Keyed'."));

    // The missing text replaced only what is shown. As `usedKey` is still "bye", switching back
    // brings the english text again.
    Localized::LoadLanguage("english");
    EXPECT_EQ(Shown(first), "Hello");
    EXPECT_EQ(Shown(keyed), "Bye");
}

// Scene after scene, the components of unloaded objects leave the list: it holds what is alive, not
// every text ever made.
TEST_F(LocalisationTest, DestroyedComponentsLeaveTheListAtOnce) {
    WriteTwoLanguages();
    // The count is compared with this starting value, so the test does not depend on the list
    // being empty at the start.
    const size_t before = Localized::ListedCount();
    // The rounds make 200 components in all; a list that kept destroyed ones would end 200 above
    // `before`. No language switch happens in between, so removal cannot wait for one.
    for (int scene = 0; scene < 100; ++scene) {
        LocalizedText* a = MakeText("A", "hello");
        LocalizedText* b = MakeText("B", "hello");
        engine::Object::DestroyImmediate(a->gameObject());
        engine::Object::DestroyImmediate(b->gameObject());
    }
    EXPECT_EQ(Localized::ListedCount(), before);
}

TEST_F(LocalisationTest, TextMeshesFollowToo) {
    WriteTwoLanguages();
    engine::GameObject* object = engine::GameObject::Create("Label");
    auto* mesh = object->AddComponent<Quorvin::TextMesh>();
    auto* localized = object->AddComponent<Quorvin::LocalizedTextMesh>();
    // The key is given after the component was added, so SetKey itself has to refresh the mesh; no
    // deferred Awake is needed here.
    localized->SetKey("hello");
    EXPECT_EQ(mesh->text, "Hello");
    Localized::LoadLanguage("german");
    EXPECT_EQ(mesh->text, "Hallo");
}

TEST_F(LocalisationTest, ASelectorShowsItsLanguageAndItsToggleSwitchesToIt) {
    WriteTwoLanguages();
    // A language's display name is an ordinary text whose key is the language's own key. These
    // sheets replace the ones just written and add that row.
    Write("en.csv", "key,value\nhello,Hello\ngerman,German\n");
    Write("de.csv", "key,value\nhello,Hallo\ngerman,Deutsch\n");
    Localized::LoadLanguage("english");
    LocalizedText* text = MakeText("Greeting", "hello");
    Quorvin::LanguageSelector* selector = nullptr;
    engine::Toggle* toggle = nullptr;
    {
        // The selector's toggle, title and language are all assigned before its Awake can run.
        engine::DeferAwakeScope defer;
        engine::GameObject* entry = engine::GameObject::Create("German");
        toggle = entry->AddComponent<engine::Toggle>();
        selector = entry->AddComponent<Quorvin::LanguageSelector>();
        selector->toggle = toggle;
        selector->title =
            engine::GameObject::Create("Title", entry->transform())->AddComponent<engine::Text>();
        selector->languageString = "german";
    }
    // One frame lets the selector fill its title. The name comes from the current language, so it
    // reads "German" and not "Deutsch".
    world.Step();
    EXPECT_EQ(selector->title->text(), "German");
    // This drives the whole path: the toggle's change reaches the selector, which loads its
    // language, and the load refreshes the listed texts, `text` among them.
    toggle->SetIsOn(true);
    EXPECT_EQ(Localized::currentLanguage(), "german");
    EXPECT_EQ(Shown(text), "Hallo");
}

TEST_F(LocalisationTest, CsvFieldsMayHoldQuotesCommasAndLineBreaks) {
    // The input opens with a UTF-8 byte order mark that must not become part of the first column's
    // name. Inside quotes, a doubled quote stands for one, and the comma and line break are data,
    // giving x, "y", a break, then z. The blank line makes no row, so two remain. The last hex
    // escape ends at the "k" of "key"; a header starting with a hex digit would be drawn into it.
    auto rows =
        CloudSheet::ParseCsv("\xEF\xBB\xBFkey,value,note\r\na,\"x, \"\"y\"\"\nz\",n\r\n\r\nb,2\n", "t.csv");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].key, "a");
    ASSERT_NE(rows[0].GetCell("value"), nullptr);
    EXPECT_EQ(rows[0].GetCell("value")->data, "x, \"y\"\nz");
    EXPECT_EQ(rows[0].GetCell("note")->data, "n");
    EXPECT_EQ(rows[1].GetCell("note"), nullptr);  // a short line lacks its trailing cells
    EXPECT_EQ(rows[1].GetCells("value").size(), 1u);
    // Column names are matched by case, as text keys are.
    EXPECT_EQ(rows[1].GetCell("Value"), nullptr);
}

TEST(CloudSheetCell, ParsesNumbersAndFlags) {
    using Quorvin::CloudSheets::Cell;
    struct Case {
        const char* data;
        bool isInt;
        int intValue;
        bool isFloat;
        float floatValue;
        bool isBool;
        bool boolValue;
    };
    // Surrounding spaces are accepted around a number. "42" reads as both int and float, "1.5"
    // only as a float, and a number is never a flag. The flag words occur here with and without a
    // capital.
    const Case cases[] = {
        {"1.5", false, 0, true, 1.5f, false, false},   {"42", true, 42, true, 42.0f, false, false},
        {" -7 ", true, -7, true, -7.0f, false, false}, {"abc", false, 0, false, 0.0f, false, false},
        {"True", false, 0, false, 0.0f, true, true},   {"false", false, 0, false, 0.0f, true, false},
        {"", false, 0, false, 0.0f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        // A new cell for each case, because a successful float parse is remembered in the cell.
        Cell cell{"value", c.data};
        int i = 0;
        float f = 0.0f;
        bool b = false;
        std::string s;
        EXPECT_EQ(cell.TryGetInt(i), c.isInt);
        // The output is checked only after a success; what a failed call leaves in it is not fixed
        // by this test.
        if (c.isInt) {
            EXPECT_EQ(i, c.intValue);
        }
        EXPECT_EQ(cell.TryGetFloat(f), c.isFloat);
        // Only a successful parse fills the cache, so a cell with bad text is not marked as
        // parsed.
        EXPECT_EQ(cell.hasCachedFloat, c.isFloat);
        if (c.isFloat) {
            EXPECT_FLOAT_EQ(f, c.floatValue);
        }
        EXPECT_EQ(cell.TryGetBool(b), c.isBool);
        if (c.isBool) {
            EXPECT_EQ(b, c.boolValue);
        }
        // Reading as a string succeeds for any of these texts, the empty one included.
        EXPECT_TRUE(cell.TryGetString(s));
        EXPECT_EQ(s, c.data);
    }
    // TryGetFloat answers from the cache once it is filled: after 1.5 is parsed, the data "junk"
    // still gives 1.5.
    Cell cached{"value", "1.5"};
    float f = 0.0f;
    ASSERT_TRUE(cached.TryGetFloat(f));
    cached.data = "junk";  // the first parse stands
    EXPECT_TRUE(cached.TryGetFloat(f));
    EXPECT_FLOAT_EQ(f, 1.5f);
}

// The shipped table: every language has every key exactly once, a "value" for each, and the display
// name of every language.
TEST(LocalizationContent, EverySheetHasTheSameKeysOnceWithTexts) {
    auto table = CloudSheet::Load(Localized::kTable);
    ASSERT_NE(table->GetSheet("english"), nullptr);
    ASSERT_GE(table->sheets.size(), 2u);
    std::set<std::string> englishKeys;
    // The set merges repeated keys, so a duplicate in english shows only in the loop below, which
    // goes through the english sheet as well.
    for (auto& row : table->GetSheet("english")->rows) englishKeys.insert(row.key);
    for (auto& sheet : table->sheets) {
        SCOPED_TRACE(sheet.key);
        std::set<std::string> keys;
        for (auto& row : sheet.rows) {
            EXPECT_TRUE(keys.insert(row.key).second) << "repeated key " << row.key;
            // An ASSERT, because the next line dereferences the cell; the first row without one
            // ends the test.
            ASSERT_NE(row.GetCell("value"), nullptr) << row.key;
            EXPECT_FALSE(row.GetCell("value")->data.empty()) << row.key;
        }
        EXPECT_EQ(keys, englishKeys);
        // LanguageSelector looks up its title under the language's key, so each sheet needs a row
        // for every language, its own included.
        for (auto& language : table->sheets) EXPECT_TRUE(keys.count(language.key)) << language.key;
    }
}

}  // namespace
