// View: a screen that can be shown and hidden and that states find by type (View::Get<T>()) in one
// registry instead of holding scene references. Every screen starts hidden.
#pragma once

#include <type_traits>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"

namespace Quorvin::Orvex {

class View : public engine::Behaviour {
public:
    virtual void Show() = 0;
    virtual void Hide() = 0;

    // The first live registered T; failing that, the first T on an active object of the loaded
    // scenes (the persistent one last), which joins the registry hidden; null when there is none.
    template <class T>
    static T* Get();

    // The registry in order of registration (entries of destroyed views read as null).
    static const std::vector<engine::Ref<View>>& views() { return views_; }
    // Forgets every registered view (a new process has none).
    static void ResetRegistry() { views_.clear(); }

    // A screen hooks its own set-up and tear-down through Register and Unregister.
    void Awake() final { Register(); }
    void OnDestroy() final { Unregister(); }

protected:
    // Joins the registry and hides, unless Get already did both. Overrides call this.
    virtual void Register();
    // Leaves the registry. Overrides call this.
    virtual void Unregister();

private:
    static bool IsRegistered(const View* view);
    // Adds a view that Get found before its creation step ran.
    static void Adopt(View* view);
    // Drops entries whose view is gone, so the registry does not grow across scene loads.
    static void Prune();
    template <class T>
    static T* FindInScenes();

    inline static std::vector<engine::Ref<View>> views_;
};

template <class T>
T* View::Get() {
    static_assert(std::is_base_of_v<View, T>);
    bool dead = false;
    for (const engine::Ref<View>& entry : views_) {
        View* view = entry.Get();
        if (view == nullptr) {
            dead = true;
            continue;
        }
        if (T* found = dynamic_cast<T*>(view)) {
            if (dead) Prune();
            return found;
        }
    }
    if (dead) Prune();
    T* found = FindInScenes<T>();
    if (found != nullptr) Adopt(found);
    return found;
}

template <class T>
T* View::FindInScenes() {
    auto search = [](const engine::Scene* scene) -> T* {
        if (scene == nullptr) return nullptr;
        for (int i = 0; i < scene->rootCount(); ++i) {
            T* found = scene->GetRoot(i)->template GetComponentInChildren<T>(false);
            if (found != nullptr && found->IsAlive()) return found;
        }
        return nullptr;
    };
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
        if (T* found = search(engine::SceneManager::GetSceneAt(i))) return found;
    return search(engine::SceneManager::PersistentScene());
}

}  // namespace Quorvin::Orvex
