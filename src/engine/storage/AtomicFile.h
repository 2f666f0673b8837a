// Crash-safe file replacement for saves and settings.
//
// Write() puts the new bytes in "<path>.tmp", flushes them to disk, optionally keeps the current
// file as "<path>.bak" (the last good copy, a hard link to it), and then renames the temporary
// file over the target.
// A crash at any point leaves the target either wholly old or wholly new, never half written.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace starlane {

class AtomicFile {
public:
    /// Replaces `path` with `bytes`; with keepBackup the previous file becomes BackupPath(path).
    /// Returns an error text, empty on success. The target is untouched when it fails.
    static std::string Write(const std::filesystem::path& path, std::string_view bytes, bool keepBackup);
    /// Reads a whole file. Returns nullopt (and sets `error` when given) when it cannot be read.
    static std::optional<std::vector<unsigned char>> Read(const std::filesystem::path& path,
                                                          std::string* error = nullptr);
    /// Where Write() keeps the previous copy: "<path>.bak".
    static std::filesystem::path BackupPath(const std::filesystem::path& path);
    /// The temporary file Write() uses: "<path>.tmp".
    static std::filesystem::path TempPath(const std::filesystem::path& path);
    /// Renames a damaged file aside as "<path>.damaged-N" (first free N) and returns the new
    /// name, or an empty path when it could not be moved. The file is never deleted.
    static std::filesystem::path SetAside(const std::filesystem::path& path);
    /// Called with the target after every Write() that succeeded (one hook for the process; an
    /// empty function removes it). The web build syncs its data folder to the browser's storage here.
    static void SetWrittenHook(std::function<void(const std::filesystem::path&)> hook);
};

}  // namespace starlane
