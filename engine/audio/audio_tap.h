// AudioTap: the game's final sound mix as it goes to the speakers, for whoever wants to listen in (the
// replay recorder). The back end that mixes publishes each block on the main thread; headless nothing
// is mixed, so nothing is published.
#pragma once

#include <functional>

namespace engine {

class AudioTap {
public:
    // Interleaved stereo frames at `rate` frames per second. A listener adds or removes no listener while
    // it hears.
    using Listener = std::function<void(const float* stereo, int frames, int rate)>;
    static int Add(Listener listener);
    static void Remove(int token);
    static bool HasListeners();
    static void Publish(const float* stereo, int frames, int rate);
};

}  // namespace engine
