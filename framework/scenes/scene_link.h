// SceneLink: a data asset that names one scene of the build, so that code loads scenes through assets
// instead of name strings. Loading is a routine that a state's routine yields.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/routine/routine.h"

namespace engine {
class Scene;
}

namespace SceneLinks {

class SceneLink {
public:
    enum class Mode : int32_t { Replace = 0, Add = 1, AddPersistent = 2 };

    SceneLink() = default;
    SceneLink(std::string assetName, std::string sceneName);

    // The asset's own name (its file name under content/scenes).
    const std::string& name() const { return name_; }

    // The scene's name in the build.
    std::string sceneName;
    // Holds the scene's contents after an AddPersistent load. Starts empty with every load of the asset.
    engine::Ref<engine::GameObject> persistentRoot;

    // The loaded scene of that name; null when none is loaded.
    engine::Scene* scene() const;

    // Replace unloads every other non-persistent scene and makes the new one active; Add loads beside
    // them; AddPersistent loads beside them and then keeps the contents alive under one object.
    // Throws engine::InvalidOperationException on the first step for Add/AddPersistent of a loaded scene.
    engine::Routine Load(Mode mode);
    // Destroys the persistent holder, if any, then unloads the scene when it is loaded. Throws
    // engine::InvalidOperationException when that scene is the only one loaded.
    engine::Routine Unload();

    // The children of the persistent holder, then the root objects of the loaded scene.
    std::vector<engine::GameObject*> GetChildren() const;
    template <class TComponent>
    std::vector<TComponent*> GetChildren() const {
        std::vector<TComponent*> out;
        for (engine::GameObject* child : GetChildren())
            if (TComponent* c = child->GetComponent<TComponent>()) out.push_back(c);
        return out;
    }
    template <class TComponent>
    TComponent* GetChild() const {
        for (engine::GameObject* child : GetChildren())
            if (TComponent* c = child->GetComponent<TComponent>()) return c;
        return nullptr;
    }

    std::string ToString() const;

private:
    std::string name_;
};

// Registers the loader of SceneLink assets (content/scenes/<name>.json: {"sceneName": "..."}).
void RegisterLoaders();

}  // namespace SceneLinks
