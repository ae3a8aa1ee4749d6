/*
 * Fades the music between two mixer snapshots; a snapshot left null makes that switch do nothing.
 */
#include "run/views/invulnerable_sound.h"

#include "engine/audio/audio_mixer.h"

void InvulnerableSound::Awake() {
    instance = this;
}

void InvulnerableSound::SetMixerSettings(bool value, float fadeTime) {
    engine::AudioMixerSnapshot* target = value ? snapInvulnerable : snapNormal;
    if (target != nullptr) target->TransitionTo(fadeTime);
}
