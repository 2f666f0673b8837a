// Little-endian reading of untrusted bytes (model files, training checkpoints).
//
// Every read checks the bytes left; after the first short read the reader stays failed and
// further reads return zeros, so a parser can read a whole header and test Ok() once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace starlane {

class BinaryReader {
public:
    explicit BinaryReader(std::span<const std::byte> data) : bytes(data) {}

    /// Next unsigned 32-bit value; 0 once failed.
    std::uint32_t U32();
    /// Next unsigned 64-bit value; 0 once failed.
    std::uint64_t U64();
    /// Next 32-bit float; 0 once failed.
    float F32();
    /// Next 64-bit float; 0 once failed.
    double F64();
    /// Fills `out` with the next floats; zeros once failed.
    void F32s(std::span<float> out);
    /// Whether the next bytes equal `text` (consumed either way when enough bytes are left).
    bool Expect(std::span<const char> text);

    /// No read has run past the end.
    bool Ok() const { return ok; }
    /// Bytes not yet read.
    std::size_t Remaining() const { return bytes.size() - at; }
    /// Bytes read so far.
    std::size_t Position() const { return at; }

private:
    bool Take(std::size_t count);

    std::span<const std::byte> bytes;
    std::size_t at = 0;
    bool ok = true;
};

/// Reads a whole file of at most `maxBytes` into `out`; returns an error text, empty on success.
std::string ReadFileBytes(const std::filesystem::path& path, std::uintmax_t maxBytes, std::vector<std::byte>& out);

}  // namespace starlane
