// The local clock: the current date and time with the machine's UTC offset. Tests and tools set a
// fixed moment (SetFixed) and move it (Advance) instead of waiting; the game only reads Now().
#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/DateTime.h"
#include "engine/scene/WorldSystem.h"

namespace starlane {

class LocalClock final : public WorldSystem {
public:
    explicit LocalClock(World& owner) : WorldSystem(owner) {}

    /// The current local date and time (the fixed moment when one is set).
    DateTime Now() const;
    /// From now on Now() gives `moment` until it is advanced or released.
    void SetFixed(const DateTime& moment) { fixed = moment; }
    /// Moves the fixed moment by `ticks` (100 ns each); fixes the real time first when none is set.
    void Advance(std::int64_t ticks);
    /// Back to the machine's clock.
    void Release() { fixed.reset(); }

    /// The machine's current local date and time.
    static DateTime SystemNow();

private:
    std::optional<DateTime> fixed;
};

}  // namespace starlane
