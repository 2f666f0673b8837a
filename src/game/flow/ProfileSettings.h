// Settings of the profile that come from the game's data (assets/profile.json).
//
// `specialName` is a built-in key: a player who takes it as name gets `specialNameDiamonds`.
// It lives in the data, not in code, and is never printed or logged.
#pragma once

#include "engine/core/Log.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace starlane {

struct ProfileSettings {
    /// The name that earns the diamonds, compared exactly (case-sensitive); empty turns it off.
    std::string specialName;
    /// Diamonds credited for the special name.
    std::int32_t specialNameDiamonds = 5000;

    /// Whether `name` is the special name.
    bool IsSpecialName(std::string_view name) const { return !specialName.empty() && name == specialName; }

    /// assets/profile.json of this build.
    static std::filesystem::path DefaultFile();
    /// Reads the settings; a missing or bad file is reported on the log and gives the defaults
    /// with the special name off.
    static ProfileSettings Load(const std::filesystem::path& file, Log& log);
};

}  // namespace starlane
