// SceneContents: what the back end draws and plays this frame, gathered in one walk over every
// loaded scene (persistent objects included). Only active objects count; lists keep their capacity
// from frame to frame.
#pragma once

#include <vector>

namespace engine {
class AudioSource;
class GameObject;
class LineRenderer;
class MeshRenderer;
class ParticleSystem;
class SkinnedMeshRenderer;
class TextMesh;
class TrailRenderer;
}  // namespace engine

namespace engine::sdl {

struct SceneContents {
    std::vector<MeshRenderer*> meshes;
    std::vector<SkinnedMeshRenderer*> skinned;
    std::vector<LineRenderer*> lines;
    std::vector<TrailRenderer*> trails;
    std::vector<ParticleSystem*> particles;
    std::vector<TextMesh*> texts;
    std::vector<AudioSource*> sounds;

    void Collect();

private:
    void Visit(GameObject& object);
};

}  // namespace engine::sdl
