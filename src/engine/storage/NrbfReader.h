// Reader of [MS-NRBF] binary messages (the format of .NET's binary formatter).
//
// Takes every record a stored object graph can hold: class records with and without member
// types, ClassWithId, system classes, all primitive types, strings, member references forward and
// backward, single and multi-dimensional arrays, null runs of any length and library records.
// Remoting messages (method call and return) are refused.
//
// Safe on hostile input: it never reads past the buffer, never allocates more than a small
// multiple of the input size plus MaxRecordElements array elements (an array of raw values may
// not be longer than the bytes left allow; an array of records not longer than its records can
// cover, a run of nulls covering many elements in a few bytes), nests at most MaxDepth objects
// inside each other and walks the graph without recursion. Dangling, duplicate
// and cyclic references are errors. Every error names the byte offset where it was found.
// Invalid UTF-8 in strings is replaced by U+FFFD, as .NET's own reader does.
#pragma once

#include "engine/storage/NrbfMessage.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace starlane {

struct NrbfError {
    /// Byte offset in the message where the fault was found.
    std::size_t offset = 0;
    /// What is wrong, in words.
    std::string text;
    /// "byte 123: <text>" for logs and the command line.
    std::string Describe() const { return "byte " + std::to_string(offset) + ": " + text; }
};

class NrbfReader {
public:
    /// Objects nested inside each other (a member written in place) deeper than this are refused.
    static constexpr int MaxDepth = 64;
    /// Largest rank of a BinaryArray.
    static constexpr int MaxRank = 32;
    /// Elements of all arrays of records (objects, strings, nulls) in one message together; a
    /// message asking for more is refused. A profile holds a few dozen.
    static constexpr std::size_t MaxRecordElements = std::size_t{1} << 20;

    /// Parses one whole message. Bytes after MessageEnd are ignored, as .NET ignores them.
    /// On failure returns nullopt and fills `error`.
    static std::optional<NrbfMessage> Read(std::span<const std::uint8_t> bytes, NrbfError& error);
};

}  // namespace starlane
