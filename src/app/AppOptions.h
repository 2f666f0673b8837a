// Options every subcommand of the `starlane` command line shares.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/scene/World.h"

namespace starlane {

struct AppOptions {
    /// --data-dir; empty: STARLANE_DATA_DIR or the user's data directory.
    std::string dataDir;
    /// --seed of the world's random generator.
    std::uint64_t seed = 0;

    /// The data folder these options select.
    std::filesystem::path DataFolder() const;
    /// World settings for these options (the data folder resolved, the seed set).
    WorldSettings MakeWorldSettings() const;
};

}  // namespace starlane
