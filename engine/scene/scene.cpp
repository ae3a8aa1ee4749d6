/*
 * Keeps a scene's root objects in an ordered vector that owns them: AddRoot takes ownership and
 * TakeRoot hands it back without tearing the object down.
 */
#include "engine/scene/scene.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex, int handle)
    : name_(std::move(name)), build_index_(buildIndex), handle_(handle) {}

Scene::~Scene() {
    roots_.clear();
}

void Scene::GetRootGameObjects(std::vector<GameObject*>& out) const {
    for (const auto& r : roots_)
        if (r->IsAlive()) out.push_back(r.get());
}

// With 3 roots, index 1 inserts before the second, while -1 or 3 appends.
void Scene::AddRoot(std::unique_ptr<GameObject> object, int index) {
    object->SetSceneRecursive(this);
    if (index < 0 || index >= static_cast<int>(roots_.size()))
        roots_.push_back(std::move(object));
    else
        roots_.insert(roots_.begin() + index, std::move(object));
}

std::unique_ptr<GameObject> Scene::TakeRoot(GameObject* object) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == object; });
    if (it == roots_.end()) return nullptr;
    auto owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

int Scene::IndexOfRoot(const GameObject* object) const {
    for (size_t i = 0; i < roots_.size(); ++i)
        if (roots_[i].get() == object) return static_cast<int>(i);
    return -1;
}

// All roots are torn down before any is freed. The size is reread each pass, so a root added
// meanwhile is covered.
void Scene::TearDownAll() {
    for (size_t i = 0; i < roots_.size(); ++i) roots_[i]->TearDown();
    roots_.clear();
}

}  // namespace engine
