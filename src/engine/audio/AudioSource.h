// A sound player on a scene object: one clip that plays once or loops, plus any number of
// one-shot sounds laid over it.
//
// The world's AudioSystem mixes every enabled source once a frame (on a sound device, or
// silently on a machine without one: the sources advance all the same, so IsPlaying() turns false
// when a clip that does not loop is over). Disabling the component or its object stops it; with
// playOnAwake it starts its clip each time it is enabled. While the listener is paused
// (AudioSystem::SetPaused) nothing advances, and IsPlaying() stays true.
#pragma once

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace starlane {

class AudioSource final : public Component {
public:
    AudioSource() = default;
    explicit AudioSource(AudioClipPtr sound) : clip(std::move(sound)) {}

    void OnEnable() override;
    void OnDisable() override;

    /// The clip Play() plays; may be null.
    const AudioClipPtr& GetClip() const { return clip; }
    void SetClip(AudioClipPtr sound) { clip = std::move(sound); }
    /// Plays the clip from its start (restarts it when playing); nothing without a clip or while
    /// the component is not active and enabled.
    void Play();
    /// Stops the clip and every one-shot sound.
    void Stop();
    /// Plays a clip once over whatever plays, at volume x volumeScale; the clip is not changed.
    void PlayOneShot(AudioClipPtr sound, float volumeScale = 1.0f);
    /// Whether the clip or a one-shot sound is playing.
    bool IsPlaying() const { return playing || !oneShots.empty(); }
    /// Seconds into the clip.
    double Time() const;

    /// Loudness in [0, 1].
    float GetVolume() const { return volume; }
    void SetVolume(float value) { volume = Math::Clamp01(value); }
    /// Whether the clip starts again at its end.
    bool loop = false;
    /// Whether the clip starts each time the source is enabled.
    bool playOnAwake = false;

    /// Adds `frames` samples at `outputRate` into `out`, times `gain`, and advances (called by
    /// AudioSystem). `out` may be null to advance without mixing.
    void MixInto(float* out, int frames, int outputRate, float gain);

private:
    struct Voice {
        AudioClipPtr clip;
        double position;  // in clip samples
        float volume;
    };
    // Mixes one voice; false when it has reached its end and does not loop.
    // Advances one voice as MixVoice would, without reading its samples.
    static bool AdvanceVoice(Voice& voice, bool loops, int frames, double step, double length);
    static bool MixVoice(Voice& voice, bool loops, float* out, int frames, int outputRate, float gain);

    AudioClipPtr clip;
    float volume = 1.0f;
    bool playing = false;
    double position = 0.0;
    std::vector<Voice> oneShots;
};

}  // namespace starlane
