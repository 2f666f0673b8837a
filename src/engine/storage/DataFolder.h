// The persistent data folder: where the save file, the preference store and the log live.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace starlane {

class DataFolder {
public:
    /// The folder to use: the explicit one when given, else STARLANE_DATA_DIR, else
    /// $XDG_DATA_HOME/starlane, else ~/.local/share/starlane (or ./starlane-data without a home).
    static std::filesystem::path Resolve(const std::optional<std::filesystem::path>& explicitDir);
    /// Creates the folder and its parents when missing. Returns an error text, empty on success.
    static std::string Ensure(const std::filesystem::path& dir);
};

}  // namespace starlane
