// Clips as WAV files: 16-bit PCM, mono, at the clip's sample rate, so a sound can be heard or
// checked with any audio tool. Reading accepts exactly that form back and nothing else.
//
// Trap: a sample at full scale (|s| >= 1) is written as the largest 16-bit value, so a clip that
// reaches full scale has clipped; checking the peak after reading tells.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace starlane {

class WavFile {
public:
    /// The clip as the bytes of a WAV file (44-byte header, then little-endian 16-bit samples).
    static std::string Encode(const AudioClip& clip);
    /// The samples of a 16-bit PCM mono WAV file, scaled to [-1, 1); nullopt with `error` set
    /// when the bytes are not one (another format, a short or damaged header, missing data).
    static std::optional<AudioClip> Decode(const std::string& name, const std::vector<unsigned char>& bytes,
                                           std::string& error);
};

}  // namespace starlane
