// The pilot roster's look-ups, the swipe debounce, the stored choice, and the shipped roster.
#include "services/pilots/pilots_controller.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/storage/prefs.h"
#include "engine/testing/world.h"

namespace Quorvin::Orvex::Core::Pilots {
namespace {

using engine::Prefs;

// Three pilots, of which only c is unavailable, for the test of what may be stored.
PilotsData Roster() {
    PilotsData data;
    data.pilots = {{"pilot.a.name", "a", "rt_a", "icon_a", true},
                   {"pilot.b.name", "b", "rt_b", "icon_b", true},
                   {"pilot.c.name", "c", "rt_c", "icon_c", false}};
    return data;
}

class PilotsTest : public ::testing::Test {
protected:
    PilotsTest() {
        // Preferences are static state, so each test opens its own file and leaves none open
        // behind it.
        Prefs::ResetForTests();
        Prefs::Open(world.dataDir() + "/prefs.json");
    }
    ~PilotsTest() override { Prefs::ResetForTests(); }

    engine::testing::World world;
    PilotsData roster = Roster();
    // A roster that exists but has no pilots, as opposed to a null one.
    PilotsData empty;
};

TEST_F(PilotsTest, NamesAndPortraitsByIdAndWhatIsLoggedWhenMissing) {
    struct Row {
        PilotsData* data;
        const char* id;
        bool nameFound;
        const char* name;
        bool portraitFound;
        const char* portrait;
        // Null means that neither look-up may log a single line.
        const char* logged;  // or null
    } rows[] = {
        {&roster, "", true, "Unknown", false, "", nullptr},
        {&roster, "b", true, "pilot.b.name", true, "icon_b", nullptr},
        {&roster, "c", true, "pilot.c.name", true, "icon_c", nullptr},
        {&roster, "B", false, "", false, "", "Id was not found as pilot.\n"},
        {&empty, "a", false, "", false, "", "Pilot information was not filled in.\n"},
        {nullptr, "a", false, "", false, "", "Pilot information was not filled in.\n"},
        {nullptr, "", true, "Unknown", false, "", nullptr},
    };
    // The row with "B" shows that case counts. An empty id is answered before the roster is
    // consulted, so it logs nothing even when there is none.
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.id) + (row.data == nullptr ? " none" : ""));
        world.log().Clear();
        Controller pilots(row.data);
        // Filled beforehand, so an output left untouched by a failing look-up would show.
        std::string name = "x", portrait = "x";
        EXPECT_EQ(pilots.GetNameFromId(row.id, name), row.nameFound);
        EXPECT_EQ(name, row.name);
        EXPECT_EQ(pilots.GetPortraitSmallFromId(row.id, portrait), row.portraitFound);
        EXPECT_EQ(portrait, row.portrait);
        if (row.logged)
            EXPECT_TRUE(world.log().Contains(row.logged));
        else
            EXPECT_TRUE(world.log().Lines().empty());
    }
}

TEST_F(PilotsTest, CountAndValidityFollowTheRoster) {
    EXPECT_EQ(Controller(&roster).Count(), 3);
    EXPECT_TRUE(Controller(&roster).IsPilotInformationValid());
    EXPECT_EQ(Controller(&empty).Count(), 0);
    EXPECT_FALSE(Controller(&empty).IsPilotInformationValid());
    EXPECT_EQ(Controller(nullptr).Count(), 0);
    EXPECT_FALSE(Controller(nullptr).IsPilotInformationValid());
}

TEST_F(PilotsTest, ExtractFromIndexCountsNegativeAsTheFirst) {
    struct Row {
        PilotsData* data;
        int index;
        const char* id;  // null: not found
        const char* logged;
    } rows[] = {{&roster, -3, "a", nullptr},
                {&roster, 0, "a", nullptr},
                {&roster, 2, "c", nullptr},
                {&roster, 3, nullptr, "Provided index 3 cannot be found in pilots.\n"},
                {&empty, 0, nullptr, "Pilot information was not filled in.\n"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.index);
        world.log().Clear();
        // Starts on a real pilot, so that a failed call has to set it to null itself.
        const PilotInformation* pilot = &roster.pilots[1];
        const bool found = Controller(row.data).ExtractFromIndex(row.index, pilot);
        ASSERT_EQ(found, row.id != nullptr);
        if (found)
            EXPECT_EQ(pilot->id, row.id);
        else
            EXPECT_EQ(pilot, nullptr);
        if (row.logged) {
            EXPECT_TRUE(world.log().Contains(row.logged));
        }
    }
}

// Frames of (index under the finger, unscaled frame time) and whether each was accepted.
TEST_F(PilotsTest, SwipesAreAcceptedAtMostOncePerCoolDown) {
    // One call to the debounce: the index passed, the length of the frame before it, and the
    // expected answer.
    struct Frame {
        int index;
        float dt;
        bool accepted;
    };
    // A new controller has 0 as its past index, so 0 is not a change. In the second script the
    // countdown goes 0.375, 0.25, 0.125, 0, and then 3 is accepted; index 2 is never reported.
    // Frames of 0.125 add up to 0.5 exactly in floating point, so no rounding shifts the accepted
    // frame.
    const std::vector<std::pair<const char*, std::vector<Frame>>> scripts = {
        {"index 0 first is never reported", {{0, 0.1f, false}, {0, 1.0f, false}, {1, 0.1f, true}}},
        {"three swipes in the cool-down collapse to the last",
         {{1, 0.125f, true},
          {2, 0.125f, false},
          {3, 0.125f, false},
          {3, 0.125f, false},
          {3, 0.125f, false},
          {3, 0.125f, true},
          {3, 0.125f, false}}},
        {"the same index is not reported again", {{2, 0.1f, true}, {2, 1.0f, false}, {2, 1.0f, false}}},
        {"the cool-down stops at 0", {{1, 0.1f, true}, {2, 0.3f, false}, {2, 0.3f, false}, {2, 0.01f, true}}},
    };
    for (const auto& [name, frames] : scripts) {
        SCOPED_TRACE(name);
        // Each script needs a new controller, with no countdown running and index 0 as the past
        // one.
        Controller pilots(&roster);
        for (size_t i = 0; i < frames.size(); ++i) {
            // The frame is stepped first, so the call sees this frame's time.
            world.Step(1, frames[i].dt);
            EXPECT_EQ(pilots.ManageCurrentPilotIndex(frames[i].index), frames[i].accepted) << "frame " << i;
        }
        // The script that repeats index 2 depends on the stop at 0: two frames of a full second
        // would otherwise take 0.5 down to -1.5.
        EXPECT_GE(pilots.selectPilotCountDown, 0.0f);
    }
}

TEST_F(PilotsTest, OnlyAnAvailablePilotOfTheRosterIsStored) {
    struct Row {
        const char* id;
        bool stored;
        const char* after;
    } rows[] = {{"b", true, "b"}, {"c", false, "a"}, {"zz", false, "a"}, {"", false, "a"}, {"a", true, "a"}};
    Controller pilots(&roster);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        // Puts the same choice in place before each row, so that the rows do not depend on their
        // order.
        ASSERT_TRUE(pilots.StorePilot("a"));
        const int writes = Prefs::WriteCount();
        EXPECT_EQ(pilots.StorePilot(row.id), row.stored);
        EXPECT_EQ(Controller::PilotId(), row.after);
        // A stored choice is on disk at once.
        if (row.stored && std::string(row.id) != "a") {
            EXPECT_EQ(Prefs::WriteCount(), writes + 1);
        }
        if (!row.stored) {
            EXPECT_EQ(Prefs::WriteCount(), writes);
        }
    }
    // Without a roster even a known id is refused.
    EXPECT_FALSE(Controller(nullptr).StorePilot("a"));
}

TEST_F(PilotsTest, ClearPilotWritesOnlyWhenAPilotIsStored) {
    Controller pilots(&roster);
    const int before = Prefs::WriteCount();
    pilots.ClearPilot();
    // With nothing stored, clearing neither writes nor creates the key.
    EXPECT_EQ(Prefs::WriteCount(), before);
    EXPECT_FALSE(Prefs::HasKey("pilotId"));

    ASSERT_TRUE(pilots.StorePilot("b"));
    const int stored = Prefs::WriteCount();
    pilots.ClearPilot();
    // The default "-" tells an empty value that is stored from a key that is absent: clearing
    // keeps the key.
    EXPECT_EQ(Prefs::GetString("pilotId", "-"), "");
    EXPECT_EQ(Prefs::WriteCount(), stored + 1);
}

// The roster the game ships: several pilots, ids unique, names keys of every sheet, and the first one
// (the pilot choice starts on it) available.
TEST(PilotsContent, TheShippedRosterIsComplete) {
    // Registration comes before loading, and the assets are cleared on both sides so that other
    // tests are not affected.
    RegisterLoaders();
    engine::Assets::Clear();
    const PilotsData* data = engine::Assets::Load<PilotsData>("PilotsData");
    ASSERT_NE(data, nullptr);
    EXPECT_FLOAT_EQ(data->selectPilotTime, 0.5f);
    ASSERT_GE(data->Entries().size(), 3u);
    EXPECT_TRUE(data->Entries().front().available);
    std::set<std::string> ids;
    for (const PilotInformation& pilot : data->Entries()) {
        SCOPED_TRACE(pilot.id);
        EXPECT_FALSE(pilot.id.empty());
        // Inserting into the set reports false for an id already seen, which catches duplicates.
        EXPECT_TRUE(ids.insert(pilot.id).second);
        EXPECT_FALSE(pilot.portrait.empty());
        EXPECT_FALSE(pilot.portraitSmall.empty());
        // A display name, shown as it stands in every language.
        EXPECT_FALSE(pilot.name.empty());
        // A dot would point to a text key such as "pilot.a.name" in place of a name to display.
        EXPECT_EQ(pilot.name.find('.'), std::string::npos) << pilot.name;
    }
    engine::Assets::Clear();
}

}  // namespace
}  // namespace Quorvin::Orvex::Core::Pilots
