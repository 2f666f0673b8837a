/*
 * Computes samples from formulas at one fixed rate and wraps them as clips. Callers start from a
 * silent buffer, add notes or other sound into it, fade its ends if wanted, and pass it to Clip();
 * LazyClip() stores the recipe and runs the same steps later. Levels may go beyond full scale
 * while sounds are being summed, since both routes clamp only when the finished samples become a
 * clip.
 */
#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <memory>
#include <utility>

namespace starlane {

namespace {

void ClampAll(std::vector<float>& samples) {
    for (float& sample : samples) sample = std::clamp(sample, -1.0f, 1.0f);
}

}  // namespace

ClipSynth::ClipSynth(int sampleRate) : rate(sampleRate) {
    assert(sampleRate > 0 && "Give the synthesiser a positive sample rate");
}

int ClipSynth::SampleCount(double seconds) const { return static_cast<int>(std::lround(seconds * rate)); }

std::vector<float> ClipSynth::Silence(double seconds) const {
    return std::vector<float>(static_cast<std::size_t>(SampleCount(seconds)), 0.0f);
}

void ClipSynth::Fade(std::vector<float>& samples, double seconds) const {
    // Half the clip is the cap, so the two ramps never overlap and no sample is scaled twice. At
    // 44100 Hz the default 0.004 s gives 176 samples. A ramp of 0 skips the loop, and with it the
    // division by zero.
    const std::size_t ramp = std::min(samples.size() / 2, static_cast<std::size_t>(seconds * rate));
    for (std::size_t i = 0; i < ramp; ++i) {
        const float gain = static_cast<float>(i) / static_cast<float>(ramp);
        samples[i] *= gain;
        samples[samples.size() - 1 - i] *= gain;
    }
}

std::vector<float> ClipSynth::Beep(double seconds, double frequency, double decayPerSecond, float level) const {
    std::vector<float> samples = Silence(seconds);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // The octave comes on top of the fundamental, so peaks can exceed level, though never 1.3
        // times it.
        const double tone = std::sin(TwoPi * frequency * t) + 0.3 * std::sin(TwoPi * 2.0 * frequency * t);
        samples[i] = static_cast<float>(level * tone * std::exp(-decayPerSecond * t));
    }
    Fade(samples);
    return samples;
}

void ClipSynth::AddNote(std::vector<float>& samples, double start, double length, double frequency, float level,
                        bool bright) const {
    const std::size_t first = static_cast<std::size_t>(start * rate);
    const std::size_t count = static_cast<std::size_t>(length * rate);
    const double attack = 0.01;
    // The second test cuts off a note that runs past the buffer; the buffer is never grown.
    for (std::size_t i = 0; i < count && first + i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // Attack, decay and release are multiplied. For a 0.1 s note at t = 0.005 that is 0.5 x
        // 0.86 x 1, about 0.43. The decay is scaled by length, so any note has fallen to about 5%
        // at its end, where the release takes it to zero. In notes under 0.02 s the two ramps
        // overlap and the peak stays lower.
        const double envelope =
            std::min(1.0, t / attack) * std::exp(-3.0 * t / length) * std::min(1.0, (length - t) / attack);
        const double phase = TwoPi * frequency * t;
        double tone = std::sin(phase);
        if (bright) tone += std::sin(3.0 * phase) / 3.0 + std::sin(5.0 * phase) / 5.0;
        // Added, not assigned, so overlapping notes form chords.
        samples[first + i] += static_cast<float>(level * envelope * tone);
    }
}

// Twelve semitones double the frequency: 12 gives 880 Hz and -12 gives 220 Hz.
double ClipSynth::NoteFrequency(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

AudioClipPtr ClipSynth::Clip(std::string name, std::vector<float> samples) const {
    ClampAll(samples);
    return std::make_shared<const AudioClip>(std::move(name), rate, std::move(samples));
}

AudioClipPtr ClipSynth::LazyClip(std::string name, double seconds,
                                 std::function<std::vector<float>(const ClipSynth& synth)> make) const {
    // Copied into the closure because the maker may run long after this synthesiser is gone;
    // capturing this would dangle.
    const ClipSynth synth = *this;
    return std::make_shared<const AudioClip>(std::move(name), rate, SampleCount(seconds),
                                             [synth, make = std::move(make)] {
                                                 std::vector<float> samples = make(synth);
                                                 ClampAll(samples);
                                                 return samples;
                                             });
}

}  // namespace starlane
