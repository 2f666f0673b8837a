/*
 * Replaces a file by writing its new bytes to a temporary neighbour, syncing that and renaming it
 * over the target, and reads whole files back. The order in Write carries the guarantee: the data
 * must be on disk before the rename, and the folder is synced after it. The hook behind
 * WrittenHook is shared by the whole process and runs last. I/O failures come back as error texts
 * or empty results, not as exceptions.
 */
#include "engine/storage/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

namespace starlane {

namespace {

// Reads errno, so it must run before any other call that could change it. That is why callers
// build the text first and close the descriptor afterwards.
std::string ErrnoText(const std::string& what, const std::filesystem::path& path) {
    return what + " " + path.string() + ": " + std::strerror(errno);
}

// A function-local static is built on first use, so the hook can be set even while other source
// files are still initializing their globals.
std::function<void(const std::filesystem::path&)>& WrittenHook() {
    static std::function<void(const std::filesystem::path&)> hook;
    return hook;
}

// Writes all bytes and flushes them to the disk before returning.
std::string WriteAndSync(const std::filesystem::path& path, std::string_view bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return ErrnoText("cannot create", path);
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        // One call may take fewer bytes than asked: if 6 of 10 are accepted, data moves on by 6
        // and left becomes 4. An interrupted call wrote nothing and is simply repeated.
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            std::string error = ErrnoText("cannot write", path);
            ::close(fd);
            return error;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    if (::fsync(fd) != 0) {
        std::string error = ErrnoText("cannot flush", path);
        ::close(fd);
        return error;
    }
    if (::close(fd) != 0) return ErrnoText("cannot close", path);
    return {};
}

// Makes the rename itself durable, since a file's name lives in its folder. Failures are not
// reported, because the new file is already in place. A bare file name has an empty parent path,
// which means the current folder.
void SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::filesystem::path AtomicFile::BackupPath(const std::filesystem::path& path) {
    return std::filesystem::path(path.string() + ".bak");
}

std::filesystem::path AtomicFile::TempPath(const std::filesystem::path& path) {
    return std::filesystem::path(path.string() + ".tmp");
}

std::string AtomicFile::Write(const std::filesystem::path& path, std::string_view bytes, bool keepBackup) {
    const std::filesystem::path temp = TempPath(path);
    if (std::string error = WriteAndSync(temp, bytes); !error.empty()) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return error;
    }
    std::error_code error;
    if (keepBackup && std::filesystem::is_regular_file(path, error)) {
        // The backup is a second name for the old file (a hard link), so it costs no copy and
        // no flush, and the target exists at every moment. Where links are not possible, copy.
        const std::filesystem::path backupTemp = TempPath(BackupPath(path));
        // A hard link cannot be made over an existing name, so a leftover from an interrupted run
        // has to go first.
        std::filesystem::remove(backupTemp, error);
        std::filesystem::create_hard_link(path, backupTemp, error);
        if (error) {
            std::optional<std::vector<unsigned char>> old = Read(path);
            std::string_view oldBytes =
                old ? std::string_view(reinterpret_cast<const char*>(old->data()), old->size()) : std::string_view();
            error = old && WriteAndSync(backupTemp, oldBytes).empty() ? std::error_code()
                                                                      : std::make_error_code(std::errc::io_error);
        }
        // Renaming swaps the older backup for the new one in a single step. A backup that fails
        // does not stop the replacement: the rename below sets error afresh.
        if (!error) std::filesystem::rename(backupTemp, BackupPath(path), error);
    }
    std::filesystem::rename(temp, path, error);
    if (error) {
        std::error_code ignored;  // the removal must not overwrite the rename's reason
        std::filesystem::remove(temp, ignored);
        return "cannot replace " + path.string() + ": " + error.message();
    }
    SyncFolder(path.parent_path());
    if (WrittenHook()) WrittenHook()(path);
    return {};
}

void AtomicFile::SetWrittenHook(std::function<void(const std::filesystem::path&)> hook) {
    WrittenHook() = std::move(hook);
}

std::optional<std::vector<unsigned char>> AtomicFile::Read(const std::filesystem::path& path, std::string* error) {
    // Plain system calls: a stream would throw from its buffer when a read fails (a folder in
    // the file's place, an I/O error), and errno names the reason.
    const auto fail = [&](const std::string& what) -> std::optional<std::vector<unsigned char>> {
        if (error) *error = what;
        return std::nullopt;
    };
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(ErrnoText("cannot open", path));
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        std::string text = ErrnoText("cannot read", path);
        ::close(fd);
        return fail(text);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail("cannot read " + path.string() + ": " +
                    (S_ISDIR(info.st_mode) ? "it is a folder" : "it is not a regular file"));
    }
    std::vector<unsigned char> bytes;
    // The size is only a hint for the buffer; the loop reads until end of file, so a file that
    // changes length meanwhile is still read to its end.
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    unsigned char chunk[65536];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            std::string text = ErrnoText("cannot read", path);
            ::close(fd);
            return fail(text);
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    ::close(fd);
    return bytes;
}

// Tries -1, -2 and so on up to -9999 and renames to the first name not taken. A failed rename ends
// the search at once.
std::filesystem::path AtomicFile::SetAside(const std::filesystem::path& path) {
    for (int n = 1; n < 10000; ++n) {
        std::filesystem::path aside(path.string() + ".damaged-" + std::to_string(n));
        std::error_code error;
        if (std::filesystem::exists(aside, error)) continue;
        std::filesystem::rename(path, aside, error);
        return error ? std::filesystem::path() : aside;
    }
    return {};
}

}  // namespace starlane
