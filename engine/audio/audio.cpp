/*
 * Advances audio sources and then mixers on unscaled time, through a single frame hook.
 */
#include "engine/audio/audio.h"

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/loop/engine.h"
#include "engine/loop/time.h"

namespace engine::audio {

void Install() {
    static int hook = 0;
    // A repeated call while the hook stands returns here, leaving the listener's state alone.
    if (Engine::Instance().HasHook(hook)) return;
    AudioListener::Reset();
    Engine::Instance().AddHookOnce(hook, FramePhase::AfterInput, [](float) {
        const float dt = Time::unscaledDeltaTime();
        AudioSource::AdvanceAll(dt);
        AudioMixer::AdvanceAll(dt);
    });
}

}  // namespace engine::audio
