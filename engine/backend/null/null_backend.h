// The headless back end: no window, no sound; input comes from a script or a test.
#pragma once

#include "engine/loop/engine.h"

namespace engine {

class NullBackend final : public IBackend {
public:
    bool IsHeadless() const override { return true; }
};

}  // namespace engine
