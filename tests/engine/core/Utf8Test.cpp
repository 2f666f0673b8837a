#include <gtest/gtest.h>

#include "engine/core/Utf8.h"

namespace starlane {
namespace {

TEST(Utf8, RepairReplacesEachByteThatStartsNoValidSequence) {
    struct Case {
        std::string text;
        std::string repaired;
    };
    const std::string r(Utf8::Replacement);
    for (const Case& c : {
             Case{"Zanra", "Zanra"},
             Case{"J\xC3\xBCrgen \xE2\x82\xAC \xF0\x9F\x9A\x80", "J\xC3\xBCrgen \xE2\x82\xAC \xF0\x9F\x9A\x80"},
             Case{"a\xFF"
                  "b",
                  "a" + r + "b"},
             Case{"\xC3", r},                          // cut short at the end
             Case{"\xC3(", r + "("},                   // a lead without its continuation
             Case{"\xC0\xAF", r + r},                  // overlong '/'
             Case{"\xE0\x80\xAF", r + r + r},          // overlong, three bytes
             Case{"\xED\xA0\x80", r + r + r},          // a surrogate
             Case{"\xF4\x90\x80\x80", r + r + r + r},  // above U+10FFFF
             Case{"\x80"
                  "x",
                  r + "x"},                                         // a lone continuation byte
             Case{std::string("a\0b", 3), std::string("a\0b", 3)},  // NUL is valid UTF-8
         }) {
        EXPECT_EQ(Utf8::Repaired(c.text), c.repaired) << c.text;
        EXPECT_EQ(Utf8::IsValid(c.text), c.text == c.repaired) << c.text;
        EXPECT_TRUE(Utf8::IsValid(Utf8::Repaired(c.text)));
    }
}

}  // namespace
}  // namespace starlane
