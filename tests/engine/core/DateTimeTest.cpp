/*
 * Checks DateTime's round-trip text in both directions, the distance in hours between moments, and
 * the messages for text that is refused. A value keeps its UTC moment together with the offset it
 * was written with: the moment decides distances, while the offset is needed to write the same
 * text again.
 */
#include "engine/core/DateTime.h"

#include <gtest/gtest.h>

#include <string>

namespace starlane {
namespace {

// The fraction counts ten-millionths of a second, matching the seven digits in the text, and the
// offset is in minutes: 120 is +02:00 and -330 is -05:30.
struct RoundTripCase {
    const char* text;
    int year, month, day, hour, minute, second;
    std::int64_t fraction;
    int offset;
};

class RoundTripText : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(RoundTripText, ParsesToTheMomentAndWritesTheSameText) {
    const RoundTripCase c = GetParam();
    // Built from the separate fields without touching the parser, so a parsing mistake can't
    // cancel itself out against a matching one in writing.
    const std::optional<DateTime> expected =
        DateTime::FromLocal(c.year, c.month, c.day, c.hour, c.minute, c.second, c.fraction, c.offset);
    ASSERT_TRUE(expected);
    const std::optional<DateTime> parsed = DateTime::ParseRoundTrip(c.text);
    ASSERT_TRUE(parsed) << c.text;
    EXPECT_EQ(*parsed, *expected);
    EXPECT_EQ(parsed->RoundTrip(), c.text);
}

// Several cases change date when taken to UTC: 2024-02-29 23:59:59 at -05:30 is already 1 March
// there, and 2000-03-01 12:00 at +14:00 is 22:00 on 29 February, a leap day in a century year.
// Year 1 is given with offset zero.
INSTANTIATE_TEST_SUITE_P(
    Offsets, RoundTripText,
    ::testing::Values(RoundTripCase{"2026-12-24T07:30:00.1234567+02:00", 2026, 12, 24, 7, 30, 0, 1234567, 120},
                      RoundTripCase{"2024-02-29T23:59:59.9999999-05:30", 2024, 2, 29, 23, 59, 59, 9999999, -330},
                      RoundTripCase{"0001-01-01T00:00:00.0000000+00:00", 1, 1, 1, 0, 0, 0, 0, 0},
                      RoundTripCase{"2000-03-01T12:00:00.0000001+14:00", 2000, 3, 1, 12, 0, 0, 1, 840},
                      RoundTripCase{"2100-12-31T00:00:00.5000000-12:00", 2100, 12, 31, 0, 0, 0, 5000000, -720}));

TEST(DateTime, TheSameMomentAtTwoOffsetsIsZeroHoursApart) {
    const std::optional<DateTime> berlin = DateTime::ParseRoundTrip("2026-06-01T14:00:00.0000000+02:00");
    const std::optional<DateTime> utc = DateTime::ParseRoundTrip("2026-06-01T12:00:00.0000000Z");
    // 08:00 at -04:00 is 12:00 UTC on the following day, exactly 24 hours after the other two.
    const std::optional<DateTime> york = DateTime::ParseRoundTrip("2026-06-02T08:00:00.0000000-04:00");
    ASSERT_TRUE(berlin && utc && york);
    EXPECT_EQ(berlin->utcTicks, utc->utcTicks);
    EXPECT_DOUBLE_EQ(york->HoursSince(*berlin), 24.0);
    EXPECT_DOUBLE_EQ(berlin->HoursSince(*york), -24.0);
    // Crossing a month, a year and a leap day.
    const std::optional<DateTime> before = DateTime::ParseRoundTrip("2023-12-31T23:00:00.0000000+00:00");
    const std::optional<DateTime> after = DateTime::ParseRoundTrip("2024-03-01T00:00:00.0000000+00:00");
    ASSERT_TRUE(before && after);
    // One hour to midnight, then the 31 days of January and the 29 of February 2024: 1441 hours.
    EXPECT_DOUBLE_EQ(after->HoursSince(*before), 1.0 + 24.0 * (31 + 29));
}

// The error is a fragment to look for, not the full message.
struct BadCase {
    const char* text;
    const char* error;
};

class BadRoundTripText : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadRoundTripText, IsRefusedSayingWhere) {
    std::string error;
    EXPECT_FALSE(DateTime::ParseRoundTrip(GetParam().text, &error)) << GetParam().text;
    EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

// The first six break the format, and positions count from 1: the blank after the ten-character
// date is character 11. The last three are well formed but name something that can't be: 30
// February, hour 24, and an offset of +15:00, beyond the +14:00 accepted above.
INSTANTIATE_TEST_SUITE_P(Texts, BadRoundTripText,
                         ::testing::Values(BadCase{"", "character 1: expected a four-digit year"},
                                           BadCase{"2026-12-24 07:30:00.0000000+00:00", "character 11: expected 'T'"},
                                           BadCase{"2026-12-24T07:30:00.123+00:00", "seven fractional digits"},
                                           BadCase{"2026-12-24T07:30:00.0000000", "expected an offset"},
                                           BadCase{"2026-12-24T07:30:00.0000000+0200", "an offset +hh:mm"},
                                           BadCase{"2026-12-24T07:30:00.0000000+00:00x", "the end of the text"},
                                           BadCase{"2026-02-30T07:30:00.0000000+00:00", "exist"},
                                           BadCase{"2026-12-24T24:00:00.0000000+00:00", "exist"},
                                           BadCase{"2026-12-24T07:30:00.0000000+15:00", "exist"}));

}  // namespace
}  // namespace starlane
