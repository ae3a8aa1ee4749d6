/*
 * Queues scene loads and unloads and carries them out in ProcessPending, with the state held in
 * one State object reached through S(). A load finds its builder by build index, adds a Scene to
 * `loaded`, runs the builder with waking deferred, and then raises sceneLoaded. If the builder
 * throws a standard exception, the partial scene is unloaded and the error is kept by scene name.
 * `loaded` owns the scenes, so raw Scene pointers handed out die with Unload. New root objects
 * find their scene through CreationTarget, which relies on `building` being set while a builder
 * runs.
 */
#include "engine/scene/scene_manager.h"

#include <algorithm>
#include <map>

#include "engine/core/debug.h"
#include "engine/core/exceptions.h"
#include "engine/core/game_object.h"
#include "engine/core/registry.h"

namespace engine {
namespace {

struct SceneEntry {
    std::string name;
    SceneBuilder builder;
};

struct PendingOp {
    enum class Kind { Load, Unload } kind;
    std::string name;
    // Resolved when a load is queued. Unloads carry -1 and look their scene up by name when they
    // run.
    int build_index;
    LoadSceneMode mode;
    std::shared_ptr<AsyncOperation> op;
};

struct State {
    std::vector<SceneEntry> registry;
    std::vector<std::pair<std::string, Prefabs::Factory>> prefabs;
    std::vector<std::unique_ptr<Scene>> loaded;
    std::unique_ptr<Scene> persistent;
    // Points at a scene in `loaded`, or is null when there is none.
    Scene* active = nullptr;
    // Non-null only while a builder runs; it then takes precedence over `active` for new objects.
    Scene* building = nullptr;
    std::vector<PendingOp> pending;
    int next_handle = 1;
    // Why the last build of a scene failed, by scene name; gone once it builds.
    std::map<std::string, std::string, std::less<>> failures;
};

State& S() {
    // Built on first use, so registering from another file's static initializer works whatever the
    // initialization order.
    static State s;
    return s;
}

}  // namespace

Event<Scene&, LoadSceneMode> SceneManager::sceneLoaded;
Event<Scene&> SceneManager::sceneUnloaded;

// ---- registry ----

void SceneRegistry::Register(std::string name, SceneBuilder builder) {
    for (auto& e : S().registry) {
        if (e.name == name) {
            // Replacing the builder in place keeps the scene's build index unchanged.
            e.builder = std::move(builder);
            return;
        }
    }
    S().registry.push_back({std::move(name), std::move(builder)});
}

bool SceneRegistry::Has(std::string_view name) {
    return IndexOf(name) >= 0;
}

int SceneRegistry::IndexOf(std::string_view name) {
    const auto& r = S().registry;
    for (size_t i = 0; i < r.size(); ++i)
        if (r[i].name == name) return static_cast<int>(i);
    return -1;
}

const std::string& SceneRegistry::NameAt(int buildIndex) {
    const auto& r = S().registry;
    if (buildIndex < 0 || buildIndex >= static_cast<int>(r.size()))
        throw ArgumentOutOfRangeException("No scene with build index " + std::to_string(buildIndex));
    // The reference points into the registry and may dangle after a later Register or Clear.
    return r[static_cast<size_t>(buildIndex)].name;
}

int SceneRegistry::Count() {
    return static_cast<int>(S().registry.size());
}
void SceneRegistry::Clear() {
    S().registry.clear();
}

void Prefabs::Register(std::string name, Factory factory) {
    for (auto& p : S().prefabs) {
        if (p.first == name) {
            p.second = std::move(factory);
            return;
        }
    }
    S().prefabs.emplace_back(std::move(name), std::move(factory));
}

bool Prefabs::Has(std::string_view name) {
    for (auto& p : S().prefabs)
        if (p.first == name) return true;
    return false;
}

GameObject* Prefabs::Instantiate(std::string_view name, Transform* parent) {
    for (auto& p : S().prefabs) {
        if (p.first == name) {
            // Lives until the factory has returned, so components wake in a finished tree.
            DeferAwakeScope defer;
            return p.second(parent);
        }
    }
    throw Exception("No prefab named " + std::string(name));
}

void Prefabs::Clear() {
    S().prefabs.clear();
}

// ---- loading and unloading ----

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    const int index = SceneRegistry::IndexOf(name);
    if (index < 0) {
        Debug::LogError("Scene '" + std::string(name) +
                        "' couldn't be loaded because it has not been added to the build settings.");
        return op;  // never completes, as on the device
    }
    S().pending.push_back({PendingOp::Kind::Load, std::string(name), index, mode, op});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    if (buildIndex < 0 || buildIndex >= SceneRegistry::Count()) {
        Debug::LogError("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded.");
        // This operation is not queued, so it stays undone, just as for an unknown name.
        return std::make_shared<AsyncOperation>();
    }
    return LoadSceneAsync(SceneRegistry::NameAt(buildIndex), mode);
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>();
    // The name isn't checked yet, so a load of the same scene queued earlier in the frame can run
    // first and be found.
    S().pending.push_back({PendingOp::Kind::Unload, std::string(name), -1, LoadSceneMode::Additive, op});
    return op;
}

Scene* SceneManager::LoadSceneImmediate(std::string_view name, LoadSceneMode mode) {
    const int index = SceneRegistry::IndexOf(name);
    if (index < 0) throw Exception("Scene '" + std::string(name) + "' is not registered.");
    return Build(std::string(name), index, mode);
}

Scene* SceneManager::Build(const std::string& name, int buildIndex, LoadSceneMode mode) {
    State& s = S();
    if (mode == LoadSceneMode::Single) {
        // Unload everything loaded (persistent objects live in their own scene).
        while (!s.loaded.empty()) Unload(s.loaded.back().get());
    }
    // Listed before its builder runs, so that Unload can find it if the build fails. Until the end
    // of the build, lookups return it with isLoaded() false.
    s.loaded.push_back(std::make_unique<Scene>(name, buildIndex, s.next_handle++));
    Scene* scene = s.loaded.back().get();
    // An additive load leaves the active scene alone unless there is none.
    if (mode == LoadSceneMode::Single || s.active == nullptr) s.active = scene;
    // Saved so that a scene built from inside another builder gives the outer one its creation
    // target back.
    Scene* previous_building = s.building;
    s.building = scene;
    bool failed = false;
    {
        DeferAwakeScope defer;
        try {
            s.registry[static_cast<size_t>(buildIndex)].builder(*scene);
        } catch (const std::exception& e) {
            const std::string error = "Building scene '" + name + "' failed: " + e.what();
            Debug::LogError(error);
            s.failures.insert_or_assign(name, error);
            failed = true;
        }
        // Restored on success and failure alike, and before the unload, so objects created during
        // teardown don't land in the scene being removed.
        s.building = previous_building;
        // Half a scene is no scene: its objects go before any of them wakes up with links never set.
        if (failed) Unload(scene);
    }
    if (failed) return nullptr;
    s.failures.erase(name);
    scene->loaded_ = true;
    sceneLoaded.Invoke(*scene, mode);
    return scene;
}

void SceneManager::Unload(Scene* scene) {
    State& s = S();
    auto it = std::find_if(s.loaded.begin(), s.loaded.end(), [&](const auto& p) { return p.get() == scene; });
    if (it == s.loaded.end()) return;
    // Taken off the list before teardown, so hooks can't look it up and a second Unload of it
    // returns early. The local owner keeps it alive until the sceneUnloaded handlers have run.
    std::unique_ptr<Scene> owned = std::move(*it);
    s.loaded.erase(it);
    owned->TearDownAll();
    owned->loaded_ = false;
    // Falls back to the scene loaded longest ago.
    if (s.active == scene) s.active = s.loaded.empty() ? nullptr : s.loaded.front().get();
    sceneUnloaded.Invoke(*owned);
}

void SceneManager::ProcessPending() {
    State& s = S();
    // Loads queued by the hooks of a load run in the next frame.
    std::vector<PendingOp> ops;
    // The swap also lets hooks queue more work without disturbing the loop below.
    ops.swap(s.pending);
    for (auto& p : ops) {
        if (p.kind == PendingOp::Kind::Load) {
            // The result isn't checked: a failed build still completes its operation, and
            // BuildFailure tells the two apart.
            Build(p.name, p.build_index, p.mode);
        } else {
            Scene* scene = GetSceneByName(p.name);
            // The operation of an unload that finds no scene is left undone.
            if (scene == nullptr) {
                Debug::LogError("Scene to unload is invalid: " + p.name);
                continue;
            }
            Unload(scene);
        }
        p.op->Complete();
    }
}

bool SceneManager::HasPending() {
    return !S().pending.empty();
}

const std::string* SceneManager::BuildFailure(std::string_view name) {
    const auto& failures = S().failures;
    auto it = failures.find(name);
    // The pointer is into the map, so it is valid only until a successful build of that scene or
    // Reset erases the entry.
    return it == failures.end() ? nullptr : &it->second;
}

void SceneManager::RefuseScene(Scene& scene, std::string error) {
    State& s = S();
    // The first reason is kept, and only one unload is queued however many objects refuse.
    if (s.failures.contains(scene.name())) return;  // refused already this load
    s.failures.insert_or_assign(scene.name(), std::move(error));
    UnloadSceneAsync(scene.name());
}

// ---- queries ----

Scene* SceneManager::GetActiveScene() {
    return S().active;
}

bool SceneManager::SetActiveScene(Scene* scene) {
    State& s = S();
    // Only scenes in `loaded` qualify, so null and the persistent scene give false.
    for (auto& p : s.loaded) {
        if (p.get() == scene) {
            s.active = scene;
            return true;
        }
    }
    return false;
}

int SceneManager::sceneCount() {
    return static_cast<int>(S().loaded.size());
}

Scene* SceneManager::GetSceneAt(int index) {
    auto& l = S().loaded;
    if (index < 0 || index >= static_cast<int>(l.size())) return nullptr;
    return l[static_cast<size_t>(index)].get();
}

Scene* SceneManager::GetSceneByName(std::string_view name) {
    // When a scene is loaded twice, the earlier copy wins.
    for (auto& p : S().loaded)
        if (p->name() == name) return p.get();
    return nullptr;
}

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) {
    for (auto& p : S().loaded)
        if (p->buildIndex() == buildIndex) return p.get();
    return nullptr;
}

Scene* SceneManager::PersistentScene() {
    State& s = S();
    if (!s.persistent) {
        // Kept outside `loaded`, which is why single loads and sceneCount() pass it by.
        s.persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1, s.next_handle++);
        s.persistent->loaded_ = true;
    }
    return s.persistent.get();
}

Scene* SceneManager::CreationTarget() {
    State& s = S();
    if (s.building != nullptr) return s.building;
    if (s.active == nullptr) {
        // Objects made before any scene is loaded go to an untitled scene, as on the device.
        s.loaded.push_back(std::make_unique<Scene>("Untitled", -1, s.next_handle++));
        // Unlike the persistent scene this one is in `loaded`, so the next single load removes it.
        s.loaded.back()->loaded_ = true;
        s.active = s.loaded.back().get();
    }
    return s.active;
}

// ---- persistent objects ----

void SceneManager::DontDestroyOnLoad(GameObject* object) {
    if (object == nullptr) return;
    // Scenes own only roots, so the whole tree moves, even when a child was passed.
    Transform* root = object->transform()->root();
    GameObject* go = root->gameObject();
    Scene* persistent = PersistentScene();
    if (go->scene() == persistent) return;
    auto owned = go->scene()->TakeRoot(go);
    if (owned) persistent->AddRoot(std::move(owned));
}

void SceneManager::Reset() {
    State& s = S();
    // Dropped operations are not completed. Registered scenes and prefabs stay.
    s.pending.clear();
    while (!s.loaded.empty()) Unload(s.loaded.back().get());
    // Goes last, so persistent objects still exist while the other scenes are torn down. No
    // sceneUnloaded is raised for it.
    if (s.persistent) {
        s.persistent->TearDownAll();
        s.persistent.reset();
    }
    s.active = nullptr;
    s.building = nullptr;
    s.failures.clear();
}

}  // namespace engine
