// Runtime permissions of the phone (camera, microphone, writing external storage): whether the player
// has granted one, and a request, which opens the system's dialog. The dialog takes the app's focus; the
// answer is in place when the focus comes back, between frames.
//
// PermissionsService is what the game calls; SimulatedPermissions is the implementation in use, whose
// controls grant or revoke a permission at once, choose how the player answers the next dialogs and how
// many frames a dialog stays open, and which logs every call.
//
// Sections: names | the service | the simulation | the one in use
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// ---- names ----

namespace Permission {
constexpr std::string_view Camera = "android.permission.CAMERA";
constexpr std::string_view Microphone = "android.permission.RECORD_AUDIO";
constexpr std::string_view ExternalStorageWrite = "android.permission.WRITE_EXTERNAL_STORAGE";
}  // namespace Permission

// ---- the service ----

class PermissionsService {
public:
    virtual ~PermissionsService() = default;

    virtual bool HasUserAuthorizedPermission(std::string_view permission) = 0;
    // Asks the player; nothing happens for a permission already granted.
    virtual void RequestUserPermission(std::string_view permission) = 0;
    // Whether a request of the permission still waits for the player's answer.
    virtual bool IsRequestPending(std::string_view permission) { return false; }
};

// ---- the simulation ----

enum class PermissionAnswer { Grant, Deny };

class SimulatedPermissions final : public PermissionsService {
public:
    bool HasUserAuthorizedPermission(std::string_view permission) override;
    void RequestUserPermission(std::string_view permission) override;
    bool IsRequestPending(std::string_view permission) override;

    // --- test controls ---
    void SetGranted(std::string_view permission, bool granted);
    // How the player answers the dialogs of that permission from now on (Grant unless set).
    void SetAnswer(std::string_view permission, PermissionAnswer answer);
    // Frames the dialog stays open after the frame it opened in (0: answered at the end of the next frame).
    void SetDialogFrames(int32_t frames) { dialogFrames_ = frames < 0 ? 0 : frames; }

    // The controls from a JSON object:
    //   {"granted": ["camera"], "answers": {"microphone": "deny", "externalStorage": "grant"},
    //    "dialogFrames": 1}
    // Permissions are "camera", "microphone", "externalStorage"; each field may be left out. "granted"
    // replaces the granted set. Errors (engine::JsonError) name the source and the field.
    void LoadControlsJson(const nlohmann::json& document, std::string_view source);
    void LoadControlsFile(const std::filesystem::path& path);

    // --- what the game did ---
    bool DialogOpen() const { return dialog_ != Dialog::Closed; }
    // Every call in order ("Has android.permission.CAMERA", "Request android.permission.CAMERA") and
    // each answer ("-> android.permission.CAMERA granted").
    const std::vector<std::string>& CallLog() const { return log_; }
    void ClearCallLog() { log_.clear(); }

    // One frame has ended: a requested dialog opens (the app loses focus) or, once its frames have
    // passed, is answered (the app gets its focus back). The frame hook calls it.
    void EndOfFrame();

    // Nothing granted, every dialog granted, no dialog open, an empty log.
    void Reset();

private:
    enum class Dialog { Closed, Requested, Open };

    std::set<std::string, std::less<>> granted_;
    std::map<std::string, PermissionAnswer, std::less<>> answers_;
    std::vector<std::string> asked_;  // waiting for the open dialog's answer
    Dialog dialog_ = Dialog::Closed;
    int32_t dialogFrames_ = 0;
    int32_t framesLeft_ = 0;
    std::vector<std::string> log_;
};

// ---- the one in use ----

class Permissions {
public:
    static PermissionsService& Service();
    static SimulatedPermissions& Simulated();
    // Resets the simulation and hooks its dialog into the end of every frame. Call after
    // Engine::ResetAll (the app and the test World do).
    static void Install();
};

}  // namespace engine
