// An RGBA8 picture read back from a render target, top row first, and its PNG output.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/RenderTarget.h"

namespace starlane {

class Log;

struct Image {
    int width = 0;
    int height = 0;
    /// width x height x 4 bytes, rows from the top of the picture down.
    std::vector<std::uint8_t> rgba;

    /// The pixel at column x, row y from the top (both in range), as 0..255 per channel.
    glm::u8vec4 At(int x, int y) const;
    /// The same as 0..1 per channel.
    glm::vec4 ColourAt(int x, int y) const;
};

/// Reads the target's pixels (call after Render, before a window's Present). GL stores rows
/// bottom-up; the image is flipped so row 0 is the top of the picture.
Image ReadPixels(const RenderTarget& target);

/// Writes the image as a PNG file, creating missing folders; false (and an error on the log) when
/// the file cannot be written.
bool WritePng(const Image& image, const std::filesystem::path& path, Log& log);

}  // namespace starlane
