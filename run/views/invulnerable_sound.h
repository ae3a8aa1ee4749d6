// InvulnerableSound: switches the music between its normal and invulnerable mixer snapshots. One live
// instance, reached statically.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class AudioMixerSnapshot;
}

class InvulnerableSound : public engine::Behaviour {
public:
    // Set when the component wakes; empty once it is destroyed.
    inline static engine::Ref<InvulnerableSound> instance;

    engine::AudioMixerSnapshot* snapNormal = nullptr;
    engine::AudioMixerSnapshot* snapInvulnerable = nullptr;

    void Awake() override;
    // To the invulnerable snapshot when value is true, else to the normal one, over fadeTime seconds.
    void SetMixerSettings(bool value, float fadeTime);
};
