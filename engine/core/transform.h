// Transform: position, rotation and scale of a game object relative to its parent, and the
// parent-child hierarchy. World values are computed from the parent chain on demand; the
// local-to-world matrix is kept per transform and marked stale, with the subtree below it, whenever a
// local value or the parent changes, so it is the same product of the same matrices every time.
#pragma once

#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/component.h"

namespace engine {

class Transform final : public Component {
public:
    enum class Space { World, Self };

    const glm::vec3& localPosition() const { return local_position_; }
    void SetLocalPosition(const glm::vec3& value) {
        local_position_ = value;
        MarkWorldStale();
    }
    const glm::quat& localRotation() const { return local_rotation_; }
    void SetLocalRotation(const glm::quat& value) {
        local_rotation_ = glm::normalize(value);
        MarkWorldStale();
    }
    const glm::vec3& localScale() const { return local_scale_; }
    void SetLocalScale(const glm::vec3& value) {
        local_scale_ = value;
        MarkWorldStale();
    }

    glm::vec3 position() const;
    void SetPosition(const glm::vec3& value);
    glm::quat rotation() const;
    void SetRotation(const glm::quat& value);
    glm::vec3 lossyScale() const;

    // Degrees, in the engine's order: z, then x, then y.
    glm::vec3 eulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 localEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 forward() const;
    glm::vec3 right() const;
    glm::vec3 up() const;

    const glm::mat4& localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& point) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& point) const;
    glm::vec3 TransformDirection(const glm::vec3& direction) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& direction) const;
    glm::vec3 TransformVector(const glm::vec3& vector) const;

    void Translate(const glm::vec3& delta, Space space = Space::Self);
    void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    // Hierarchy.
    Transform* parent() const { return parent_; }
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    Transform* root();
    bool IsChildOf(const Transform* ancestor) const;
    // A child by name, or a path of names separated by '/'.
    Transform* Find(std::string_view path) const;
    void DetachChildren();

private:
    friend class GameObject;
    // The cached matrix of this transform and of every one below it is out of date. A stale
    // transform's subtree is stale already, so the walk stops there.
    void MarkWorldStale() {
        if (!world_stale_) MarkSubtreeStale();
    }
    void MarkSubtreeStale();

    glm::vec3 local_position_{0.0f};
    glm::quat local_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 local_scale_{1.0f};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;  // mirrors the owning GameObject's owned children
    mutable glm::mat4 local_to_world_{1.0f};
    mutable bool world_stale_ = true;
};

}  // namespace engine
