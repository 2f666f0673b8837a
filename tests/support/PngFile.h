// Reads a PNG back for the tests that write pictures (stb_image, RGBA).
#pragma once

#include <filesystem>
#include <vector>

#include <glm/glm.hpp>

namespace starlane::testing {

struct Png {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    glm::u8vec4 At(int x, int y) const {
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
        return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
    }
};

/// The picture in the file, top row first; empty (0 x 0) when it cannot be read.
Png ReadPng(const std::filesystem::path& path);

}  // namespace starlane::testing
