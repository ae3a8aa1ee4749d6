// IAP: the purchase service's wrapper (store set-up and consumable purchases). So far only the set-up
// that the start-up asks for.
#pragma once

#include <memory>

namespace Quorvin::Orvex::Core {

class IAP {
public:
    enum class State { Initializing = 0, InitializationFailed = 1, Initialized = 2 };

    // Creates the one instance, which starts the store's set-up; later calls do nothing.
    static void Initialize();
    static State state() { return state_; }
    static bool Exists() { return instance_ != nullptr; }

    // Tests: back to before the start.
    static void ResetForTests();

private:
    IAP() { state_ = State::Initializing; }

    inline static std::unique_ptr<IAP> instance_;
    inline static State state_ = State::Initializing;
};

}  // namespace Quorvin::Orvex::Core
