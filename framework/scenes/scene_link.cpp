/*
 * Loads and unloads the scene an asset names, as coroutines that yield once per frame until the
 * engine's operation is done. The link keeps no scene pointer and finds the scene by name each
 * time. Its only lasting state is the holder of a persistent load, which Load sets, Unload
 * destroys and GetChildren reads.
 */
#include "framework/scenes/scene_link.h"

#include <fmt/format.h>

#include "engine/assets/assets.h"
#include "engine/core/exceptions.h"
#include "engine/scene/scene_manager.h"
#include "engine/storage/json.h"

namespace SceneLinks {

using engine::SceneManager;

SceneLink::SceneLink(std::string assetName, std::string scene_name)
    : sceneName(std::move(scene_name)), name_(std::move(assetName)) {}

engine::Scene* SceneLink::scene() const {
    return SceneManager::GetSceneByName(sceneName);
}

std::string SceneLink::ToString() const {
    return fmt::format("{0} -> {1}", name_, sceneName);
}

engine::Routine SceneLink::Load(Mode mode) {
    engine::Scene* current = scene();
    // Replace is exempt, so a loaded scene can be reloaded through its own link.
    if (current != nullptr && current->isLoaded() && mode != Mode::Replace)
        throw engine::InvalidOperationException(fmt::format("Scene \"{0}\" is already loaded.", sceneName));

    auto load = SceneManager::LoadSceneAsync(
        sceneName, mode == Mode::Replace ? engine::LoadSceneMode::Single : engine::LoadSceneMode::Additive);
    // The engine has logged the failure; its operation for a scene outside the build never completes.
    if (!engine::SceneRegistry::Has(sceneName)) co_return;
    while (!load->isDone()) co_yield nullptr;

    // Scene pointers do not survive a frame: look the scene up after every wait.
    engine::Scene* loaded = scene();
    // The scene may be gone again by the time the wait ends; then there is nothing to activate or
    // move.
    if (loaded == nullptr || !loaded->isLoaded()) co_return;
    if (mode == Mode::Replace) {
        SceneManager::SetActiveScene(loaded);
        co_return;
    }
    if (mode == Mode::Add) co_return;

    // From here on only AddPersistent is left. The roots move under the holder before the unload
    // starts, otherwise they would be destroyed with their scene.
    engine::GameObject* holder = engine::GameObject::Create(fmt::format("SceneLink: {0}", ToString()));
    SceneManager::DontDestroyOnLoad(holder);
    persistentRoot = holder;
    std::vector<engine::GameObject*> roots;
    loaded->GetRootGameObjects(roots);
    for (engine::GameObject* root : roots) root->transform()->SetParent(holder->transform(), true);

    auto unload = SceneManager::UnloadSceneAsync(sceneName);
    while (!unload->isDone()) co_yield nullptr;
}

engine::Routine SceneLink::Unload() {
    if (engine::GameObject* holder = persistentRoot.Get()) engine::Object::Destroy(holder);
    // Cleared at once, so GetChildren stops listing the holder's children without waiting for the
    // destruction.
    persistentRoot.Reset();

    engine::Scene* current = scene();
    // Checked before the scene count: after a persistent load the scene is already gone, and
    // unloading must then end quietly even with one scene left.
    if (current == nullptr || !current->isLoaded()) co_return;
    if (SceneManager::sceneCount() < 2)
        throw engine::InvalidOperationException("Can not unload the last scene.");

    auto unload = SceneManager::UnloadSceneAsync(sceneName);
    while (!unload->isDone()) co_yield nullptr;
}

std::vector<engine::GameObject*> SceneLink::GetChildren() const {
    std::vector<engine::GameObject*> out;
    if (engine::GameObject* holder = persistentRoot.Get())
        for (engine::Transform* child : holder->transform()->children()) out.push_back(child->gameObject());
    if (engine::Scene* current = scene(); current != nullptr && current->isLoaded())
        current->GetRootGameObjects(out);
    return out;
}

void RegisterLoaders() {
    engine::Assets::RegisterLoader<SceneLink>(
        "scenes", [](const nlohmann::json& data, const std::string& name) {
            return std::make_unique<SceneLink>(name, engine::JsonView(data).String("sceneName"));
        });
}

}  // namespace SceneLinks
