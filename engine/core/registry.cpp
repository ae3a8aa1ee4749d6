#include "engine/core/registry.h"

#include "engine/core/component.h"
#include "engine/core/debug.h"
#include "engine/core/game_object.h"

namespace engine {

ObjectRegistry& ObjectRegistry::Instance() {
    static ObjectRegistry registry;
    return registry;
}

void ObjectRegistry::Register(Behaviour* behaviour) {
    behaviour->registry_index_ = static_cast<int>(behaviours_.size());
    behaviours_.push_back(behaviour);
}

void ObjectRegistry::Unregister(Behaviour* behaviour) {
    const int i = behaviour->registry_index_;
    if (i >= 0 && i < static_cast<int>(behaviours_.size()) && behaviours_[static_cast<size_t>(i)] == behaviour) {
        behaviours_[static_cast<size_t>(i)] = nullptr;
        holes_ = true;
    }
    behaviour->registry_index_ = -1;
    // The list is compacted after the next walk: destroying many behaviours stays linear.
}

void ObjectRegistry::Compact() {
    if (walking_ > 0 || !holes_) return;
    size_t out = 0;
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (b == nullptr) continue;
        b->registry_index_ = static_cast<int>(out);
        behaviours_[out++] = b;
    }
    behaviours_.resize(out);
    holes_ = false;
}

namespace {
// Hook exceptions are logged and the frame goes on, as on the device.
template <class F>
void Guarded(Behaviour& b, F&& f) {
    try {
        f(b);
    } catch (const std::exception& e) {
        Debug::LogException(e);
    }
}
}  // namespace

void ObjectRegistry::ForEachLive(const std::function<void(Behaviour&)>& fn) {
    ++walking_;
    const size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        if (b != nullptr && b->live_) Guarded(*b, fn);
    }
    --walking_;
    Compact();
}

void ObjectRegistry::RunStarts() {
    ++walking_;
    // Starts may create behaviours; those start in this pass too, before any update.
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (b != nullptr && b->live_ && !b->started_) {
            b->started_ = true;
            Guarded(*b, [](Behaviour& x) { x.Start(); });
        }
    }
    --walking_;
    Compact();
}

#define ORVEX_WALK(call)                                                   \
    ++walking_;                                                            \
    const size_t count = behaviours_.size();                               \
    for (size_t i = 0; i < count; ++i) {                                   \
        Behaviour* b = behaviours_[i];                                     \
        if (b != nullptr && b->live_ && b->started_) Guarded(*b, call);    \
    }                                                                      \
    --walking_;                                                            \
    Compact();

void ObjectRegistry::RunUpdates() { ORVEX_WALK([](Behaviour& x) { x.Update(); }) }
void ObjectRegistry::RunLateUpdates() { ORVEX_WALK([](Behaviour& x) { x.LateUpdate(); }) }
void ObjectRegistry::RunFixedUpdates() { ORVEX_WALK([](Behaviour& x) { x.FixedUpdate(); }) }
#undef ORVEX_WALK

void ObjectRegistry::SendFocus(bool focus) {
    ForEachLive([focus](Behaviour& b) { b.OnApplicationFocus(focus); });
}
void ObjectRegistry::SendPause(bool paused) {
    ForEachLive([paused](Behaviour& b) { b.OnApplicationPause(paused); });
}
void ObjectRegistry::SendQuit() {
    ForEachLive([](Behaviour& b) { b.OnApplicationQuit(); });
}

void ObjectRegistry::QueueDestroy(Object* object) { destroy_queue_.push_back(object->Life()); }

void ObjectRegistry::FlushDestroys() {
    // Destroy hooks may queue more destroys; they are handled in the same flush.
    ++walking_;
    for (size_t i = 0; i < destroy_queue_.size(); ++i) {
        std::shared_ptr<ObjectLife> life = destroy_queue_[i];
        if (life->alive && life->object != nullptr) {
            try {
                life->object->DestroyNow();
            } catch (const std::exception& e) {
                Debug::LogException(e);
            }
        }
    }
    destroy_queue_.clear();
    --walking_;
    Compact();
}

void ObjectRegistry::QueueAwake(Component* component) { awake_queue_.emplace_back(component); }

void ObjectRegistry::BeginDeferAwake() {
    if (defer_depth_++ == 0) defer_starts_.push_back(awake_queue_.size());
}

void ObjectRegistry::EndDeferAwake() {
    if (defer_depth_ <= 0 || --defer_depth_ > 0) return;
    const size_t start = defer_starts_.back();
    defer_starts_.pop_back();
    for (size_t i = start; i < awake_queue_.size(); ++i) {
        Component* c = awake_queue_[i].Get();
        if (c != nullptr && c->gameObject()->activeInHierarchy()) {
            try {
                c->InternalAwake();
            } catch (const std::exception& e) {
                Debug::LogException(e);
            }
        }
    }
    awake_queue_.resize(start);
}

size_t ObjectRegistry::LiveBehaviourCount() const {
    size_t n = 0;
    for (Behaviour* b : behaviours_) n += b != nullptr ? 1 : 0;
    return n;
}

void ObjectRegistry::Reset() {
    for (Behaviour* b : behaviours_)
        if (b) b->registry_index_ = -1;
    behaviours_.clear();
    destroy_queue_.clear();
    awake_queue_.clear();
    defer_starts_.clear();
    defer_depth_ = 0;
    walking_ = 0;
    holes_ = false;
}

}  // namespace engine
