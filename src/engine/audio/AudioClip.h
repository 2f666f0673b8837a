// A sound: mono PCM samples in [-1, 1] at a sample rate. Immutable once made, so sources share
// one clip through a shared pointer, from any thread.
//
// A clip is either made with its samples or made lazily: with its sample count and a maker that
// synthesises the samples on the first call of Samples() (the mixer playing it to a device, an
// export). Name, rate, count and length never need the samples, so a world that plays nothing
// aloud (a headless race, a training worker) synthesises nothing.
// Trap: a lazy clip's maker must return exactly `sampleCount` samples, the same every call.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace starlane {

class AudioClip {
public:
    /// Makes the samples of a lazy clip.
    using Maker = std::function<std::vector<float>()>;

    AudioClip(std::string name, int sampleRate, std::vector<float> samples);
    /// A lazy clip of `sampleCount` (>= 0) samples: `make` runs once, on the first Samples().
    AudioClip(std::string name, int sampleRate, int sampleCount, Maker make);

    const std::string& Name() const { return name; }
    /// Samples per second (> 0).
    int SampleRate() const { return sampleRate; }
    /// The samples; a lazy clip makes them on the first call (safe from any thread: a second
    /// caller waits for the first).
    const std::vector<float>& Samples() const;
    /// Whether the samples exist yet (always for a clip made with them).
    bool HasSamples() const { return !pending || pending->made.load(std::memory_order_acquire); }
    /// Number of samples.
    int SampleCount() const { return sampleCount; }
    /// Length in seconds.
    double LengthSeconds() const { return static_cast<double>(sampleCount) / sampleRate; }

private:
    struct Pending {
        std::once_flag once;
        std::atomic<bool> made{false};
        Maker make;
    };

    std::string name;
    int sampleRate;
    int sampleCount;
    // Written once, by the maker inside `pending->once`; read only after that.
    mutable std::vector<float> samples;
    std::unique_ptr<Pending> pending;  // null for a clip made with its samples
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace starlane
