// Camera: a view into the scene with real projection maths (perspective with a vertical field of
// view, or orthographic), drawing into the screen or a render texture. The frame is the engine's:
// left-handed, y up, z forward, so a point in front of the camera has positive view depth.
// Screen points are pixels of the camera's target (its render texture, else the screen), origin at
// the bottom left, z = depth in world units along the view direction.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/rect.h"
#include "engine/math/vector.h"
#include "engine/physics/ray.h"
#include "engine/render/texture.h"

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
enum class TransparencySortMode { Default, Perspective, Orthographic, CustomAxis };

class Camera final : public Behaviour {
public:
    Camera();
    ~Camera() override;

    // Plain settings.
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in world units
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
    float depth = 0.0f;  // draw order: lower first
    int cullingMask = ~0;
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};  // the viewport, as fractions of the target
    TransparencySortMode transparencySortMode = TransparencySortMode::Default;
    bool useOcclusionCulling = true;
    bool allowMSAA = true;
    bool allowHDR = true;

    const std::shared_ptr<RenderTexture>& targetTexture() const { return target_texture_; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> texture) { target_texture_ = std::move(texture); }

    // Width over height of the viewport in pixels, unless set.
    float aspect() const;
    void SetAspect(float value) { aspect_override_ = value; }
    void ResetAspect() { aspect_override_ = 0.0f; }

    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    // z is the depth in front of the camera.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    // From the near plane through the point; z of the argument is ignored.
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ViewportPointToRay(Vector3 viewport) const;

    // Draws once now, outside the frame loop, through the back end's render function (headless:
    // none); creates the target texture first when needed.
    void Render();
    int renderCount() const { return render_count_; }
    using RenderFunction = std::function<void(Camera&)>;
    static void SetRenderFunction(RenderFunction fn);

    // The first enabled camera on an active object tagged "MainCamera", in creation order.
    static Camera* main();
    static const std::vector<Camera*>& allCameras();

private:
    Vector3 ToView(Vector3 world) const;
    Vector3 FromView(Vector3 view) const;
    float TanHalfFov() const;

    std::shared_ptr<RenderTexture> target_texture_;
    float aspect_override_ = 0.0f;
    int render_count_ = 0;
};

}  // namespace engine
