/*
 * Carries a behaviour through waking, enabling, disabling and destruction. Changes to its own flag
 * and to its object's active state meet in SetLive, which turns them into OnEnable and OnDisable
 * calls. Until InternalAwake has run, SetEnabled only records the flag.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/routine/scheduler.h"

namespace engine {

Transform* Component::transform() const {
    return game_object_->transform();
}
const std::string& Component::name() const {
    return game_object_->name();
}

void Component::DestroyNow() {
    if (!IsAlive()) return;
    // Must come before RemoveComponent, as the callbacks need the object whole.
    InternalDestroy();
    game_object_->RemoveComponent(this);  // deletes this
}

Behaviour::~Behaviour() {
    if (registry_index_ >= 0) ObjectRegistry::Instance().Unregister(this);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && awoken_ && gameObject()->activeInHierarchy() && !destroyed_;
}

void Behaviour::SetLive(bool live) {
    if (live == live_) return;
    // Stored before the callbacks: SetEnabled(false) inside OnEnable finds live_ true and runs
    // OnDisable at once, nested.
    live_ = live;
    if (live && !started_ && registry_index_ >= 0) ObjectRegistry::Instance().QueueStart(this);
    if (live)
        OnEnable();
    else
        OnDisable();
}

void Behaviour::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    if (awoken_ && !destroyed_ && gameObject()->activeInHierarchy()) SetLive(value);
}

void Behaviour::InternalAwake() {
    if (awoken_ || destroyed_) return;
    awoken_ = true;
    ObjectRegistry::Instance().Register(this);
    Awake();
    // Awake may itself disable, deactivate or destroy this behaviour, so the state is read after
    // it.
    if (!destroyed_ && enabled_ && gameObject()->activeInHierarchy()) SetLive(true);
}

void Behaviour::InternalActiveChanged(bool active) {
    if (destroyed_) return;
    if (active) {
        if (!awoken_) {
            if (ObjectRegistry::Instance().IsDeferringAwake())
                ObjectRegistry::Instance().QueueAwake(this);
            else
                InternalAwake();
            // Without this return, an enabled behaviour whose waking is deferred would get
            // OnEnable before Awake.
            return;
        }
        if (enabled_) SetLive(true);
    } else {
        // Deactivating the object stops its routines, as disabling the component does not.
        RoutineScheduler::Instance().StopAll(this);
        SetLive(false);
    }
}

void Behaviour::InternalDestroy() {
    if (destroyed_) return;
    // Marked first: no routine may start from OnDisable or OnDestroy and outlive this object.
    destroyed_ = true;
    RoutineScheduler::Instance().StopAll(this);
    // OnDisable precedes OnDestroy, and is skipped if the behaviour was not live.
    SetLive(false);
    if (awoken_) OnDestroy();
}

}  // namespace engine
