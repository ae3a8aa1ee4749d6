#include "engine/audio/audio_tap.h"

#include <utility>
#include <vector>

namespace engine {

namespace {
struct Entry {
    int token;
    AudioTap::Listener listener;
};
std::vector<Entry>& Listeners() {
    static std::vector<Entry> listeners;
    return listeners;
}
int g_next_token = 1;
}  // namespace

int AudioTap::Add(Listener listener) {
    Listeners().push_back(Entry{g_next_token, std::move(listener)});
    return g_next_token++;
}

void AudioTap::Remove(int token) {
    auto& all = Listeners();
    for (auto it = all.begin(); it != all.end(); ++it)
        if (it->token == token) {
            all.erase(it);
            return;
        }
}

bool AudioTap::HasListeners() {
    return !Listeners().empty();
}

void AudioTap::Publish(const float* stereo, int frames, int rate) {
    for (const Entry& entry : Listeners()) entry.listener(stereo, frames, rate);
}

}  // namespace engine
