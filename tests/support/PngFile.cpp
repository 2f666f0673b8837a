/*
 * Decodes an image file with a private static copy of stb_image and returns the pixels in a Png
 * that owns them.
 */
#include "support/PngFile.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnull-dereference"
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace starlane::testing {

Png ReadPng(const std::filesystem::path& path) {
    Png png;
    int channels = 0;
    // The final 4 forces RGBA whatever the file holds, matching the four-byte step in At().
    unsigned char* data = stbi_load(path.string().c_str(), &png.width, &png.height, &channels, 4);
    if (data == nullptr) return png;
    // Copied before stb's buffer is freed; 3 x 2 pixels give 24 bytes, multiplied as size_t to
    // avoid int overflow.
    png.rgba.assign(data, data + static_cast<std::size_t>(png.width) * static_cast<std::size_t>(png.height) * 4);
    stbi_image_free(data);
    return png;
}

}  // namespace starlane::testing
