// Component: something attached to a game object; Behaviour: a component with the engine's
// lifecycle hooks and routines.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class Enumerator;
class Routine;
class Coroutine;
class RoutineScheduler;

class Component : public Object {
public:
    GameObject* gameObject() const { return game_object_; }
    Transform* transform() const;
    const std::string& name() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

protected:
    void DestroyNow() override;

private:
    friend class GameObject;
    friend class ObjectRegistry;
    // Lifecycle dispatch; Behaviour overrides these to call the user hooks.
    virtual void InternalAwake() {}
    virtual void InternalActiveChanged(bool active) {}
    virtual void InternalDestroy() {}
    GameObject* game_object_ = nullptr;
};

class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Routines: the first step runs inside StartCoroutine.
    Coroutine StartCoroutine(Routine routine);
    Coroutine StartCoroutine(std::unique_ptr<Enumerator> routine);
    void StopCoroutine(const Coroutine& routine);
    void StopAllCoroutines();

    // Hooks, all empty by default.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool hasFocus) {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}

    // The per-frame hooks a behaviour type overrides; the frame loop calls only those.
    enum Hook : uint8_t { kUpdate = 0, kLateUpdate = 1, kFixedUpdate = 2, kHookCount = 3 };
    template <class T>
    static constexpr uint8_t HooksOf() {
        // The hook found on T is the base's own exactly when T overrides nothing; an override that
        // cannot be named from here (not public) counts as one.
        uint8_t mask = 0;
        if (!requires { requires std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>; })
            mask |= 1u << kUpdate;
        if (!requires { requires std::is_same_v<decltype(&T::LateUpdate), void (Behaviour::*)()>; })
            mask |= 1u << kLateUpdate;
        if (!requires { requires std::is_same_v<decltype(&T::FixedUpdate), void (Behaviour::*)()>; })
            mask |= 1u << kFixedUpdate;
        return mask;
    }
    bool Overrides(Hook hook) const { return (hooks_ >> hook) & 1u; }

private:
    friend class GameObject;
    friend class ObjectRegistry;
    friend class RoutineScheduler;
    void InternalAwake() override;
    void InternalActiveChanged(bool active) override;
    void InternalDestroy() override;
    void SetLive(bool live);

    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable delivered and no OnDisable since
    bool destroyed_ = false;
    bool waiting_start_ = false;              // on the registry's list of behaviours still to start
    uint8_t hooks_ = (1u << kHookCount) - 1;  // set from the type when added to an object
    int registry_index_ = -1;
    int hook_index_[kHookCount] = {-1, -1, -1};
};

}  // namespace engine
