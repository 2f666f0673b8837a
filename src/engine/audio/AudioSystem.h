// The world's sound: the listener's global pause and volume, the shared clips, and the mixer that
// plays every enabled AudioSource on the SDL sound device.
//
// Once a frame (in the Draw phase, after the game's hooks had their say) the mixer renders the
// sources: with a device, as much as keeps about DeviceLatencySeconds queued on it; without one,
// exactly the frame's real (unscaled) time, advancing the sources without mixing samples nobody
// would hear. Both go through the same code, so a machine without a sound device (CI, a server)
// behaves like one with it: sources advance, one-shot clips end, IsPlaying() turns false on time.
//
// The device is opened only on request (OpenDevice(), by the app when it shows a window); a
// failure is an info line on the log and the world stays silent. SDL's queue is fed from the main
// thread, so sources are never touched from SDL's audio thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Ref.h"
#include "engine/scene/WorldSystem.h"

namespace starlane {

class AudioSource;

class AudioSystem final : public WorldSystem {
public:
    /// The mixer's rate; SDL converts when the device wants another.
    static constexpr int OutputSampleRate = 44100;
    /// How much sound is kept queued on the device ahead of time.
    static constexpr double DeviceLatencySeconds = 0.08;

    explicit AudioSystem(World& owner) : WorldSystem(owner) {}
    ~AudioSystem() override;

    /// Renders this frame's sound.
    void Draw() override;

    // The listener.
    /// Whether every source is paused (they keep their place and resume on unpause).
    bool IsPaused() const { return paused; }
    void SetPaused(bool pause) { paused = pause; }
    /// Loudness of everything, in [0, 1].
    float GetVolume() const { return volume; }
    void SetVolume(float value);

    /// The clip of this name: made by `make` at OutputSampleRate on the first request and shared
    /// after that (later requests do not call `make`). With a device open, a lazy clip's samples
    /// are made here (and OpenDevice() makes those of the clips asked for before), so no frame
    /// waits for synthesis; without one they are made only if something reads them.
    AudioClipPtr Clip(const std::string& name, const std::function<AudioClipPtr(int sampleRate)>& make);

    // The device.
    /// Opens the default sound device; false (and an info line) when there is none.
    bool OpenDevice();
    bool HasDevice() const { return device != 0; }
    void CloseDevice();

    /// Called by AudioSource when it is enabled and disabled.
    void Register(AudioSource& source);
    void Unregister(AudioSource& source);

    /// Mixes `frames` samples of every source into `out` (overwritten, mono, clamped to
    /// [-1, 1]) and advances the sources; with `out` null the sources only advance. Nothing
    /// moves while paused (the output is silence).
    void Mix(float* out, int frames);
    /// Samples mixed since the world started.
    std::int64_t MixedFrames() const { return mixedFrames; }

private:
    std::vector<Ref<AudioSource>> sources;
    std::unordered_map<std::string, AudioClipPtr> clips;
    std::vector<float> scratch;
    double pendingFrames = 0.0;
    std::int64_t mixedFrames = 0;
    bool paused = false;
    float volume = 1.0f;
    std::uint32_t device = 0;
};

}  // namespace starlane
