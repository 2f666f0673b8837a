/*
 * Carries finished pixels from the GPU to disk. ReadPixels copies a framebuffer into an Image and
 * reverses its rows, the accessors index that buffer, and WritePng checks its size before encoding
 * it. All of them rely on one layout: 4 bytes per pixel, no padding between rows, top row first.
 * ReadPixels needs a current GL context on the calling thread; the rest is plain CPU work.
 */
#include "engine/render/Image.h"

#include <GLES3/gl3.h>

#include <cassert>
#include <cstring>
#include <system_error>

// Static linkage: other parts of the program may carry their own copy of stb_image_write.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnull-dereference"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

#include "engine/core/Log.h"

namespace starlane {

glm::u8vec4 Image::At(int x, int y) const {
    assert(x >= 0 && y >= 0 && x < width && y < height && "Read a pixel inside the image");
    // Widening before multiplying keeps large images from overflowing int. In an image 4 wide,
    // pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    const std::size_t i =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

glm::vec4 Image::ColourAt(int x, int y) const { return glm::vec4(At(x, y)) / 255.0f; }

Image ReadPixels(const RenderTarget& target) {
    Image image;
    if (target.width <= 0 || target.height <= 0) return image;
    image.width = target.width;
    image.height = target.height;
    const std::size_t rowBytes = static_cast<std::size_t>(target.width) * 4;
    std::vector<std::uint8_t> bottomUp(rowBytes * static_cast<std::size_t>(target.height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.framebuffer);
    // Packs rows without padding, whatever alignment was set earlier, so they match rowBytes. This
    // setting and the read binding stay in force after the return.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, target.width, target.height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    image.rgba.resize(bottomUp.size());
    for (int y = 0; y < target.height; ++y) {
        // With height 3, output row 0 comes from GL row 2.
        std::memcpy(image.rgba.data() + static_cast<std::size_t>(y) * rowBytes,
                    bottomUp.data() + static_cast<std::size_t>(target.height - 1 - y) * rowBytes, rowBytes);
    }
    return image;
}

bool WritePng(const Image& image, const std::filesystem::path& path, Log& log) {
    // The encoder trusts the dimensions it is given, so a short buffer would be read past its end.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
        log.Error("render: cannot write an empty or malformed image to " + path.string());
        return false;
    }
    std::error_code error;
    // The error is not examined here: if the folder is missing, the write below fails and reports
    // it.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), error);
    const int ok =
        stbi_write_png(path.string().c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4);
    if (ok == 0) {
        log.Error("render: cannot write the PNG file " + path.string());
        return false;
    }
    return true;
}

}  // namespace starlane
