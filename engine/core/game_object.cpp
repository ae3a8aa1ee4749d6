/*
 * Builds, activates and destroys the nodes of a scene tree. A new node is handed to its parent
 * object or to a scene, which then owns it. Activation runs down the tree: when a node's effective
 * flag changes, its components are told first and then its children. Destruction has two stages:
 * TearDown runs the hooks while the subtree is still linked, then DestroyNow unlinks the node and
 * frees it with everything below.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/registry.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() {
    // Children first, then own components, all without hooks: TearDown already ran them.
    owned_children_.clear();
    components_.clear();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    std::unique_ptr<GameObject> owned(new GameObject(std::move(name)));
    GameObject* go = owned.get();
    // Placed directly and not through Attach: the transform becomes entry 0 and gets no
    // InternalAwake call.
    go->transform_ =
        static_cast<Transform*>(go->components_.emplace_back(std::make_unique<Transform>()).get());
    go->transform_->game_object_ = go;
    if (parent != nullptr) {
        GameObject* p = parent->gameObject();
        go->scene_ = p->scene_;
        // Copied without telling any component, as no behaviour is attached yet. Below an inactive
        // parent the object starts inactive in the hierarchy while its own flag stays true.
        go->active_in_hierarchy_ = p->active_in_hierarchy_;
        parent->children_.push_back(go->transform_);
        go->transform_->parent_ = parent;
        p->owned_children_.push_back(std::move(owned));
    } else {
        Scene* scene = SceneManager::CreationTarget();
        go->scene_ = scene;
        scene->AddRoot(std::move(owned));
    }
    return go;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->game_object_ = this;
    components_.push_back(std::move(component));
    if (!active_in_hierarchy_) return;  // wakes on first activation
    ObjectRegistry& registry = ObjectRegistry::Instance();
    if (registry.IsDeferringAwake())
        registry.QueueAwake(c);
    else
        c->InternalAwake();
}

void GameObject::SetActive(bool active) {
    if (active_self_ == active) return;
    active_self_ = active;
    Transform* p = transform_->parent();
    // A root counts as having an active parent. Below an inactive parent only the own flag changes
    // and no hook runs.
    UpdateActiveInHierarchy(p == nullptr || p->gameObject()->active_in_hierarchy_);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    const bool now = parentActive && active_self_;
    // Children depend on this value and their own flags, so if it stays the same nothing below can
    // change.
    if (now == active_in_hierarchy_) return;
    active_in_hierarchy_ = now;
    // Index walks: a hook may add components or children.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->IsAlive()) c->InternalActiveChanged(now);
        if (active_in_hierarchy_ != now) return;  // a hook flipped us again; that call finished the job
    }
    for (size_t i = 0; i < owned_children_.size(); ++i) {
        owned_children_[i]->UpdateActiveInHierarchy(now);
        if (active_in_hierarchy_ != now) return;
    }
}

void GameObject::SetSceneRecursive(Scene* scene) {
    scene_ = scene;
    for (auto& child : owned_children_) child->SetSceneRecursive(scene);
}

void GameObject::TearDown() {
    if (torn_down_) return;
    // Set before the hooks run, so that a hook that leads back here returns at once.
    torn_down_ = true;
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->InternalDestroy();
    for (size_t i = 0; i < owned_children_.size(); ++i) owned_children_[i]->TearDown();
    // Marked after the hooks, so TearDown has not yet declared this object dead while its
    // components get theirs.
    MarkDead();
    for (auto& c : components_) c->MarkDead();
}

void GameObject::RemoveComponent(Component* component) {
    if (component == transform_) return;  // the transform goes with its object
    component->MarkDead();
    auto it = std::find_if(components_.begin(), components_.end(),
                           [&](const auto& c) { return c.get() == component; });
    if (it != components_.end()) components_.erase(it);
}

void GameObject::DestroyNow() {
    if (!IsAlive()) return;
    TearDown();
    // Takes over ownership so that the object outlives its removal from the owner's list; erasing
    // an entry that still owned it would delete it in the middle of this function.
    std::unique_ptr<GameObject> self;
    if (Transform* p = transform_->parent()) {
        GameObject* pgo = p->gameObject();
        auto& ch = p->children_;
        ch.erase(std::find(ch.begin(), ch.end(), transform_));
        auto it = std::find_if(pgo->owned_children_.begin(), pgo->owned_children_.end(),
                               [&](const auto& o) { return o.get() == this; });
        self = std::move(*it);
        pgo->owned_children_.erase(it);
    } else if (scene_ != nullptr) {
        self = scene_->TakeRoot(this);
    }
    // `self` deletes this object here.
}

GameObject* GameObject::Find(std::string_view path) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    // "/ui/panel/ok" gives head "ui" and rest "panel/ok". A root with the right name but without
    // the rest does not end the search; the next root is tried.
    const size_t slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    auto search = [&](Scene* scene) -> GameObject* {
        if (scene == nullptr) return nullptr;
        for (int i = 0; i < scene->rootCount(); ++i) {
            GameObject* root = scene->GetRoot(i);
            if (root->name() != head || !root->IsAlive()) continue;
            if (rest.empty()) return root;
            if (Transform* t = root->transform()->Find(rest)) return t->gameObject();
        }
        return nullptr;
    };
    // Loaded scenes go first, so an object there wins over one with the same path in the
    // persistent scene.
    for (int i = 0; i < SceneManager::sceneCount(); ++i)
        if (GameObject* go = search(SceneManager::GetSceneAt(i))) return go;
    return search(SceneManager::PersistentScene());
}

}  // namespace engine
