/*
 * Turns each frame's touch and mouse state into camera work: a drag shifts the point of interest
 * in x and z, and a tap casts a ray and invokes the nearest usable button. A drag stores where it
 * began, both on screen and in the world, and each later frame computes the position from that
 * start, so no error builds up. The click code does not look at the block flag that a drag raises;
 * callers have to check it before trying a click.
 */
#include "framework/views/view3d.h"

#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/math/mathf.h"
#include "engine/physics/collider.h"
#include "engine/render/screen.h"
#include "framework/views/button3d.h"

namespace Quorvin::Orvex {

using engine::Input;
using engine::Vector2;
using engine::Vector3;

View3D::View3D() {
    hits_.reserve(16);
}

void View3D::Show() {
    if (engine::Camera* cam = camera.Get()) cam->SetEnabled(true);
}

void View3D::Hide() {
    if (engine::Camera* cam = camera.Get()) cam->SetEnabled(false);
}

bool View3D::TryDrag() {
    engine::Behaviour* rig = observer.Get();
    // Leaves before any state is touched, so a block flag or a running drag survives while the rig
    // is disabled.
    if (rig == nullptr || !rig->enabled()) return false;

    const int touches = Input::touchCount();
    if (!Input::GetMouseButton(0) && !Input::GetMouseButton(1) && touches == 0) {
        drag_click_block_ = false;
        previousDraging = false;
        return false;
    }

    Vector2 point;
    if (touches == 0)
        point = Vector2(Input::mousePosition());
    else if (touches == 1)
        point = Input::GetTouch(0).position;
    else
        point = (Input::GetTouch(0).position + Input::GetTouch(1).position) * 0.5f;
    // Shares of the screen, not pixels, keep the drag strength independent of resolution: 100 of
    // 1000 pixels is 0.1, which at strength 10 moves 1 unit.
    const Vector3 viewport(point.x / static_cast<float>(engine::Screen::width()),
                           point.y / static_cast<float>(engine::Screen::height()), 0.0f);

    if (!previousDraging) {
        inputScreenStart = viewport;
        if (engine::Transform* poi = pointOfInterest.Get()) poiDragStart = poi->position();
    } else {
        // The world follows the finger, so the point of interest moves the other way.
        const Vector3 d = viewport - inputScreenStart;
        const Vector3 move(-d.x * dragStrength.x, 0.0f, -d.y * dragStrength.y);
        // Measured before clamping, so a drag against the edge of the area still blocks taps.
        // Moving back to the start does not lower the flag.
        if (!drag_click_block_ && engine::Magnitude(move) > dragClickBlockThreshold) drag_click_block_ = true;
        ClampPoiPosition(poiDragStart + move);
    }
    previousDraging = true;
    return true;
}

bool View3D::TryClick() {
    bool found = false;
    Vector2 point;
    for (const engine::Touch& touch : Input::touches()) {
        if (touch.phase == engine::TouchPhase::Ended) {
            point = touch.position;
            found = true;
            break;
        }
    }
    // The mouse is a fallback, read only when no touch ended this frame.
    if (!found && (Input::GetMouseButtonUp(0) || Input::GetMouseButtonUp(1))) {
        point = Vector2(Input::mousePosition());
        found = true;
    }
    engine::Camera* cam = camera.Get();
    if (!found || cam == nullptr) return false;

    const engine::Ray ray = cam->ScreenPointToRay(Vector3(point, 0.0f));
    engine::Physics::RaycastNonAlloc(ray, hits_, kClickDistance, clickLayers.value);
    // Nearest first by the squared distance to the ray's origin; an insertion sort keeps equal
    // distances in the order physics gave them and needs no buffer.
    for (size_t i = 1; i < hits_.size(); ++i) {
        // A copy, because the shifting below overwrites slot i.
        const engine::RaycastHit hit = hits_[i];
        const float key = engine::SqrMagnitude(hit.point - ray.origin);
        size_t j = i;
        for (; j > 0 && engine::SqrMagnitude(hits_[j - 1].point - ray.origin) > key; --j)
            hits_[j] = hits_[j - 1];
        hits_[j] = hit;
    }
    for (const engine::RaycastHit& hit : hits_) {
        // A collider without a usable button does not shield what lies behind it; the search goes
        // on to the next hit.
        if (hit.collider == nullptr) continue;
        Button3D* button = hit.collider->gameObject()->GetComponent<Button3D>();
        if (button == nullptr || !button->interactable) continue;
        // Ends the search, so one tap invokes at most one button.
        button->onClick.Invoke();
        return true;
    }
    return false;
}

void View3D::ClampPoiPosition(Vector3 position) {
    engine::Transform* poi = pointOfInterest.Get();
    if (poi == nullptr) return;
    poi->SetPosition({engine::Mathf::Clamp(position.x, -poiAreaSize, poiAreaSize), position.y,
                      engine::Mathf::Clamp(position.z, poiAreaStartDistance, poiAreaDistance)});
}

}  // namespace Quorvin::Orvex
