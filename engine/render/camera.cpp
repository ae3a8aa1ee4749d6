/*
 * Keeps a list of the living cameras and one render function they share, and converts points
 * between world, viewport and screen. Conversions meet in view space, reached through ToView and
 * left through FromView, while pixelRect supplies the pixel area and the default aspect. Screen
 * conversions and rays are built on the viewport ones. The z of a viewport or screen point is its
 * depth along the camera's forward axis, so it must be kept for the way back.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/math/mathf.h"
#include "engine/render/screen.h"

namespace engine {

namespace {
// Built on first use, so a camera constructed during static initialisation finds it ready. The
// pointers are not owning: the constructor adds and the destructor removes.
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
Camera::RenderFunction& RenderFn() {
    static Camera::RenderFunction fn;
    return fn;
}
}  // namespace

Camera::Camera() {
    Cameras().push_back(this);
}
Camera::~Camera() {
    std::erase(Cameras(), this);
}

const std::vector<Camera*>& Camera::allCameras() {
    return Cameras();
}

// With several matches the camera constructed earliest wins; with none the result is null.
Camera* Camera::main() {
    for (Camera* c : Cameras())
        if (c->gameObject() != nullptr && c->isActiveAndEnabled() &&
            c->gameObject()->CompareTag("MainCamera"))
            return c;
    return nullptr;
}

void Camera::SetRenderFunction(RenderFunction fn) {
    RenderFn() = std::move(fn);
}

// The target is created before drawing, and the count rises even when no render function is set.
void Camera::Render() {
    if (target_texture_ && !target_texture_->IsCreated()) target_texture_->Create();
    ++render_count_;
    if (RenderFn()) RenderFn()(*this);
}

// Clamps the edges, not the size: x -0.25 with width 1 gives edges 0 and 0.75, so 600 of 800
// pixels.
Rect Camera::pixelRect() const {
    const float w =
        target_texture_ ? static_cast<float>(target_texture_->width()) : static_cast<float>(Screen::width());
    const float h = target_texture_ ? static_cast<float>(target_texture_->height())
                                    : static_cast<float>(Screen::height());
    const float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    const float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f),
                y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    return Rect{x0 * w, y0 * h, (x1 - x0) * w, (y1 - y0) * h};
}

int Camera::pixelWidth() const {
    return static_cast<int>(std::lround(pixelRect().width));
}
int Camera::pixelHeight() const {
    return static_cast<int>(std::lround(pixelRect().height));
}

// An override of zero or less means the aspect is derived from the pixel area.
float Camera::aspect() const {
    if (aspect_override_ > 0.0f) return aspect_override_;
    const Rect r = pixelRect();
    return r.height > 0.0f ? r.width / r.height : 1.0f;
}

float Camera::TanHalfFov() const {
    return std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
}

Vector3 Camera::ToView(Vector3 world) const {
    const Transform* t = transform();
    return glm::inverse(t->rotation()) * (world - t->position());
}

Vector3 Camera::FromView(Vector3 view) const {
    const Transform* t = transform();
    return t->position() + t->rotation() * view;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 v = ToView(world);
    const float a = aspect();
    float nx, ny;
    if (orthographic) {
        nx = v.x / (orthographicSize * a);
        ny = v.y / orthographicSize;
    } else {
        // A point in the camera's plane (z = 0) has no projection; the result is infinite there.
        const float t = TanHalfFov();
        // With a 90 degree field of view and aspect 2, view point (5, 0, 10) gives nx = 5 / (10 *
        // 1 * 2) = 0.25, so viewport x is 0.625. Behind the camera z is negative and both axes
        // flip, so callers must check z.
        nx = v.x / (v.z * t * a);
        ny = v.y / (v.z * t);
    }
    return {(nx + 1.0f) * 0.5f, (ny + 1.0f) * 0.5f, v.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 vp) const {
    const float nx = vp.x * 2.0f - 1.0f, ny = vp.y * 2.0f - 1.0f, z = vp.z;
    const float a = aspect();
    if (orthographic) return FromView({nx * orthographicSize * a, ny * orthographicSize, z});
    const float t = TanHalfFov();
    return FromView({nx * z * t * a, ny * z * t, z});
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    const Rect r = pixelRect();
    return {r.width > 0.0f ? (s.x - r.x) / r.width : 0.0f, r.height > 0.0f ? (s.y - r.y) / r.height : 0.0f,
            s.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 vp) const {
    const Rect r = pixelRect();
    return {r.x + vp.x * r.width, r.y + vp.y * r.height, vp.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(Vector3 vp) const {
    const Vector3 origin = ViewportToWorldPoint({vp.x, vp.y, nearClipPlane});
    if (orthographic) return Ray(origin, transform()->forward());
    const float nx = vp.x * 2.0f - 1.0f, ny = vp.y * 2.0f - 1.0f, t = TanHalfFov();
    // This is the offset from the camera to the origin point divided by the near distance.
    return Ray(origin, transform()->rotation() * Vector3(nx * t * aspect(), ny * t, 1.0f));
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

}  // namespace engine
