/*
 * Walks the object trees depth first, a parent before its children, and sorts the components it
 * meets into one list per kind. Collect empties the lists and hands the scene roots to Visit,
 * which calls itself for the children. The lists hold plain pointers and own nothing, so they go
 * stale once an object is destroyed and have to be collected again.
 */
#include "engine/backend/sdl/scene_walk.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/text_mesh.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_manager.h"

namespace engine::sdl {

void SceneContents::Collect() {
    meshes.clear();
    skinned.clear();
    lines.clear();
    trails.clear();
    particles.clear();
    texts.clear();
    sounds.clear();
    const int count = SceneManager::sceneCount();
    // Runs one step past the loaded scenes: with two loaded, i = 2 picks the persistent scene.
    for (int i = 0; i <= count; ++i) {
        const Scene* scene = i < count ? SceneManager::GetSceneAt(i) : SceneManager::PersistentScene();
        if (scene == nullptr) continue;
        for (int r = 0; r < scene->rootCount(); ++r) Visit(*scene->GetRoot(r));
    }
}

void SceneContents::Visit(GameObject& object) {
    // Returning here drops the whole subtree, so a child of an inactive object is left out even if
    // it is active itself.
    if (!object.activeSelf() || object.IsDestroyRequested()) return;
    for (const auto& c : object.components()) {
        Component* component = c.get();
        if (component->IsDestroyRequested()) continue;
        // The first matching type wins, so a component lands in at most one list. Whether it is
        // enabled is not looked at here.
        if (auto* m = dynamic_cast<MeshRenderer*>(component)) {
            meshes.push_back(m);
        } else if (auto* l = dynamic_cast<LineRenderer*>(component)) {
            lines.push_back(l);
        } else if (auto* t = dynamic_cast<TrailRenderer*>(component)) {
            trails.push_back(t);
        } else if (auto* s = dynamic_cast<SkinnedMeshRenderer*>(component)) {
            skinned.push_back(s);
        } else if (auto* p = dynamic_cast<ParticleSystem*>(component)) {
            particles.push_back(p);
        } else if (auto* a = dynamic_cast<AudioSource*>(component)) {
            sounds.push_back(a);
        } else if (auto* text = dynamic_cast<TextMesh*>(component)) {
            texts.push_back(text);
        }
    }
    Transform* t = object.transform();
    for (int i = 0; i < t->childCount(); ++i) Visit(*t->GetChild(i)->gameObject());
}

}  // namespace engine::sdl
