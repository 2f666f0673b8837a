#include "app/SoundsCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/audio/WavFile.h"
#include "engine/storage/AtomicFile.h"
#include "game/art/GameClips.h"
#include "support/CommandLineFixture.h"

namespace starlane {
namespace {

class SoundsCommandTest : public testing::CommandLineFixture {};

// Every clip and the music come out as WAV files that read back at the game's lengths, loud
// enough to hear and with headroom below full scale (a sample at full scale has clipped).
TEST_F(SoundsCommandTest, WritesEveryClipAtItsLengthWithoutClipping) {
    const std::filesystem::path sounds = folder.Path() / "sounds";
    ASSERT_EQ(Run({"sounds", "--out", sounds.string(), "--rate", "22050"}), 0) << err.str();
    std::set<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(sounds)) written.insert(entry.path().filename());
    EXPECT_EQ(written.size(), std::size(GameClips::All));
    for (GameClip id : GameClips::All) {
        const std::string name = std::string(GameClips::Name(id)) + ".wav";
        SCOPED_TRACE(name);
        EXPECT_TRUE(written.count(name));
        std::string error;
        const auto bytes = AtomicFile::Read(sounds / name, &error);
        ASSERT_TRUE(bytes) << error;
        const std::optional<AudioClip> clip = WavFile::Decode(name, *bytes, error);
        ASSERT_TRUE(clip) << error;
        EXPECT_EQ(clip->SampleRate(), 22050);
        // The length the game plays it for, to the sample.
        EXPECT_EQ(clip->SampleCount(), GameClips::Make(id, 22050)->SampleCount());
        float peak = 0.0f;
        for (float s : clip->Samples()) peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.1f) << "audible";
        EXPECT_LT(peak, 0.95f) << "headroom below full scale";
    }
}

TEST_F(SoundsCommandTest, AFolderThatCannotBeMadeIsAnError) {
    const std::filesystem::path file = folder.Path() / "plain";
    ASSERT_TRUE(AtomicFile::Write(file, "x", false).empty());
    EXPECT_EQ(Run({"sounds", "--out", (file / "sub").string()}), 1);
    EXPECT_NE(err.str().find("starlane sounds: cannot make the folder"), std::string::npos) << err.str();
}

}  // namespace
}  // namespace starlane
