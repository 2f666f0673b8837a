// World settings for tests: nothing echoed to standard error (the log's history still has every
// line), no data folder unless a test gives one, and a fixed seed.
#pragma once

#include <cstdint>

#include "engine/scene/World.h"

namespace starlane::testing {

inline WorldSettings QuietSettings(std::uint64_t seed = 0) {
    WorldSettings settings;
    settings.logToStderr = false;
    settings.seed = seed;
    return settings;
}

}  // namespace starlane::testing
