// A sound: mono PCM samples in [-1, 1] at a sample rate. Immutable once made, so sources share
// one clip through a shared pointer.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace starlane {

class AudioClip {
public:
    AudioClip(std::string name, int sampleRate, std::vector<float> samples);

    const std::string& Name() const { return name; }
    /// Samples per second (> 0).
    int SampleRate() const { return sampleRate; }
    const std::vector<float>& Samples() const { return samples; }
    /// Number of samples.
    int SampleCount() const { return static_cast<int>(samples.size()); }
    /// Length in seconds.
    double LengthSeconds() const { return static_cast<double>(samples.size()) / sampleRate; }

private:
    std::string name;
    int sampleRate;
    std::vector<float> samples;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace starlane
