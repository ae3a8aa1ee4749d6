#include "framework/camera_rig/observer.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/physics.h"
#include "framework/camera_rig/modifiers.h"
#include "framework/camera_rig/offsets.h"
#include "framework/time/time_provider.h"

// Sections: point lists · life and frame · one step

namespace Marrowby::Observers {

namespace {
constexpr float kDegToRad = 0.017453292f;
constexpr float kLineReset = 10000.0f;

float Mid(float a, float b) {
    return a + (b - a) * 0.5f;
}

engine::Vector3 WedgeCentre(const Observer::LineFrustum& f) {
    return {Mid(std::min(f.minLeft, f.maxLeft), std::max(f.minRight, f.maxRight)),
            Mid(std::min(f.minUp, f.maxUp), std::max(f.minDown, f.maxDown)), Mid(f.minDepth, f.maxDepth)};
}

// The intercept of the line through v at depth z, written as the rig has always computed it: the
// single-precision cancellation against the reset constants is part of its numbers.
float Intercept(const Observer::Line& line, float z, float v) {
    const float along = line.constant + z * line.incline - v;
    return line.constant - along;
}

void Widen(float& lo, float& hi, float c) {
    lo = std::min(lo, c);
    hi = std::max(hi, c);
}
}  // namespace

// --- point lists ---------------------------------------------------------------------------------

void Observer::PushState() {
    pointsOfInterestStack.push_back(std::move(pointsOfInterest));
    pointsOfInterest.clear();
}

void Observer::PopState() {
    if (pointsOfInterestStack.empty()) {
        pointsOfInterest = defaultPointsOfInterest;
        return;
    }
    pointsOfInterest = std::move(pointsOfInterestStack.back());
    pointsOfInterestStack.pop_back();
}

void Observer::ClearStates() {
    while (!pointsOfInterestStack.empty()) PopState();
}

void Observer::Observe(PointOfInterest* point) {
    if (!IsObserving(point)) pointsOfInterest.emplace_back(point);
}

void Observer::Observe(const std::vector<PointOfInterest*>& points) {
    for (PointOfInterest* point : points) Observe(point);
}

void Observer::Ignore(PointOfInterest* point) {
    std::erase_if(pointsOfInterest, [point](const engine::Ref<PointOfInterest>& p) { return p == point; });
}

void Observer::Ignore(const std::vector<PointOfInterest*>& points) {
    for (PointOfInterest* point : points) Ignore(point);
}

bool Observer::IsObserving(const PointOfInterest* point) const {
    return std::any_of(pointsOfInterest.begin(), pointsOfInterest.end(),
                       [point](const engine::Ref<PointOfInterest>& p) { return p.Get() == point; });
}

// --- life and frame ------------------------------------------------------------------------------

void Observer::Awake() {
    instance_ = this;
    sourceCamera = GetComponent<engine::Camera>();
    PopState();
    SavePose();
    if (sourceCamera != nullptr)
        sourceCamera->transparencySortMode = engine::TransparencySortMode::Orthographic;
    Snap();
    offsets.clear();
    modifiers.clear();
    gameObject()->GetComponents<Offset>(offsets);
    gameObject()->GetComponents<Modifier>(modifiers);
}

void Observer::OnEnable() {
    SavePose();
}

void Observer::OnDestroy() {
    if (instance_.Raw() == this) instance_.Reset();
}

void Observer::LateUpdate() {
    accumulativeTime = std::min(accumulativeTime + TimeProvider::deltaTime, kMaxCatchUpSeconds);
    int steps = 0;
    while (accumulativeTime > maxDeltaTime) {
        accumulativeTime -= maxDeltaTime;
        ++steps;
    }
    if (steps == 0) return;
    const bool canRest = CanRest();
    if (resting_) {
        TakeKey(keys_[0]);
        if (canRest && keys_[0] == restKey_) {
            // The steps would only go round their cycle (of one or two poses): one step lands where an
            // odd number would, two where an even number would, offsets and all.
            const int run = steps % 2 == 1 ? 1 : 2;
            for (int i = 0; i < run; ++i) Step(maxDeltaTime, false);
            if (run == 1) std::swap(restKey_, otherKey_);
            return;
        }
        resting_ = false;
    }
    if (!canRest) {
        for (int i = 0; i < steps; ++i) Step(maxDeltaTime, false);
        return;
    }
    // While the saved pose keeps moving only it is compared (a cheap look); once it comes back to
    // one of its last two values, whole keys are taken: keys_[0] the newest, keys_[1] the one before.
    PoseWords poses[2];
    int posesSeen = 0, keysTaken = 0;
    for (int i = 0; i < steps; ++i) {
        Step(maxDeltaTime, false);
        if (keysTaken == 0) {
            const PoseWords now = PoseNow();
            const bool back = (posesSeen >= 1 && now == poses[0]) || (posesSeen >= 2 && now == poses[1]);
            poses[1] = poses[0];
            poses[0] = now;
            ++posesSeen;
            if (back) {
                TakeKey(keys_[0]);
                keysTaken = 1;
            }
            continue;
        }
        TakeKey(keys_[2]);
        // A step that changed nothing, or two that came back: float rounding can leave the pose
        // going between two neighbours for ever (a quaternion renormalised each step does).
        const bool still = keys_[2] == keys_[0];
        if (still || (keysTaken >= 2 && keys_[2] == keys_[1])) {
            resting_ = true;
            restKey_ = keys_[2];
            otherKey_ = still ? keys_[2] : keys_[0];
            // The steps left in this frame would go round the cycle: take the last one or two.
            const int left = steps - i - 1;
            const int run = left == 0 ? 0 : (left % 2 == 1 ? 1 : 2);
            for (int j = 0; j < run; ++j) Step(maxDeltaTime, false);
            if (run == 1) std::swap(restKey_, otherKey_);
            return;
        }
        std::swap(keys_[1], keys_[0]);
        std::swap(keys_[0], keys_[2]);
        // Two whole keys that did not close a cycle: the pose only passed by; back to the cheap look.
        if (++keysTaken > 2) keysTaken = posesSeen = 0;
    }
}

Observer::PoseWords Observer::PoseNow() const {
    return {std::bit_cast<uint32_t>(savedPosition.x), std::bit_cast<uint32_t>(savedPosition.y),
            std::bit_cast<uint32_t>(savedPosition.z), std::bit_cast<uint32_t>(savedRotation.w),
            std::bit_cast<uint32_t>(savedRotation.x), std::bit_cast<uint32_t>(savedRotation.y),
            std::bit_cast<uint32_t>(savedRotation.z)};
}

bool Observer::CanRest() const {
    if (!modifiers.empty() || occlusionSettings.occlusionTest) return false;
    return std::none_of(offsets.begin(), offsets.end(), [](const Offset* o) { return o->KeepsTime(); });
}

void Observer::TakeKey(RestKey& key) const {
    key.clear();
    auto word = [&key](float v) { key.push_back(std::bit_cast<uint32_t>(v)); };
    auto vec3 = [&word](const engine::Vector3& v) {
        word(v.x);
        word(v.y);
        word(v.z);
    };
    auto quat = [&word](const engine::Quaternion& q) {
        word(q.w);
        word(q.x);
        word(q.y);
        word(q.z);
    };
    vec3(savedPosition);
    quat(savedRotation);
    const float* frustum = &lineFrustum.minLeft;
    static_assert(sizeof(LineFrustum) == 18 * sizeof(float));
    for (int i = 0; i < 18; ++i) word(frustum[i]);
    if (const engine::Transform* parent = transform()->parent())
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) word(parent->localToWorldMatrix()[c][r]);
    if (sourceCamera != nullptr) {
        word(sourceCamera->fieldOfView);
        word(sourceCamera->aspect());
    }
    word(targetAspect.x);
    word(targetAspect.y);
    word(zOffsetTest);
    vec3(viewSettings.up);
    key.push_back(viewSettings.lockRotation ? 1u : 0u);
    vec3(speedSettings.acceleration);
    word(speedSettings.rotation);
    for (const engine::Ref<PointOfInterest>& ref : pointsOfInterest) {
        const PointOfInterest* point = ref.Get();
        const auto address = reinterpret_cast<uintptr_t>(point);
        key.push_back(static_cast<uint32_t>(address));
        key.push_back(static_cast<uint32_t>(static_cast<uint64_t>(address) >> 32));
        if (point == nullptr) continue;
        vec3(point->transform()->position());
        word(point->radius);
        word(point->weight);
    }
}

void Observer::SavePose() {
    savedPosition = transform()->position();
    savedRotation = transform()->rotation();
}

void Observer::Snap() {
    SavePose();
    Step(0.0f, true);
}

engine::Vector3 Observer::currentFocalPoint() const {
    return transform()->TransformPoint(WedgeCentre(lineFrustum));
}

// --- one step ------------------------------------------------------------------------------------

void Observer::Include(engine::Vector3 world) {
    const engine::Vector3 p = transform()->InverseTransformPoint(world);
    LineFrustum& f = lineFrustum;
    Widen(f.minLeft, f.maxLeft, Intercept(f.left, p.z, p.x));
    Widen(f.minRight, f.maxRight, Intercept(f.right, p.z, p.x));
    Widen(f.minUp, f.maxUp, Intercept(f.up, p.z, p.y));
    Widen(f.minDown, f.maxDown, Intercept(f.down, p.z, p.y));
    Widen(f.minDepth, f.maxDepth, p.z);
}

void Observer::Step(float dt, bool snap) {
    if (pointsOfInterest.empty() || sourceCamera == nullptr) return;
    engine::Transform* camera = transform();

    // 1. from the saved pose
    camera->SetPosition(savedPosition);
    camera->SetRotation(savedRotation);
    const engine::Vector3 up = camera->up();
    const engine::Vector3 right = camera->right();
    const engine::Vector3 focal = currentFocalPoint();
    const engine::Vector3 start = camera->position();

    // 2. modifiers
    if (!snap)
        for (Modifier* modifier : modifiers) modifier->Apply(*this, dt);

    // 3. the wedge's lines for the camera's field of view
    LineFrustum& f = lineFrustum;
    const float t = std::tan(sourceCamera->fieldOfView * 0.5f * kDegToRad);
    const float aspect = sourceCamera->aspect();
    f.left.incline = -t * aspect;
    f.right.incline = t * aspect;
    f.up.incline = -t;
    f.down.incline = t;
    f.minLeft = f.minRight = f.minUp = f.minDown = f.minDepth = FLT_MAX;
    f.maxLeft = f.maxRight = f.maxUp = f.maxDown = f.maxDepth = -FLT_MAX;
    f.left.constant = f.up.constant = kLineReset;
    f.right.constant = f.down.constant = -kLineReset;

    // 4, 5. every sphere, as four points across it
    const float extentScale = aspect / (targetAspect.x / targetAspect.y);
    for (const engine::Ref<PointOfInterest>& ref : pointsOfInterest) {
        const PointOfInterest* point = ref.Get();
        if (point == nullptr) continue;
        const engine::Vector3 centre =
            focal + (point->transform()->position() - focal) * std::clamp(point->weight, 0.0f, 1.0f);
        const float e = extentScale * point->radius;
        Include(centre + up * e);
        Include(centre - up * e);
        Include(centre + right * e);
        Include(centre - right * e);
    }

    // 6. the bounding lines
    f.left.constant = std::min(f.minLeft, f.maxLeft);
    f.right.constant = std::max(f.minRight, f.maxRight);
    f.up.constant = std::min(f.minUp, f.maxUp);
    f.down.constant = std::max(f.minDown, f.maxDown);

    // 7. the apex: the nearer of the depths where each pair of lines meets keeps both pairs in view
    const engine::Vector3 position = camera->position();
    const float depth = std::min((f.left.constant - f.right.constant) / (f.right.incline - f.left.incline),
                                 (f.down.constant - f.up.constant) / (f.up.incline - f.down.incline));
    engine::Vector3 target = position + camera->right() * Mid(f.left.constant, f.right.constant) +
                             camera->up() * Mid(f.up.constant, f.down.constant) + camera->forward() * depth;

    // 8. where to look
    const engine::Vector3 newFocal = currentFocalPoint();
    const engine::Quaternion look =
        engine::LookRotation(engine::Normalize(newFocal - start), viewSettings.up);

    // 9. stay in front of whatever hides the focal point
    if (occlusionSettings.occlusionTest) {
        const engine::Vector3 toTarget = target - newFocal;
        const float distance = engine::Magnitude(toTarget);
        const engine::Vector3 direction = engine::Normalize(toTarget);
        engine::RaycastHit hit;
        if (engine::Physics::SphereCast(newFocal, occlusionSettings.testSphereRadius, direction, hit,
                                        distance - occlusionSettings.testSphereRadius,
                                        occlusionSettings.occludedBy.value))
            target = newFocal + direction * hit.distance;
    }

    // 10.
    target += camera->forward() * zOffsetTest;

    // 11. close part of the way, scaled per camera axis
    const engine::Vector3 local =
        camera->InverseTransformDirection(target - position) * speedSettings.acceleration;
    const engine::Vector3 goal = position + camera->TransformDirection(local);
    const float k = snap ? 1.0f : dt;
    camera->SetPosition(position + (goal - position) * k);

    // 12.
    if (!viewSettings.lockRotation)
        camera->SetRotation(
            engine::Slerp(camera->rotation(), look, snap ? 1.0f : speedSettings.rotation * dt));

    // 13, 14.
    SavePose();
    if (!snap)
        for (Offset* offset : offsets) offset->Apply(*this, dt);
}

}  // namespace Marrowby::Observers
