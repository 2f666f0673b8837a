#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace starlane {

namespace {

constexpr double TwoPi = 6.283185307179586;

// A small deterministic noise source (xorshift32), values in [-1, 1].
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state(seed ? seed : 1u) {}
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }

private:
    std::uint32_t state;
};

std::vector<float> Silence(double seconds, int rate) {
    return std::vector<float>(static_cast<std::size_t>(std::lround(seconds * rate)), 0.0f);
}

// Short linear ramps at both ends so a clip starts and stops at zero.
void Fade(std::vector<float>& samples, int rate, double seconds = 0.004) {
    const std::size_t ramp = std::min(samples.size() / 2, static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < ramp; ++i) {
        const float gain = static_cast<float>(i) / static_cast<float>(ramp);
        samples[i] *= gain;
        samples[samples.size() - 1 - i] *= gain;
    }
}

// A decaying beep of one or two partials.
std::vector<float> Beep(double seconds, int rate, double frequency, double decayPerSecond, float level) {
    std::vector<float> samples = Silence(seconds, rate);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double tone = std::sin(TwoPi * frequency * t) + 0.3 * std::sin(TwoPi * 2.0 * frequency * t);
        samples[i] = static_cast<float>(level * tone * std::exp(-decayPerSecond * t));
    }
    Fade(samples, rate);
    return samples;
}

double NoteFrequency(int semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// Adds one note: a soft square-ish tone with an attack and release inside [start, start + length).
void AddNote(std::vector<float>& samples, int rate, double start, double length, double frequency,
             float level, bool bright) {
    const std::size_t first = static_cast<std::size_t>(start * rate);
    const std::size_t count = static_cast<std::size_t>(length * rate);
    const double attack = 0.01;
    for (std::size_t i = 0; i < count && first + i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double envelope =
            std::min(1.0, t / attack) * std::exp(-3.0 * t / length) * std::min(1.0, (length - t) / attack);
        const double phase = TwoPi * frequency * t;
        double tone = std::sin(phase);
        if (bright)
            tone += std::sin(3.0 * phase) / 3.0 + std::sin(5.0 * phase) / 5.0;
        samples[first + i] += static_cast<float>(level * envelope * tone);
    }
}

std::vector<float> Music(int rate) {
    // Four bars of 4/4 at 120 beats per minute: A minor, F, C, G; a bass note per beat and an
    // arpeggio in eighths.
    const double beat = 0.5;
    std::vector<float> samples = Silence(16 * beat, rate);
    const int roots[4] = {-24, -28, -33, -26};                              // A2, F2, C2, G2
    const int chords[4][3] = {{0, 3, 7}, {0, 4, 7}, {0, 4, 7}, {0, 4, 7}};  // minor, then majors
    const int chordRoots[4] = {0, -4, 3, -2};                               // A4, F4, C5, G4 in semitones
    for (int bar = 0; bar < 4; ++bar) {
        for (int b = 0; b < 4; ++b) {
            const double at = (bar * 4 + b) * beat;
            AddNote(samples, rate, at, beat * 0.9, NoteFrequency(roots[bar]), 0.22f, true);
        }
        for (int eighth = 0; eighth < 8; ++eighth) {
            const double at = (bar * 4) * beat + eighth * beat / 2.0;
            const int step = eighth % 4 == 3 ? 1 : eighth % 3;
            AddNote(samples, rate, at, beat / 2.0 * 0.8,
                    NoteFrequency(chordRoots[bar] + chords[bar][step] - 12), 0.12f, false);
        }
    }
    // No fade: every note ends inside the loop, so the last sample is already near silence and
    // the loop joins cleanly.
    return samples;
}

std::vector<float> Explosion(int rate) {
    std::vector<float> samples = Silence(1.2, rate);
    Noise noise(0x5EED1u);
    float low = 0.0f;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // A one-pole low-pass whose cut-off falls as the blast dies away.
        const float cutoff = static_cast<float>(0.25 * std::exp(-2.0 * t) + 0.02);
        low += cutoff * (noise.Next() - low);
        const double rumble = 0.4 * std::sin(TwoPi * 55.0 * t) * std::exp(-4.0 * t);
        samples[i] = static_cast<float>((1.6 * low + rumble) * std::exp(-3.0 * t));
    }
    Fade(samples, rate, 0.002);
    return samples;
}

std::vector<float> Pickup(int rate) {
    std::vector<float> samples = Silence(0.25, rate);
    AddNote(samples, rate, 0.0, 0.09, NoteFrequency(14), 0.35f, false);   // B5
    AddNote(samples, rate, 0.08, 0.17, NoteFrequency(19), 0.35f, false);  // E6
    Fade(samples, rate);
    return samples;
}

std::vector<float> Click(int rate) {
    std::vector<float> samples = Silence(0.04, rate);
    Noise noise(0xC11Cu);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double tone = std::sin(TwoPi * 1800.0 * t) + 0.3 * noise.Next();
        samples[i] = static_cast<float>(0.4 * tone * std::exp(-120.0 * t));
    }
    Fade(samples, rate, 0.001);
    return samples;
}

std::vector<float> Boost(int rate) {
    std::vector<float> samples = Silence(0.8, rate);
    Noise noise(0xB0057u);
    double phase = 0.0;
    float band = 0.0f;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double frequency = 180.0 + 900.0 * t;  // rises through the clip
        phase += TwoPi * frequency / rate;
        band += 0.15f * (noise.Next() - band);
        const double envelope = std::sin(3.14159265358979 * t / 0.8);
        samples[i] = static_cast<float>(envelope * (0.25 * std::sin(phase) + 0.35 * band));
    }
    Fade(samples, rate);
    return samples;
}

}  // namespace

const char* ClipSynth::Name(StandardClip clip) {
    switch (clip) {
        case StandardClip::CountdownTick:
            return "countdown-tick";
        case StandardClip::Start:
            return "start";
        case StandardClip::MusicLoop:
            return "music";
        case StandardClip::Explosion:
            return "explosion";
        case StandardClip::Pickup:
            return "pickup";
        case StandardClip::Click:
            return "click";
        case StandardClip::Boost:
            return "boost";
    }
    return "unknown";
}

AudioClipPtr ClipSynth::Make(StandardClip clip, int rate) {
    std::vector<float> samples;
    switch (clip) {
        case StandardClip::CountdownTick:
            samples = Beep(0.15, rate, 880.0, 25.0, 0.5f);
            break;
        case StandardClip::Start:
            samples = Beep(0.6, rate, 1320.0, 6.0, 0.5f);
            break;
        case StandardClip::MusicLoop:
            samples = Music(rate);
            break;
        case StandardClip::Explosion:
            samples = Explosion(rate);
            break;
        case StandardClip::Pickup:
            samples = Pickup(rate);
            break;
        case StandardClip::Click:
            samples = Click(rate);
            break;
        case StandardClip::Boost:
            samples = Boost(rate);
            break;
    }
    for (float& sample : samples)
        sample = std::clamp(sample, -1.0f, 1.0f);
    return std::make_shared<const AudioClip>(Name(clip), rate, std::move(samples));
}

}  // namespace starlane
