// UTF-8 checks for text that comes from outside (asset files, saves, typed input).
//
// A valid sequence is the shortest encoding of a scalar value: no overlong forms, no surrogates
// (U+D800..U+DFFF), nothing above U+10FFFF. Repair replaces every byte that does not start a
// valid sequence by U+FFFD, one replacement per byte, as .NET's decoder does.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace starlane {

class Utf8 {
public:
    /// The replacement character U+FFFD, encoded.
    static constexpr std::string_view Replacement = "\xEF\xBF\xBD";

    /// Length in bytes (1 to 4) of the valid sequence at the start of `text`; 0 when `text` is
    /// empty or does not start with one.
    static std::size_t SequenceLength(std::string_view text);
    /// Whether all of `text` is valid UTF-8.
    static bool IsValid(std::string_view text);
    /// `text` with each byte that does not start a valid sequence replaced by U+FFFD.
    static std::string Repaired(std::string_view text);
};

}  // namespace starlane
