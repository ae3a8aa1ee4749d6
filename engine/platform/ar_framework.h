// The phone's AR framework: whether the device can run an AR session (and installing the framework's
// device software when it is missing), the one session's switch and state, the reference images it finds
// in the camera picture, and the camera it looks through (rear or front).
//
// SimulatedARFramework is the implementation in use. Its controls choose the device's availability
// (supported, unsupported, needs an install, an install that fails), how many frames a check, an install
// and the start of a session take, and when an authored image is found, moved or lost; on the desktop
// the camera picture is a still, one per camera. The scene side is three components: ARSession (the
// switch), ARTrackedImageManager (raises the found, changed and lost images once a frame) and
// ARCameraManager (the facing).
//
// Sections: values | the simulation | the one in use | scene components
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/math/vector.h"

namespace engine {

class Texture2D;

// ---- values ----

enum class ARSessionState {
    None,
    Unsupported,
    CheckingAvailability,
    NeedsInstall,
    Installing,
    Ready,
    SessionInitializing,
    SessionTracking
};
std::string_view ARSessionStateName(ARSessionState state);

enum class ARAvailability { Supported, Unsupported, NeedsInstall, InstallFails };
enum class ARTrackingState { None, Limited, Tracking };
enum class ARCameraFacing { World, User };

// What a camera configuration can do, and what a session asks for; flags.
enum ARFeature : uint32_t {
    ARFeatureNone = 0,
    ARFeatureWorldFacingCamera = 1u << 0,
    ARFeatureUserFacingCamera = 1u << 1,
    ARFeaturePositionAndRotation = 1u << 2,  // a tracking mode
    ARFeatureRotationOnly = 1u << 3,         // a tracking mode
    ARFeaturePlaneTracking = 1u << 4,
    ARFeatureImageTracking = 1u << 5,
    ARFeatureFaceTracking = 1u << 6,
    ARFeatureAutoFocus = 1u << 7,
};
inline constexpr uint32_t ARFeatureTrackingModes = ARFeaturePositionAndRotation | ARFeatureRotationOnly;
inline constexpr uint32_t ARFeatureCameras = ARFeatureWorldFacingCamera | ARFeatureUserFacingCamera;
// The names of the set flags of `features`, in flag order, joined with ", ".
std::string ARFeatureNames(uint32_t features);

// One camera configuration the device offers; a higher rank is the device's preference.
struct ARConfigurationDescriptor {
    uint64_t identifier = 0;
    uint32_t capabilities = ARFeatureNone;
    int32_t rank = 0;
};

struct ARConfiguration {
    ARConfigurationDescriptor descriptor;
    uint32_t features = ARFeatureNone;
};

// ---- the simulation ----

class SimulatedARFramework {
public:
    struct Image {
        std::string name;  // the reference image's name
        ARTrackingState tracking = ARTrackingState::Tracking;
        Vector3 position{0.0f, 0.0f, 1.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    // --- what the game calls ---
    ARSessionState state() const { return state_; }
    // Starts asking the device; the state is CheckingAvailability until the answer (checkFrames later).
    void CheckAvailability();
    bool Checking() const { return checkLeft_ >= 0; }
    // From NeedsInstall: Installing, then Ready or (a failed or declined install) NeedsInstall again.
    void Install();
    bool Installing() const { return installLeft_ >= 0; }
    // The session's switch; on a ready device a session starts (SessionInitializing, then SessionTracking
    // trackingFrames later), off goes back to Ready.
    void SetSessionEnabled(bool enabled);
    bool sessionEnabled() const { return sessionEnabled_; }

    ARCameraFacing currentFacing() const { return facing_; }
    ARCameraFacing requestedFacing() const { return requestedFacing_; }
    // The camera changes at the end of the frame.
    void RequestFacing(ARCameraFacing facing);
    // The picture the camera sees now (the still of the current facing); kept while someone holds it.
    std::shared_ptr<Texture2D> CameraPicture();

    // The images the running session sees; empty while it is not tracking.
    const std::vector<Image>& images() const { return visible_; }

    // --- controls ---
    void SetAvailability(ARAvailability availability) { availability_ = availability; }
    void SetCheckFrames(int32_t frames) { checkFrames_ = frames < 0 ? 0 : frames; }
    void SetInstallFrames(int32_t frames) { installFrames_ = frames < 0 ? 0 : frames; }
    // -1: the session never tracks.
    void SetTrackingFrames(int32_t frames) { trackingFrames_ = frames < -1 ? -1 : frames; }
    // The camera sees the image (found, or moved when seen already), or sees it no more (Limited or None).
    void SetImage(const Image& image);
    void SetImageTracking(std::string_view name, ARTrackingState tracking);
    void RemoveImage(std::string_view name);

    // The controls from a JSON object (every field optional):
    //   {"availability": "supported"|"unsupported"|"needsInstall"|"installFails", "checkFrames": N,
    //    "installFrames": N, "trackingFrames": N or -1 (never), "facing": "world"|"user",
    //    "images": [{"name": "poster", "tracking": "tracking"|"limited"|"none", "position": [x, y, z]}]}
    // Errors (engine::JsonError) name the source and the field; a bad object changes nothing.
    void LoadControlsJson(const nlohmann::json& document, std::string_view source);

    // Every call in order ("CheckAvailability", "Install", "SessionEnabled true", "RequestFacing user")
    // and each change of state ("-> Ready").
    const std::vector<std::string>& CallLog() const { return log_; }
    void ClearCallLog() { log_.clear(); }

    // One frame has ended: checks, installs, session starts and camera changes move on.
    void EndOfFrame();
    // A supported device, answers at the end of the next frame, a session that tracks one frame after
    // it starts, the rear camera, no images, an empty log.
    void Reset();

private:
    void SetState(ARSessionState state);

    ARAvailability availability_ = ARAvailability::Supported;
    ARSessionState state_ = ARSessionState::None;
    int32_t checkFrames_ = 0, installFrames_ = 0, trackingFrames_ = 1;
    int32_t checkLeft_ = -1, installLeft_ = -1, trackingLeft_ = -1;
    bool sessionEnabled_ = false;
    bool installed_ = false;
    ARCameraFacing facing_ = ARCameraFacing::World, requestedFacing_ = ARCameraFacing::World;
    std::vector<Image> images_;  // what the camera would see once the session tracks
    std::vector<Image> visible_;
    std::weak_ptr<Texture2D> pictures_[2];  // made while a scene shows them, let go with it
    std::vector<std::string> log_;
};

// ---- the one in use ----

class ARFramework {
public:
    static SimulatedARFramework& Simulated();
    // Resets the simulation and hooks it into the end of every frame. Call after Engine::ResetAll.
    static void Install();
};

// ---- scene components ----

// The session's on/off switch: enabled runs the session, disabled stops it.
class ARSession final : public Behaviour {
public:
    static ARSessionState state() { return ARFramework::Simulated().state(); }
    void OnEnable() override { ARFramework::Simulated().SetSessionEnabled(true); }
    void OnDisable() override { ARFramework::Simulated().SetSessionEnabled(false); }
};

// One found reference image in the scene: its name, how well it is tracked, and (the transform) where.
class ARTrackedImage final : public Component {
public:
    std::string referenceImageName;
    ARTrackingState trackingState = ARTrackingState::None;
};

struct ARTrackedImagesChangedEventArgs {
    std::vector<ARTrackedImage*> added;
    std::vector<ARTrackedImage*> updated;
    std::vector<ARTrackedImage*> removed;
};

// Mirrors the session's images as child objects and raises trackedImagesChanged once a frame while
// anything is seen: new images in `added`, every other one still known in `updated` (a lost image turns
// Limited there), never `removed` while the session runs.
class ARTrackedImageManager final : public Behaviour {
public:
    Event<const ARTrackedImagesChangedEventArgs&> trackedImagesChanged;
    void Update() override;
    const std::vector<ARTrackedImage*>& trackables() const { return images_; }

private:
    std::vector<ARTrackedImage*> images_;
};

// On the AR camera's object: which way the camera looks.
class ARCameraManager final : public Behaviour {
public:
    ARCameraFacing currentFacingDirection() const { return ARFramework::Simulated().currentFacing(); }
    ARCameraFacing requestedFacingDirection() const { return ARFramework::Simulated().requestedFacing(); }
    void SetRequestedFacingDirection(ARCameraFacing facing) {
        ARFramework::Simulated().RequestFacing(facing);
    }
};

}  // namespace engine
