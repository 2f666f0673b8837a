/*
 * Plays one main clip and a list of one-shots by stepping a fractional position through each
 * clip's samples. Play() and PlayOneShot() only set up state; sound and movement come from
 * MixInto(), which hands each voice to MixVoice() and drops those that report their end. With no
 * output buffer, AdvanceVoice() moves the position by the same arithmetic, so a silent run ends
 * its sounds on the same frame as an audible one.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/scene/World.h"

namespace starlane {

void AudioSource::OnEnable() {
    GetWorld().GetSystem<AudioSystem>().Register(*this);
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
    if (AudioSystem* system = GetWorld().FindSystem<AudioSystem>()) system->Unregister(*this);
}

void AudioSource::Play() {
    if (!clip || !IsActiveAndEnabled()) return;
    playing = true;
    position = 0.0;
}

void AudioSource::Stop() {
    playing = false;
    position = 0.0;
    oneShots.clear();
}

void AudioSource::PlayOneShot(AudioClipPtr sound, float volumeScale) {
    if (!sound || !IsActiveAndEnabled()) return;
    oneShots.push_back({std::move(sound), 0.0, Math::Clamp01(volumeScale)});
}

double AudioSource::Time() const { return clip && playing ? position / clip->SampleRate() : 0.0; }

bool AudioSource::AdvanceVoice(Voice& voice, bool loops, int frames, double step, double length) {
    // Repeated addition of a fractional step rounds a little each time, so the additions are
    // replayed one by one instead of being replaced by a single multiplication, which could land
    // elsewhere than MixVoice does.
    if (step != 1.0) {
        for (int i = 0; i < frames; ++i) {
            if (voice.position >= length) {
                if (!loops) return false;
                voice.position = std::fmod(voice.position, length);
            }
            voice.position += step;
        }
        return loops || voice.position < length;
    }
    // One sample a frame: whole steps add exactly, so this lands where the steps would, wrapping
    // into (0, length] as they do.
    const double end = voice.position + frames;
    if (!loops) {
        voice.position = end;
        return end < length;
    }
    // With length 100, position 90 and 30 frames, end is 120 and wraps to 20. An end of 200 gives
    // 0, which becomes 100, because the stepping loop wraps only when the next frame begins.
    voice.position = end > length ? std::fmod(end, length) : end;
    if (voice.position == 0.0) voice.position = length;
    return true;
}

bool AudioSource::MixVoice(Voice& voice, bool loops, float* out, int frames, int outputRate, float gain) {
    const double length = static_cast<double>(voice.clip->SampleCount());
    // An empty clip ends at once even when looping; fmod by a zero length would turn the position
    // into NaN.
    if (length == 0.0) return false;
    // Clip samples per output frame: a 22050 Hz clip at 44100 Hz output steps by 0.5, so every
    // second frame falls halfway between two samples.
    const double step = static_cast<double>(voice.clip->SampleRate()) / outputRate;
    if (!out) {
        // Advancing only: the same steps as the loop below, without touching (or making) the
        // samples.
        return AdvanceVoice(voice, loops, frames, step, length);
    }
    const std::vector<float>& samples = voice.clip->Samples();
    const float level = gain * voice.volume;
    for (int i = 0; i < frames; ++i) {
        if (voice.position >= length) {
            if (!loops) return false;
            voice.position = std::fmod(voice.position, length);
        }
        // Linear interpolation between neighbours (exact when the rates match).
        const std::size_t at = static_cast<std::size_t>(voice.position);
        const float frac = static_cast<float>(voice.position - static_cast<double>(at));
        // The last sample has no right neighbour: a loop blends towards its first sample so the
        // seam is smooth, and a single play blends towards silence.
        const float next = at + 1 < samples.size() ? samples[at + 1] : (loops ? samples[0] : 0.0f);
        out[i] += level * (samples[at] + (next - samples[at]) * frac);
        voice.position += step;
    }
    // Reports the end in the call that consumes the last sample, so IsPlaying() turns false
    // without waiting for another mix.
    if (voice.position >= length && !loops) return false;
    return true;
}

void AudioSource::MixInto(float* out, int frames, int outputRate, float gain) {
    if (frames <= 0) return;
    if (playing && clip) {
        Voice main{clip, position, volume};
        playing = MixVoice(main, loop, out, frames, outputRate, gain);
        position = playing ? main.position : 0.0;
    } else {
        playing = false;
    }
    for (std::size_t i = 0; i < oneShots.size();) {
        Voice& voice = oneShots[i];
        const float baseVolume = voice.volume;
        // The source's current volume is applied for this call only and then taken off again.
        // Volume changes thus reach sounds already playing, and the factor does not compound: 0.5
        // x 0.5 stays 0.25 on each mix.
        voice.volume = baseVolume * volume;
        const bool goesOn = MixVoice(voice, false, out, frames, outputRate, gain);
        voice.volume = baseVolume;
        if (goesOn) {
            ++i;
        } else {
            // Erasing moves the next voice into slot i, so i stays put.
            oneShots.erase(oneShots.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

}  // namespace starlane
