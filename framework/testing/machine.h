// Test support for the machine and runner tests: a machine whose states write every hook they get
// into one shared list, and a fixture that owns a fresh engine with that machine on an object.
#pragma once

#include "engine/testing/tests_only.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/loop/time.h"
#include "engine/testing/world.h"
#include "framework/state_machine/behaviour_machine.h"

namespace machine_test {

inline std::vector<std::string>& Hooks() {
    static std::vector<std::string> hooks;
    return hooks;
}
inline void Record(char label, const std::string& what) {
    Hooks().push_back(std::string(1, label) + "." + what);
}

struct TestContext {
    int value = 0;
};

class TestMachine : public BehaviourMachines::BehaviourMachine<TestContext> {};

// Records the four hooks every state has; `on*` actions run after the record.
template <class Base, char L>
struct Recorded : Base {
    std::function<void()> onEnter;
    void OnEnter() override {
        Record(L, "OnEnter");
        if (onEnter) onEnter();
    }
    void OnLeave() override { Record(L, "OnLeave"); }
    void OnEnterBackground() override { Record(L, "OnEnterBackground"); }
    void OnLeaveBackground() override { Record(L, "OnLeaveBackground"); }
};

template <char L>
struct Plain : Recorded<TestMachine::Behaviour, L> {};

template <char L>
struct Ticked : Recorded<TestMachine::UpdateBehaviour, L> {
    std::function<void()> onUpdate;
    void OnUpdate() override {
        Record(L, "OnUpdate");
        if (onUpdate) onUpdate();
    }
    void OnLateUpdate() override { Record(L, "OnLateUpdate"); }
    void OnFixedUpdate() override { Record(L, "OnFixedUpdate"); }
};

// Logs when its routine is created ("Enumerator"), first stepped ("begin") and destroyed ("drop"),
// then yields forever.
template <char L>
struct Looping : Recorded<TestMachine::EnumeratorBehaviour, L> {
    struct Probe {
        ~Probe() { Record(L, "drop"); }
    };
    engine::Routine Enumerator() override {
        Record(L, "Enumerator");
        return Body();
    }
    engine::Routine Body() {
        Probe probe;
        Record(L, "begin");
        for (;;) co_yield nullptr;
    }
};

// A fresh engine with a TestMachine on the object "Machine", and an empty hook list.
class MachineFixture : public ::testing::Test {
protected:
    MachineFixture() {
        Hooks().clear();
        object = engine::GameObject::Create("Machine");
        machine = object->AddComponent<TestMachine>();
    }
    ~MachineFixture() override { Hooks().clear(); }

    template <class T>
    T* State() {
        return machine->GetBehaviourInstance<T>();
    }
    // The layer lines of ToString, without the first line.
    std::string Layers() const {
        const std::string s = machine->ToString();
        const size_t nl = s.find('\n');
        return nl == std::string::npos ? std::string() : s.substr(nl + 1);
    }

    engine::testing::World world;
    engine::GameObject* object = nullptr;
    TestMachine* machine = nullptr;
};

}  // namespace machine_test
