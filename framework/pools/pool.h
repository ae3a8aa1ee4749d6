// Pool: the sound player's small pool of copies of template components, keyed by the template's object
// name. Copies are made on demand from the prefab named like the template's object and are deactivated
// while free. It lives in the current scene, so a scene change ends it and its copies.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

class Pool final : public engine::Behaviour {
public:
    // The live pool; a new object "Pool" in the active scene when there is none.
    static Pool* Instance();
    // Copies of a template named N are made from the prefab "Pool/N": pooled templates live in their
    // own corner of the prefab names, apart from chunk and power-up prefabs.
    static std::string PrefabName(std::string_view templateName) {
        return "Pool/" + std::string(templateName);
    }

    // An active copy of the template: a free one when that name has one alive, else a new one.
    template <class T>
    T* GetOrCreate(T* templ) {
        return static_cast<T*>(GetOrCreate(static_cast<engine::Component*>(templ), Cast<T>));
    }

    // Deactivates the copy and keeps it for its name; a destroyed or missing copy is ignored. Pass a Ref
    // when the copy may have been destroyed: a raw pointer to a destroyed copy dangles.
    void ReturnToPool(const engine::Ref<engine::Component>& copy);

    void Awake() override;
    void OnDestroy() override;

private:
    using CastFn = engine::Component* (*)(engine::GameObject*);
    template <class T>
    static engine::Component* Cast(engine::GameObject* object) {
        return object->GetComponent<T>();
    }

    engine::Component* GetOrCreate(engine::Component* templ, CastFn cast);

    std::map<std::string, std::vector<engine::Ref<engine::Component>>, std::less<>> pool;
    static engine::Ref<Pool> instance;
};
