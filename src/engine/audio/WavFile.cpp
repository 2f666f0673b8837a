/*
 * Converts clips to and from 16-bit mono PCM WAV data in memory, using one fixed layout of a
 * 44-byte header followed by the samples. Encode() writes the fields in order through the Put
 * helpers. Decode() checks the header at the same offsets before it reads any sample, and on
 * failure returns nothing and puts the reason in error. Both scale by FullScale, so decoded
 * samples encode back to the same 16-bit values.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace starlane {

namespace {

constexpr int HeaderBytes = 44;
constexpr float FullScale = 32768.0f;  // one step of a sample is 1 / FullScale

// Writes the low byte first, as WAV requires, whatever the byte order of the machine.
void PutU16(std::string& out, std::uint32_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void PutU32(std::string& out, std::uint32_t value) {
    PutU16(out, value & 0xFFFF);
    PutU16(out, value >> 16);
}

// Does no bounds check: callers must have made sure that at + 1 lies inside the buffer.
std::uint32_t U16(const std::vector<unsigned char>& b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8;
}

std::uint32_t U32(const std::vector<unsigned char>& b, std::size_t at) { return U16(b, at) | U16(b, at + 2) << 16; }

bool Tag(const std::vector<unsigned char>& b, std::size_t at, const char* tag) {
    return std::equal(tag, tag + 4, b.begin() + static_cast<std::ptrdiff_t>(at));
}

}  // namespace

std::string WavFile::Encode(const AudioClip& clip) {
    const auto rate = static_cast<std::uint32_t>(clip.SampleRate());
    const auto dataBytes = static_cast<std::uint32_t>(clip.Samples().size() * 2);
    std::string out;
    out.reserve(HeaderBytes + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out its own tag and size field, 8 bytes, so it is the 44-byte header
    // less 8 plus the data.
    PutU32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    PutU32(out, 16);        // size of the format block
    PutU16(out, 1);         // PCM
    PutU16(out, 1);         // mono
    PutU32(out, rate);      // samples per second
    PutU32(out, rate * 2);  // bytes per second
    PutU16(out, 2);         // bytes per frame
    PutU16(out, 16);        // bits per sample
    out += "data";
    PutU32(out, dataBytes);
    for (float sample : clip.Samples()) {
        // 1.0 scales to 32768, one more than 16 bits can hold, and is clamped to 32767; -1.0 fits
        // exactly as -32768.
        const long value = std::clamp(std::lround(sample * FullScale), -32768L, 32767L);
        PutU16(out, static_cast<std::uint32_t>(static_cast<std::uint16_t>(static_cast<std::int16_t>(value))));
    }
    return out;
}

std::optional<AudioClip> WavFile::Decode(const std::string& name, const std::vector<unsigned char>& bytes,
                                         std::string& error) {
    // The size test comes first, so the tag checks and every header read below stay inside the
    // buffer.
    if (bytes.size() < HeaderBytes || !Tag(bytes, 0, "RIFF") || !Tag(bytes, 8, "WAVE") || !Tag(bytes, 12, "fmt ")) {
        error = name + ": not a WAV file (no RIFF/WAVE header)";
        return std::nullopt;
    }
    if (U32(bytes, 16) != 16 || U16(bytes, 20) != 1 || U16(bytes, 22) != 1 || U16(bytes, 34) != 16) {
        error = name + ": only 16-bit PCM mono WAV files are read";
        return std::nullopt;
    }
    const std::uint32_t rate = U32(bytes, 24);
    // Zero would break the clip's rule of a positive rate, and the upper bound keeps the later
    // cast to int in range.
    if (rate == 0 || rate > 1'000'000) {
        error = name + ": sample rate " + std::to_string(rate) + " out of range";
        return std::nullopt;
    }
    // The data block must follow the 16-byte format block directly; a file with another block in
    // between is refused.
    if (!Tag(bytes, 36, "data")) {
        error = name + ": no data block at byte 36";
        return std::nullopt;
    }
    const std::uint32_t dataBytes = U32(bytes, 40);
    // The subtraction cannot wrap, as at least 44 bytes are known to be there. An odd size would
    // split a sample; bytes after the data block are ignored.
    if (dataBytes % 2 != 0 || dataBytes > bytes.size() - HeaderBytes) {
        error = name + ": the data block claims " + std::to_string(dataBytes) + " bytes, the file has " +
                std::to_string(bytes.size() - HeaderBytes);
        return std::nullopt;
    }
    std::vector<float> samples(dataBytes / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Going through int16_t restores the sign: 0xFFFF becomes -1, not 65535.
        const auto value = static_cast<std::int16_t>(static_cast<std::uint16_t>(U16(bytes, HeaderBytes + 2 * i)));
        samples[i] = static_cast<float>(value) / FullScale;
    }
    return AudioClip(name, static_cast<int>(rate), std::move(samples));
}

}  // namespace starlane
