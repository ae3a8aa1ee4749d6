// Scene: a set of root game objects loaded together. The scene manager owns scenes.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    Scene(std::string name, int buildIndex, int handle);
    ~Scene();

    const std::string& name() const { return name_; }
    int buildIndex() const { return build_index_; }
    int handle() const { return handle_; }
    bool isLoaded() const { return loaded_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }
    void GetRootGameObjects(std::vector<GameObject*>& out) const;
    // Throws std::out_of_range for a bad index; a negative one becomes huge in the cast.
    GameObject* GetRoot(int index) const { return roots_.at(static_cast<size_t>(index)).get(); }

private:
    // Moving roots changes ownership, so it is left to these classes.
    friend class GameObject;
    friend class Transform;
    friend class SceneManager;
    void AddRoot(std::unique_ptr<GameObject> object, int index = -1);
    std::unique_ptr<GameObject> TakeRoot(GameObject* object);
    int IndexOfRoot(const GameObject* object) const;
    void TearDownAll();

    std::string name_;
    int build_index_;
    int handle_;
    // Set by SceneManager once the scene is built, and cleared again after teardown.
    bool loaded_ = false;
    // Position is the root order. Raw pointers handed out last only while the object exists.
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace engine
