// Little-endian writing of model files and training checkpoints.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace starlane {

class BinaryWriter {
public:
    /// Appends an unsigned 32-bit value.
    void U32(std::uint32_t value);
    /// Appends an unsigned 64-bit value.
    void U64(std::uint64_t value);
    /// Appends a 32-bit float.
    void F32(float value);
    /// Appends a 64-bit float.
    void F64(double value);
    /// Appends floats in order.
    void F32s(std::span<const float> values);
    /// Appends the characters of `text`, without a terminator.
    void Text(std::string_view text);
    /// Appends raw bytes.
    void Bytes(std::span<const std::byte> data);

    /// Everything written so far.
    const std::vector<std::byte>& Data() const { return bytes; }
    std::vector<std::byte> Take() { return std::move(bytes); }

private:
    std::vector<std::byte> bytes;
};

/// Writes bytes to `path` through `path` + ".tmp" and a rename, so that a failed write leaves an
/// earlier file intact; returns an error text, empty on success.
std::string WriteFileBytes(const std::filesystem::path& path, std::span<const std::byte> data);

}  // namespace starlane
