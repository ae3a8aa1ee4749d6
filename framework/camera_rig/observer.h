// Observer: the map camera's rig. Keeps a set of points of interest (spheres) in view by moving the
// camera toward the apex of the smallest view wedge that holds them all and turning it toward the
// wedge's centre, in fixed 1 ms steps of the application clock so the motion is the same at any
// frame rate. Modifiers turn the camera before each step; offsets displace it after, for display only.
//
// Sections: settings and records · PointOfInterest · Observer
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/camera.h"

namespace Marrowby::Observers {

class Modifier;
class Offset;

// --- settings and records ------------------------------------------------------------------------

struct ViewSettings {
    engine::Vector3 up{0.0f, 1.0f, 0.0f};
    bool lockRotation = false;
};

struct SpeedSettings {
    engine::Vector3 acceleration{1.0f, 1.0f, 1.0f};
    float rotation = 20.0f;
};

struct OcclusionSettings {
    bool occlusionTest = false;
    engine::LayerMask occludedBy;
    float testSphereRadius = 1.0f;
};

// --- PointOfInterest -----------------------------------------------------------------------------

// A sphere the rig keeps in view; `weight` pulls it from the present focal point toward its own
// position (0 leaves it at the focal point, 1 takes it as it is).
class PointOfInterest : public engine::Behaviour {
public:
    float radius = 1.0f;
    float weight = 1.0f;
};

// --- Observer ------------------------------------------------------------------------------------

class Observer : public engine::Behaviour {
public:
    // A boundary line x = constant + incline × z in the camera's horizontal or vertical plane.
    struct Line {
        float constant = 0.0f;
        float incline = 0.0f;
    };
    struct LineFrustum {
        float minLeft = 0.0f, maxLeft = 0.0f, minRight = 0.0f, maxRight = 0.0f;
        float minUp = 0.0f, maxUp = 0.0f, minDown = 0.0f, maxDown = 0.0f;
        float minDepth = 0.0f, maxDepth = 0.0f;
        Line left, right, up, down;
    };

    // The last rig created.
    static Observer* instance() { return instance_.Get(); }
    static void ResetInstance() { instance_.Reset(); }

    engine::Camera* sourceCamera = nullptr;
    std::vector<std::vector<engine::Ref<PointOfInterest>>> pointsOfInterestStack;
    std::vector<engine::Ref<PointOfInterest>> pointsOfInterest;
    LineFrustum lineFrustum;
    engine::Vector3 savedPosition{0.0f};
    engine::Quaternion savedRotation{1.0f, 0.0f, 0.0f, 0.0f};

    // Authored.
    std::vector<engine::Ref<PointOfInterest>> defaultPointsOfInterest;
    ViewSettings viewSettings;
    SpeedSettings speedSettings;
    OcclusionSettings occlusionSettings;
    // The aspect (x : y) the point radii were authored for.
    engine::Vector2 targetAspect{1.0f, 1.0f};
    // Added along the camera's forward axis to every target.
    float zOffsetTest = 0.0f;

    std::vector<Offset*> offsets;
    std::vector<Modifier*> modifiers;

    float accumulativeTime = 0.0f;
    float maxDeltaTime = 0.001f;
    // The most catch-up one frame may run: the engine's longest frame. A longer gap (a hitch, a
    // suspended device) is dropped rather than replayed a millisecond at a time.
    static constexpr float kMaxCatchUpSeconds = 1.0f / 3.0f;

    // Saves the present list and starts an empty one.
    void PushState();
    // Takes back the last saved list; with none saved, starts over from the default points.
    void PopState();
    void ClearStates();

    void Observe(PointOfInterest* point);
    void Observe(const std::vector<PointOfInterest*>& points);
    void Ignore(PointOfInterest* point);
    void Ignore(const std::vector<PointOfInterest*>& points);
    bool IsObserving(const PointOfInterest* point) const;

    // Lands the camera on the fitted pose at once, without modifiers and offsets.
    void Snap();
    // The wedge centre of the last step, in the world.
    engine::Vector3 currentFocalPoint() const;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void LateUpdate() override;

    // Whether the rig is at rest: its steps only go round a cycle of one or two poses (float rounding
    // can leave it between two neighbours), with nothing they read changed since. A frame at rest runs
    // one or two steps, whichever lands where all of its steps would.
    bool resting() const { return resting_; }

private:
    // Everything a step reads, bit for bit (the saved pose, the last wedge, the points, the camera's
    // lens and the settings), taken when a step came to rest; the rig stays at rest while it holds.
    using RestKey = std::vector<uint32_t>;

    void SavePose();
    void Step(float dt, bool snap);
    void Include(engine::Vector3 world);
    // Whether steps can come to rest at all: nothing that moves with time alone turns or moves the
    // camera (modifiers, offsets that keep their own clock, the occlusion cast into a changing world).
    bool CanRest() const;
    void TakeKey(RestKey& key) const;
    using PoseWords = std::array<uint32_t, 7>;
    // The saved pose, bit for bit.
    PoseWords PoseNow() const;

    bool resting_ = false;
    // The state the rig rests in and the other one of its cycle (the same when a step changes nothing).
    RestKey restKey_, otherKey_;
    RestKey keys_[3];

    inline static engine::Ref<Observer> instance_;
};

}  // namespace Marrowby::Observers
