// Synth: the game's music and sound effects made from data instead of recordings.
//
// A song has a tempo, a bar count and parts; each part is an instrument playing a step pattern, one
// token per sixteenth note, repeated to fill the bars:
//   "C3" a note (names C..B with # for sharps, octave 0..8), "x" a hit (drums; for a melodic
//   instrument its root note), "-" holds the note before, "." is a rest.
// Every track of a song is rendered to exactly bars × 4 beats of samples, and a note sounding past
// the end wraps to the start, so tracks of one song are of equal length and loop without a gap.
// Rendered tracks are cached by their description, so a song loaded again costs nothing.
//
// An effect is one short sound: a wave gliding from one pitch to another under a decaying envelope,
// with noise mixed in, optionally stepping through a few notes (an arpeggio).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine::synth {

enum class Instrument { Kick, Snare, Hat, Bass, Pluck, Pad, Lead };
// False when the name is none of "kick", "snare", "hat", "bass", "pluck", "pad", "lead".
bool ParseInstrument(std::string_view name, Instrument& out);

struct Part {
    Instrument instrument = Instrument::Pluck;
    float gain = 1.0f;
    std::string pattern;      // tokens as above, separated by spaces
    std::string root = "C3";  // the note an "x" plays
};

struct SongTiming {
    float tempo = 120.0f;  // beats per minute
    int bars = 4;          // of four beats, sixteen steps
    int rate = 22050;      // samples per second
    // Samples of one rendering of the song.
    int Frames() const;
};

// Frequency in Hz of a note name ("A4" = 440); false for anything else.
bool NoteFrequency(std::string_view note, double& hz);
// Checks a pattern; false with the reason when a token is not a note, "x", "-" or ".".
bool CheckPattern(std::string_view pattern, std::string* error = nullptr);

// One track: the parts mixed, mono, exactly timing.Frames() samples in [-1, 1].
std::shared_ptr<const std::vector<float>> RenderTrack(const SongTiming& timing,
                                                      const std::vector<Part>& parts);

enum class Wave { Sine, Square, Saw, Triangle, Noise };
bool ParseWave(std::string_view name, Wave& out);

struct Effect {
    Wave wave = Wave::Sine;
    float from = 440.0f;  // Hz at the start
    float to = 440.0f;    // Hz at the end (a glide between)
    float seconds = 0.2f;
    float noise = 0.0f;  // 0..1 of noise mixed in
    float decay = 4.0f;  // envelope fall over the sound (larger: shorter)
    float gain = 0.5f;
    std::vector<float> steps;  // semitone steps of an arpeggio spread over the sound; empty: none
};

// Mono samples at `rate`, seconds long, in [-1, 1].
std::vector<float> RenderEffect(const Effect& effect, int rate);

}  // namespace engine::synth
