/*
 * Checks how the pictures of a sequence are named and that a rendered race sequence yields that
 * many distinct pictures. The naming is tested directly on SequencePath, and the rendering test
 * then uses the same function to find the files the command wrote. Rendering needs GL, so that
 * test skips itself on machines without it.
 */
#include "app/ScreenshotCommand.h"

#include <gtest/gtest.h>

#include "engine/render/Screenshot.h"
#include "game/core/SceneIndex.h"
#include "support/CommandLineFixture.h"
#include "support/PngFile.h"

namespace starlane {
namespace {

class ScreenshotCommandTest : public testing::CommandLineFixture {};

TEST(SequencePathTest, NumbersThePictureBeforeTheExtension) {
    EXPECT_EQ(SequencePath("race.png", 0), "race-000.png");
    EXPECT_EQ(SequencePath("out/race.png", 12), "out/race-012.png");
    // The dot here belongs to the folder, not to an extension, so the number goes at the very end.
    EXPECT_EQ(SequencePath("a.b/frame", 3), "a.b/frame-003");
}

// A sequence of a race under way: exactly the pictures asked for, each a moment later than the
// one before (the ships and the camera have moved).
TEST_F(ScreenshotCommandTest, ASequenceOfARaceIsNumberedPicturesThatMove) {
    const std::filesystem::path picture = folder.Path() / "race.png";
    const int status =
        Run({"screenshot", "--scene", std::to_string(SceneIndex::OfLevel(1)), "--race-seconds", "13", "--frames", "0",
             "--size", "54x96", "--sequence", "3", "--every", "15", "--out", picture.string()});
    // This has to come before the check of the status, or a machine without GL would fail instead
    // of skipping.
    if (status != 0 && err.str().find("GL") != std::string::npos) GTEST_SKIP() << "no GL here: " << err.str();
    ASSERT_EQ(status, 0) << err.str();
    // With a sequence the plain name is not used, and three pictures are numbered 0 to 2, so
    // number 3 must not exist.
    EXPECT_FALSE(std::filesystem::exists(picture));
    EXPECT_FALSE(std::filesystem::exists(SequencePath(picture, 3)));
    std::vector<testing::Png> pictures;
    for (int i = 0; i < 3; ++i) {
        pictures.push_back(testing::ReadPng(SequencePath(picture, i)));
        ASSERT_EQ(pictures.back().width, 54) << i;
        ASSERT_EQ(pictures.back().height, 96) << i;
    }
    EXPECT_TRUE(pictures[0].rgba != pictures[1].rgba) << "the second picture is the first again";
    EXPECT_TRUE(pictures[1].rgba != pictures[2].rgba) << "the third picture is the second again";
}

}  // namespace
}  // namespace starlane
