// GameObject: a named node of a scene with an active flag, a layer, a Transform and owned
// components. Created in the active scene (or below a parent); destroyed at the end of the frame.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/cached_cast.h"
#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;
class ObjectRegistry;

class GameObject final : public Object {
public:
    // A new object in the active scene, or below `parent` (in the parent's scene).
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    // The object's own flag, which may be true while an inactive ancestor keeps activeInHierarchy
    // false.
    bool activeSelf() const { return active_self_; }
    bool activeInHierarchy() const { return active_in_hierarchy_; }
    void SetActive(bool active);

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    // The object owns the component; the returned pointer is borrowed. Unless awakes are deferred
    // or the object is inactive, InternalAwake has already run when this returns, so fields set
    // afterwards come too late for Awake.
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = owned.get();
        // The mask is worked out from the static type T: a type that overrides Update and
        // LateUpdate gets 1 | 2 = 3. It has to be set before Attach, which may already wake the
        // component.
        if constexpr (std::is_base_of_v<Behaviour, T>)
            static_cast<Behaviour*>(raw)->hooks_ = Behaviour::HooksOf<T>();
        Attach(std::move(owned));
        return raw;
    }

    // First match in the order of adding. A component queued for destruction is passed over,
    // although its hooks still run until the end of the frame.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = CachedCast<T>(c.get()); t && !c->IsDestroyRequested()) return t;
        return nullptr;
    }
    // Appends to out without clearing it, so that the recursive search can gather a whole subtree
    // in one vector.
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (auto* t = CachedCast<T>(c.get()); t && !c->IsDestroyRequested()) out.push_back(t);
    }
    // Depth first in hierarchy order, this object first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        // An object that is inactive in the hierarchy has no active object below it, so the whole
        // branch is skipped.
        if (!includeInactive && !active_in_hierarchy_) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : transform_->children())
            if (T* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !active_in_hierarchy_) return;
        GetComponents<T>(out);
        for (Transform* child : transform_->children())
            child->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }
    // Nearest match upwards, beginning with this object; active flags are not looked at.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* go = this; go;
             go = go->transform_->parent() ? go->transform_->parent()->gameObject() : nullptr)
            if (T* t = go->GetComponent<T>()) return t;
        return nullptr;
    }

    // Entry 0 is the transform, and components queued for destruction are still listed.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Finds an object by a '/'-separated path among the root objects of the loaded scenes.
    static GameObject* Find(std::string_view path);

protected:
    void DestroyNow() override;

private:
    friend class Transform;
    friend class Component;
    friend class Scene;
    friend class SceneManager;
    friend class ObjectRegistry;

    // Private, so that objects come from Create, which adds the transform and hands ownership to
    // the parent or the scene.
    explicit GameObject(std::string name);
    void Attach(std::unique_ptr<Component> component);
    void UpdateActiveInHierarchy(bool parentActive);
    void SetSceneRecursive(Scene* scene);
    void TearDown();  // OnDisable/OnDestroy for this object and its children
    void RemoveComponent(Component* component);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_self_ = true;
    // Own flag and the parent's value combined, stored so that a query need not climb the tree;
    // UpdateActiveInHierarchy passes changes down.
    bool active_in_hierarchy_ = true;
    bool torn_down_ = false;
    // Borrowed pointer to the component that Create puts first.
    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    // Children are owned by their parent object, in sibling order.
    std::vector<std::unique_ptr<GameObject>> owned_children_;
};

// These lookups are defined here because they need the full GameObject. They also need an owner:
// game_object_ is null until Attach sets it, so a component's constructor must not call them.
template <class T>
T* Component::GetComponent() const {
    return game_object_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return game_object_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return game_object_->GetComponentInParent<T>();
}

}  // namespace engine
