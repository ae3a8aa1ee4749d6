#include "framework/pools/pool.h"

#include "engine/scene/scene_manager.h"

engine::Ref<Pool> Pool::instance;

Pool* Pool::Instance() {
    if (Pool* live = instance.Get()) return live;
    Pool* created = engine::GameObject::Create("Pool")->AddComponent<Pool>();
    // Awake may be held back while a scene is being built; the new pool is the instance either way.
    instance = created;
    return created;
}

void Pool::Awake() {
    instance = this;
}

void Pool::OnDestroy() {
    if (instance.Raw() == this) instance.Reset();
    pool.clear();
}

engine::Component* Pool::GetOrCreate(engine::Component* templ, CastFn cast) {
    const std::string& name = templ->gameObject()->name();
    if (auto found = pool.find(name); found != pool.end() && !found->second.empty()) {
        engine::Component* copy = found->second.back().Get();
        found->second.pop_back();
        if (copy != nullptr) {
            copy->gameObject()->SetActive(true);
            return copy;
        }
        // Copies die with the scene they were made in: the rest of the stack is as stale.
        pool.erase(found);
    }
    engine::GameObject* clone = engine::Prefabs::Instantiate(PrefabName(name));
    clone->SetName(name);
    clone->SetActive(true);
    return cast(clone);
}

void Pool::ReturnToPool(const engine::Ref<engine::Component>& copy) {
    if (!copy) return;
    engine::GameObject* object = copy->gameObject();
    object->SetActive(false);
    auto found = pool.find(object->name());
    if (found == pool.end())
        found = pool.emplace(object->name(), std::vector<engine::Ref<engine::Component>>{}).first;
    found->second.emplace_back(copy);
}
