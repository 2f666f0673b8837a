/*
 * Sends each line to standard error, to an optional file and to a bounded history, all through
 * Write. SetFile and the size cap both start a file through StartFileAnew, which moves the old
 * file aside before opening an empty one.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <system_error>

namespace starlane {

namespace {
const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}
}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    // The level filter relies on the order of the enum and applies to standard error alone; the
    // file and the history get every level.
    if (echoToStderr && level >= stderrLevel) {
        std::fprintf(stderr, "[%s] %.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    }
    if (file.is_open()) {
        const std::string_view prefix = Prefix(level);
        file << '[' << prefix << "] " << text << '\n';
        // Flushing after each line keeps the file current if the program ends abruptly.
        file.flush();
        // The 4 stands for two brackets, a space and the newline: "[info] hi" counts 4 + 2 + 4 =
        // 10.
        fileBytes += prefix.size() + text.size() + 4;
        if (fileCapBytes > 0 && fileBytes > fileCapBytes) StartFileAnew();
    }
    if (history.size() >= HistoryLimit) history.pop_front();
    history.push_back({level, std::string(text)});
}

void Log::SetFile(const std::filesystem::path& path) {
    if (file.is_open()) file.close();
    filePath = path;
    if (path.empty()) return;
    // The previous run's log is what a player sends after a bad start: keep one generation.
    StartFileAnew();
}

void Log::StartFileAnew() {
    // An open stream refuses a second open, and some systems will not rename a file in use.
    if (file.is_open()) file.close();
    // The error_code overloads keep a failed check or rename from throwing.
    std::error_code ignored;
    if (std::filesystem::is_regular_file(filePath, ignored)) {
        std::filesystem::rename(filePath, PreviousFilePath(filePath), ignored);
    }
    fileBytes = 0;
    file.open(filePath, std::ios::out | std::ios::trunc);
    // The stream stays closed after a failure, so Write skips the file from then on.
    if (!file.is_open()) {
        std::fprintf(stderr, "[warning] cannot open log file %s; logging to standard error only\n",
                     filePath.string().c_str());
    }
}

std::filesystem::path Log::PreviousFilePath(const std::filesystem::path& path) {
    return std::filesystem::path(path.string() + ".1");
}

bool Log::Contains(std::string_view text) const {
    for (const LogLine& line : history) {
        if (line.text.find(text) != std::string::npos) return true;
    }
    return false;
}

bool Log::Contains(LogLevel level, std::string_view text) const {
    for (const LogLine& line : history) {
        if (line.level == level && line.text.find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace starlane
