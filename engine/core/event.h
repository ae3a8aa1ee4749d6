// Event<Args...>: a list of listeners that may be changed while it is being invoked.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

using EventToken = uint32_t;

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    EventToken Add(Listener listener) {
        EventToken token = ++next_token_;
        listeners_.push_back({token, std::make_unique<Listener>(std::move(listener))});
        return token;
    }

    // Removes one listener; a listener removed during an invoke is not called afterwards.
    void Remove(EventToken token) {
        for (auto& entry : listeners_) {
            if (entry.token == token) {
                entry.token = 0;
                dirty_ = true;
            }
        }
        Compact();
    }

    void RemoveAllListeners() {
        for (auto& entry : listeners_) entry.token = 0;
        dirty_ = true;
        Compact();
    }

    bool HasSubscribers() const {
        for (const auto& entry : listeners_)
            if (entry.token != 0) return true;
        return false;
    }

    int Count() const {
        int n = 0;
        for (const auto& entry : listeners_) n += entry.token != 0 ? 1 : 0;
        return n;
    }

    // Listeners added during the invoke are not called by it.
    void Invoke(Args... args) {
        ++depth_;
        struct Guard {
            Event* e;
            ~Guard() {
                --e->depth_;
                e->Compact();
            }
        } guard{this};
        const size_t count = listeners_.size();
        for (size_t i = 0; i < count && i < listeners_.size(); ++i) {
            if (listeners_[i].token == 0) continue;
            // The callable lives on the heap and removed entries are only erased after the
            // outermost invoke, so a listener may add or remove listeners while it runs.
            Listener* fn = listeners_[i].fn.get();
            (*fn)(args...);
        }
    }

private:
    struct Entry {
        EventToken token;
        std::unique_ptr<Listener> fn;
    };

    void Compact() {
        if (depth_ > 0 || !dirty_) return;
        std::erase_if(listeners_, [](const Entry& e) { return e.token == 0; });
        dirty_ = false;
    }

    std::vector<Entry> listeners_;
    EventToken next_token_ = 0;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace engine
