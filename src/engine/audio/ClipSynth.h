// Sound clips made in code, so a game ships no sound files: silence to write into, decaying
// beeps, notes of a soft tone, a deterministic noise source and fades, at one sample rate.
//
// Use: ClipSynth synth(44100); std::vector<float> s = synth.Silence(0.25);
//      synth.AddNote(s, 0.0, 0.1, ClipSynth::NoteFrequency(12), 0.3f, false); synth.Fade(s);
//      AudioClipPtr clip = synth.Clip("chime", std::move(s));
// or lazily, synthesised only when something first reads the samples:
//      AudioClipPtr clip = synth.LazyClip("chime", 0.25, [](const ClipSynth& s) { return MakeChime(s); });
// Everything is deterministic (noise comes from fixed seeds), so a clip is the same every time.
// Trap: a clip that loops must end at silence by itself; Fade() is for one-shot clips.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace starlane {

class ClipSynth {
public:
    static constexpr double TwoPi = 6.283185307179586;

    /// A small deterministic noise source (xorshift32), values in [-1, 1].
    class Noise {
    public:
        /// Equal seeds give equal sequences; 0 is taken as 1.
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

    /// A synthesiser at `sampleRate` (samples per second, > 0).
    explicit ClipSynth(int sampleRate);

    int SampleRate() const { return rate; }
    /// Whole samples in `seconds` (rounded to nearest), the length Silence() gives.
    int SampleCount(double seconds) const;
    /// `seconds` of silence, rounded to whole samples.
    std::vector<float> Silence(double seconds) const;
    /// Short linear ramps of `seconds` at both ends (at most half the clip each), so the clip
    /// starts and stops at zero.
    void Fade(std::vector<float>& samples, double seconds = 0.004) const;
    /// `seconds` of a beep: the frequency (unit: Hz) with its octave at 0.3, at `level`, decaying
    /// by exp(-decayPerSecond * t), faded at both ends.
    std::vector<float> Beep(double seconds, double frequency, double decayPerSecond, float level) const;
    /// Adds a note from `start` for `length` (unit: s) into `samples`: a 10 ms attack, an
    /// exponential decay and a 10 ms release, all inside the note; `bright` adds the third and
    /// fifth harmonics (a soft square). Samples past the end are not written.
    void AddNote(std::vector<float>& samples, double start, double length, double frequency, float level,
                 bool bright) const;
    /// Frequency of the note this many semitones above A4 (440 Hz; negative goes below).
    static double NoteFrequency(int semitonesFromA4);
    /// The samples as a clip of this name at the synthesiser's rate, each clamped to [-1, 1].
    AudioClipPtr Clip(std::string name, std::vector<float> samples) const;
    /// A lazy clip of `seconds` (SampleCount(seconds) samples): `make` runs with a synthesiser at
    /// this rate on the first read of its samples, and they are clamped as Clip() clamps. `make`
    /// must start from Silence(seconds) (or give as many samples) and may run on any thread.
    AudioClipPtr LazyClip(std::string name, double seconds,
                          std::function<std::vector<float>(const ClipSynth& synth)> make) const;

private:
    int rate;
};

}  // namespace starlane
