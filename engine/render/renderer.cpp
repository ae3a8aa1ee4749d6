/*
 * Holds what renderers draw and works out world boxes for it. Materials and filter meshes stay
 * shared until an owning accessor swaps in a copy and marks it owned; setting a new one clears the
 * mark. Boxes come from mesh bounds put through TransformBounds or from line and trail points, and
 * shrink to a point at the object's position when there is nothing to measure. Trails enter a
 * common list when built and leave it when destroyed, and AdvanceAll walks that list with the
 * current game time.
 */
#include "engine/render/renderer.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/loop/time.h"

namespace engine {

// --- Renderer -----------------------------------------------------------------------------------------

const std::shared_ptr<Material>& Renderer::sharedMaterial() const {
    // The method returns a reference, so a renderer without slots needs a null pointer that
    // outlives the call.
    static const std::shared_ptr<Material> none;
    return materials_.empty() ? none : materials_[0];
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
        owned_.push_back(false);
    } else {
        // Only the first slot changes. Clearing its mark makes the next material() call copy the
        // new material instead of handing out the shared one.
        materials_[0] = std::move(material);
        owned_[0] = false;
    }
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    // owned_ must stay as long as materials_, since Instance indexes both with the same slot.
    owned_.assign(materials_.size(), false);
}

void Renderer::Instance(size_t slot) {
    // An empty slot has nothing to copy, and an owned one must keep its copy so that pointers
    // handed out earlier still refer to the material in use.
    if (owned_[slot] || !materials_[slot]) return;
    auto copy = std::make_shared<Material>(*materials_[slot]);
    copy->name += " (Instance)";
    materials_[slot] = std::move(copy);
    owned_[slot] = true;
}

Material* Renderer::material() {
    if (materials_.empty()) return nullptr;
    Instance(0);
    return materials_[0].get();
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
    for (size_t i = 0; i < materials_.size(); ++i) Instance(i);
    return materials_;
}

Bounds Renderer::bounds() const {
    return {transform()->position(), Vector3(0.0f)};
}

// --- MeshFilter and MeshRenderer ------------------------------------------------------------------------

Mesh* MeshFilter::mesh() {
    if (!mesh_) return nullptr;
    if (!owned_) {
        auto copy = std::make_shared<Mesh>(*mesh_);
        copy->name += " Instance";
        mesh_ = std::move(copy);
        owned_ = true;
    }
    return mesh_.get();
}

// Moves the centre by the full matrix, then adds up the absolute matrix columns times the half
// sizes, so the result encloses the turned box. Half sizes of 0.5 turned 45 degrees about z become
// about 0.707 in x and y.
Bounds TransformBounds(const Transform& t, const Bounds& local) {
    const glm::mat4 m = t.localToWorldMatrix();
    const Vector3 c = Vector3(m * glm::vec4(local.center, 1.0f));
    Vector3 e{0.0f};
    for (int i = 0; i < 3; ++i) e += glm::abs(Vector3(m[i])) * local.extents[i];
    return {c, e};
}

Bounds MeshRenderer::bounds() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    if (filter == nullptr || !filter->sharedMesh()) return Renderer::bounds();
    return TransformBounds(*transform(), filter->sharedMesh()->bounds());
}

Bounds SkinnedMeshRenderer::bounds() const {
    if (!sharedMesh) return Renderer::bounds();
    return TransformBounds(rootBone != nullptr ? *rootBone : *transform(), sharedMesh->bounds());
}

// --- LineRenderer ---------------------------------------------------------------------------------------

void LineRenderer::SetPositionCount(int count) {
    // A negative count empties the line. Growing keeps the existing points and adds new ones at
    // the origin.
    positions_.resize(static_cast<size_t>(std::max(0, count)), Vector3(0.0f));
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions_[static_cast<size_t>(index)] : Vector3(0.0f);
}

void LineRenderer::SetPosition(int index, Vector3 position) {
    if (index >= 0 && index < positionCount()) positions_[static_cast<size_t>(index)] = position;
}

void LineRenderer::SetPositions(const std::vector<Vector3>& positions) {
    positions_ = positions;
}

namespace {
// Needs at least one point, as the first one starts both corners; LineRenderer::bounds checks for
// that before calling.
Bounds AroundPoints(const std::vector<Vector3>& points, float pad) {
    Vector3 lo = points[0], hi = points[0];
    for (const Vector3& p : points) lo = glm::min(lo, p), hi = glm::max(hi, p);
    return Bounds::FromMinMax(lo - Vector3(pad), hi + Vector3(pad));
}
}  // namespace

Bounds LineRenderer::bounds() const {
    if (positions_.empty()) return Renderer::bounds();
    // Half the widest end, as the line reaches that far to either side of its points.
    const float pad = std::max(startWidth, endWidth) * widthMultiplier * 0.5f;
    const Bounds b = AroundPoints(positions_, pad);
    return useWorldSpace ? b : TransformBounds(*transform(), b);
}

// --- TrailRenderer --------------------------------------------------------------------------------------

namespace {
// The list is made on first use, so it exists before the first trail registers. It holds plain
// pointers, which the destructor must take out.
std::vector<TrailRenderer*>& Trails() {
    static std::vector<TrailRenderer*> trails;
    return trails;
}
}  // namespace

TrailRenderer::TrailRenderer() {
    Trails().push_back(this);
    points_.reserve(128);
}
TrailRenderer::~TrailRenderer() {
    std::erase(Trails(), this);
}

Bounds TrailRenderer::bounds() const {
    if (points_.empty()) return Renderer::bounds();
    Vector3 lo = points_[0].position, hi = lo;
    for (const Point& p : points_) lo = glm::min(lo, p.position), hi = glm::max(hi, p.position);
    return Bounds::FromMinMax(lo - Vector3(startWidth * 0.5f), hi + Vector3(startWidth * 0.5f));
}

void TrailRenderer::Advance(float now) {
    // Points older than the trail's time fall off its tail.
    size_t drop = 0;
    while (drop < points_.size() && now - points_[drop].time > time) ++drop;
    // Points are appended in time order, so the expired ones are all at the front. A point exactly
    // `time` old stays.
    if (drop > 0) points_.erase(points_.begin(), points_.begin() + static_cast<std::ptrdiff_t>(drop));
    // This comes after the ageing, so a trail that is disabled or on an inactive object still
    // fades out.
    if (!emitting || !enabled() || gameObject() == nullptr || !gameObject()->activeInHierarchy()) return;
    const Vector3 p = transform()->position();
    // Distance is taken from the last recorded point, not the last frame, so slow movement adds
    // up: at 0.04 a frame and a minimum of 0.1, every third frame records.
    if (points_.empty() || glm::distance(points_.back().position, p) >= minVertexDistance)
        points_.push_back({p, now});
}

void TrailRenderer::AdvanceAll() {
    const float now = Time::time();
    for (TrailRenderer* t : Trails())
        if (t->gameObject() != nullptr) t->Advance(now);
}

}  // namespace engine
