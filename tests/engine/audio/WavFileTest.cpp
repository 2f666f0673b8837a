/*
 * Checks WavFile by encoding a clip, decoding it again and comparing, then by damaging a good file
 * one field at a time. Decode returns an empty optional for input it refuses and puts the reason
 * in the error string, led by the file's name.
 */
#include "engine/audio/WavFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace starlane {
namespace {

// Encode gives a string while Decode takes unsigned bytes, so the tests convert between them here.
std::vector<unsigned char> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

TEST(WavFileTest, ClipsComeBackWithTheirRateLengthAndSamples) {
    const AudioClip clip("tone", 22050, {0.0f, 0.5f, -0.5f, 0.999f, -1.0f, 0.25f, 0.0f});
    const std::string bytes = WavFile::Encode(clip);
    // The header takes 44 bytes and each 16-bit sample 2, so 7 samples give 58.
    ASSERT_EQ(bytes.size(), 44u + 2 * clip.Samples().size());
    std::string error;
    const std::optional<AudioClip> back = WavFile::Decode("tone.wav", Bytes(bytes), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->SampleRate(), 22050);
    ASSERT_EQ(back->SampleCount(), clip.SampleCount());
    // Storing a sample in 16 bits rounds it, so it may come back up to one step of 1/32768 off.
    for (int i = 0; i < clip.SampleCount(); ++i) EXPECT_NEAR(back->Samples()[i], clip.Samples()[i], 1.0 / 32768) << i;
}

TEST(WavFileTest, AnythingButA16BitMonoPcmFileIsRefusedWithTheReason) {
    const std::string good = WavFile::Encode(AudioClip("x", 8000, {0.1f, 0.2f}));
    const auto patched = [&good](std::size_t at, char value) {
        std::string bytes = good;
        bytes[at] = value;
        return bytes;
    };
    // Offsets follow the WAV header: channels at 22, sample rate at 24, bits per sample at 34,
    // data tag at 36. Numbers are little-endian, so patching the first byte is enough for small
    // values. The good file holds 2 samples, 4 bytes of data; cutting 2 bytes leaves the header's
    // claim larger than the file.
    const struct {
        const char* what;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"empty", "", "not a WAV file"},
        {"short header", good.substr(0, 30), "not a WAV file"},
        {"not RIFF", patched(0, 'X'), "not a WAV file"},
        {"stereo", patched(22, 2), "16-bit PCM mono"},
        {"8 bits", patched(34, 8), "16-bit PCM mono"},
        {"rate 0", std::string(good).replace(24, 4, std::string(4, '\0')), "sample rate 0"},
        {"no data tag", patched(36, 'x'), "no data block"},
        {"data past the end", good.substr(0, good.size() - 2), "claims 4 bytes, the file has 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(WavFile::Decode("in.wav", Bytes(c.bytes), error));
        EXPECT_NE(error.find("in.wav: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace starlane
