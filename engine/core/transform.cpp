/*
 * Stores position, rotation and scale relative to the parent and derives world values by climbing
 * the parent chain; world setters convert back to local. Changes mark the cached world matrix
 * stale, and it is rebuilt on the next read. Reparenting and reordering edit two lists together:
 * children_ holds plain pointers, while the parent object's owned_children_ holds ownership. Both
 * must keep the same order, since one sibling index addresses both.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/math/quaternion.h"
#include "engine/scene/scene.h"

namespace engine {

glm::vec3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(local_position_) : local_position_;
}

void Transform::SetPosition(const glm::vec3& value) {
    local_position_ = parent_ ? parent_->InverseTransformPoint(value) : value;
    MarkWorldStale();
}

glm::quat Transform::rotation() const {
    return parent_ ? parent_->rotation() * local_rotation_ : local_rotation_;
}

void Transform::SetRotation(const glm::quat& value) {
    // Removes the parent's rotation from the world value; normalizing keeps rounding errors from
    // building up over repeated calls.
    local_rotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * value : value);
    MarkWorldStale();
}

// A per-axis product that ignores rotation, so it is only approximate when a rotated child sits
// under a non-uniformly scaled parent.
glm::vec3 Transform::lossyScale() const {
    return parent_ ? parent_->lossyScale() * local_scale_ : local_scale_;
}

glm::vec3 Transform::eulerAngles() const {
    return EulerAngles(rotation());
}
void Transform::SetEulerAngles(const glm::vec3& d) {
    SetRotation(Euler(d.x, d.y, d.z));
}
glm::vec3 Transform::localEulerAngles() const {
    return EulerAngles(local_rotation_);
}
void Transform::SetLocalEulerAngles(const glm::vec3& d) {
    local_rotation_ = Euler(d.x, d.y, d.z);
    MarkWorldStale();
}

glm::vec3 Transform::forward() const {
    return rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 Transform::right() const {
    return rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::up() const {
    return rotation() * glm::vec3(0, 1, 0);
}

// Returns a reference to the cache, whose contents change when a later call rebuilds it; copy the
// matrix to keep a snapshot.
const glm::mat4& Transform::localToWorldMatrix() const {
    if (world_stale_) {
        const glm::mat4 local = glm::translate(glm::mat4(1.0f), local_position_) *
                                glm::mat4_cast(local_rotation_) * glm::scale(glm::mat4(1.0f), local_scale_);
        local_to_world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        world_stale_ = false;
    }
    return local_to_world_;
}

// The children's cached matrices include this one, so they have to be invalidated with it.
void Transform::MarkSubtreeStale() {
    world_stale_ = true;
    for (Transform* child : children_) child->MarkWorldStale();
}

glm::mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

glm::vec3 Transform::TransformPoint(const glm::vec3& point) const {
    // Scale, then rotate, then move: with scale 2 and position (1,0,0), the point (3,0,0) becomes
    // (7,0,0) unless rotated.
    glm::vec3 p = local_rotation_ * (local_scale_ * point) + local_position_;
    return parent_ ? parent_->TransformPoint(p) : p;
}

// Undoes TransformPoint in reverse, outermost ancestor first: (7-1)/2 gives back 3. An axis with
// zero scale cannot be inverted and yields 0 instead of infinity.
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& point) const {
    glm::vec3 p = parent_ ? parent_->InverseTransformPoint(point) : point;
    p = glm::inverse(local_rotation_) * (p - local_position_);
    auto safe = [](float v) { return v == 0.0f ? 0.0f : 1.0f / v; };
    return p * glm::vec3(safe(local_scale_.x), safe(local_scale_.y), safe(local_scale_.z));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& direction) const {
    return rotation() * direction;
}
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& direction) const {
    return glm::inverse(rotation()) * direction;
}
// Applies scale and rotation but no translation; TransformDirection applies rotation alone and so
// keeps the length.
glm::vec3 Transform::TransformVector(const glm::vec3& vector) const {
    glm::vec3 v = local_rotation_ * (local_scale_ * vector);
    return parent_ ? parent_->TransformVector(v) : v;
}

void Transform::Translate(const glm::vec3& delta, Space space) {
    if (space == Space::World)
        SetPosition(position() + delta);
    else
        SetPosition(position() + TransformDirection(delta));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space space) {
    const glm::quat q = Euler(eulerDegrees.x, eulerDegrees.y, eulerDegrees.z);
    if (space == Space::Self) {
        // Multiplying on the right turns about the transform's own axes; the world case multiplies
        // on the left to turn about the world axes.
        local_rotation_ = glm::normalize(local_rotation_ * q);
        MarkWorldStale();
    } else
        SetRotation(q * rotation());
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 dir = target - position();
    // A target closer than about 1e-6 units gives no usable direction, so the rotation is left as
    // it is.
    if (glm::dot(dir, dir) < 1e-12f) return;
    SetRotation(LookRotation(dir, worldUp));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    // IsChildOf also counts the transform itself, so this rejects parenting to itself too.
    if (parent != nullptr && parent->IsChildOf(this)) return;  // would make a cycle
    // Read before any relinking, because these getters follow the current parent_.
    const glm::vec3 world_pos = position();
    const glm::quat world_rot = rotation();
    const glm::vec3 world_scale = lossyScale();
    GameObject* go = gameObject();
    // Holds ownership between the two lists, so the object is not freed while it belongs to
    // neither.
    std::unique_ptr<GameObject> owned;
    if (parent_ != nullptr) {
        GameObject* old = parent_->gameObject();
        auto& list = parent_->children_;
        list.erase(std::find(list.begin(), list.end(), this));
        auto it = std::find_if(old->owned_children_.begin(), old->owned_children_.end(),
                               [&](const auto& o) { return o.get() == go; });
        owned = std::move(*it);
        old->owned_children_.erase(it);
    } else {
        owned = go->scene()->TakeRoot(go);
    }
    parent_ = parent;
    MarkSubtreeStale();
    if (parent != nullptr) {
        GameObject* pgo = parent->gameObject();
        parent->children_.push_back(this);
        pgo->owned_children_.push_back(std::move(owned));
        if (go->scene() != pgo->scene()) go->SetSceneRecursive(pgo->scene());
    } else {
        go->scene()->AddRoot(std::move(owned));
    }
    if (worldPositionStays) {
        SetPosition(world_pos);
        SetRotation(world_rot);
        const glm::vec3 ps = parent ? parent->lossyScale() : glm::vec3(1.0f);
        // World scale 6 under a parent scale of 2 becomes local 3; under a parent scale of 0 the
        // world value is kept, avoiding a division by zero.
        auto div = [](float a, float b) { return b == 0.0f ? a : a / b; };
        local_scale_ =
            glm::vec3(div(world_scale.x, ps.x), div(world_scale.y, ps.y), div(world_scale.z, ps.z));
        // Needed again because local_scale_ was written directly, after the setters had done their
        // marking.
        MarkSubtreeStale();
    }
    // The new parent may differ in active state; a root counts as having an active parent.
    go->UpdateActiveInHierarchy(parent == nullptr || parent->gameObject()->activeInHierarchy());
}

int Transform::GetSiblingIndex() const {
    if (parent_ != nullptr) {
        const auto& list = parent_->children_;
        return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
    }
    Scene* scene = gameObject()->scene();
    return scene ? scene->IndexOfRoot(gameObject()) : 0;
}

void Transform::SetSiblingIndex(int index) {
    GameObject* go = gameObject();
    if (parent_ == nullptr) {
        Scene* scene = go->scene();
        auto owned = scene->TakeRoot(go);
        scene->AddRoot(std::move(owned), index);
        return;
    }
    GameObject* pgo = parent_->gameObject();
    const int count = parent_->childCount();
    index = std::clamp(index, 0, count - 1);
    const int from = GetSiblingIndex();
    if (from == index) return;
    auto& list = parent_->children_;
    auto& owned = pgo->owned_children_;
    Transform* t = list[static_cast<size_t>(from)];
    auto o = std::move(owned[static_cast<size_t>(from)]);
    // The index is the final position, counted after removal: moving A to 2 in [A, B, C, D] leaves
    // [B, C, D], then gives [B, C, A, D].
    list.erase(list.begin() + from);
    owned.erase(owned.begin() + from);
    list.insert(list.begin() + index, t);
    owned.insert(owned.begin() + index, std::move(o));
}

void Transform::SetAsLastSibling() {
    if (parent_ != nullptr)
        SetSiblingIndex(parent_->childCount() - 1);
    else
        SetSiblingIndex(1 << 30);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// True for the transform itself; a null ancestor gives false.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

// Each path segment is matched against direct children only, and an empty path returns this
// transform. The first live match is final: if two children are called "a" and only the second has
// a "b", "a/b" returns null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* node = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view head = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (Transform* child : node->children_) {
            if (child->gameObject()->name() == head && child->IsAlive()) {
                next = child;
                break;
            }
        }
        if (next == nullptr) return nullptr;
        node = next;
    }
    return const_cast<Transform*>(node);
}

// SetParent removes the child from children_, so the loop takes the last one until none is left
// instead of iterating over a list that changes.
void Transform::DetachChildren() {
    while (!children_.empty()) children_.back()->SetParent(nullptr);
}

}  // namespace engine
