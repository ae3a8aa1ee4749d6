// Marker: the content shown on a found reference image (or placed by hand in front of the camera). One
// marker is visible at a time; the live ones are kept across scene loads in `instances`, and a marker
// destroyed with its scene counts as gone. TrackedObject turns a marker's billboard toward the AR camera
// and names the camera animation its showing starts.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/math/vector.h"
#include "engine/platform/ar_framework.h"
#include "engine/render/camera.h"

namespace Quorvin::Orvex::Scan {

class Marker final : public engine::Behaviour {
public:
    // The avatar's template name; its copy is remembered as `ombrel`.
    static constexpr const char* OmbrelName = "marker3_ombrel";

    float defaultDistance = 1.0f;
    float defaultHeight = 0.0f;
    std::string fancyName;  // localisation key of the display name
    engine::Vector3 contentUp{0.0f, 1.0f, 0.0f};
    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::Transform> captureGroup;

    engine::Ref<engine::ARTrackedImage> trackedImage;
    engine::Ref<engine::Transform> anchor;

    static std::vector<engine::Ref<Marker>> instances;
    static Marker* activeMarker() { return activeMarker_.Get(); }
    static Marker* ombrel() { return ombrel_.Get(); }

    // The live copy named like the template, else a new copy at the origin.
    static Marker* GetOrInstantiate(const Marker& templateMarker);
    static void ClearInstances();
    // The live marker named like the image's reference image sits on it and shows.
    static void Set(engine::ARTrackedImage* image);
    static bool IsOmbrelActive();

    // Shows this marker alone, on its anchor.
    void Set();
    void Hide();
    // Moves the fraction t (clamped to 0..1) toward the anchor's pose and scale.
    void LerpToAnchor(float t);

    static void ResetStatics();

private:
    inline static engine::Ref<Marker> activeMarker_;
    inline static engine::Ref<Marker> ombrel_;
};

class TrackedObject final : public engine::Behaviour {
public:
    engine::Ref<engine::Camera> arCamera;
    std::string globalTrigger;  // "Idle" when empty
    engine::Ref<engine::Transform> billboardNode;
    float billboardDamping = 1.0f;

    void Update() override;
};

}  // namespace Quorvin::Orvex::Scan
