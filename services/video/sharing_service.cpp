// Sections: sharing | saving to the gallery
#include "services/video/sharing_service.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/debug.h"
#include "engine/loop/engine.h"
#include "engine/platform/permissions.h"
#include "engine/platform/share_sheet.h"
#include "engine/render/texture.h"

namespace Quorvin::Orvex::Core {

// --- sharing -------------------------------------------------------------------------------------------

void ShareSheetService::ShareImage(const engine::Texture2D& image) {
    // The temporary picks the overload below, so both forms share one path and the caller keeps
    // its own picture.
    ShareImage(engine::Texture2D(image));
}

void ShareSheetService::ShareImage(engine::Texture2D&& image) {
    engine::SharePayload payload;
    payload.images.push_back(std::move(image));
    // Whether the player went through with it changes nothing.
    engine::ShareSheet::Service().Share(std::move(payload), [](const engine::ShareResult&) {});
}

void ShareSheetService::ShareMediaFile(const std::string& path) {
    std::error_code ec;
    // The error code overload reports a failed file query as false instead of throwing, so an
    // unreadable path ends in the warning too. A directory is also turned away.
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) {
        engine::Debug::LogWarning(fmt::format("Nothing to share: no finished clip at '{}'", path));
        return;
    }
    engine::Debug::Log(fmt::format("<color=yellow>Sharing Video\n{0}</color>\n", path));
    engine::SharePayload payload;
    payload.files.push_back(path);
    engine::ShareSheet::Service().Share(std::move(payload), [](const engine::ShareResult&) {});
}

// --- saving to the gallery -----------------------------------------------------------------------------

namespace {

constexpr std::string_view kStorage = engine::Permission::ExternalStorageWrite;

// Both gallery saves end here. The answer arrives after this has returned, so the callback keeps
// its own copy of the flag, which picks the log level: a warning for a picture, plain info for a
// media file.
void Save(engine::GalleryPayload payload, bool picture) {
    engine::ShareSheet::Service().SaveToGallery(
        std::move(payload), [picture](const engine::ShareResult& result) {
            if (result.outcome != engine::ShareOutcome::Failed) return;
            const std::string line = fmt::format("{} raised while trying to save image", result.error);
            if (picture)
                engine::Debug::LogWarning(line);
            else
                engine::Debug::Log(line);
        });
}

// Runs `save` once the storage permission is granted; asks for it when missing and waits for the answer
// (the player's dialog closes between frames), logging "Failed to get Permission" when it is refused.
void WithStoragePermission(std::function<void()> save) {
    engine::PermissionsService& permissions = engine::Permissions::Service();
    // With the permission already there, the save starts inside the caller's own call and no frame
    // hook is added.
    if (permissions.HasUserAuthorizedPermission(kStorage)) {
        save();
        return;
    }
    engine::Debug::Log("Asking for permission");
    permissions.RequestUserPermission(kStorage);
    // The hook must know its own id to remove itself, but the id exists only once AddHook has
    // returned. The shared int is captured first and filled in afterwards, and copies of the
    // callback see the same value.
    auto token = std::make_shared<int>(0);
    *token = engine::Engine::Instance().AddHook(engine::FramePhase::EndOfFrame, [token, save](float) {
        engine::PermissionsService& p = engine::Permissions::Service();
        // While the dialog is open the hook stays registered and looks again at the end of the
        // next frame.
        if (p.IsRequestPending(kStorage)) return;
        // Removed before acting on the answer, so one request leads to one save or one log line.
        engine::Engine::Instance().RemoveHook(*token);
        if (p.HasUserAuthorizedPermission(kStorage))
            save();
        else
            engine::Debug::Log("Failed to get Permission");
    });
}

}  // namespace

void ShareSheetService::SaveImage(const engine::Texture2D& image) {
    engine::GalleryPayload payload;
    // The payload gets its own picture, since the caller's may be gone by the time the player
    // answers. The lambda is mutable so that it can move the payload out, which works because the
    // save runs at most once.
    payload.images.push_back(image);
    WithStoragePermission([payload = std::move(payload)]() mutable { Save(std::move(payload), true); });
}

void ShareSheetService::SaveMediaFile(const std::string& path) {
    // The path is captured by value for the same wait. The payload holds no album, no images and
    // one file.
    WithStoragePermission([path] { Save(engine::GalleryPayload{std::nullopt, {}, {path}}, false); });
}

}  // namespace Quorvin::Orvex::Core
