#include "game/content/ShowcaseScene.h"

#include <gtest/gtest.h>

#include "engine/render/OffscreenFixture.h"
#include "support/PngFile.h"
#include "support/TempFolder.h"

namespace starlane {
namespace {

class ShowcaseSceneTest : public OffscreenFixture {};

TEST_F(ShowcaseSceneTest, ItsScreenshotShowsTheTrackAndShips) {
    // The screenshot makes its own context; release the fixture's first.
    renderer.reset();
    context.reset();
    testing::TempFolder folder;
    ScreenshotOptions options;
    options.width = 90;
    options.height = 160;
    options.warmupFrames = 5;
    options.output = folder / "showcase.png";
    ASSERT_TRUE(RenderShowcaseScreenshot(options, log)) << log.History().back().text;
    const testing::Png png = testing::ReadPng(options.output);
    ASSERT_EQ(png.width, 90);
    ASSERT_EQ(png.height, 160);
    // The lower half shows the track and ships, not only the dark sky.
    int bright = 0;
    for (int y = 80; y < 160; ++y) {
        for (int x = 0; x < 90; ++x) bright += png.At(x, y).x + png.At(x, y).y + png.At(x, y).z > 150 ? 1 : 0;
    }
    EXPECT_GT(bright, 200);
}

}  // namespace
}  // namespace starlane
