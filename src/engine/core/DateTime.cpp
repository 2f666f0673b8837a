/*
 * Converts between calendar fields, a count of UTC ticks and round-trip text. FromLocal checks the
 * fields, counts days since 0001-01-01 and subtracts the offset; RoundTrip adds the offset back
 * and splits the local ticks into fields again. ParseRoundTrip moves one cursor through the text
 * and hands the numbers to FromLocal, so calendar limits are checked in one place. The day count
 * and its reverse use the same month lengths and must stay exact inverses.
 */
#include "engine/core/DateTime.h"

#include <cstdio>

namespace starlane {

namespace {

constexpr std::int64_t TicksPerMinute = 60 * DateTime::TicksPerSecond;
constexpr std::int64_t TicksPerDay = 24 * DateTime::TicksPerHour;

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// `month` indexes the table directly, so it must already be in 1..12.
int DaysInMonth(int year, int month) {
    static constexpr int Days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : Days[month - 1];
}

// Days from 0001-01-01 to the date (proleptic Gregorian calendar).
std::int64_t DaysFromCivil(int year, int month, int day) {
    const std::int64_t y = year - 1;
    // Whole years before this one, plus one day for each leap year among them. For 2024-03-01, y =
    // 2023 gives 738395 + 505 - 20 + 5 = 738885; January and February add 31 + 29, so the result
    // is 738945.
    std::int64_t days = y * 365 + y / 4 - y / 100 + y / 400;
    for (int m = 1; m < month; ++m) days += DaysInMonth(year, m);
    return days + day - 1;
}

void CivilFromDays(std::int64_t days, int& year, int& month, int& day) {
    // 400 years hold 146097 days; walk down from there.
    year = 1 + static_cast<int>(days / 146097) * 400;
    days %= 146097;
    // After the jump the year is 1 past a multiple of 400, so the leap years fall in the same
    // order in every block and the loop takes at most 399 steps.
    while (days >= (IsLeap(year) ? 366 : 365)) {
        days -= IsLeap(year) ? 366 : 365;
        ++year;
    }
    month = 1;
    while (days >= DaysInMonth(year, month)) {
        days -= DaysInMonth(year, month);
        ++month;
    }
    // What is left counts from 0 within the month, while days of the month count from 1.
    day = static_cast<int>(days) + 1;
}

// Reads exactly `count` digits at `at`; false when one is not a digit.
bool Digits(std::string_view text, std::size_t& at, int count, std::int64_t& value) {
    // Checking the length first lets the loop index freely. Text that is too short leaves `at`
    // where it was; a wrong character leaves `at` on that character, which is the position the
    // parser reports.
    if (at + static_cast<std::size_t>(count) > text.size()) return false;
    value = 0;
    for (int i = 0; i < count; ++i, ++at) {
        const char c = text[at];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return true;
}

bool Literal(std::string_view text, std::size_t& at, char expected) {
    if (at >= text.size() || text[at] != expected) return false;
    ++at;
    return true;
}

}  // namespace

std::optional<DateTime> DateTime::FromLocal(int year, int month, int day, int hour, int minute, int second,
                                            std::int64_t fractionTicks, int offset) {
    // The order matters: year and month are tested before DaysInMonth uses them, and || stops at
    // the first failure. Second 60 is refused, so leap seconds cannot be expressed.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour < 0 ||
        hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || fractionTicks < 0 ||
        fractionTicks >= TicksPerSecond || offset < -MaxOffsetMinutes || offset > MaxOffsetMinutes)
        return std::nullopt;
    const std::int64_t local = DaysFromCivil(year, month, day) * TicksPerDay + hour * TicksPerHour +
                               minute * TicksPerMinute + second * TicksPerSecond + fractionTicks;
    // 07:30 at +120 minutes is stored as 05:30 UTC. Early on 0001-01-01 a positive offset makes
    // the tick count negative, which is valid: RoundTrip adds the same offset back.
    return DateTime{local - offset * TicksPerMinute, offset};
}

std::string DateTime::RoundTrip() const {
    const std::int64_t local = utcTicks + offsetMinutes * TicksPerMinute;
    // A local time before year 1 has no calendar form here, so it prints as 0001-01-01T00:00:00
    // with no fraction.
    const std::int64_t days = local >= 0 ? local / TicksPerDay : 0;
    std::int64_t rest = local >= 0 ? local % TicksPerDay : 0;
    int year = 1, month = 1, day = 1;
    CivilFromDays(days, year, month, day);
    const int hour = static_cast<int>(rest / TicksPerHour);
    rest %= TicksPerHour;
    const int minute = static_cast<int>(rest / TicksPerMinute);
    rest %= TicksPerMinute;
    const int second = static_cast<int>(rest / TicksPerSecond);
    const long long fraction = rest % TicksPerSecond;
    // The sign is printed on its own, so hours and minutes must come from the absolute value: -90
    // becomes "-01:30", where dividing -90 itself would put a minus on both parts.
    const int offset = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld%c%02d:%02d", year, month, day, hour, minute,
                  second, fraction, offsetMinutes < 0 ? '-' : '+', offset / 60, offset % 60);
    return text;
}

std::optional<DateTime> DateTime::ParseRoundTrip(std::string_view text, std::string* error) {
    std::size_t at = 0;
    std::int64_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, fraction = 0;
    // Reports the cursor's position counted from 1, so each caller must fail before moving `at`
    // any further.
    const auto fail = [&](const char* what) -> std::optional<DateTime> {
        if (error) *error = "character " + std::to_string(at + 1) + ": expected " + what;
        return std::nullopt;
    };
    if (!Digits(text, at, 4, year)) return fail("a four-digit year");
    if (!Literal(text, at, '-') || !Digits(text, at, 2, month)) return fail("'-' and a two-digit month");
    if (!Literal(text, at, '-') || !Digits(text, at, 2, day)) return fail("'-' and a two-digit day");
    if (!Literal(text, at, 'T') || !Digits(text, at, 2, hour)) return fail("'T' and a two-digit hour");
    if (!Literal(text, at, ':') || !Digits(text, at, 2, minute)) return fail("':' and two-digit minutes");
    if (!Literal(text, at, ':') || !Digits(text, at, 2, second)) return fail("':' and two-digit seconds");
    if (!Literal(text, at, '.') || !Digits(text, at, 7, fraction)) return fail("'.' and seven fractional digits");
    int offset = 0;
    // 'Z' leaves the offset at 0, so such a text comes back from RoundTrip with "+00:00".
    if (at < text.size() && text[at] == 'Z') {
        ++at;
    } else if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        const int sign = text[at] == '-' ? -1 : 1;
        ++at;
        std::int64_t offsetHours = 0, offsetMinutes = 0;
        if (!Digits(text, at, 2, offsetHours) || !Literal(text, at, ':') || !Digits(text, at, 2, offsetMinutes) ||
            offsetMinutes > 59)
            return fail("an offset +hh:mm");
        // "-02:30" gives -(2 * 60 + 30) = -150. Hours up to 99 get this far; FromLocal refuses
        // offsets beyond 14 hours.
        offset = sign * static_cast<int>(offsetHours * 60 + offsetMinutes);
    } else {
        return fail("an offset (+hh:mm, -hh:mm or Z)");
    }
    if (at != text.size()) return fail("the end of the text");
    std::optional<DateTime> moment =
        FromLocal(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day), static_cast<int>(hour),
                  static_cast<int>(minute), static_cast<int>(second), fraction, offset);
    if (!moment) {
        // The text had the right shape but a field is out of range, such as February 30. No single
        // character is to blame, so the error points at the start.
        at = 0;
        return fail("a date and time that exist");
    }
    return moment;
}

}  // namespace starlane
