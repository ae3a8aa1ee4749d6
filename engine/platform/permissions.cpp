// Sections: the service's calls | controls | the dialog | the one in use
#include "engine/platform/permissions.h"

#include <algorithm>
#include <utility>

#include "engine/loop/application.h"
#include "engine/loop/engine.h"
#include "engine/storage/json.h"

namespace engine {

// ---- the service's calls ----

bool SimulatedPermissions::HasUserAuthorizedPermission(std::string_view permission) {
    log_.push_back("Has " + std::string(permission));
    // The set compares with std::less<>, so the string_view is looked up without building a
    // string.
    return granted_.find(permission) != granted_.end();
}

void SimulatedPermissions::RequestUserPermission(std::string_view permission) {
    log_.push_back("Request " + std::string(permission));
    // A granted permission leaves only its log entry: it never joins the waiting list and opens no
    // dialog.
    if (granted_.find(permission) != granted_.end()) return;
    // A repeated request is kept once, so the dialog answers and logs each permission a single
    // time.
    if (std::find(asked_.begin(), asked_.end(), permission) == asked_.end()) asked_.emplace_back(permission);
    // A request made while the dialog is already open only joins the list and is answered when
    // that dialog closes.
    if (dialog_ == Dialog::Closed) dialog_ = Dialog::Requested;
}

bool SimulatedPermissions::IsRequestPending(std::string_view permission) {
    return std::find(asked_.begin(), asked_.end(), permission) != asked_.end();
}

// ---- controls ----

void SimulatedPermissions::SetGranted(std::string_view permission, bool granted) {
    if (granted)
        granted_.emplace(permission);
    else if (auto it = granted_.find(permission); it != granted_.end())
        granted_.erase(it);
}

void SimulatedPermissions::SetAnswer(std::string_view permission, PermissionAnswer answer) {
    // A later answer replaces the earlier one; emplace would keep the first.
    answers_.insert_or_assign(std::string(permission), answer);
}

namespace {

std::string_view PermissionNamed(const JsonView& at, std::string_view name) {
    if (name == "camera") return Permission::Camera;
    if (name == "microphone") return Permission::Microphone;
    if (name == "externalStorage") return Permission::ExternalStorageWrite;
    at.Fail("unknown permission '" + std::string(name) +
            "' (expected one of camera, microphone, "
            "externalStorage)");
}

}  // namespace

void SimulatedPermissions::LoadControlsJson(const nlohmann::json& document, std::string_view source) {
    JsonView root(document, std::string(source));
    if (!document.is_object()) root.Fail("expected object");
    // Read everything before changing anything, so a bad file leaves the controls as they were.
    std::set<std::string, std::less<>> granted = granted_;
    // Without the field the copy keeps the current grants; an empty list clears them all.
    if (root.Has("granted")) {
        granted.clear();
        JsonView list = root.Member("granted");
        for (size_t i = 0; i < list.Size(); ++i) {
            JsonView entry = list.Element(i);
            granted.emplace(PermissionNamed(entry, entry.AsString()));
        }
    }
    // Unlike the granted set, answers are merged: a permission the document leaves out keeps the
    // answer it had.
    std::map<std::string, PermissionAnswer, std::less<>> answers = answers_;
    if (root.Has("answers")) {
        JsonView map = root.Member("answers");
        // Checked before iterating, because items() also accepts an array and would hand out its
        // indexes as names.
        if (!map.Raw().is_object()) map.Fail("expected object");
        for (const auto& [name, value] : map.Raw().items()) {
            JsonView entry = map.Member(name);
            answers.insert_or_assign(std::string(PermissionNamed(entry, name)),
                                     entry.AsEnum<PermissionAnswer>({{"grant", PermissionAnswer::Grant},
                                                                     {"deny", PermissionAnswer::Deny}}));
        }
    }
    const int32_t frames = root.Int("dialogFrames", dialogFrames_);
    // A negative count is an error here, while SetDialogFrames turns it into 0.
    if (frames < 0) root.Member("dialogFrames").Fail("expected a count of frames (0 or more)");
    // All checks have passed by now, so the three controls change together.
    granted_ = std::move(granted);
    answers_ = std::move(answers);
    dialogFrames_ = frames;
}

void SimulatedPermissions::LoadControlsFile(const std::filesystem::path& path) {
    LoadControlsJson(ReadJsonFile(path), path.string());
}

// Assigning a fresh object also drops waiting requests and an open dialog; the focus belongs to
// Application and is not touched.
void SimulatedPermissions::Reset() {
    *this = SimulatedPermissions();
}

// ---- the dialog ----

void SimulatedPermissions::EndOfFrame() {
    // With dialogFrames_ 1, a request in frame 1 opens the dialog at the end of frame 1, the end
    // of frame 2 counts down to 0, and the end of frame 3 answers.
    switch (dialog_) {
        case Dialog::Closed:
            return;
        case Dialog::Requested:
            // The requests of one frame share a dialog, as the system shows them in one go.
            dialog_ = Dialog::Open;
            framesLeft_ = dialogFrames_;
            Application::SetFocus(false);
            return;
        case Dialog::Open:
            if (framesLeft_ > 0) {
                --framesLeft_;
                return;
            }
            break;
    }
    // The exchange empties the member before the answers are applied, so nothing counts as pending
    // when the focus returns.
    for (const std::string& permission : std::exchange(asked_, {})) {
        auto it = answers_.find(permission);
        const bool grant = it == answers_.end() || it->second == PermissionAnswer::Grant;
        if (grant) granted_.insert(permission);
        log_.push_back("-> " + permission + (grant ? " granted" : " denied"));
    }
    // Closed comes before the focus change: a focus handler that asks again then finds no dialog
    // open and starts a new one, and it already sees the new grants.
    dialog_ = Dialog::Closed;
    Application::SetFocus(true);
}

// ---- the one in use ----

// Never destroyed: whatever lives as long as the process may still ask during exit.
SimulatedPermissions& Permissions::Simulated() {
    static auto* service = new SimulatedPermissions();
    return *service;
}

PermissionsService& Permissions::Service() {
    return Simulated();
}

void Permissions::Install() {
    Simulated().Reset();
    // Static, so the same variable is handed to AddHookOnce however often Install runs.
    static int hook = 0;
    Engine::Instance().AddHookOnce(hook, FramePhase::EndOfFrame, [](float) { Simulated().EndOfFrame(); });
}

}  // namespace engine
