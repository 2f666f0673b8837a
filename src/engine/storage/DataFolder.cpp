/*
 * Picks the data folder from a fixed list of candidates and creates it on request; Resolve touches
 * no disk, so Ensure must run before files are written there.
 */
#include "engine/storage/DataFolder.h"

#include <cstdlib>
#include <system_error>

namespace starlane {

std::filesystem::path DataFolder::Resolve(const std::optional<std::filesystem::path>& explicitDir) {
    if (explicitDir && !explicitDir->empty()) return *explicitDir;
    // A variable that is set but empty counts as unset here and below, so the next candidate is
    // tried.
    if (const char* env = std::getenv("STARLANE_DATA_DIR"); env && *env) return env;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "starlane";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "starlane";
    }
    return std::filesystem::path("starlane-data");
}

std::string DataFolder::Ensure(const std::filesystem::path& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) return "cannot create data folder " + dir.string() + ": " + error.message();
    if (!std::filesystem::is_directory(dir, error)) return "data folder " + dir.string() + " is not a folder";
    return {};
}

}  // namespace starlane
