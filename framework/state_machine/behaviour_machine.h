// BehaviourMachine<TContext>: the layered state machine every scene runs. A scene component that
// owns one context record and a stack of layers, each holding at most one state; states are the
// nested Behaviour / UpdateBehaviour / EnumeratorBehaviour classes, one instance per type for the
// machine's whole life, activated by type.
//
// Sections: states | activation | queries | layers | links | ticks and lifecycle | internals
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/debug.h"
#include "engine/core/exceptions.h"
#include "engine/core/type_name.h"
#include "engine/routine/routine.h"
#include "framework/state_machine/machine_directory.h"
#include "framework/state_machine/machine_links.h"
#include "framework/state_machine/sub_routine.h"

namespace BehaviourMachines {

template <class TContext>
class BehaviourMachine : public engine::Behaviour {
public:
    // ---- states ----

    // The base of every state: enter and leave hooks only.
    class Behaviour {
    public:
        virtual ~Behaviour() = default;

        // Set by the machine each time the state is entered, before OnEnter.
        TContext* context = nullptr;
        BehaviourMachine* machine = nullptr;

        virtual void OnEnter() {}
        virtual void OnLeave() {}
        virtual void OnEnterBackground() {}
        virtual void OnLeaveBackground() {}

    private:
        friend class BehaviourMachine;
        // The runner serving this state while it is on the stack, else none.
        std::shared_ptr<SubRoutine> subRoutine_;
    };

    // A state ticked in every frame's update, late update and physics step while it is on a layer.
    class UpdateBehaviour : public Behaviour {
    public:
        virtual void OnUpdate() {}
        virtual void OnLateUpdate() {}
        virtual void OnFixedUpdate() {}
    };

    // A state that runs one routine while it is on the stack; a fresh one on every entry.
    class EnumeratorBehaviour : public Behaviour {
    public:
        virtual engine::Routine Enumerator() { co_return; }
    };

    TContext context{};
    bool logActivations = false;

    BehaviourMachine() { MachineDirectory::Add(this, &CurrentStateName); }
    ~BehaviourMachine() override {
        MachineDirectory::Remove(this);
        // Routine frames may point into their states: drop them while the states still exist.
        for (auto& [type, state] : behaviourInstances_)
            if (state->subRoutine_) state->subRoutine_->Clear();
    }

    // ---- activation ----

    // Makes the state of type TBehaviour the top: replaces the top state, or pushes a new layer.
    template <class TBehaviour>
    void ActivateBehaviour(bool addLayer = false) {
        static_assert(std::is_base_of_v<Behaviour, TBehaviour>,
                      "a state derives from the machine's Behaviour");
        if (logActivations) engine::Debug::Log(name() + " > " + engine::TypeName<TBehaviour>());

        if (!layers_.empty()) {
            if (addLayer) {
                if (Behaviour* top = layers_.back().state) top->OnEnterBackground();
            } else {
                Behaviour* top = layers_.back().state;
                layers_.pop_back();
                Deactivate(top);
            }
        }

        TBehaviour* instance = GetBehaviourInstance<TBehaviour>();
        if (!IsOnStack(instance)) {
            if constexpr (std::is_base_of_v<EnumeratorBehaviour, TBehaviour>) {
                if (!instance->subRoutine_) {
                    if (!subRoutinePool_) throw engine::NullReferenceException();
                    instance->subRoutine_ = subRoutinePool_->Get();
                }
                // Created now, first stepped later by the runner: it must not run before OnEnter.
                instance->subRoutine_->Run(static_cast<EnumeratorBehaviour*>(instance)->Enumerator());
            }
            UpdateBehaviour* update = nullptr;
            if constexpr (std::is_base_of_v<UpdateBehaviour, TBehaviour>) update = instance;
            layers_.push_back(Layer{instance, update});
            instance->context = &context;
            instance->machine = this;
            instance->OnEnter();
            return;
        }

        if (addLayer)
            throw engine::InvalidOperationException("Can not activate " + engine::TypeName<TBehaviour>() +
                                                    " on new layer. Already running in background.");
        // Going back to a lower state: it is not entered again and its routine goes on.
        if (layers_.back().state == instance) {
            instance->OnLeaveBackground();
            return;
        }
        while (!layers_.empty() && layers_.back().state != instance) RemoveLayer();
    }

    // ---- queries ----

    // The machine's one instance of TBehaviour, created on first request.
    template <class TBehaviour>
    TBehaviour* GetBehaviourInstance() {
        static_assert(std::is_base_of_v<Behaviour, TBehaviour>,
                      "a state derives from the machine's Behaviour");
        static_assert(std::is_default_constructible_v<TBehaviour>, "a state has a parameterless constructor");
        const std::type_index key(typeid(TBehaviour));
        auto it = behaviourInstances_.find(key);
        if (it != behaviourInstances_.end()) return static_cast<TBehaviour*>(it->second.get());
        auto owned = std::make_unique<TBehaviour>();
        TBehaviour* raw = owned.get();
        behaviourInstances_.emplace(key, std::move(owned));
        return raw;
    }

    // The state of the top layer; none with no layers or an empty top layer.
    Behaviour* GetCurrentBehaviour() const { return layers_.empty() ? nullptr : layers_.back().state; }

    // On any layer. Creates the instance if there was none.
    template <class TBehaviour>
    bool IsActive() {
        return IsOnStack(GetBehaviourInstance<TBehaviour>());
    }

    // The top state is a TBehaviour (or derives from it). Creates nothing.
    template <class TBehaviour>
    bool IsInForeground() const {
        return dynamic_cast<const TBehaviour*>(GetCurrentBehaviour()) != nullptr;
    }

    template <class TBehaviour>
    bool IsInBackground() {
        return IsInForeground<TBehaviour>() ? false : IsActive<TBehaviour>();
    }

    // ---- layers ----

    // Sends the top state to the background and pushes an empty layer.
    void AddLayer() {
        if (!layers_.empty())
            if (Behaviour* top = layers_.back().state) top->OnEnterBackground();
        layers_.push_back(Layer{});
    }

    void RemoveLayer() {
        if (layers_.empty()) throw engine::InvalidOperationException("No layer to exit.");
        Behaviour* top = layers_.back().state;
        layers_.pop_back();
        Deactivate(top);
        if (!layers_.empty())
            if (Behaviour* below = layers_.back().state) below->OnLeaveBackground();
    }

    void RemoveLayers(int count) {
        for (int i = 0; i < count; ++i) RemoveLayer();
    }

    void Clear() { RemoveLayers(static_cast<int>(layers_.size())); }

    // "<object> (<machine type>)" and then one "<index>: <state type>" line per layer, bottom first.
    virtual std::string ToString() const {
        std::string out = name() + " (" + engine::TypeNameOf(typeid(*this)) + ")\n";
        for (size_t i = 0; i < layers_.size(); ++i) {
            const Behaviour* state = layers_[i].state;
            out += std::to_string(i) + ": " + (state ? engine::TypeNameOf(typeid(*state)) : "Empty Layer") +
                   "\n";
        }
        while (!out.empty() && out.back() == '\n') out.pop_back();
        return out;
    }

    // ---- links ----

    // Every link the machine declares, as it holds them now.
    MachineLinks Links() {
        MachineLinks links;
        DeclareLinks(links);
        return links;
    }

    // ---- ticks and lifecycle ----

    void Awake() override { Initialize(); }
    void Update() override { TickLayers(); }
    void LateUpdate() override { LateTickLayers(); }
    void FixedUpdate() override { PhysicsTickLayers(); }

protected:
    // The links the machine's states use without checking them; set by the scene's builder.
    virtual void DeclareLinks(MachineLinks&) {}
    // The one check of every declared link, as the machine starts and before its first state: false
    // (logged, naming the links and the scene, and the scene refused) when one is missing; the machine
    // then enters no state.
    bool StartsWithLinks() { return BehaviourMachines::StartsWithLinks(*this, Links()); }

    // The creation step: the runner pool. No enumerator state can be activated before it ran.
    // Machines that start up in stages override Awake and call this themselves.
    virtual void Initialize() { subRoutinePool_ = std::make_unique<SubRoutinePool>(this, 1); }

    // By index, re-reading the count: a layer pushed during the walk is ticked in it, a replacement
    // at a passed index waits for the next walk, and removals end it early.
    virtual void TickLayers() {
        for (size_t i = 0; i < layers_.size(); ++i)
            if (UpdateBehaviour* u = layers_[i].update) u->OnUpdate();
    }
    virtual void LateTickLayers() {
        for (size_t i = 0; i < layers_.size(); ++i)
            if (UpdateBehaviour* u = layers_[i].update) u->OnLateUpdate();
    }
    virtual void PhysicsTickLayers() {
        for (size_t i = 0; i < layers_.size(); ++i)
            if (UpdateBehaviour* u = layers_[i].update) u->OnFixedUpdate();
    }

private:
    // ---- internals ----

    struct Layer {
        Behaviour* state = nullptr;         // none: an empty layer
        UpdateBehaviour* update = nullptr;  // the same state when it is ticked
    };

    bool IsOnStack(const Behaviour* state) const {
        for (const Layer& l : layers_)
            if (l.state == state) return true;
        return false;
    }

    // The runner is released before OnLeave runs.
    void Deactivate(Behaviour* state) {
        if (state == nullptr) return;
        if (state->subRoutine_) {
            std::shared_ptr<SubRoutine> runner = std::move(state->subRoutine_);
            runner->Clear();
            subRoutinePool_->Return(std::move(runner));
        }
        state->OnLeave();
    }

    static std::string CurrentStateName(const engine::Behaviour& machine) {
        const Behaviour* state = static_cast<const BehaviourMachine&>(machine).GetCurrentBehaviour();
        return state ? engine::TypeNameOf(typeid(*state)) : std::string();
    }

    std::unordered_map<std::type_index, std::unique_ptr<Behaviour>> behaviourInstances_;
    std::vector<Layer> layers_;
    std::unique_ptr<SubRoutinePool> subRoutinePool_;
};

}  // namespace BehaviourMachines
