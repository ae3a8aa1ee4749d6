// SceneManager: loads scenes by name or build index from the scene registry, single or additive,
// at the end of the frame; keeps persistent objects across single loads.
//
// Sections: registry | loading and unloading | queries | persistent objects | frame hooks
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/scene/async_operation.h"
#include "engine/scene/scene.h"

namespace engine {

class GameObject;
class Transform;

enum class LoadSceneMode { Single, Additive };

using SceneBuilder = std::function<void(Scene&)>;

// Scenes by name; the order of registration is the build index (0 is the boot scene).
class SceneRegistry {
public:
    static void Register(std::string name, SceneBuilder builder);
    static bool Has(std::string_view name);
    static int IndexOf(std::string_view name);  // -1 when unknown
    static const std::string& NameAt(int buildIndex);
    static int Count();
    static void Clear();
};

// Named factories of object trees ("templates"). A factory builds a fresh tree below `parent`
// (or as a root of the active scene); its components wake once the tree is complete.
class Prefabs {
public:
    using Factory = std::function<GameObject*(Transform* parent)>;
    static void Register(std::string name, Factory factory);
    static bool Has(std::string_view name);
    static GameObject* Instantiate(std::string_view name, Transform* parent = nullptr);
    static void Clear();
};

class SceneManager {
public:
    // Loading happens at the end of the current frame; the operation completes then.
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                          LoadSceneMode mode = LoadSceneMode::Single);
    static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
    // Builds a scene at once (start-up and tests).
    static Scene* LoadSceneImmediate(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);

    static Scene* GetActiveScene();
    static bool SetActiveScene(Scene* scene);
    static int sceneCount();  // loaded scenes, not counting the persistent one
    static Scene* GetSceneAt(int index);
    static Scene* GetSceneByName(std::string_view name);
    static Scene* GetSceneByBuildIndex(int buildIndex);
    static Scene* PersistentScene();
    // Where new root objects go: the scene being built, else the active one.
    static Scene* CreationTarget();

    static void DontDestroyOnLoad(GameObject* object);

    static Event<Scene&, LoadSceneMode> sceneLoaded;
    static Event<Scene&> sceneUnloaded;

    // Frame hook: performs the queued loads and unloads.
    static void ProcessPending();
    static bool HasPending();
    // Why the last build of the named scene failed; null when it did not.
    static const std::string* BuildFailure(std::string_view name);
    // A loaded scene that cannot run after all (one of its objects found a link missing as it started):
    // recorded as its build failure and unloaded at the end of the frame, as a failed build is.
    static void RefuseScene(Scene& scene, std::string error);
    // Destroys every scene, persistent objects included (shutdown and tests).
    static void Reset();

private:
    // Null when the builder failed: the half-built scene is unloaded again and BuildFailure names why.
    static Scene* Build(const std::string& name, int buildIndex, LoadSceneMode mode);
    static void Unload(Scene* scene);
};

}  // namespace engine
