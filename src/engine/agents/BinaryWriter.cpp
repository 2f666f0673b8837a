/*
 * Appends values to a growing byte buffer, lowest byte first whatever the host's byte order, and
 * stores finished bytes on disk. Floats go through the integer writers, so there is one place that
 * fixes the byte order for each width.
 */
#include "engine/agents/BinaryWriter.h"

#include <fstream>
#include <system_error>

#include "engine/core/BitCast.h"

namespace starlane {

namespace {
// Built left to right: a literal in front of a temporary string trips a false -Wrestrict in GCC 12.
std::string Quote(const std::filesystem::path& path) { return std::string("'").append(path.string()).append("'"); }
}  // namespace

void BinaryWriter::U32(std::uint32_t value) {
    // 513 (0x0201) is stored as 01 02 00 00.
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::byte>((value >> (8 * i)) & 0xffu));
}

void BinaryWriter::U64(std::uint64_t value) {
    for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<std::byte>((value >> (8 * i)) & 0xffu));
}

// Writing the bit pattern keeps values such as negative zero exact.
void BinaryWriter::F32(float value) { U32(BitCast<std::uint32_t>(value)); }

void BinaryWriter::F64(double value) { U64(BitCast<std::uint64_t>(value)); }

void BinaryWriter::F32s(std::span<const float> values) {
    bytes.reserve(bytes.size() + values.size() * 4);
    for (float value : values) F32(value);
}

void BinaryWriter::Text(std::string_view text) {
    for (char c : text) bytes.push_back(static_cast<std::byte>(c));
}

void BinaryWriter::Bytes(std::span<const std::byte> data) { bytes.insert(bytes.end(), data.begin(), data.end()); }

std::string WriteFileBytes(const std::filesystem::path& path, std::span<const std::byte> data) {
    std::filesystem::path temporary = path;
    // The suffix follows the full name, so "a.bin" becomes "a.bin.tmp" in the same directory and
    // the rename stays on one file system.
    temporary += ".tmp";
    {
        // The enclosing block closes the stream before the rename, which Windows may refuse for an
        // open file.
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file) return std::string("cannot create ") + Quote(temporary);
        file.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        // Pushes out buffered bytes so that a write error shows in the test below, before the old
        // file is replaced.
        file.flush();
        if (!file) return std::string("cannot write ") + Quote(temporary);
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return std::string("cannot replace ") + Quote(path);
    }
    return {};
}

}  // namespace starlane
