/*
 * Turns a byte span into numbers through one cursor and one failure flag, and loads whole files
 * into memory for such parsing. The numeric reads pass through Take, which checks the length
 * before the cursor moves.
 */
#include "engine/agents/BinaryReader.h"

#include <fstream>
#include <system_error>

#include "engine/core/BitCast.h"

namespace starlane {

namespace {
// Built left to right: a literal in front of a temporary string trips a false -Wrestrict in GCC 12.
std::string Quote(const std::filesystem::path& path) { return std::string("'").append(path.string()).append("'"); }
}  // namespace

// Failure is sticky: with 3 bytes left U32() fails, and a later one-byte request fails too,
// although the cursor has not moved.
bool BinaryReader::Take(std::size_t count) {
    if (!ok || Remaining() < count) {
        ok = false;
        return false;
    }
    return true;
}

std::uint32_t BinaryReader::U32() {
    if (!Take(4)) return 0;
    std::uint32_t value = 0;
    // The lowest byte comes first: 01 02 00 00 gives 0x0201, or 513.
    for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(bytes[at++]) << (8 * i);
    return value;
}

std::uint64_t BinaryReader::U64() {
    if (!Take(8)) return 0;
    std::uint64_t value = 0;
    // Widening comes before the shift, because shifts of up to 56 bits need a 64-bit operand.
    for (int i = 0; i < 8; ++i) value |= static_cast<std::uint64_t>(bytes[at++]) << (8 * i);
    return value;
}

float BinaryReader::F32() { return BitCast<float>(U32()); }

double BinaryReader::F64() { return BitCast<double>(U64()); }

void BinaryReader::F32s(std::span<float> out) {
    // One check covers the whole span, so short input gives all zeros, not a partly filled result.
    if (!Take(out.size() * 4)) {
        for (float& value : out) value = 0.0f;
        return;
    }
    for (float& value : out) value = F32();
}

bool BinaryReader::Expect(std::span<const char> text) {
    if (!Take(text.size())) return false;
    bool same = true;
    for (char c : text) same = same && static_cast<char>(bytes[at++]) == c;
    return same;
}

std::string ReadFileBytes(const std::filesystem::path& path, std::uintmax_t maxBytes, std::vector<std::byte>& out) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return Quote(path) + " is not a readable file";
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) return std::string("cannot read the size of ") + Quote(path) + ": " + error.message();
    // The limit is tested before the buffer is allocated.
    if (size > maxBytes) {
        return Quote(path) + " has " + std::to_string(size) + " bytes, more than the " + std::to_string(maxBytes) +
               " allowed";
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::string("cannot open ") + Quote(path);
    out.resize(static_cast<std::size_t>(size));
    file.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(size));
    // Catches a file that shrank after its size was taken.
    if (static_cast<std::uintmax_t>(file.gcount()) != size) return std::string("cannot read all of ") + Quote(path);
    return {};
}

}  // namespace starlane
