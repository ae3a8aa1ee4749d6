// Level records in the preference store (round trip, key order, defaults, unreadable records) and the
// authored level list (it loads, chains, matches its chunks and gets harder stage by stage).
//
// Sections: records | unreadable records | bonus | authored levels
#include <algorithm>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "data/levels/level_list.h"
#include "data/run/gameplay_chunk.h"
#include "data/run/run_content.h"
#include "engine/assets/assets.h"
#include "engine/core/debug.h"
#include "engine/storage/prefs.h"
#include "engine/testing/world.h"

namespace Quorvin::Orvex::Map {
namespace {

using engine::Prefs;

// The preference store is shared by the whole process, so it is emptied before and after each
// test; otherwise a record saved by one test would be found by the next. The fixed id matters
// because it is the key under which the record is stored.
class LevelRecord : public ::testing::Test {
protected:
    LevelRecord() {
        Prefs::ResetForTests();
        level.id = "v2_level07";
    }
    ~LevelRecord() override { Prefs::ResetForTests(); }

    LevelDefinition level;
    // Collects the log lines of the test, so that a test can demand either silence or a certain
    // error.
    engine::LogCapture log;
};

// ---- records ----

TEST_F(LevelRecord, NeverSavedLoadsTheDefaultsWhateverTheAssetHeld) {
    // A full record is put in first, so the test tells a Load that resets the data from one that
    // merely leaves it alone.
    level.data = {LevelState::Completed, 50.0f, 900, 12, true, true, true};
    level.Load();
    EXPECT_EQ(level.data, LevelData{});
    // A missing record is the normal state of a level not yet played, so it must not be logged as
    // an error.
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(LevelRecord, SaveThenLoadGivesTheSameRecordWithTheKeysInOrder) {
    // 812.25 is 812 + 1/4 and so exact in binary, which lets the expected text below be written
    // without rounding digits.
    level.data = {LevelState::Unlocked, 812.25f, 1013, 15, true, false, true};
    level.Save();
    const std::string text = Prefs::GetString(level.id);
    // Comparing the whole text fixes the key order, the short number form and the state stored as
    // its number: Unlocked is written as 2.
    EXPECT_EQ(text,
              "{\"state\":2,\"bestDistance\":812.25,\"bestScore\":1013,\"bestEnergy\":15,"
              "\"isGlimcoinBonusAwarded\":true,\"allPickups\":false,\"noDamage\":true}");
    const LevelData saved = level.data;
    // Wiping the data first proves that the equality below comes from the stored text and not from
    // what was left in memory.
    level.data = {};
    level.Load();
    EXPECT_EQ(level.data, saved);
}

TEST_F(LevelRecord, SaveFlushesAtOnce) {
    engine::testing::TempDir dir;
    // A store backed by a real file is needed for counting writes. The directory is a local and
    // goes away at the end of the test body, before the fixture's destructor runs, so the store is
    // closed by hand while its folder still exists.
    Prefs::Open(dir.path() + "/prefs.json");
    const int before = Prefs::WriteCount();
    level.Save();
    // The whole record must cost one write, made inside Save itself: nothing else here asks for a
    // flush.
    EXPECT_EQ(Prefs::WriteCount(), before + 1);
    Prefs::Close();
}

TEST_F(LevelRecord, AbsentKeysKeepTheirDefaultsAndUnknownKeysAreIgnored) {
    // This record lacks "noDamage", has an unknown "extra" array, and gives the distance as the
    // integer 7, which must be accepted as 7.0f.
    Prefs::SetString(level.id,
                     "{\"state\":3,\"bestDistance\":7,\"bestScore\":40,\"bestEnergy\":2,"
                     "\"isGlimcoinBonusAwarded\":true,\"allPickups\":true,\"extra\":[1,2]}");
    level.Load();
    EXPECT_EQ(level.data, (LevelData{LevelState::Completed, 7.0f, 40, 2, true, true, false}));
}

TEST_F(LevelRecord, FloatsSurviveTheTextForm) {
    // The comparison is exact, so the text needs enough digits to name the same float again. 0.1f
    // has no finite short binary form, 123456.789f would become 123457 with six digits, and
    // 3.4e38f lies close to the largest float.
    for (float distance : {0.1f, 1e-7f, 123456.789f, 3.4e38f}) {
        level.data.bestDistance = distance;
        level.Save();
        level.Load();
        EXPECT_EQ(level.data.bestDistance, distance);
    }
}

// ---- unreadable records ----

TEST_F(LevelRecord, UnreadableRecordsAreLoggedWithTheIdAndStartFromDefaults) {
    // Each text is paired with a piece of the message it must cause. The cases go from broken
    // syntax, through a wrong root type, to single fields of a wrong type or range: 1.5 is not
    // whole, 9 and -1 are no LevelState, and 4294967296 is 2^32, which would wrap to 0 if it were
    // cut to 32 bits.
    const struct {
        const char* text;
        const char* why;
    } cases[] = {
        {"{\"state\":2,", "not JSON"},
        {"not json at all", "not JSON"},
        {"[2, 100]", "not a JSON object"},
        {"7", "not a JSON object"},
        {"{\"state\":\"Unlocked\"}", "\"state\""},
        {"{\"state\":1.5}", "\"state\""},
        {"{\"state\":9}", "\"state\""},
        {"{\"state\":-1}", "\"state\""},
        {"{\"bestDistance\":\"far\"}", "\"bestDistance\""},
        {"{\"bestScore\":4294967296}", "\"bestScore\""},
        {"{\"bestEnergy\":null}", "\"bestEnergy\""},
        {"{\"allPickups\":1}", "\"allPickups\""},
        {"{\"noDamage\":\"true\"}", "\"noDamage\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Without this, a message left by an earlier case could satisfy the checks of the present
        // one.
        log.Clear();
        // Refilled in each round, so that a Load which gives up halfway and keeps old values is
        // caught.
        level.data = {LevelState::Completed, 5.0f, 5, 5, true, true, true};
        Prefs::SetString(level.id, c.text);
        level.Load();
        EXPECT_EQ(level.data, LevelData{});
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "v2_level07")) << log.Joined();
        EXPECT_TRUE(log.Contains(c.why)) << log.Joined();
        // The stored text stays until the next save: loading loses nothing.
        EXPECT_EQ(Prefs::GetString(level.id), c.text);
    }
}

TEST_F(LevelRecord, AnUnreadableRecordTouchesNoOtherLevel) {
    LevelDefinition other;
    other.id = "v2_level08";
    other.data.bestScore = 77;
    other.Save();
    // The broken text is written after the other level was saved, and both are then loaded from
    // the same store, so a failure that spilled over would show in the score of 77.
    Prefs::SetString(level.id, "{oops");
    level.Load();
    other.Load();
    EXPECT_EQ(other.data.bestScore, 77);
}

// ---- bonus ----

TEST_F(LevelRecord, BonusAvailability) {
    // A level is hard when its bonus is above 0, and the bonus is available when the level is hard
    // and not yet awarded. So 5 with the award taken stays hard but offers nothing, and -3 counts
    // as no bonus although GlimcoinBonus still returns it unchanged.
    const struct {
        int32_t bonus;
        bool awarded;
        bool hard;
        bool available;
    } cases[] = {{0, false, false, false},
                 {0, true, false, false},
                 {5, false, true, true},
                 {5, true, true, false},
                 {-3, false, false, false}};
    for (const auto& c : cases) {
        level.glimcoinBonus = c.bonus;
        level.data.isGlimcoinBonusAwarded = c.awarded;
        EXPECT_EQ(level.IsHard(), c.hard) << c.bonus;
        EXPECT_EQ(level.IsBonusAvailable(), c.available) << c.bonus << " " << c.awarded;
        EXPECT_EQ(level.GlimcoinBonus(), c.bonus);
    }
}

// ---- authored levels ----

class AuthoredLevels : public ::testing::Test {
protected:
    AuthoredLevels() {
        engine::Assets::Clear();
        // Both sets of loaders are needed before the list is loaded, since each level links to
        // chunks and a theme that the run loaders read.
        Game::RegisterRunLoaders();
        Game::RegisterLevelLoaders();
    }
    ~AuthoredLevels() override { engine::Assets::Clear(); }
};

TEST_F(AuthoredLevels, TheListLoadsChainedWithUniqueIdsAndChunkTotals) {
    LevelList* list = engine::Assets::Load<LevelList>(LevelList::DefaultName);
    // Fatal on purpose, because the checks below index the list and take its last element.
    ASSERT_GE(list->levels.size(), 12u);
    std::set<std::string> ids;
    for (size_t i = 0; i < list->levels.size(); ++i) {
        const LevelDefinition* level = list->levels[i];
        SCOPED_TRACE(level->id);
        // The id is also the preference key, so two levels with one id would overwrite each
        // other's record; insert reports false for a duplicate.
        EXPECT_TRUE(ids.insert(level->id).second);
        EXPECT_EQ(level->fancyName, std::to_string(i + 1));
        // The chain must follow the list order and end in null at the last level.
        EXPECT_EQ(level->nextLevel, i + 1 < list->levels.size() ? list->levels[i + 1] : nullptr);
        EXPECT_NE(level->worldTheme, nullptr);
        EXPECT_GE(level->definedChunks.size(), 4u);
        EXPECT_GE(level->glimcoinBonus, 0);
        float size = 0.0f;
        int32_t pickups = 0;
        for (const DefinedChunk& entry : level->definedChunks) {
            ASSERT_NE(entry.chunk, nullptr);
            // Added in the order of the entries, as float sums depend on order and the comparison
            // below is exact. A chunk listed twice counts twice.
            size += entry.chunk->size;
            pickups += entry.chunk->pickupCount;
        }
        // The grades count on these: a level's length and pickups are those of its chunks.
        EXPECT_EQ(level->size, size);
        EXPECT_EQ(level->pickups, pickups);
    }
    EXPECT_EQ(list->levels.back()->id, "v2_level20");
}

TEST_F(AuthoredLevels, StagesOfFiveGetHarder) {
    LevelList* list = engine::Assets::Load<LevelList>(LevelList::DefaultName);
    // The inner loop reads five levels per stage, so a remainder would make it run past the end of
    // the list.
    ASSERT_EQ(list->levels.size() % 5, 0u);
    // Below any mean of non-negative difficulties, so a first stage with a mean of 0 still passes.
    double previous = -1.0;
    for (size_t stage = 0; stage * 5 < list->levels.size(); ++stage) {
        double sum = 0.0;
        int count = 0;
        for (size_t i = stage * 5; i < stage * 5 + 5; ++i)
            for (const DefinedChunk& entry : list->levels[i]->definedChunks) {
                // The mean is taken over chunk entries and not over levels: a level with eight
                // chunks weighs twice as much as one with four.
                sum += entry.chunk->difficulty;
                ++count;
            }
        const double mean = sum / count;
        EXPECT_GT(mean, previous) << "stage " << stage + 1;
        previous = mean;
    }
    // An empty list passes the remainder check and skips the loop, so this is what rejects it.
    EXPECT_GE(list->levels.size() / 5, 3u);
}

TEST_F(AuthoredLevels, OneObjectPerLevelForEveryHolder) {
    LevelList* list = engine::Assets::Load<LevelList>(LevelList::DefaultName);
    LevelDefinition* direct = engine::Assets::Load<LevelDefinition>("v2_level03");
    // These are pointer comparisons. The saved data lives inside the LevelDefinition, so a second
    // object for the same level would hold its own copy and the two would drift apart.
    EXPECT_EQ(list->levels[2], direct);
    EXPECT_EQ(list->levels[1]->nextLevel, direct);
}

}  // namespace
}  // namespace Quorvin::Orvex::Map
