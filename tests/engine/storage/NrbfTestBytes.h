// Helpers for the binary message tests: a byte builder for hand-made messages and file loading.
#pragma once

#include "engine/storage/AtomicFile.h"
#include "engine/storage/NrbfReader.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace starlane::test {

// Appends raw little-endian fields; used where a message must be malformed on purpose.
class Bytes {
public:
    Bytes& U8(int value) {
        data.push_back(static_cast<char>(value));
        return *this;
    }
    Bytes& I32(std::int32_t value) {
        char raw[4];
        std::memcpy(raw, &value, 4);
        data.append(raw, 4);
        return *this;
    }
    // A LengthPrefixedString with a one-byte length (texts under 128 bytes).
    Bytes& Lps(std::string_view text) {
        U8(static_cast<int>(text.size()));
        data.append(text);
        return *this;
    }
    Bytes& Raw(std::string_view raw) {
        data.append(raw);
        return *this;
    }
    // SerializationHeaderRecord: root id, header id -1, version 1.0 (17 bytes).
    Bytes& Header(std::int32_t rootId = 1) { return U8(0).I32(rootId).I32(-1).I32(1).I32(0); }
    std::size_t Size() const { return data.size(); }
    const std::string& Str() const { return data; }
    std::span<const std::uint8_t> Span() const {
        return {reinterpret_cast<const std::uint8_t*>(data.data()), data.size()};
    }

private:
    std::string data;
};

inline std::span<const std::uint8_t> AsBytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline std::vector<unsigned char> LoadTestFile(const std::string& relative) {
    const std::filesystem::path path = std::filesystem::path(STARLANE_TEST_DATA_DIR) / relative;
    std::optional<std::vector<unsigned char>> bytes = AtomicFile::Read(path);
    EXPECT_TRUE(bytes.has_value()) << "missing test file " << path;
    return bytes.value_or(std::vector<unsigned char>{});
}

}  // namespace starlane::test
