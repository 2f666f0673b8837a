/*
 * Synthesises the game's sounds as sample buffers and wraps them as audio clips. A table gives
 * each clip its name and length, and Synthesise picks the recipe that fills a buffer of that
 * length. Make runs the recipe at once, MakeLazy leaves it to the first read, and Shared passes
 * the lazy clip through the audio system and the process-wide cache. The noise generators start
 * from fixed seeds, so a clip comes out the same each time at a given rate. The one piece of
 * mutable state kept here is an atomic counter.
 */
#include "game/art/GameClips.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipCache.h"
#include "engine/audio/ClipSynth.h"

namespace starlane {

namespace {

constexpr double TwoPi = ClipSynth::TwoPi;

std::vector<float> Music(const ClipSynth& synth) {
    // Four bars of 4/4 at 120 beats per minute: A minor, F, C, G; a bass note per beat and an
    // arpeggio in eighths.
    const double beat = 0.5;
    // The table's 8 s must equal 4 bars x 4 beats x 0.5 s; a different tempo or number of bars
    // needs a new length there.
    std::vector<float> samples = synth.Silence(GameClips::Seconds(GameClip::MusicLoop));
    const int roots[4] = {-24, -28, -33, -26};                              // A2, F2, C2, G2
    const int chords[4][3] = {{0, 3, 7}, {0, 4, 7}, {0, 4, 7}, {0, 4, 7}};  // minor, then majors
    // The same progression as the bass roots, but placed near A4. The bass and chord tables are
    // both indexed by bar and must change together.
    const int chordRoots[4] = {0, -4, 3, -2};                               // A4, F4, C5, G4 in semitones
    for (int bar = 0; bar < 4; ++bar) {
        for (int b = 0; b < 4; ++b) {
            const double at = (bar * 4 + b) * beat;
            // Sounds for 0.45 s of the 0.5 s beat, so repeated bass notes stay separate. The last
            // one starts at 7.5 s and ends at 7.95 s.
            synth.AddNote(samples, at, beat * 0.9, ClipSynth::NoteFrequency(roots[bar]), 0.22f, true);
        }
        for (int eighth = 0; eighth < 8; ++eighth) {
            const double at = (bar * 4) * beat + eighth * beat / 2.0;
            // Picks the chord tone for each eighth. Over a bar the steps are 0, 1, 2, 1, 1, 2, 0,
            // 1.
            const int step = eighth % 4 == 3 ? 1 : eighth % 3;
            // The -12 drops the arpeggio by an octave. In the third bar the first three notes are
            // 3 + 0 - 12 = -9, then -5 and -2, which is C4, E4, G4.
            synth.AddNote(samples, at, beat / 2.0 * 0.8,
                          ClipSynth::NoteFrequency(chordRoots[bar] + chords[bar][step] - 12), 0.12f, false);
        }
    }
    // No fade: every note ends inside the loop, so the last sample is already near silence and
    // the loop joins cleanly.
    return samples;
}

std::vector<float> Explosion(const ClipSynth& synth) {
    const int rate = synth.SampleRate();
    std::vector<float> samples = synth.Silence(GameClips::Seconds(GameClip::Explosion));
    // A fixed seed makes each synthesis draw the same noise, which keeps the clip deterministic.
    ClipSynth::Noise noise(0x5EED1u);
    float low = 0.0f;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // A one-pole low-pass whose cut-off falls as the blast dies away.
        const float cutoff = static_cast<float>(0.25 * std::exp(-2.0 * t) + 0.02);
        // Moves `low` a fraction of the way to the new noise value. The fraction falls from 0.27
        // at the start to about 0.04 at 1.2 s, so the noise grows duller as it fades.
        low += cutoff * (noise.Next() - low);
        const double rumble = 0.4 * std::sin(TwoPi * 55.0 * t) * std::exp(-4.0 * t);
        // The outer decay also applies to the rumble, which therefore falls as exp(-7t) in total
        // and leaves the tail to the noise.
        samples[i] = static_cast<float>((1.6 * low + rumble) * std::exp(-3.0 * t));
    }
    // The noise's loudest moment depends on the draw: scaled to a fixed peak, the blast is as
    // loud as it can be and never clips.
    float peak = 0.0f;
    for (float sample : samples) peak = std::max(peak, std::abs(sample));
    // Skips the division for a buffer that is empty or silent. Otherwise a peak of 1.4, for
    // example, halves every sample.
    if (peak > 0.0f)
        for (float& sample : samples) sample *= 0.7f / peak;
    // The decay alone still leaves about 3 % of the level at 1.2 s, so the end needs a fade to
    // reach silence.
    synth.Fade(samples, 0.002);
    return samples;
}

std::vector<float> Pickup(const ClipSynth& synth) {
    std::vector<float> samples = synth.Silence(GameClips::Seconds(GameClip::Pickup));
    synth.AddNote(samples, 0.0, 0.09, ClipSynth::NoteFrequency(14), 0.35f, false);   // B5
    // Starts 0.01 s before the first note ends, so the two run together, and ends exactly at the
    // clip's 0.25 s.
    synth.AddNote(samples, 0.08, 0.17, ClipSynth::NoteFrequency(19), 0.35f, false);  // E6
    synth.Fade(samples);
    return samples;
}

std::vector<float> Click(const ClipSynth& synth) {
    const int rate = synth.SampleRate();
    std::vector<float> samples = synth.Silence(GameClips::Seconds(GameClip::Click));
    ClipSynth::Noise noise(0xC11Cu);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double tone = std::sin(TwoPi * 1800.0 * t) + 0.3 * noise.Next();
        // Falls to 30 % after 0.01 s and to under 1 % by the clip's end at 0.04 s.
        samples[i] = static_cast<float>(0.4 * tone * std::exp(-120.0 * t));
    }
    synth.Fade(samples, 0.001);
    return samples;
}

std::vector<float> Boost(const ClipSynth& synth) {
    const int rate = synth.SampleRate();
    std::vector<float> samples = synth.Silence(GameClips::Seconds(GameClip::Boost));
    ClipSynth::Noise noise(0xB0057u);
    double phase = 0.0;
    float band = 0.0f;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        const double frequency = 180.0 + 900.0 * t;  // rises through the clip
        // The phase is summed sample by sample because the frequency changes. Computing sin(TwoPi
        // * frequency * t) instead would sweep twice as fast and reach 1620 Hz rather than 900 Hz
        // at 0.8 s.
        phase += TwoPi * frequency / rate;
        band += 0.15f * (noise.Next() - band);
        // Half a sine over the clip: zero at both ends and loudest at 0.4 s. The 0.8 repeats the
        // clip's length in the table and must change with it.
        const double envelope = std::sin(3.14159265358979 * t / 0.8);
        samples[i] = static_cast<float>(envelope * (0.25 * std::sin(phase) + 0.35 * band));
    }
    synth.Fade(samples);
    return samples;
}

// Eight ticks in 0.2 s, each a short click ending at silence, so the loop joins cleanly.
std::vector<float> SlotSpin(const ClipSynth& synth) {
    const int rate = synth.SampleRate();
    std::vector<float> samples = synth.Silence(GameClips::Seconds(GameClip::SlotSpin));
    const std::size_t tick = samples.size() / 8;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Division rounds the tick length down, so a few samples can be left over; the cap gives
        // them to the last tick. With 8820 samples a tick is 1102, and samples 8816 to 8819 would
        // otherwise fall in a ninth tick.
        const std::size_t n = std::min<std::size_t>(i / tick, 7);
        // Time restarts with each tick, so its sine starts at zero and its decay at full level.
        const double t = static_cast<double>(i - n * tick) / rate;
        // Two pitches alternate. The even number of ticks keeps them alternating across the loop's
        // seam.
        const double pitch = n % 2 == 0 ? 2400.0 : 1900.0;
        samples[i] = static_cast<float>(0.25 * std::sin(TwoPi * pitch * t) * std::exp(-400.0 * t));
    }
    return samples;
}

std::vector<float> SlotResult(const ClipSynth& synth) {
    std::vector<float> samples = synth.Silence(GameClips::Seconds(GameClip::SlotResult));
    synth.AddNote(samples, 0.0, 0.12, ClipSynth::NoteFrequency(3), 0.3f, false);    // C5
    synth.AddNote(samples, 0.1, 0.12, ClipSynth::NoteFrequency(7), 0.3f, false);    // E5
    // Each note starts 0.02 s before the previous one ends. This one is the longest and ends at
    // 0.48 s, inside the 0.5 s clip.
    synth.AddNote(samples, 0.2, 0.28, ClipSynth::NoteFrequency(10), 0.35f, false);  // G5
    synth.Fade(samples);
    return samples;
}

std::vector<float> Launch(const ClipSynth& synth) {
    const int rate = synth.SampleRate();
    std::vector<float> samples = synth.Silence(GameClips::Seconds(GameClip::Launch));
    ClipSynth::Noise noise(0x1A0Cu);
    double phase = 0.0;
    float band = 0.0f;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // From 900 Hz down to 300 Hz at 0.4 s. A much longer clip would need a gentler slope, as
        // the frequency would reach zero at 0.6 s.
        phase += TwoPi * (900.0 - 1500.0 * t) / rate;  // falls through the clip
        // A larger step than in Boost lets more high frequencies through, which gives a sharper
        // hiss.
        band += 0.4f * (noise.Next() - band);
        samples[i] = static_cast<float>((0.2 * std::sin(phase) + 0.35 * band) * std::exp(-6.0 * t));
    }
    synth.Fade(samples);
    return samples;
}

std::vector<float> Fever(const ClipSynth& synth) {
    const int rate = synth.SampleRate();
    std::vector<float> samples = synth.Silence(GameClips::Seconds(GameClip::Fever));
    double phase = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        // The rise is quadratic, slow at first: 300 Hz at the start, 600 Hz at 0.5 s, 1500 Hz at 1
        // s.
        phase += TwoPi * (300.0 + 1200.0 * t * t) / rate;
        const double shimmer = 1.0 + 0.3 * std::sin(TwoPi * 12.0 * t);
        // Half a sine that fits only a clip of 1 s, the length given in the table.
        const double envelope = std::sin(3.14159265358979 * t);
        // The second sine adds the octave above. The sum stays below 0.3 x 1.3 x 1.4 = 0.55, so it
        // can't clip.
        samples[i] = static_cast<float>(0.3 * envelope * shimmer * (std::sin(phase) + 0.4 * std::sin(2.0 * phase)));
    }
    synth.Fade(samples);
    return samples;
}

}  // namespace

namespace {

// Each clip's name and length (unit: s), in the order of GameClip.
struct ClipInfo {
    GameClip clip;
    const char* name;
    double seconds;
};
constexpr ClipInfo Infos[] = {
    {GameClip::CountdownTick, "countdown-tick", 0.15},
    {GameClip::Start, "start", 0.6},
    {GameClip::MusicLoop, "music", 8.0},  // 16 beats at 120 per minute
    {GameClip::Explosion, "explosion", 1.2},
    {GameClip::Pickup, "pickup", 0.25},
    {GameClip::Click, "click", 0.04},
    {GameClip::Boost, "boost", 0.8},
    {GameClip::SlotSpin, "slot-spin", 0.2},
    {GameClip::SlotResult, "slot-result", 0.5},
    {GameClip::Launch, "launch", 0.4},
    {GameClip::Fever, "fever", 1.0},
};

// Looks a clip up by its enum value, so a row out of order would give the wrong name and length;
// the assert catches that in debug builds. A value outside the table, negative ones included
// because the cast makes them huge, gives null.
const ClipInfo* Info(GameClip clip) {
    const auto index = static_cast<std::size_t>(clip);
    if (index >= std::size(Infos)) return nullptr;
    assert(Infos[index].clip == clip && "GameClips: keep the table in the order of GameClip");
    return &Infos[index];
}

}  // namespace

const char* GameClips::Name(GameClip clip) {
    const ClipInfo* info = Info(clip);
    return info ? info->name : "unknown";
}

// Both the recipes and the lazy clips take their length from here, so the two agree. An unknown
// clip has length 0.
double GameClips::Seconds(GameClip clip) {
    const ClipInfo* info = Info(clip);
    return info ? info->seconds : 0.0;
}

namespace {

// Relaxed order is enough, since no other data is published through this count.
std::atomic<int> synthesised{0};

// The clip's samples, before they are clamped.
std::vector<float> Synthesise(const ClipSynth& synth, GameClip clip) {
    // Counts each call, including one for a value without a case below, which returns an empty
    // buffer.
    synthesised.fetch_add(1, std::memory_order_relaxed);
    std::vector<float> samples;
    switch (clip) {
        case GameClip::CountdownTick:
            samples = synth.Beep(GameClips::Seconds(GameClip::CountdownTick), 880.0, 25.0, 0.5f);
            break;
        case GameClip::Start:
            samples = synth.Beep(GameClips::Seconds(GameClip::Start), 1320.0, 6.0, 0.5f);
            break;
        case GameClip::MusicLoop:
            samples = Music(synth);
            break;
        case GameClip::Explosion:
            samples = Explosion(synth);
            break;
        case GameClip::Pickup:
            samples = Pickup(synth);
            break;
        case GameClip::Click:
            samples = Click(synth);
            break;
        case GameClip::Boost:
            samples = Boost(synth);
            break;
        case GameClip::SlotSpin:
            samples = SlotSpin(synth);
            break;
        case GameClip::SlotResult:
            samples = SlotResult(synth);
            break;
        case GameClip::Launch:
            samples = Launch(synth);
            break;
        case GameClip::Fever:
            samples = Fever(synth);
            break;
    }
    return samples;
}

}  // namespace

int GameClips::SynthesisedCount() { return synthesised.load(std::memory_order_relaxed); }

AudioClipPtr GameClips::Make(GameClip clip, int sampleRate) {
    const ClipSynth synth(sampleRate);
    return synth.Clip(Name(clip), Synthesise(synth, clip));
}

AudioClipPtr GameClips::MakeLazy(GameClip clip, int sampleRate) {
    // The lambda holds the clip by value and receives its synth as an argument, because the
    // temporary ClipSynth here is gone by the time of the first read.
    return ClipSynth(sampleRate).LazyClip(Name(clip), Seconds(clip), [clip](const ClipSynth& synth) {
        return Synthesise(synth, clip);
    });
}

AudioClipPtr GameClips::Shared(AudioSystem& audio, GameClip clip) {
    // One lazy clip per process: nothing is synthesised until a mixer plays it to a device, and
    // then once for every world.
    return audio.Clip(Name(clip), [clip](int sampleRate) {
        // Name and rate together pick the cache entry, so names in the table must stay distinct.
        // The inner lambda builds the lazy clip when the cache asks for one.
        return ClipCache::Process().Get(Name(clip), sampleRate, [clip](int rate) { return MakeLazy(clip, rate); });
    });
}

}  // namespace starlane
