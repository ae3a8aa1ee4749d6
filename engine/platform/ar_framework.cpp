// Sections: names | the session | images and camera | controls | the frame | the one in use | components
#include "engine/platform/ar_framework.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/loop/engine.h"
#include "engine/render/texture.h"
#include "engine/storage/json.h"

namespace engine {

// ---- names ----

std::string_view ARSessionStateName(ARSessionState state) {
    switch (state) {
        case ARSessionState::None:
            return "None";
        case ARSessionState::Unsupported:
            return "Unsupported";
        case ARSessionState::CheckingAvailability:
            return "CheckingAvailability";
        case ARSessionState::NeedsInstall:
            return "NeedsInstall";
        case ARSessionState::Installing:
            return "Installing";
        case ARSessionState::Ready:
            return "Ready";
        case ARSessionState::SessionInitializing:
            return "SessionInitializing";
        case ARSessionState::SessionTracking:
            return "SessionTracking";
    }
    // Reached just for a value outside the enumerators, such as a cast integer; the switch returns
    // for the named states.
    return "None";
}

// Joins the names of the set flags with commas, in the order of the table and not the order in
// which they were combined. Bits the table does not know are skipped, and no known bits give an
// empty string.
std::string ARFeatureNames(uint32_t features) {
    static constexpr std::pair<uint32_t, const char*> names[] = {
        {ARFeatureWorldFacingCamera, "WorldFacingCamera"},
        {ARFeatureUserFacingCamera, "UserFacingCamera"},
        {ARFeaturePositionAndRotation, "PositionAndRotation"},
        {ARFeatureRotationOnly, "RotationOnly"},
        {ARFeaturePlaneTracking, "PlaneTracking"},
        {ARFeatureImageTracking, "ImageTracking"},
        {ARFeatureFaceTracking, "FaceTracking"},
        {ARFeatureAutoFocus, "AutoFocus"}};
    std::string out;
    for (const auto& [flag, name] : names) {
        if ((features & flag) == 0) continue;
        // The separator goes before each name but the first, so there is none to trim at the end.
        if (!out.empty()) out += ", ";
        out += name;
    }
    return out;
}

// ---- the session ----

void SimulatedARFramework::SetState(ARSessionState state) {
    // Setting the present state again is ignored, so the log holds changes of state and no
    // repeats.
    if (state == state_) return;
    state_ = state;
    log_.push_back("-> " + std::string(ARSessionStateName(state)));
}

void SimulatedARFramework::CheckAvailability() {
    log_.emplace_back("CheckAvailability");
    // A device answered already keeps its answer; a session running stays as it is.
    if (state_ == ARSessionState::SessionInitializing || state_ == ARSessionState::SessionTracking) return;
    // Starts a countdown that EndOfFrame runs down: 0 gives the answer at the next frame end, 2 at
    // the third. Asking again during a check starts the count over.
    checkLeft_ = checkFrames_;
    SetState(ARSessionState::CheckingAvailability);
}

void SimulatedARFramework::Install() {
    log_.emplace_back("Install");
    // Installing makes sense just after a check has asked for it; in any other state the call is
    // logged and has no effect.
    if (state_ != ARSessionState::NeedsInstall) return;
    installLeft_ = installFrames_;
    SetState(ARSessionState::Installing);
}

// The wish is kept even when the session cannot start yet. Enabled before the device is Ready, it
// waits, and EndOfFrame starts the session once that state is reached.
void SimulatedARFramework::SetSessionEnabled(bool enabled) {
    if (enabled == sessionEnabled_) return;
    sessionEnabled_ = enabled;
    log_.push_back(std::string("SessionEnabled ") + (enabled ? "true" : "false"));
    if (enabled && state_ == ARSessionState::Ready) {
        trackingLeft_ = trackingFrames_;
        SetState(ARSessionState::SessionInitializing);
    } else if (!enabled &&
               (state_ == ARSessionState::SessionInitializing || state_ == ARSessionState::SessionTracking)) {
        // Stops the countdown to tracking, which would otherwise still be partly run.
        trackingLeft_ = -1;
        // Images vanish at once and not at the frame end, so nothing asks about them after the
        // session has stopped.
        visible_.clear();
        SetState(ARSessionState::Ready);
    }
}

// ---- images and camera ----

void SimulatedARFramework::RequestFacing(ARCameraFacing facing) {
    log_.push_back(std::string("RequestFacing ") + (facing == ARCameraFacing::User ? "user" : "world"));
    // Just the wish is stored; EndOfFrame makes the switch, so the picture does not change sides
    // in the middle of a frame.
    requestedFacing_ = facing;
}

namespace {

// The desktop's camera: a still of a room (rear) or of the player's side of the phone (front).
std::shared_ptr<Texture2D> MakePicture(ARCameraFacing facing) {
    constexpr int width = 270, height = 480;
    auto picture = std::make_shared<Texture2D>(width, height, TextureFormat::RGB24);
    picture->name = facing == ARCameraFacing::World ? "ARCameraRear" : "ARCameraFront";
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Pixel positions as fractions from 0 up to just below 1, so the shapes below do not
            // depend on the picture size. Row 0 is the bottom, which is why the floor has the
            // small v values.
            const float u = static_cast<float>(x) / width, v = static_cast<float>(y) / height;
            Color c;
            if (facing == ARCameraFacing::World) {
                // Floor below a third of the height, a wall above it, a poster on the wall.
                c = v < 0.33f ? Color(0.35f + 0.1f * u, 0.27f, 0.2f, 1.0f)
                              : Color(0.72f - 0.1f * v, 0.74f - 0.1f * v, 0.7f, 1.0f);
                if (u > 0.3f && u < 0.7f && v > 0.5f && v < 0.8f)
                    c = Color(0.15f, 0.2f, 0.45f + 0.3f * u, 1.0f);
            } else {
                // An oval face centred at (0.5, 0.55). Halving the vertical term stretches it: it
                // reaches 0.2 sideways, about 54 pixels, and sqrt(0.08) or 0.283 up and down,
                // about 136 pixels.
                const float dx = u - 0.5f, dy = v - 0.55f;
                c = dx * dx + dy * dy * 0.5f < 0.04f ? Color(0.85f, 0.66f, 0.55f, 1.0f)
                                                     : Color(0.3f, 0.32f + 0.2f * v, 0.38f, 1.0f);
            }
            picture->SetPixel(x, y, c);
        }
    }
    picture->Apply();
    return picture;
}

}  // namespace

std::shared_ptr<Texture2D> SimulatedARFramework::CameraPicture() {
    // One slot for each facing, held weakly: callers share a picture while someone keeps it, and
    // it is freed when the last holder lets go.
    std::weak_ptr<Texture2D>& kept = pictures_[facing_ == ARCameraFacing::User ? 1 : 0];
    // Locking once gives an owning pointer, so the picture cannot be freed between the test and
    // the return.
    std::shared_ptr<Texture2D> picture = kept.lock();
    if (!picture) {
        picture = MakePicture(facing_);
        kept = picture;
    }
    return picture;
}

// Adds the image, or replaces the one with the same name in its place, so names stay unique as
// long as images come in through here.
void SimulatedARFramework::SetImage(const Image& image) {
    auto it =
        std::find_if(images_.begin(), images_.end(), [&](const Image& i) { return i.name == image.name; });
    if (it == images_.end())
        images_.push_back(image);
    else
        *it = image;
}

void SimulatedARFramework::SetImageTracking(std::string_view name, ARTrackingState tracking) {
    // An unknown name changes nothing. The new state reaches the visible images at the next frame
    // end, when EndOfFrame copies the list.
    for (Image& image : images_)
        if (image.name == name) image.tracking = tracking;
}

void SimulatedARFramework::RemoveImage(std::string_view name) {
    std::erase_if(images_, [&](const Image& i) { return i.name == name; });
}

// ---- controls ----

namespace {

ARTrackingState TrackingNamed(const JsonView& at) {
    return at.AsEnum<ARTrackingState>({{"tracking", ARTrackingState::Tracking},
                                       {"limited", ARTrackingState::Limited},
                                       {"none", ARTrackingState::None}});
}

}  // namespace

void SimulatedARFramework::LoadControlsJson(const nlohmann::json& document, std::string_view source) {
    JsonView root(document, std::string(source));
    if (!document.is_object()) root.Fail("expected object");
    // Fields are read into a copy that replaces this object at the very end, so an error thrown
    // halfway leaves the controls as they were. The copy also carries the session state, running
    // countdowns and log, which therefore survive loading.
    SimulatedARFramework next = *this;
    if (root.Has("availability"))
        next.availability_ = root.Member("availability")
                                 .AsEnum<ARAvailability>({{"supported", ARAvailability::Supported},
                                                          {"unsupported", ARAvailability::Unsupported},
                                                          {"needsInstall", ARAvailability::NeedsInstall},
                                                          {"installFails", ARAvailability::InstallFails}});
    // Reads a count of frames, keeping the present one if the field is absent. The lowest value
    // allowed also picks the error text, because -1 has a meaning for tracking alone.
    auto frames = [&](std::string_view field, int32_t fallback, int32_t lowest) {
        const int32_t value = root.Int(field, fallback);
        if (value < lowest)
            root.Member(field).Fail(lowest < 0 ? "expected a count of frames (0 or more) or -1 for never"
                                               : "expected a count of frames (0 or more)");
        return value;
    };
    next.checkFrames_ = frames("checkFrames", checkFrames_, 0);
    next.installFrames_ = frames("installFrames", installFrames_, 0);
    // With -1 the countdown starts out negative, and EndOfFrame acts on counts of 0 or more, so
    // the session stays in SessionInitializing.
    next.trackingFrames_ = frames("trackingFrames", trackingFrames_, -1);
    if (root.Has("facing")) {
        const ARCameraFacing facing = root.Member("facing").AsEnum<ARCameraFacing>(
            {{"world", ARCameraFacing::World}, {"user", ARCameraFacing::User}});
        // Both are set so that the facing holds at once; setting facing_ alone would be undone by
        // the next EndOfFrame, which copies the requested one over it.
        next.facing_ = next.requestedFacing_ = facing;
    }
    if (root.Has("images")) {
        // A given list replaces the old one entirely, so an empty array removes all images;
        // leaving the field out keeps them.
        next.images_.clear();
        JsonView list = root.Member("images");
        for (size_t i = 0; i < list.Size(); ++i) {
            JsonView entry = list.Element(i);
            Image image;
            image.name = entry.String("name");
            // Images are found and matched by name, so a nameless one could not be told from
            // another.
            if (image.name.empty()) entry.Member("name").Fail("expected the name of a reference image");
            if (entry.Has("tracking")) image.tracking = TrackingNamed(entry.Member("tracking"));
            if (entry.Has("position")) {
                JsonView p = entry.Member("position");
                if (p.Size() != 3) p.Fail("expected [x, y, z]");
                image.position =
                    Vector3(p.Element(0).AsFloat(), p.Element(1).AsFloat(), p.Element(2).AsFloat());
            }
            // Goes through SetImage, so if a name appears twice in the list the later entry wins
            // and takes the earlier one's place.
            next.SetImage(image);
        }
    }
    *this = std::move(next);
}

// ---- the frame ----

void SimulatedARFramework::EndOfFrame() {
    // The count is tested before it is lowered: at 0 the answer is given and the count becomes -1,
    // which marks it idle until the next check.
    if (checkLeft_ >= 0 && checkLeft_-- == 0) {
        switch (availability_) {
            case ARAvailability::Supported:
                SetState(ARSessionState::Ready);
                break;
            case ARAvailability::Unsupported:
                SetState(ARSessionState::Unsupported);
                break;
            case ARAvailability::NeedsInstall:
            case ARAvailability::InstallFails:
                // A finished install is remembered, so a later check goes straight to Ready and
                // does not ask again.
                SetState(installed_ ? ARSessionState::Ready : ARSessionState::NeedsInstall);
                break;
        }
    }
    if (installLeft_ >= 0 && installLeft_-- == 0) {
        // The outcome is decided when the countdown ends, from the availability set at that
        // moment. A failed install returns to NeedsInstall, from where Install can be tried again.
        const bool installs = availability_ == ARAvailability::NeedsInstall;
        if (installs) installed_ = true;
        SetState(installs ? ARSessionState::Ready : ARSessionState::NeedsInstall);
    }
    // Comes after the check and install steps, so a session enabled early starts in the same frame
    // the device becomes Ready. Its countdown first runs at the next frame end, since the other
    // branch is skipped now: with trackingFrames 0, tracking begins one frame later.
    if (sessionEnabled_ && state_ == ARSessionState::Ready) {
        trackingLeft_ = trackingFrames_;
        SetState(ARSessionState::SessionInitializing);
    } else if (state_ == ARSessionState::SessionInitializing && trackingLeft_ >= 0 && trackingLeft_-- == 0) {
        SetState(ARSessionState::SessionTracking);
    }
    if (requestedFacing_ != facing_) facing_ = requestedFacing_;
    // Copied after the state has moved on, so the first tracking frame already has its images. It
    // is a copy, so changes to the controls stay hidden until the next frame end.
    if (state_ == ARSessionState::SessionTracking)
        visible_ = images_;
    else
        visible_.clear();
}

void SimulatedARFramework::Reset() {
    *this = SimulatedARFramework();
}

// ---- the one in use ----

// Never destroyed: whatever lives as long as the process may still ask during exit.
SimulatedARFramework& ARFramework::Simulated() {
    static auto* framework = new SimulatedARFramework();
    return *framework;
}

void ARFramework::Install() {
    // A clean start: state, controls, images and log from an earlier run are gone before frames
    // begin to drive it.
    Simulated().Reset();
    static int hook = 0;
    Engine::Instance().AddHookOnce(hook, FramePhase::EndOfFrame, [](float) { Simulated().EndOfFrame(); });
}

// ---- components ----

namespace {

// Shared by known and new images, so both take their pose the same way.
void Place(Transform& t, const SimulatedARFramework::Image& image) {
    t.SetPosition(image.position);
    t.SetRotation(image.rotation);
}

}  // namespace

// Compares the images the framework sees with the objects made so far, matching by name. Known
// images are refreshed first and new ones created after, so an image is reported as added in its
// first frame and as updated from the next one on.
void ARTrackedImageManager::Update() {
    SimulatedARFramework& framework = ARFramework::Simulated();
    const std::vector<SimulatedARFramework::Image>& seen = framework.images();
    ARTrackedImagesChangedEventArgs args;
    for (ARTrackedImage* known : images_) {
        auto it = std::find_if(seen.begin(), seen.end(),
                               [&](const auto& i) { return i.name == known->referenceImageName; });
        // An image no longer seen keeps its object and its last pose; just its state turns to
        // None. Handlers must read trackingState to learn that it is gone.
        known->trackingState = it == seen.end() ? ARTrackingState::None : it->tracking;
        if (it != seen.end()) Place(*known->transform(), *it);
        // Reported whether or not anything changed, so handlers should expect a call for each
        // known image in each update.
        args.updated.push_back(known);
    }
    for (const SimulatedARFramework::Image& image : seen) {
        // Skips images that have an object already, including one lost earlier and seen again,
        // which takes up its old object.
        if (std::any_of(images_.begin(), images_.end(),
                        [&](ARTrackedImage* known) { return known->referenceImageName == image.name; }))
            continue;
        // Created under the manager's own transform, so it follows that object's place in the
        // scene tree.
        GameObject* object = GameObject::Create("Trackable " + image.name, transform());
        ARTrackedImage* tracked = object->AddComponent<ARTrackedImage>();
        // Name, state and pose are filled in before the event goes out, so handlers never receive
        // a half-set image.
        tracked->referenceImageName = image.name;
        tracked->trackingState = image.tracking;
        Place(*object->transform(), image);
        images_.push_back(tracked);
        args.added.push_back(tracked);
    }
    // Raised once, after both loops, so handlers get the whole change together. Nothing is raised
    // until a first image has been seen; from then on it fires on each update.
    if (!args.added.empty() || !args.updated.empty()) trackedImagesChanged.Invoke(args);
}

}  // namespace engine
