// Routine: a C++20 coroutine that is an Enumerator. It starts suspended: creating one runs none of
// its body; the first MoveNext does. `co_yield` any Yield value (nullptr, WaitForSeconds{..}, a
// nested Routine, an AsyncOperation, a started Coroutine); `co_return` ends it.
#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <utility>

#include "engine/routine/enumerator.h"

namespace engine {

class Coroutine;

class Routine final : public Enumerator {
public:
    struct promise_type {
        Yield current;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        std::suspend_always yield_value(Yield value) {
            current = std::move(value);
            return {};
        }
        std::suspend_always yield_value(Routine nested);
        std::suspend_always yield_value(const Coroutine& started);
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Destroy();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    ~Routine() override { Destroy(); }

    bool MoveNext() override {
        if (!handle_ || handle_.done()) return false;
        handle_.resume();
        if (handle_.promise().error) {
            auto e = std::exchange(handle_.promise().error, nullptr);
            std::rethrow_exception(e);
        }
        return !handle_.done();
    }
    Yield& Current() override { return handle_ ? handle_.promise().current : empty_; }
    bool Done() const { return !handle_ || handle_.done(); }
    bool Valid() const { return static_cast<bool>(handle_); }

    // Moves this routine to the heap as an Enumerator.
    EnumeratorPtr Box() && { return std::make_unique<Routine>(std::move(*this)); }

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    void Destroy() {
        if (handle_) handle_.destroy();
        handle_ = nullptr;
    }
    std::coroutine_handle<promise_type> handle_;
    inline static Yield empty_;
};

inline std::suspend_always Routine::promise_type::yield_value(Routine nested) {
    current = Yield(std::move(nested).Box());
    return {};
}

}  // namespace engine
