// The simulated permissions: a request's dialog takes the focus and gives it back with the answer in
// place; granted permissions ask nothing; the controls file.
#include "engine/platform/permissions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/loop/application.h"
#include "engine/storage/json.h"
#include "engine/testing/world.h"

namespace engine {
namespace {

// What the game sees of the dialog: its focus changes and what is granted when the focus returns.
class FocusWatcher : public Behaviour {
public:
    std::vector<std::string> seen;
    void OnApplicationFocus(bool focused) override {
        auto& p = Permissions::Service();
        // Camera is always written before mic, so the expected strings depend only on what is
        // granted, such as "blur" or "focus camera mic".
        seen.push_back(std::string(focused ? "focus" : "blur") +
                       (p.HasUserAuthorizedPermission(Permission::Camera) ? " camera" : "") +
                       (p.HasUserAuthorizedPermission(Permission::Microphone) ? " mic" : ""));
    }
};

class PermissionsTest : public ::testing::Test {
protected:
    PermissionsTest() : sim(Permissions::Simulated()) {
        watcher = GameObject::Create("Watcher")->AddComponent<FocusWatcher>();
    }
    ~PermissionsTest() override {
        // The simulation is shared by the whole process, so grants, answers and an open dialog
        // would otherwise carry over into the next test.
        sim.Reset();
        Application::Reset();
    }

    // Declared first, so it is built before the constructor body creates the watcher and outlives
    // the destructor body.
    testing::World world;
    SimulatedPermissions& sim;
    FocusWatcher* watcher = nullptr;
};

TEST_F(PermissionsTest, ADialogTakesTheFocusAndReturnsItWithTheAnswers) {
    struct Row {
        PermissionAnswer camera, mic;
        const char* back;
    } rows[] = {{PermissionAnswer::Grant, PermissionAnswer::Grant, "focus camera mic"},
                {PermissionAnswer::Grant, PermissionAnswer::Deny, "focus camera"},
                {PermissionAnswer::Deny, PermissionAnswer::Deny, "focus"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.back);
        // Without this, a camera granted by the previous row would make the request return early.
        sim.Reset();
        watcher->seen.clear();
        sim.SetAnswer(Permission::Camera, row.camera);
        sim.SetAnswer(Permission::Microphone, row.mic);
        sim.RequestUserPermission(Permission::Camera);
        sim.RequestUserPermission(Permission::Microphone);
        EXPECT_FALSE(sim.HasUserAuthorizedPermission(Permission::Camera));
        // The first step ends by opening the dialog; with zero dialog frames the second one ends
        // by answering it.
        world.Step();
        EXPECT_TRUE(sim.DialogOpen());
        EXPECT_FALSE(Application::isFocused());
        world.Step();
        EXPECT_FALSE(sim.DialogOpen());
        // Exactly one blur and one focus: both requests of the frame were answered by one dialog.
        EXPECT_EQ(watcher->seen, (std::vector<std::string>{"blur", row.back}));
    }
}

TEST_F(PermissionsTest, TheDialogStaysOpenForItsFrames) {
    sim.SetDialogFrames(3);
    sim.RequestUserPermission(Permission::ExternalStorageWrite);
    // Step 1 opens the dialog with 3 frames left and steps 2 to 4 count them down to 0, so it is
    // still open here; step 5 answers.
    world.Step(4);
    EXPECT_TRUE(sim.DialogOpen());
    world.Step();
    EXPECT_FALSE(sim.DialogOpen());
    // No answer was set for this permission, so the default grant applies.
    EXPECT_TRUE(sim.HasUserAuthorizedPermission(Permission::ExternalStorageWrite));
}

TEST_F(PermissionsTest, AGrantedPermissionOpensNoDialog) {
    sim.SetGranted(Permission::Camera, true);
    sim.RequestUserPermission(Permission::Camera);
    world.Step(2);
    // No focus change at all shows that no dialog opened in either frame.
    EXPECT_TRUE(watcher->seen.empty());
    sim.SetGranted(Permission::Camera, false);
    EXPECT_FALSE(sim.HasUserAuthorizedPermission(Permission::Camera));
}

TEST_F(PermissionsTest, ControlsLoadFromJsonAndABadFileChangesNothing) {
    sim.LoadControlsJson(nlohmann::json::parse(
                             R"({"granted": ["camera", "externalStorage"], "answers": {"microphone": "deny"},
                                 "dialogFrames": 1})"),
                         "permissions.json");
    EXPECT_TRUE(sim.HasUserAuthorizedPermission(Permission::Camera));
    EXPECT_TRUE(sim.HasUserAuthorizedPermission(Permission::ExternalStorageWrite));
    EXPECT_FALSE(sim.HasUserAuthorizedPermission(Permission::Microphone));
    // The last document has a valid granted list and fails only at dialogFrames, which is read
    // later; the microphone must still not be granted.
    for (const char* bad : {R"({"granted": ["gps"]})", R"({"answers": {"camera": "maybe"}})",
                            R"({"granted": ["microphone"], "dialogFrames": -1})"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(sim.LoadControlsJson(nlohmann::json::parse(bad), "permissions.json"), JsonError);
        EXPECT_TRUE(sim.HasUserAuthorizedPermission(Permission::Camera));
        EXPECT_FALSE(sim.HasUserAuthorizedPermission(Permission::Microphone));
    }
    // The deny and the single dialog frame from the good document still hold after the bad ones:
    // one step opens, one counts down, one answers.
    sim.RequestUserPermission(Permission::Microphone);
    world.Step(3);
    EXPECT_FALSE(sim.HasUserAuthorizedPermission(Permission::Microphone));
}

}  // namespace
}  // namespace engine
