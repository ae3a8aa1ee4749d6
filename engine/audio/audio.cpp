#include "engine/audio/audio.h"

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/loop/engine.h"
#include "engine/loop/time.h"

namespace engine::audio {

void Install() {
    AudioListener::Reset();
    Engine::Instance().AddHook(FramePhase::AfterInput, [](float) {
        const float dt = Time::unscaledDeltaTime();
        AudioSource::AdvanceAll(dt);
        AudioMixer::AdvanceAll(dt);
    });
}

}  // namespace engine::audio
