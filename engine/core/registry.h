// ObjectRegistry: the engine's lists of live behaviours, deferred destroys and deferred awakes.
// The frame loop walks these; nothing else should.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class Behaviour;
class Component;

class ObjectRegistry {
public:
    static ObjectRegistry& Instance();

    // Hook dispatch, in creation order. Behaviours added during a walk are not visited by it.
    void ForEachLive(const std::function<void(Behaviour&)>& fn);
    void RunStarts();
    void RunUpdates();
    void RunLateUpdates();
    void RunFixedUpdates();
    void SendFocus(bool focus);
    void SendPause(bool paused);
    void SendQuit();

    void QueueDestroy(Object* object);
    void FlushDestroys();
    bool HasPendingDestroys() const { return !destroy_queue_.empty(); }

    // While a deferral is open (scene builders, prefab factories), components are created without
    // their Awake/OnEnable; closing the outermost one delivers them in creation order. A deferral
    // opened by one of those Awakes delivers its own objects when it closes, inside that Awake.
    void BeginDeferAwake();
    void EndDeferAwake();
    bool IsDeferringAwake() const { return defer_depth_ > 0; }
    void QueueAwake(Component* component);

    size_t LiveBehaviourCount() const;
    size_t ObjectCount() const { return object_count_; }

    // Test support: forget every list (objects themselves are owned by scenes).
    void Reset();

private:
    friend class Behaviour;
    friend class Object;
    void Register(Behaviour* behaviour);
    void Unregister(Behaviour* behaviour);
    void Compact();

    std::vector<Behaviour*> behaviours_;
    std::vector<std::shared_ptr<ObjectLife>> destroy_queue_;
    std::vector<Ref<Component>> awake_queue_;
    std::vector<size_t> defer_starts_;  // where each outermost deferral's part of the queue begins
    int defer_depth_ = 0;
    int walking_ = 0;
    bool holes_ = false;
    size_t object_count_ = 0;
};

// Scope guard for a deferral of Awake/OnEnable.
class DeferAwakeScope {
public:
    DeferAwakeScope() { ObjectRegistry::Instance().BeginDeferAwake(); }
    ~DeferAwakeScope() { ObjectRegistry::Instance().EndDeferAwake(); }
    DeferAwakeScope(const DeferAwakeScope&) = delete;
    DeferAwakeScope& operator=(const DeferAwakeScope&) = delete;
};

}  // namespace engine
