// View3D: the base of the map's 3D view. Owns the map camera, turns drags into moves of the camera
// rig's point of interest inside an allowed area, and taps into clicks on 3D buttons.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/math/vector.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "framework/views/view.h"

namespace Quorvin::Orvex {

class View3D : public View {
public:
    engine::Ref<engine::Camera> camera;
    // The camera rig's component: while it is disabled, drags do nothing.
    engine::Ref<engine::Behaviour> observer;
    engine::LayerMask clickLayers;
    // The transform of the rig's point of interest, which drags move.
    engine::Ref<engine::Transform> pointOfInterest;
    // Half-width of the allowed area in x, and its nearest and farthest z.
    float poiAreaSize = 0.0f;
    float poiAreaStartDistance = 0.0f;
    float poiAreaDistance = 0.0f;
    // Kept for the scenes; the map's level-select state keeps its own tap delay.
    float clickTimer = 0.1f;
    // World units a drag may move before it blocks taps.
    float dragClickBlockThreshold = 0.1f;
    // World units per viewport width (x) and height (y).
    engine::Vector2 dragStrength{1.0f, 1.0f};

    View3D();

    void Show() override;
    void Hide() override;

    // This frame's drag input; true while a mouse button (0 or 1) or a finger is down.
    bool TryDrag();
    // This frame's tap; true when it clicked a button. Only the first ended touch (or, failing one,
    // a released mouse button) is tried.
    bool TryClick();
    // x into [-poiAreaSize, poiAreaSize], z into [poiAreaStartDistance, poiAreaDistance], y kept.
    void ClampPoiPosition(engine::Vector3 position);
    // Forgets a drag in progress: the next input starts a new one.
    void ResetInput() { previousDraging = false; }
    void SetRenderDistance(float value) { poiAreaDistance = value; }

    // Set once the running drag has moved farther than the threshold; cleared when input stops.
    bool dragClickBlock() const { return drag_click_block_; }

protected:
    bool previousDraging = false;
    engine::Vector3 inputScreenStart{0.0f};
    engine::Vector3 poiDragStart{0.0f};

private:
    static constexpr float kClickDistance = 1000.0f;
    bool drag_click_block_ = false;
    std::vector<engine::RaycastHit> hits_;  // reused by every tap
};

}  // namespace Quorvin::Orvex
