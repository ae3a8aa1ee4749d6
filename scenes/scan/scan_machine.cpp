// Sections: context | machine | boot | acquire: enter and leave | acquire: frames | controls | photo and
// video | shareable | leaving
#include "scenes/scan/scan_machine.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/debug.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/loop/time.h"
#include "engine/platform/intents.h"
#include "engine/platform/share_sheet.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_manager.h"
#include "engine/video/video_player.h"
#include "framework/localisation/localized.h"
#include "framework/sound/sounds.h"
#include "framework/time/time_provider.h"
#include "services/ar/ar_support_checker.h"
#include "services/core/core_context.h"
#include "services/core/core_machine.h"
#include "services/video/sharing_service.h"
#include "services/video/video_controller.h"

namespace Quorvin::Orvex::Scan {

using Core::CoreMachine;

// ---- context ----

namespace {

// Null when there is no video controller, so callers check the result before handing anything
// over.
Core::ISharingService* Sharing() {
    Core::Video::Controller* video = CoreMachine::Video();
    return video != nullptr ? video->SharingService() : nullptr;
}

}  // namespace

// The text gathers in logString even when no label is linked, and grows until ClearLog.
void ScanContext::Log(const std::string& text) {
    engine::Debug::Log(text);
    logString += text + "\n";
    if (engine::Text* shown = log.Get()) shown->SetText(logString);
}

void ScanContext::ClearLog() {
    logString.clear();
    if (engine::Text* shown = log.Get()) shown->SetText("");
}

// New images are only queued here; ScanAcquireState::OnUpdate turns them into markers on a later
// pass. Updates serve to switch between markers that already exist.
void ScanContext::OnARTrackedImagesChanged(const engine::ARTrackedImagesChangedEventArgs& args) {
    for (engine::ARTrackedImage* image : args.added) {
        Log("Acquired target: " + image->referenceImageName);
        // Setup replays the images the session already knows, so the same image may come in again;
        // it is queued once.
        const bool queued =
            std::any_of(waitingToSpawn.begin(), waitingToSpawn.end(),
                        [&](const engine::Ref<engine::ARTrackedImage>& q) { return q.Get() == image; });
        if (!queued) waitingToSpawn.emplace_back(image);
    }
    const Marker* active = Marker::activeMarker();
    const engine::ARTrackedImage* activeImage = active != nullptr ? active->trackedImage.Get() : nullptr;
    // The shown marker keeps its place while its image is tracked. Only when that is lost, or no
    // marker with an image is active, does the first other tracked image take over.
    if (activeImage != nullptr && activeImage->trackingState == engine::ARTrackingState::Tracking) return;
    for (engine::ARTrackedImage* image : args.updated) {
        if (image->trackingState != engine::ARTrackingState::Tracking || image == activeImage) continue;
        Marker::Set(image);
        return;
    }
}

// ---- machine ----

void ScanMachine::Start() {
    instance_ = this;
    // The scan depends on the core services, so when it is started without them it loads scene 0
    // instead and sets up nothing here.
    if (!CoreMachine::Initiated()) {
        engine::SceneManager::LoadSceneAsync(0, engine::LoadSceneMode::Single);
        return;
    }
    // An option that is already set is kept; the default only fills a gap.
    if (context.ombrelOption == nullptr) context.ombrelOption = context.defaultOmbrel;
    // At least one pixel each way, as a render texture cannot have a size of zero.
    const int width = std::max(1, engine::Screen::width()), height = std::max(1, engine::Screen::height());
    engine::RenderTextureDescriptor descriptor = context.photoTextureTemplate;
    descriptor.width = width;
    descriptor.height = height;
    context.photoTexture = std::make_shared<engine::RenderTexture>(descriptor);
    if (engine::RawImage* image = context.photoImage.Get()) image->SetTexture(context.photoTexture.get());
    context.ClearLog();
    context.Log("Booting...");
    ActivateBehaviour<ScanBootState>();
    if (engine::Animator* background = context.menuBackground.Get()) background->SetBool("isShown", false);
}

void ScanMachine::OnDestroy() {
    // The scene goes without a way out having run (a load from elsewhere): nothing may keep recording.
    context.videoRecording.Cancel();
    // The listener holds a reference to this machine's context, so it must not stay on a manager
    // that lives longer than the machine.
    if (engine::ARTrackedImageManager* manager = context.arTrackedImageManager.Get())
        manager->trackedImagesChanged.Remove(context.trackedToken);
}

// ---- boot ----

namespace {

void Setup(ScanContext& c) {
    if (engine::ARTrackedImageManager* manager = c.arTrackedImageManager.Get()) {
        // Removing the old token first keeps a second setup from registering the listener twice.
        manager->trackedImagesChanged.Remove(c.trackedToken);
        c.trackedToken = manager->trackedImagesChanged.Add(
            [&c](const engine::ARTrackedImagesChangedEventArgs& args) { c.OnARTrackedImagesChanged(args); });
        // Images the session found before the scan listened count as found now.
        engine::ARTrackedImagesChangedEventArgs found;
        found.added = manager->trackables();
        if (!found.added.empty()) c.OnARTrackedImagesChanged(found);
    }
    if (ViewOmbrelOptions* options = c.optionsView.Get()) {
        options->SetOptions(c.ombrelOptions);
        options->SetOption(c.ombrelOption);
    }
    // There is nothing to share yet: Photo and OnRecordingComplete turn the button on again.
    if (ViewScanMain* main = c.mainView.Get())
        if (engine::Button* share = main->share.Get()) share->SetInteractable(false);
}

}  // namespace

// Switches AR on, then looks at the session once a frame until it tracks or the time runs out.
// Both outcomes end the routine, one in the acquire state and the other by leaving the scan.
engine::Routine ScanBootState::Enumerator() {
    ARSupportChecker* checker = ARSupportChecker::Instance();
    if (checker != nullptr) checker->EnableAR();
    // Unscaled time keeps the timeout running even if the game's time scale is slowed or zero.
    const float started = engine::Time::unscaledTime();
    while (true) {
        if (engine::ARSession::state() == engine::ARSessionState::SessionTracking) {
            // Setup runs before the acquire state starts, so images found so far are in the queue
            // by that state's first update.
            Setup(*context);
            machine->ActivateBehaviour<ScanAcquireState>();
            co_return;
        }
        if (engine::Time::unscaledTime() - started >= AR_INITIALIZE_TIMEOUT) {
            context->Log("AR initialization timed out!");
            // The flag is kept in CoreContext rather than in the scan's own context, which goes
            // with the scene.
            Core::CoreContext::showARError = true;
            LeaveScan(*context);
            co_return;
        }
        co_yield nullptr;
    }
}

// ---- acquire: enter and leave ----

void ScanAcquireState::OnEnter() {
    // Reset on entry, as Leave does nothing once this is set.
    left_ = false;
    view = context->mainView;
    viewOmbrelOptions = context->optionsView;
    context->ClearLog();
    context->Log("Aqcuiring...");
    if (ViewOmbrelOptions* options = viewOmbrelOptions.Get()) {
        // The rows are filled before their buttons are wired, and each button asks its row for the
        // option at the moment of the press. OnLeave takes these listeners off again.
        options->SetOptions(context->ombrelOptions);
        options->toggle->onClick.Add([options] { options->ToggleFoldOut(); });
        for (const engine::Ref<AROptionObject>& row : options->options)
            if (AROptionObject* object = row.Get())
                object->button->onClick.Add([this, object] { SelectOmbrelOption(object->option()); });
    }
    ViewScanMain* main = view.Get();
    if (main == nullptr) return;
    ShowSelectedName();
    main->Show();
    // The listeners capture this state, so OnLeave has to remove every one added here before the
    // state goes away. A new button needs an entry in both places.
    main->arToggleRight->onClick.Add([this] { Next(); });
    main->flipCameraButton->onClick.Add([this] { Flip(); });
    main->arToggleLeft->onClick.Add([this] { Previous(); });
    main->gallery->onClick.Add([this] { OpenGallery(); });
    main->arSpawn->onClick.Add([this] { Place(); });
    main->share->onClick.Add([this] { Share(); });
    main->back->onClick.Add([this] { Back(); });
    main->screenshot->onClick.Add([this] { TakePhoto(); });
    // One button serves both uses: a tap takes a photo, while holding it records until the
    // release, when the finished file's path comes back through OnRecordingComplete.
    main->screenshot->onHoldBegin.Add([this] { context->videoRecording.Start(); });
    main->screenshot->onHoldEnd.Add([this] {
        context->videoRecording.Stop([this](const std::string& path) { OnRecordingComplete(path); });
    });
    // The shown state is remembered so that OnUpdate touches the button's object only when the
    // answer changes.
    shareShown_ = context->shareable.canShare();
    main->share->gameObject()->SetActive(shareShown_);
    // The option panel belongs to the avatar, so it appears on entry only if the avatar is already
    // showing; OnUpdate follows later changes.
    if (Marker::IsOmbrelActive() && viewOmbrelOptions.Get() != nullptr) viewOmbrelOptions->Show();
}

void ScanAcquireState::OnLeave() {
    context->shareable.Clear();
    if (ViewOmbrelOptions* options = viewOmbrelOptions.Get()) {
        options->toggle->onClick.RemoveAllListeners();
        for (const engine::Ref<AROptionObject>& row : options->options)
            if (AROptionObject* object = row.Get()) object->button->onClick.RemoveAllListeners();
        options->Hide();
    }
    // The view may already be gone when the scene is being torn down, so it and its buttons are
    // looked up again and skipped when null.
    if (ViewScanMain* main = view.Get()) {
        for (engine::Button* button :
             {main->arToggleRight.Get(), main->flipCameraButton.Get(), main->arToggleLeft.Get(),
              main->gallery.Get(), main->arSpawn.Get(), main->share.Get(), main->back.Get()})
            if (button != nullptr) button->onClick.RemoveAllListeners();
        if (HoldButton* capture = main->screenshot.Get()) {
            capture->onClick.RemoveAllListeners();
            capture->onHoldBegin.RemoveAllListeners();
            capture->onHoldEnd.RemoveAllListeners();
        }
        main->Hide();
    }
}

// ---- acquire: frames ----

void ScanAcquireState::OnUpdate() {
    ScanContext& c = *context;
    if (ViewScanMain* main = view.Get(); main != nullptr && c.shareable.canShare() != shareShown_) {
        shareShown_ = c.shareable.canShare();
        main->share->gameObject()->SetActive(shareShown_);
    }
    // Runs from the back so that erasing an entry does not shift those still to be visited. With
    // three images waiting the order is 2, 1, 0, and if several spawn in one frame the one queued
    // first ends up shown, since Marker::Set hides the others.
    for (size_t i = c.waitingToSpawn.size(); i-- > 0;) {
        engine::ARTrackedImage* image = c.waitingToSpawn[i].Get();
        if (image == nullptr) {
            c.waitingToSpawn.erase(c.waitingToSpawn.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // An image with no tracking yet stays in the queue and is tried again next frame.
        if (image->trackingState == engine::ARTrackingState::None) continue;
        auto it =
            std::find_if(c.trackedPrefabs.begin(), c.trackedPrefabs.end(), [&](const engine::Ref<Marker>& t) {
                return t.Get() != nullptr && t->gameObject()->name() == image->referenceImageName;
            });
        // An image no template is authored for is logged and dropped.
        Marker* marker = it != c.trackedPrefabs.end() ? Marker::GetOrInstantiate(**it) : nullptr;
        if (marker == nullptr) {
            c.Log("No marker for target: " + image->referenceImageName);
        } else {
            // The anchor has to be in place before Set, which snaps the marker onto it. The parent
            // comes first too, so that the snap is the last word on the pose.
            marker->anchor = image->transform();
            marker->trackedImage = image;
            marker->transform()->SetParent(machine->transform());
            marker->Set();
            SendTrigger(*marker);
        }
        c.waitingToSpawn.erase(c.waitingToSpawn.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // Compares with the last known answer, so the panel is shown or hidden once per change and not
    // in each frame.
    if (const bool active = Marker::IsOmbrelActive(); active != c.ombrelActive) {
        c.ombrelActive = active;
        if (ViewOmbrelOptions* options = viewOmbrelOptions.Get()) {
            if (active)
                options->Show();
            else
                options->Hide();
        }
    }
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) Leave();
}

void ScanAcquireState::OnLateUpdate() {
    // Closes a share of the remaining gap per frame, which smooths out tracking jitter: a speed of
    // 10 and a frame of 0.02 s move the marker a fifth of the way. It runs in the late update,
    // after this frame's spawning.
    if (Marker* active = Marker::activeMarker())
        active->LerpToAnchor(context->markerLerpSpeed * TimeProvider::deltaTime);
}

// ---- controls ----

namespace {

// Expects the index to lie within the list. Next and Previous keep it there by wrapping, and an
// empty list gives null.
Marker* Selected(ScanContext& c) {
    if (c.manuallySpawnedPrefabs.empty()) return nullptr;
    return c.manuallySpawnedPrefabs[static_cast<size_t>(c.manuallySpawnedPrefabIndex)].Get();
}

}  // namespace

void ScanAcquireState::ShowSelectedName() {
    ViewScanMain* main = view.Get();
    const Marker* selected = Selected(*context);
    if (main == nullptr || selected == nullptr) return;
    const Marker* active = Marker::activeMarker();
    // The second argument tells whether the chosen marker is the one on show. Names are compared
    // because the list holds templates while the active marker is a live copy, so their pointers
    // differ.
    main->SetManuallyScanedPrefabName(Localized::GetCopy(selected->fancyName),
                                      active != nullptr && active->fancyName == selected->fancyName);
}

void ScanAcquireState::Previous() {
    const int32_t count = static_cast<int32_t>(context->manuallySpawnedPrefabs.size());
    if (count == 0) return;
    // Adding count before the remainder keeps the result from going negative: with three markers,
    // index 0 gives (0 - 1 + 3) % 3 = 2, the last one.
    context->manuallySpawnedPrefabIndex = (context->manuallySpawnedPrefabIndex - 1 + count) % count;
    ShowSelectedName();
}

void ScanAcquireState::Next() {
    const int32_t count = static_cast<int32_t>(context->manuallySpawnedPrefabs.size());
    if (count == 0) return;
    context->manuallySpawnedPrefabIndex = (context->manuallySpawnedPrefabIndex + 1) % count;
    ShowSelectedName();
}

// Starts the camera animation that goes with the marker, and "Idle" when the marker has no
// TrackedObject or names no trigger.
void ScanAcquireState::SendTrigger(Marker& marker) {
    engine::Animator* animator = context->arCameraAnimator.Get();
    TrackedObject* tracked = marker.gameObject()->GetComponent<TrackedObject>();
    // TrackedObject::Update does nothing without a camera, so the scene's camera is handed over
    // here, after the copy exists.
    if (tracked != nullptr) tracked->arCamera = context->arCamera;
    const std::string trigger =
        tracked != nullptr && !tracked->globalTrigger.empty() ? tracked->globalTrigger : "Idle";
    if (animator != nullptr) animator->SetTrigger(trigger);
}

// Puts the chosen marker in front of the camera without a reference image. It stops before
// touching the view if there is no selection, no camera or no marker to be had.
void ScanAcquireState::Place() {
    Marker* selected = Selected(*context);
    const engine::Camera* camera = context->arCamera.Get();
    if (selected == nullptr || camera == nullptr) return;
    Marker* marker = Marker::GetOrInstantiate(*selected);
    if (marker == nullptr) return;
    if (ViewScanMain* main = view.Get()) {
        main->arSpawn->gameObject()->SetActive(false);
        main->simulationRunning->SetActive(true);
    }
    const engine::Transform& eye = *camera->transform();
    engine::Vector3 forward = eye.forward();
    // Only the heading counts, so tilting the phone does not push the marker into the floor or the
    // air. Looking straight up or down leaves no heading, and the marker then gets no forward
    // offset.
    forward.y = 0.0f;
    forward = glm::dot(forward, forward) > 1e-12f ? glm::normalize(forward) : engine::Vector3(0.0f);
    engine::Transform* placed = marker->transform();
    // With the eye at (0, 1.5, 0) looking along z, a distance of 1 and a height of 0 place the
    // marker at (0, 1.5, 1).
    placed->SetPosition(eye.position() + forward * marker->defaultDistance +
                        engine::Vector3(0.0f, 1.0f, 0.0f) * marker->defaultHeight);
    placed->SetEulerAngles(engine::Vector3(-90.0f, 0.0f, eye.eulerAngles().y));
    // The marker becomes its own anchor, so both the snap in Set and the per-frame LerpToAnchor
    // leave it where it was placed.
    marker->anchor = placed;
    placed->SetParent(machine->transform());
    marker->Set();
    SendTrigger(*marker);
}

void ScanAcquireState::Flip() {
    engine::Camera* camera = context->arCamera.Get();
    engine::ARCameraManager* manager =
        camera != nullptr ? camera->gameObject()->GetComponent<engine::ARCameraManager>() : nullptr;
    // The facing is changed through the manager on the AR camera's own object; without one the
    // press only logs an error.
    if (manager == nullptr) {
        engine::Debug::LogError("No AR Camera Manager.\n");
        return;
    }
    // Anything other than the world camera turns back to the world camera, so an unclear state
    // does not block the button.
    manager->SetRequestedFacingDirection(manager->currentFacingDirection() == engine::ARCameraFacing::World
                                             ? engine::ARCameraFacing::User
                                             : engine::ARCameraFacing::World);
}

void ScanAcquireState::OpenGallery() {
    // Only the type and an extra are given, and Android picks the app that views JPEG images.
    engine::AndroidIntent intent;
    intent.action = "android.intent.action.VIEW";
    intent.extras["android.intent.extra.STREAM"] = "content://media/internal/images/media/";
    intent.type = "image/jpeg";
    engine::Intents::StartActivity(intent);
}

void ScanAcquireState::Share() {
    context->shareable.Share();
}

void ScanAcquireState::SelectOmbrelOption(const AROption* option) {
    if (option == nullptr) return;
    engine::Debug::Log("Pressed: " + option->name);
    // Kept in the context, so the choice outlives this state and is there when Setup fills the
    // panel.
    context->ombrelOption = option;
    if (ViewOmbrelOptions* options = viewOmbrelOptions.Get()) options->SetOption(option);
    // The new clip goes straight to the avatar's player if an avatar is alive; otherwise only the
    // choice and the panel change.
    if (Marker* avatar = Marker::ombrel()) {
        engine::VideoPlayer* player = avatar->gameObject()->GetComponentInChildren<engine::VideoPlayer>();
        if (player != nullptr) player->SetClip(option->video);
    }
    if (ViewOmbrelOptions* options = viewOmbrelOptions.Get()) options->ToggleFoldOut();
}

// ---- photo and video ----

void ScanAcquireState::TakePhoto() {
    // Runs on the machine, which carries the routine on over several frames after this handler
    // returns.
    machine->StartCoroutine(Photo());
}

namespace {

// Switches off only the drawing of the canvases; the views stay active and keep their listeners.
void SetCanvases(ScanContext& c, bool on) {
    if (ViewScanMain* main = c.mainView.Get())
        if (engine::Canvas* canvas = main->canvas.Get()) canvas->SetEnabled(on);
    if (ViewOmbrelOptions* options = c.optionsView.Get())
        if (engine::Canvas* canvas = options->canvas.Get()) canvas->SetEnabled(on);
}

// What the AR camera shows, at the screen's size (the controls are off while a photo is taken): drawn
// into the photo texture, which keeps it for the screen, and read back from there.
std::shared_ptr<engine::Texture2D> ReadScreen(ScanContext& c) {
    std::shared_ptr<engine::RenderTexture> target = c.photoTexture;
    // The picture takes the texture's size, so the read below covers it exactly. Without a texture
    // it takes the screen's size and is returned with nothing read into it.
    const int width = target != nullptr ? target->width() : std::max(1, engine::Screen::width());
    const int height = target != nullptr ? target->height() : std::max(1, engine::Screen::height());
    auto picture = std::make_shared<engine::Texture2D>(width, height, engine::TextureFormat::RGB24);
    if (target == nullptr) return picture;
    if (engine::Camera* camera = c.arCamera.Get()) {
        // The camera draws into the photo texture for this one render and gets its former target
        // back, or its normal output would stay redirected.
        std::shared_ptr<engine::RenderTexture> previous = camera->targetTexture();
        camera->SetTargetTexture(target);
        camera->Render();
        camera->SetTargetTexture(previous);
    }
    // ReadPixels reads from the active render texture, so the target is made active for the read
    // and the former one is put back afterwards.
    engine::RenderTexture* active = engine::RenderTexture::active();
    engine::RenderTexture::SetActive(target.get());
    picture->ReadPixels(engine::Rect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)), 0,
                        0);
    engine::RenderTexture::SetActive(active);
    picture->Apply();
    return picture;
}

}  // namespace

engine::Routine ScanAcquireState::Photo() {
    ScanContext& c = *context;
    // The controls are turned off first and the picture is read at the end of the frame. They come
    // back only after photoTime, when the flash animation has had its time.
    SetCanvases(c, false);
    Sounds::Play("CameraShutter");
    co_yield engine::WaitForEndOfFrame{};
    std::shared_ptr<engine::Texture2D> picture = ReadScreen(c);
    // Handed over whole; the photo texture keeps what the screen shows.
    if (Core::ISharingService* sharing = Sharing()) sharing->ShareImage(std::move(*picture));
    // The texture's contents were moved away, so the empty shell is let go before the routine
    // waits.
    picture.reset();
    if (ViewScanMain* main = c.mainView.Get()) main->share->SetInteractable(true);
    if (engine::Animator* flash = c.photoAnimator.Get()) flash->Play("photo", -1, 0.0f);
    co_yield engine::WaitForSeconds{c.photoTime};
    SetCanvases(c, true);
}

void ScanAcquireState::OnRecordingComplete(const std::string& path) {
    // Reached only with a path that is not empty, as VideoRecording::Stop drops an empty answer,
    // so there is a file to share.
    if (ViewScanMain* main = view.Get()) main->share->SetInteractable(true);
    if (Core::ISharingService* sharing = Sharing()) sharing->ShareMediaFile(path);
}

std::function<std::unique_ptr<VideoRecording::Backend>()> VideoRecording::makeBackend;

void VideoRecording::Start() {
    engine::Debug::Log("VideoRecording.Start");
    engine::Camera* source = camera.Get();
    // A second start during a recording is ignored, so the running one goes on undisturbed.
    if (source == nullptr || Recording()) return;
    // Records at half the camera's size each way, a quarter of the pixels: 1080 x 1920 becomes 540
    // x 960. An odd side is rounded down, 1125 to 562.
    width_ = source->pixelWidth() / 2;
    height_ = source->pixelHeight() / 2;
    // Backends that have answered are destroyed here, at the next start, and not from within their
    // own callback.
    std::erase_if(finishing_, [](const Finishing& f) { return f.answered == nullptr || *f.answered; });
    // A backend that was told to finish but has not answered is set aside. Replacing it directly
    // would destroy it while its file is still being written, so two quick recordings can both
    // deliver.
    if (backend_ != nullptr && answered_ != nullptr && !*answered_)
        finishing_.push_back({std::move(backend_), std::move(answered_)});
    backend_ = makeBackend ? makeBackend() : nullptr;
    // A null flag means that Finish was not called for this backend, which the check above relies
    // on at the next start.
    answered_.reset();
    if (backend_ == nullptr || !backend_->Begin(*source, width_, height_)) {
        engine::Debug::LogWarning("The video recording could not start");
        // After a failed start there is no backend, so the Stop that follows on release returns
        // early and its callback is not called.
        backend_.reset();
    }
}

void VideoRecording::Stop(std::function<void(const std::string&)> recordingComplete) {
    engine::Debug::Log("VideoRecording.Stop");
    if (backend_ == nullptr || !backend_->Recording()) return;
    answered_ = std::make_shared<bool>(false);
    // The flag is shared with the callback because Start may move the backend and its flag into
    // finishing_ before the answer comes. It is set even for an empty path, so a failed recording
    // is cleared away as well.
    backend_->Finish([done = std::move(recordingComplete), answered = answered_](const std::string& path) {
        *answered = true;
        if (!path.empty() && done) done(path);
    });
}

// Stops without asking for a file, for leaving the scan in mid-recording. The backend object stays
// until the next start replaces it.
void VideoRecording::Cancel() {
    if (backend_ != nullptr && backend_->Recording()) {
        engine::Debug::Log("VideoRecording.Cancel");
        backend_->Abort();
    }
}

// ---- shareable ----

void Shareable::Share() {
    static constexpr const char* ShareText = "Ombrel Tessmark - Cirrovane";
    engine::SharePayload payload;
    payload.texts.emplace_back(ShareText);
    // One thing is shared at a time, and an image goes before a video. With neither, the function
    // returns before the sheet opens.
    if (image != nullptr)
        payload.images.push_back(*image);
    else if (!videoPath.empty())
        payload.files.push_back(videoPath);
    else
        return;
    engine::ShareSheet::Service().Share(std::move(payload), [](const engine::ShareResult&) {});
    Clear();
}

void Shareable::Save() {
    engine::GalleryPayload payload;
    payload.album = "Orvex";
    // Unlike Share, this hands over the image and the video together if both are there, and does
    // not clear them, so they can still be shared.
    if (image != nullptr) payload.images.push_back(*image);
    if (!videoPath.empty()) payload.files.push_back(videoPath);
    // A failure may come as a thrown exception or later in the result; both end as a warning in
    // the log and do not reach the caller.
    try {
        engine::ShareSheet::Service().SaveToGallery(
            std::move(payload), [](const engine::ShareResult& result) {
                if (!result.ok() && !result.error.empty())
                    engine::Debug::LogWarning(result.error + " raised while trying to save image");
            });
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(std::string(e.what()) + " raised while trying to save image");
    }
}

// ---- leaving ----

void ScanAcquireState::Back() {
    // Back drops the remembered markers and stops listening for images before it leaves, while
    // Escape goes straight to Leave.
    Marker::ClearInstances();
    if (engine::ARTrackedImageManager* manager = context->arTrackedImageManager.Get())
        manager->trackedImagesChanged.Remove(context->trackedToken);
    context->trackedToken = 0;
    Leave();
}

void ScanAcquireState::Leave() {
    // The scene lasts until the end of the frame, so Escape and the back button can both get here;
    // the flag keeps home from being loaded twice.
    if (left_) return;
    left_ = true;
    LeaveScan(*context);
}

void LeaveScan(ScanContext& context) {
    // Shared by the boot timeout and the acquire state. The recording is aborted first, while the
    // camera and the session it draws on are still running.
    context.videoRecording.Cancel();
    // The scene goes at the end of the frame, its states with it.
    CoreMachine::LoadHome();
    // The session stays off outside the scan: it would keep the camera running behind the menus.
    if (ARSupportChecker* checker = ARSupportChecker::Instance()) checker->DisableAR();
}

}  // namespace Quorvin::Orvex::Scan
