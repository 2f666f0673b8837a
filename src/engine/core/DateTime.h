// A moment with the UTC offset it was read or written with, and its round-trip text: ISO 8601 with
// seven fractional digits of the second and the offset, "2026-12-24T07:30:00.1234567+02:00".
//
// The moment is kept as ticks of 100 ns since 0001-01-01 00:00 UTC, so the difference of two
// moments does not depend on their offsets (a clock that moves to summer time counts no hour).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace starlane {

struct DateTime {
    static constexpr std::int64_t TicksPerSecond = 10'000'000;
    static constexpr std::int64_t TicksPerHour = 3600 * TicksPerSecond;
    /// Offsets allowed in the text (minutes): -14:00 .. +14:00.
    static constexpr int MaxOffsetMinutes = 14 * 60;

    /// Ticks of 100 ns since 0001-01-01 00:00 UTC.
    std::int64_t utcTicks = 0;
    /// Local time minus UTC, minutes.
    int offsetMinutes = 0;

    /// The moment of a local calendar date and time (seconds may carry a fraction) at an offset.
    /// Fields out of range give nothing.
    static std::optional<DateTime> FromLocal(int year, int month, int day, int hour, int minute, int second,
                                             std::int64_t fractionTicks, int offsetMinutes);
    /// The round-trip text (see the top of the file).
    std::string RoundTrip() const;
    /// Parses the round-trip text exactly: "yyyy-MM-ddTHH:mm:ss.fffffff" followed by "+hh:mm",
    /// "-hh:mm" or "Z"; nothing for any other text. On failure `error` says where it went wrong.
    static std::optional<DateTime> ParseRoundTrip(std::string_view text, std::string* error = nullptr);

    /// This moment moved by a number of ticks (same offset).
    DateTime Plus(std::int64_t ticks) const { return {utcTicks + ticks, offsetMinutes}; }
    /// Hours from `earlier` to this moment (negative when `earlier` is later).
    double HoursSince(const DateTime& earlier) const {
        return static_cast<double>(utcTicks - earlier.utcTicks) / static_cast<double>(TicksPerHour);
    }
    bool operator==(const DateTime&) const = default;
};

}  // namespace starlane
