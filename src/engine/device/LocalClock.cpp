/*
 * Supplies either a fixed moment or the system's time as ticks of 100 ns counted from year 1,
 * paired with a UTC offset.
 */
#include "engine/device/LocalClock.h"

#include <chrono>
#include <ctime>

namespace starlane {

namespace {

// Ticks from 0001-01-01 to 1970-01-01.
constexpr std::int64_t UnixEpochTicks = 621355968000000000LL;

}  // namespace

DateTime LocalClock::Now() const { return fixed ? *fixed : SystemNow(); }

void LocalClock::Advance(std::int64_t ticks) {
    // Without a fixed moment the real time is frozen here, so Now() stops running until Release().
    if (!fixed) fixed = SystemNow();
    fixed = fixed->Plus(ticks);
}

DateTime LocalClock::SystemNow() {
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const std::int64_t ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(since).count() / 100;
    const std::time_t seconds = static_cast<std::time_t>(ticks / DateTime::TicksPerSecond);
    std::tm local{};
    localtime_r(&seconds, &local);
    // The ticks stay in UTC and the offset goes beside them, converted from seconds to minutes:
    // 3600 becomes 60.
    return DateTime{UnixEpochTicks + ticks, static_cast<int>(local.tm_gmtoff / 60)};
}

}  // namespace starlane
