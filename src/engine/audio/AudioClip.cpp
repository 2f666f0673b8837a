#include "engine/audio/AudioClip.h"

#include <cassert>

namespace starlane {

AudioClip::AudioClip(std::string clipName, int rate, std::vector<float> pcm)
    : name(std::move(clipName)), sampleRate(rate), samples(std::move(pcm)) {
    assert(sampleRate > 0 && "AudioClip: the sample rate must be positive");
}

}  // namespace starlane
