#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>

namespace engine::synth {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// A fixed noise source: the same song sounds the same on every machine.
struct Noise {
    uint32_t state = 0x12345678u;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 8388608.0f - 1.0f;
    }
};

std::vector<std::string_view> Tokens(std::string_view pattern) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < pattern.size()) {
        while (i < pattern.size() && (pattern[i] == ' ' || pattern[i] == '|')) ++i;
        size_t j = i;
        while (j < pattern.size() && pattern[j] != ' ' && pattern[j] != '|') ++j;
        if (j > i) out.push_back(pattern.substr(i, j - i));
        i = j;
    }
    return out;
}

double WaveAt(Wave wave, double phase, Noise& noise) {
    const double p = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine:
            return std::sin(kTwoPi * p);
        case Wave::Square:
            return p < 0.5 ? 0.6 : -0.6;
        case Wave::Saw:
            return (2.0 * p - 1.0) * 0.7;
        case Wave::Triangle:
            return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
        case Wave::Noise:
            return noise.Next();
    }
    return 0.0;
}

// Adds one note of `instrument` at `start` lasting `seconds` into the looping buffer.
void AddNote(std::vector<float>& out, int rate, long start, Instrument instrument, double hz, double seconds,
             float gain, Noise& noise) {
    const long frames = static_cast<long>(out.size());
    double length = seconds;  // how long the sound rings
    switch (instrument) {
        case Instrument::Kick:
            length = 0.35;
            break;
        case Instrument::Snare:
            length = 0.22;
            break;
        case Instrument::Hat:
            length = 0.06;
            break;
        case Instrument::Pluck:
            length = std::max(seconds, 0.25);
            break;
        case Instrument::Bass:
            length = seconds + 0.03;
            break;
        case Instrument::Pad:
            length = seconds + 0.25;
            break;
        case Instrument::Lead:
            length = seconds + 0.08;
            break;
    }
    const long count = std::min(frames, static_cast<long>(length * rate));
    double phase = 0.0, phase2 = 0.0;
    float lowpass = 0.0f;
    for (long i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        double v = 0.0;
        switch (instrument) {
            case Instrument::Kick: {
                const double f = 45.0 + 110.0 * std::exp(-t * 28.0);
                phase += f / rate;
                v = std::sin(kTwoPi * phase) * std::exp(-t * 9.0);
                break;
            }
            case Instrument::Snare: {
                phase += 185.0 / rate;
                v = (0.45 * std::sin(kTwoPi * phase) + 0.75 * noise.Next()) * std::exp(-t * 18.0);
                break;
            }
            case Instrument::Hat: {
                const float n = noise.Next();
                lowpass += 0.6f * (n - lowpass);
                v = (n - lowpass) * std::exp(-t * 60.0);  // the high part of the noise
                break;
            }
            case Instrument::Bass: {
                phase += hz / rate;
                const double release = t > seconds ? std::exp(-(t - seconds) * 120.0) : 1.0;
                v = (0.7 * WaveAt(Wave::Triangle, phase, noise) + 0.3 * WaveAt(Wave::Square, phase, noise)) *
                    release;
                break;
            }
            case Instrument::Pluck: {
                phase += hz / rate;
                v = (WaveAt(Wave::Saw, phase, noise) + 0.3 * std::sin(kTwoPi * phase * 2.0)) *
                    std::exp(-t * 9.0);
                break;
            }
            case Instrument::Pad: {
                phase += hz / rate;
                phase2 += hz * 1.006 / rate;  // a slow beat between two detuned voices
                const double attack = std::min(1.0, t / 0.12);
                const double release = t > seconds ? std::exp(-(t - seconds) * 14.0) : 1.0;
                v = 0.5 * (WaveAt(Wave::Saw, phase, noise) + WaveAt(Wave::Saw, phase2, noise)) * attack *
                    release;
                lowpass += 0.18f * (static_cast<float>(v) - lowpass);
                v = lowpass;
                break;
            }
            case Instrument::Lead: {
                const double vibrato = 1.0 + 0.004 * std::sin(kTwoPi * 5.5 * t);
                phase += hz * vibrato / rate;
                const double attack = std::min(1.0, t / 0.01);
                const double release = t > seconds ? std::exp(-(t - seconds) * 40.0) : 1.0;
                v = WaveAt(Wave::Square, phase, noise) * attack * release *
                    (0.75 + 0.25 * std::exp(-t * 6.0));
                break;
            }
        }
        // A few samples of fade-in avoid a click at every note's start.
        const double click = std::min(1.0, static_cast<double>(i) / 24.0);
        out[static_cast<size_t>((start + i) % frames)] += static_cast<float>(v * click * gain);
    }
}

std::string CacheKey(const SongTiming& timing, const std::vector<Part>& parts) {
    std::string key =
        std::to_string(timing.tempo) + "/" + std::to_string(timing.bars) + "/" + std::to_string(timing.rate);
    for (const Part& p : parts)
        key += "|" + std::to_string(static_cast<int>(p.instrument)) + ":" + std::to_string(p.gain) + ":" +
               p.root + ":" + p.pattern;
    return key;
}

}  // namespace

bool ParseInstrument(std::string_view name, Instrument& out) {
    static constexpr std::pair<std::string_view, Instrument> kNames[] = {
        {"kick", Instrument::Kick}, {"snare", Instrument::Snare}, {"hat", Instrument::Hat},
        {"bass", Instrument::Bass}, {"pluck", Instrument::Pluck}, {"pad", Instrument::Pad},
        {"lead", Instrument::Lead}};
    for (const auto& [n, i] : kNames)
        if (n == name) {
            out = i;
            return true;
        }
    return false;
}

bool ParseWave(std::string_view name, Wave& out) {
    static constexpr std::pair<std::string_view, Wave> kNames[] = {{"sine", Wave::Sine},
                                                                   {"square", Wave::Square},
                                                                   {"saw", Wave::Saw},
                                                                   {"triangle", Wave::Triangle},
                                                                   {"noise", Wave::Noise}};
    for (const auto& [n, w] : kNames)
        if (n == name) {
            out = w;
            return true;
        }
    return false;
}

int SongTiming::Frames() const {
    if (!(tempo > 0.0f) || bars <= 0 || rate <= 0) return 0;
    return static_cast<int>(std::lround(static_cast<double>(bars) * 4.0 * 60.0 / tempo * rate));
}

bool NoteFrequency(std::string_view note, double& hz) {
    static constexpr int kOffsets[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (note.size() < 2 || note.size() > 3 || note[0] < 'A' || note[0] > 'G') return false;
    int semitone = kOffsets[note[0] - 'A'];
    size_t i = 1;
    if (note[i] == '#') {
        ++semitone;
        ++i;
    } else if (note[i] == 'b') {
        --semitone;
        ++i;
    }
    if (i + 1 != note.size() || note[i] < '0' || note[i] > '8') return false;
    const int octave = note[i] - '0';
    const int midi = (octave + 1) * 12 + semitone;
    hz = 440.0 * std::pow(2.0, (midi - 69) / 12.0);
    return true;
}

bool CheckPattern(std::string_view pattern, std::string* error) {
    const auto tokens = Tokens(pattern);
    if (tokens.empty()) {
        if (error) *error = "an empty pattern";
        return false;
    }
    double hz = 0.0;
    for (std::string_view t : tokens)
        if (t != "." && t != "-" && t != "x" && !NoteFrequency(t, hz)) {
            if (error) *error = "'" + std::string(t) + "' is not a note, x, - or .";
            return false;
        }
    return true;
}

std::shared_ptr<const std::vector<float>> RenderTrack(const SongTiming& timing,
                                                      const std::vector<Part>& parts) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const std::vector<float>>> cache;
    const std::string key = CacheKey(timing, parts);
    {
        std::lock_guard lock(mutex);
        if (auto it = cache.find(key); it != cache.end()) return it->second;
    }
    const int frames = timing.Frames();
    auto out = std::make_shared<std::vector<float>>(static_cast<size_t>(std::max(0, frames)), 0.0f);
    if (frames > 0) {
        const int steps = timing.bars * 16;
        const double stepSeconds = 60.0 / timing.tempo / 4.0;
        Noise noise;
        for (const Part& part : parts) {
            const auto tokens = Tokens(part.pattern);
            if (tokens.empty()) continue;
            double root = 130.81;
            NoteFrequency(part.root, root);
            for (int s = 0; s < steps; ++s) {
                std::string_view t = tokens[static_cast<size_t>(s) % tokens.size()];
                double hz = 0.0;
                if (t == "x")
                    hz = root;
                else if (!NoteFrequency(t, hz))
                    continue;
                int length = 1;  // held over the "-" tokens that follow
                while (s + length < steps && tokens[static_cast<size_t>(s + length) % tokens.size()] == "-")
                    ++length;
                const long start = std::lround(s * stepSeconds * timing.rate);
                AddNote(*out, timing.rate, start, part.instrument, hz, length * stepSeconds, part.gain,
                        noise);
            }
        }
        // Keeps the loudest moment below full scale, the same factor over the whole track.
        float peak = 0.0f;
        for (float v : *out) peak = std::max(peak, std::abs(v));
        if (peak > 0.95f)
            for (float& v : *out) v *= 0.95f / peak;
    }
    std::lock_guard lock(mutex);
    return cache.emplace(key, std::move(out)).first->second;
}

std::vector<float> RenderEffect(const Effect& e, int rate) {
    if (rate <= 0 || !(e.seconds > 0.0f)) return {};
    const int count = std::max(1, static_cast<int>(e.seconds * static_cast<float>(rate)));
    std::vector<float> out(static_cast<size_t>(count));
    Noise noise;
    double phase = 0.0;
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / count;  // 0..1 over the sound
        double f = e.from * std::pow(static_cast<double>(e.to) / std::max(1.0f, e.from), t);
        if (!e.steps.empty()) {
            const size_t step =
                std::min(e.steps.size() - 1, static_cast<size_t>(t * static_cast<double>(e.steps.size())));
            f *= std::pow(2.0, e.steps[step] / 12.0);
        }
        phase += f / rate;
        const double attack = std::min(1.0, static_cast<double>(i) / (0.003 * rate));
        const double env = attack * std::exp(-e.decay * t) * (1.0 - t);
        const double tone = WaveAt(e.wave, phase, noise);
        const double v = (1.0 - e.noise) * tone + e.noise * noise.Next();
        out[static_cast<size_t>(i)] = static_cast<float>(std::clamp(v * env * e.gain, -1.0, 1.0));
    }
    return out;
}

}  // namespace engine::synth
