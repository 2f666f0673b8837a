#include "engine/render/Screenshot.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <glm/gtc/matrix_transform.hpp>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnull-dereference"
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include "OffscreenFixture.h"
#include "engine/render/Image.h"
#include "engine/render/MeshBuilder.h"

namespace starlane {
namespace {

std::filesystem::path TempPng(const char* name) {
    return std::filesystem::temp_directory_path() / "starlane-render-tests" / name;
}

struct Png {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    glm::u8vec4 At(int x, int y) const {
        const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};

Png ReadPng(const std::filesystem::path& path) {
    Png png;
    int channels = 0;
    unsigned char* data = stbi_load(path.string().c_str(), &png.width, &png.height, &channels, 4);
    if (data == nullptr) return png;
    png.rgba.assign(data, data + static_cast<std::size_t>(png.width) * static_cast<std::size_t>(png.height) * 4);
    stbi_image_free(data);
    return png;
}

class ScreenshotTest : public OffscreenFixture {};

TEST_F(ScreenshotTest, PicturesAreTopRowFirstInMemoryAndInThePng) {
    // A glowing red bar high up in the frame, nothing below.
    const MeshHandle bar = renderer->CreateMesh(MeshBuilder::Box({20.0f, 1.0f, 0.1f}));
    RenderQueue queue;
    queue.Add(bar, Material::Glow({1, 0, 0, 1}), glm::translate(glm::mat4(1.0f), {0.0f, 4.5f, 10.0f}));
    Environment black;
    black.sky.enabled = false;
    black.sky.horizonColour = glm::vec3(0.0f);
    renderer->Render(queue, CameraView{}, black, context->Target());
    const Image image = ReadPixels(context->Target());
    const int barRow = static_cast<int>(WorldToScreen(CameraView{}, Width, Height, {0.0f, 4.5f, 10.0f}).y);
    ASSERT_LT(barRow, Height / 3);
    EXPECT_EQ(image.At(Width / 2, barRow), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(image.At(Width / 2, Height - 1 - barRow), glm::u8vec4(0, 0, 0, 255));

    const std::filesystem::path path = TempPng("flip.png");
    ASSERT_TRUE(WritePng(image, path, log));
    const Png png = ReadPng(path);
    ASSERT_EQ(png.width, Width);
    ASSERT_EQ(png.height, Height);
    EXPECT_EQ(png.At(Width / 2, barRow), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(png.At(Width / 2, Height - 1 - barRow), glm::u8vec4(0, 0, 0, 255));
}

TEST_F(ScreenshotTest, UnwritablePathsAndEmptyImagesAreReportedNotWritten) {
    EXPECT_FALSE(WritePng(Image{}, TempPng("empty.png"), log));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "empty or malformed"));
    Image image;
    image.width = image.height = 2;
    image.rgba.assign(16, 255);
    EXPECT_FALSE(WritePng(image, "/proc/starlane-cannot-write/x.png", log));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "cannot write the PNG"));
}

TEST_F(ScreenshotTest, ShowcaseScreenshotWritesAPictureOfTheScene) {
    // The tool makes its own context; release the fixture's first.
    renderer.reset();
    context.reset();
    ScreenshotOptions options;
    options.width = 90;
    options.height = 160;
    options.warmupFrames = 5;
    options.output = TempPng("showcase.png");
    std::filesystem::remove(options.output);
    ASSERT_TRUE(RenderShowcaseScreenshot(options, log)) << log.History().back().text;
    const Png png = ReadPng(options.output);
    ASSERT_EQ(png.width, 90);
    ASSERT_EQ(png.height, 160);
    // The lower half shows the track and ships, not only the dark sky.
    int bright = 0;
    for (int y = 80; y < 160; ++y) {
        for (int x = 0; x < 90; ++x) bright += png.At(x, y).x + png.At(x, y).y + png.At(x, y).z > 150 ? 1 : 0;
    }
    EXPECT_GT(bright, 200);
}

TEST_F(ScreenshotTest, ANullSourceIsReported) {
    renderer.reset();
    context.reset();
    ScreenshotOptions options;
    options.width = options.height = 8;
    options.output = TempPng("null.png");
    EXPECT_FALSE(RenderScreenshot(options, [](Renderer&) { return std::unique_ptr<ScreenshotSource>(); }, log));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "nothing to take a screenshot of"));
}

}  // namespace
}  // namespace starlane
