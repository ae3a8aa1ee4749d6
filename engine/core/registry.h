// ObjectRegistry: the engine's lists of live behaviours, deferred destroys and deferred awakes.
// The frame loop walks these; nothing else should. Besides the list of every behaviour it keeps, in
// the same creation order, one list per frame hook of the behaviours whose type overrides it, and the
// behaviours still to start, so that a frame visits only what has something to do.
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

    // A behaviour became live before its Start: it starts at the next pass.
    void QueueStart(Behaviour* behaviour);
    size_t WaitingStartCount() const { return to_start_.size(); }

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
    template <class Call>
    void Walk(int hook, Call call);
    static bool BeforeInRegistry(int index, const Behaviour* b);

    std::vector<Behaviour*> behaviours_;
    std::vector<Behaviour*> hooked_[3];  // per hook of Behaviour::Hook, in creation order
    std::vector<Behaviour*> to_start_;   // sorted by registry index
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
