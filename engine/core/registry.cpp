/*
 * Keeps behaviours in creation order and dispatches their hooks by index. Removing one only nulls
 * its slots, because a walk may be in progress; Compact closes the gaps once walking_ is back to
 * zero. Starts, destroys and awakes each wait in a queue of their own, and all three can grow
 * while being drained. The indices stored in a behaviour must match its slots, since Unregister
 * and the start order rely on them.
 */
#include "engine/core/registry.h"

#include <algorithm>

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
    // A behaviour enters only the lists of hooks it overrides; hook_index_ remembers each slot so
    // that Unregister needs no search.
    for (int h = 0; h < Behaviour::kHookCount; ++h) {
        if (!behaviour->Overrides(static_cast<Behaviour::Hook>(h))) continue;
        behaviour->hook_index_[h] = static_cast<int>(hooked_[h].size());
        hooked_[h].push_back(behaviour);
    }
}

void ObjectRegistry::Unregister(Behaviour* behaviour) {
    const int i = behaviour->registry_index_;
    if (behaviour->waiting_start_) {
        std::erase(to_start_, behaviour);
        behaviour->waiting_start_ = false;
    }
    // The slot is checked against the pointer before clearing, so an index of -1 or one that no
    // longer matches leaves the lists untouched.
    if (i >= 0 && i < static_cast<int>(behaviours_.size()) &&
        behaviours_[static_cast<size_t>(i)] == behaviour) {
        behaviours_[static_cast<size_t>(i)] = nullptr;
        holes_ = true;
    }
    for (int h = 0; h < Behaviour::kHookCount; ++h) {
        const int k = behaviour->hook_index_[h];
        auto& list = hooked_[h];
        if (k >= 0 && k < static_cast<int>(list.size()) && list[static_cast<size_t>(k)] == behaviour)
            list[static_cast<size_t>(k)] = nullptr;
        behaviour->hook_index_[h] = -1;
    }
    behaviour->registry_index_ = -1;
    // The lists are compacted after the next walk: destroying many behaviours stays linear.
}

// Slides the survivors down in place and rewrites their stored indices: [A, null, C] becomes [A,
// C] and C's index goes from 2 to 1. Relative order is kept, so to_start_ stays sorted without
// being touched. With nested walks only the outermost one gets past the walking_ test, as moving
// entries earlier would make a running loop skip some.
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
    for (int h = 0; h < Behaviour::kHookCount; ++h) {
        auto& list = hooked_[h];
        size_t kept = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            Behaviour* b = list[i];
            if (b == nullptr) continue;
            b->hook_index_[h] = static_cast<int>(kept);
            list[kept++] = b;
        }
        list.resize(kept);
    }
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

bool ObjectRegistry::BeforeInRegistry(int index, const Behaviour* b) {
    return index < b->registry_index_;
}

// Unlike Walk, this does not ask for started_, so focus, pause and quit also reach live behaviours
// that have not had their Start yet.
void ObjectRegistry::ForEachLive(const std::function<void(Behaviour&)>& fn) {
    ++walking_;
    // The count is fixed up front and entries are read by index, because a hook may register
    // behaviours and make the vector reallocate.
    const size_t count = behaviours_.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        if (b != nullptr && b->live_) Guarded(*b, fn);
    }
    --walking_;
    Compact();
}

void ObjectRegistry::QueueStart(Behaviour* behaviour) {
    // A negative index means the behaviour is not registered, so it has no place in the start
    // order.
    if (behaviour->waiting_start_ || behaviour->started_ || behaviour->registry_index_ < 0) return;
    // Nearly always the newest behaviour, so the end of the list.
    auto at =
        std::upper_bound(to_start_.begin(), to_start_.end(), behaviour->registry_index_, BeforeInRegistry);
    to_start_.insert(at, behaviour);
    behaviour->waiting_start_ = true;
}

void ObjectRegistry::RunStarts() {
    if (to_start_.empty()) return;
    ++walking_;
    // In creation order, as a walk over every behaviour would meet them: starts may create or enable
    // behaviours; those created later (or enabled further on) start in this pass too, before any
    // update, and those enabled behind the walk wait for the next pass.
    int last = -1;
    for (;;) {
        // Searching afresh each time copes with hooks that change the queue. Example: with 2, 5
        // and 9 waiting, the Start of 5 enables 3 and 7; the next index above 5 is 7, then 9,
        // while 3 stays queued.
        auto it = std::upper_bound(to_start_.begin(), to_start_.end(), last, BeforeInRegistry);
        if (it == to_start_.end()) break;
        Behaviour* b = *it;
        last = b->registry_index_;
        to_start_.erase(it);
        b->waiting_start_ = false;
        if (!b->live_ || b->started_) continue;  // queued again when it becomes live
        // Set before the call, so a Start that throws is not repeated and QueueStart ignores the
        // behaviour from here on.
        b->started_ = true;
        Guarded(*b, [](Behaviour& x) { x.Start(); });
    }
    --walking_;
    Compact();
}

template <class Call>
void ObjectRegistry::Walk(int hook, Call call) {
    ++walking_;
    const std::vector<Behaviour*>& list = hooked_[hook];
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        Behaviour* b = list[i];
        // Tested at the moment of the call, so a behaviour disabled or unregistered by an earlier
        // hook in the same walk is skipped.
        if (b != nullptr && b->live_ && b->started_) Guarded(*b, call);
    }
    --walking_;
    Compact();
}

void ObjectRegistry::RunUpdates() {
    Walk(Behaviour::kUpdate, [](Behaviour& x) { x.Update(); });
}
void ObjectRegistry::RunLateUpdates() {
    Walk(Behaviour::kLateUpdate, [](Behaviour& x) { x.LateUpdate(); });
}
void ObjectRegistry::RunFixedUpdates() {
    Walk(Behaviour::kFixedUpdate, [](Behaviour& x) { x.FixedUpdate(); });
}

void ObjectRegistry::SendFocus(bool focus) {
    ForEachLive([focus](Behaviour& b) { b.OnApplicationFocus(focus); });
}
void ObjectRegistry::SendPause(bool paused) {
    ForEachLive([paused](Behaviour& b) { b.OnApplicationPause(paused); });
}
void ObjectRegistry::SendQuit() {
    ForEachLive([](Behaviour& b) { b.OnApplicationQuit(); });
}

// Queues the life token, not the object, so an entry stays readable even if the object is deleted
// before the flush.
void ObjectRegistry::QueueDestroy(Object* object) {
    destroy_queue_.push_back(object->Life());
}

void ObjectRegistry::FlushDestroys() {
    // Destroy hooks may queue more destroys; they are handled in the same flush.
    ++walking_;
    for (size_t i = 0; i < destroy_queue_.size(); ++i) {
        // Copied because DestroyNow may queue more and reallocate the vector. An object already
        // destroyed, for example along with its parent, fails the test below.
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

void ObjectRegistry::QueueAwake(Component* component) {
    awake_queue_.emplace_back(component);
}

void ObjectRegistry::BeginDeferAwake() {
    // Only the outermost deferral records a start; nested ones just raise the depth.
    if (defer_depth_++ == 0) defer_starts_.push_back(awake_queue_.size());
}

void ObjectRegistry::EndDeferAwake() {
    // A close with no deferral open does nothing, which also covers a scope that was still open
    // when Reset ran.
    if (defer_depth_ <= 0 || --defer_depth_ > 0) return;
    const size_t start = defer_starts_.back();
    defer_starts_.pop_back();
    // The depth is already zero here, so an Awake can open a deferral of its own. With entries 0
    // to 4 queued, that one starts at 5, delivers from there and cuts the queue back to 5, leaving
    // this loop's entries intact.
    for (size_t i = start; i < awake_queue_.size(); ++i) {
        Component* c = awake_queue_[i].Get();
        // Components destroyed in the meantime give null; those under an inactive object are
        // dropped from the queue without an awake here.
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

// Counts registered behaviours, including those whose live_ is false; only the holes are left out.
size_t ObjectRegistry::LiveBehaviourCount() const {
    size_t n = 0;
    for (Behaviour* b : behaviours_) n += b != nullptr ? 1 : 0;
    return n;
}

void ObjectRegistry::Reset() {
    for (Behaviour* b : behaviours_) {
        if (b == nullptr) continue;
        // With its indices at -1, a behaviour that outlives the reset can still be unregistered
        // without touching newer entries. object_count_ is kept, because the destructors of
        // remaining objects still decrement it.
        b->registry_index_ = -1;
        for (int& k : b->hook_index_) k = -1;
    }
    for (Behaviour* b : to_start_) b->waiting_start_ = false;
    behaviours_.clear();
    for (auto& list : hooked_) list.clear();
    to_start_.clear();
    destroy_queue_.clear();
    awake_queue_.clear();
    defer_starts_.clear();
    defer_depth_ = 0;
    walking_ = 0;
    holes_ = false;
}

}  // namespace engine
