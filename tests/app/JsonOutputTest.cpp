/*
 * Checks that dumping repairs broken UTF-8 and leaves valid text alone.
 */
#include <gtest/gtest.h>

#include "app/JsonOutput.h"
#include "engine/core/Utf8.h"

namespace starlane {
namespace {

TEST(JsonOutput, InvalidUtf8InKeysAndValuesBecomesReplacementCharacters) {
    const std::string r(Utf8::Replacement);
    // 0xFF and the unfinished 0xC3 give one replacement each; the encoded surrogate ED A0 80 gives
    // three, one per byte.
    nlohmann::json plain = {{"name", "Z\xFFra"}, {"k\xC3", {"J\xC3\xBCrgen", "\xED\xA0\x80"}}};
    nlohmann::ordered_json ordered = {{"name", "Z\xFFra"}, {"k\xC3", {"J\xC3\xBCrgen", "\xED\xA0\x80"}}};
    // The plain type sorts its keys, putting "k" before "name"; the ordered one keeps insertion
    // order.
    const std::string expected = "{\"k" + r + "\":[\"J\xC3\xBCrgen\",\"" + r + r + r + "\"],\"name\":\"Z" + r + "ra\"}";
    const std::string expectedOrdered =
        "{\"name\":\"Z" + r + "ra\",\"k" + r + "\":[\"J\xC3\xBCrgen\",\"" + r + r + r + "\"]}";
    EXPECT_EQ(JsonOutput::Dump(plain), expected);
    EXPECT_EQ(JsonOutput::Dump(ordered), expectedOrdered);
    EXPECT_TRUE(Utf8::IsValid(JsonOutput::Dump(plain, 2)));
    EXPECT_EQ(nlohmann::json::parse(JsonOutput::Dump(plain, 2)), nlohmann::json::parse(expected));
}

}  // namespace
}  // namespace starlane
