// AsyncOperation: the progress of a scene load or unload; routines can wait for it.
#pragma once

#include "engine/core/event.h"

namespace engine {

class AsyncOperation {
public:
    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.0f : 0.0f; }
    Event<AsyncOperation&> completed;

    void Complete() {
        if (done_) return;
        done_ = true;
        completed.Invoke(*this);
    }

private:
    bool done_ = false;
};

}  // namespace engine
