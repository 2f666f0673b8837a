/*
 * Checks how rendered pictures become PNG files, first through WritePng and then through
 * RenderScreenshot, which runs a source frame by frame and saves the result. Files go to a
 * temporary folder and are read back for comparison, while failures are recognised by a false
 * return together with an error in the log. RenderScreenshot brings its own graphics context, so
 * tests that call it must first let go of the fixture's renderer and context.
 */
#include "engine/render/Screenshot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "OffscreenFixture.h"
#include "engine/render/Image.h"
#include "engine/render/MeshBuilder.h"
#include "support/PngFile.h"
#include "support/TempFolder.h"

namespace starlane {
namespace {

using testing::Png;
using testing::ReadPng;

class ScreenshotTest : public OffscreenFixture {
protected:
    // Joins the path and creates nothing, so the file exists only if the code under test writes
    // it.
    std::filesystem::path TempPng(const char* name) const { return folder / name; }
    testing::TempFolder folder;
};

TEST_F(ScreenshotTest, PicturesAreTopRowFirstInMemoryAndInThePng) {
    // A glowing red bar high up in the frame, nothing below.
    const MeshHandle bar = renderer->CreateMesh(MeshBuilder::Box({20.0f, 1.0f, 0.1f}));
    RenderQueue queue;
    // The bar covers y = 4 to 5 at a distance of 10.
    queue.Add(bar, Material::Glow({1, 0, 0, 1}), glm::translate(glm::mat4(1.0f), {0.0f, 4.5f, 10.0f}));
    Environment black;
    black.sky.enabled = false;
    black.sky.horizonColour = glm::vec3(0.0f);
    renderer->Render(queue, CameraView{}, black, context->Target());
    const Image image = ReadPixels(context->Target());
    const int barRow = static_cast<int>(WorldToScreen(CameraView{}, Width, Height, {0.0f, 4.5f, 10.0f}).y);
    // The bar must sit clearly in the upper part, so that its row and the mirrored row Height - 1
    // - barRow are far apart. A picture stored upside down would then swap the two colours checked
    // below.
    ASSERT_LT(barRow, Height / 3);
    EXPECT_EQ(image.At(Width / 2, barRow), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(image.At(Width / 2, Height - 1 - barRow), glm::u8vec4(0, 0, 0, 255));

    const std::filesystem::path path = TempPng("flip.png");
    ASSERT_TRUE(WritePng(image, path, log));
    const Png png = ReadPng(path);
    ASSERT_EQ(png.width, Width);
    ASSERT_EQ(png.height, Height);
    // The same two pixels again, now from the file: the writer could flip the rows even if the
    // image in memory is right.
    EXPECT_EQ(png.At(Width / 2, barRow), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(png.At(Width / 2, Height - 1 - barRow), glm::u8vec4(0, 0, 0, 255));
}

TEST_F(ScreenshotTest, UnwritablePathsAndEmptyImagesAreReportedNotWritten) {
    EXPECT_FALSE(WritePng(Image{}, TempPng("empty.png"), log));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "empty or malformed"));
    Image image;
    // 2 x 2 pixels of 4 bytes make 16, so this image is well formed and the failure must come from
    // the path. On Linux no folder can be created under /proc, whatever rights the test runs with.
    image.width = image.height = 2;
    image.rgba.assign(16, 255);
    EXPECT_FALSE(WritePng(image, "/proc/starlane-cannot-write/x.png", log));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot write the PNG"));
}

// A glowing box that moves right by one unit per second of frame time; notes the frame times.
class MovingBox : public ScreenshotSource {
public:
    // Notes the frame times in the caller's vector, because the test reads them after the source
    // is gone. The vector must outlive this object.
    MovingBox(Renderer& renderer, std::vector<float>& frameTimes)
        : owner(renderer), mesh(renderer.CreateMesh(MeshBuilder::Box(glm::vec3(2.0f)))), times(frameTimes) {}
    // Frees the mesh through the renderer, which therefore has to be alive until the source is
    // destroyed.
    ~MovingBox() override { owner.DestroyMesh(mesh); }
    void Frame(float deltaSeconds, RenderQueue& queue, CameraView& camera, Environment& environment) override {
        times.push_back(deltaSeconds);
        // Moves before it draws: a first frame with zero time shows the box at its starting place.
        x += deltaSeconds;
        queue.Add(mesh, Material::Glow({0, 1, 0, 1}), glm::translate(glm::mat4(1.0f), {x, 0.0f, 10.0f}));
        // Camera and background are set on each call, so the picture does not depend on what the
        // caller passes in.
        camera = CameraView{};
        environment.sky.enabled = false;
        environment.sky.horizonColour = glm::vec3(0.0f);
    }

private:
    Renderer& owner;
    MeshHandle mesh;
    std::vector<float>& times;
    float x = -3.0f;
};

TEST_F(ScreenshotTest, ASourceRunsItsWarmUpFramesAndTheLastFrameIsWritten) {
    // The tool makes its own context; release the fixture's first.
    renderer.reset();
    // The context goes after the renderer that draws with it.
    context.reset();
    ScreenshotOptions options;
    options.width = 80;
    options.height = 60;
    options.warmupFrames = 3;
    options.frameSeconds = 0.5f;
    options.output = TempPng("box.png");
    std::vector<float> frameTimes;
    ASSERT_TRUE(RenderScreenshot(
        options, [&](Renderer& owner) { return std::make_unique<MovingBox>(owner, frameTimes); }, log))
        << log.History().back().text;
    // One frame with zero time comes first, then the three warm-up steps. The box thus moves 3 x
    // 0.5 = 1.5 units, from -3 to -1.5.
    EXPECT_EQ(frameTimes, (std::vector<float>{0.0f, 0.5f, 0.5f, 0.5f}));
    const Png png = ReadPng(options.output);
    ASSERT_EQ(png.width, 80);
    ASSERT_EQ(png.height, 60);
    // The box ends at x = -1.5 (covering -2.5..-0.5); it started at -3 (covering -4..-2).
    const auto pixel = [&](float x) {
        // Projects with the same default camera and picture size as the source's frames, so a
        // world x can be looked up in the file.
        const glm::vec3 at = WorldToScreen(CameraView{}, 80, 60, {x, 0.0f, 10.0f});
        return png.At(static_cast<int>(at.x), static_cast<int>(at.y));
    };
    // x = -1 lies in the last box but outside the first one, and x = -3.5 the other way round.
    EXPECT_EQ(pixel(-1.0f), glm::u8vec4(0, 255, 0, 255)) << "the last frame's box";
    EXPECT_EQ(pixel(-3.5f), glm::u8vec4(0, 0, 0, 255)) << "not the first frame's";
}

TEST_F(ScreenshotTest, ANullSourceIsReported) {
    // The factory is handed a Renderer, so the tool needs its context before it can find out that
    // there is no source. The fixture's must be released here too.
    renderer.reset();
    context.reset();
    ScreenshotOptions options;
    options.width = options.height = 8;
    options.output = TempPng("null.png");
    EXPECT_FALSE(RenderScreenshot(
        options, [](Renderer&) { return std::unique_ptr<ScreenshotSource>(); }, log));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "nothing to take a screenshot of"));
}

}  // namespace
}  // namespace starlane
