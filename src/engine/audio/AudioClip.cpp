/*
 * Builds clips from finished samples or from a maker that runs on the first Samples() call, with
 * the rate and count fixed at construction either way.
 */
#include "engine/audio/AudioClip.h"

#include <cassert>

namespace starlane {

// sampleCount is declared before samples, so pcm.size() is read before pcm is moved from.
AudioClip::AudioClip(std::string clipName, int rate, std::vector<float> pcm)
    : name(std::move(clipName)), sampleRate(rate), sampleCount(static_cast<int>(pcm.size())), samples(std::move(pcm)) {
    assert(sampleRate > 0 && "AudioClip: the sample rate must be positive");
}

AudioClip::AudioClip(std::string clipName, int rate, int count, Maker make)
    : name(std::move(clipName)), sampleRate(rate), sampleCount(count), pending(std::make_unique<Pending>()) {
    assert(sampleRate > 0 && "AudioClip: the sample rate must be positive");
    assert(sampleCount >= 0 && make && "AudioClip: a lazy clip needs a sample count and a maker");
    pending->make = std::move(make);
}

const std::vector<float>& AudioClip::Samples() const {
    if (pending) {
        // If the maker throws, call_once leaves the flag unset and the next caller tries again.
        std::call_once(pending->once, [this] {
            samples = pending->make();
            assert(static_cast<int>(samples.size()) == sampleCount &&
                   "AudioClip: the maker must return exactly the clip's sample count");
            samples.resize(static_cast<std::size_t>(sampleCount));  // the length the mixer was told
            pending->make = nullptr;
            // Set last, with release order, so a thread that sees HasSamples() true also sees the
            // finished samples.
            pending->made.store(true, std::memory_order_release);
        });
    }
    return samples;
}

}  // namespace starlane
