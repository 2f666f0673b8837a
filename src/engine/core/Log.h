// The platform log: info, warning and error lines to standard error and to a log file.
//
// One Log belongs to one world. Lines also go to a bounded in-memory history so that tests and
// tools can see what was reported. Writing never throws; a log file that cannot be opened is
// reported once on standard error and the log goes on without it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace starlane {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    /// Lines kept in History(); older ones are dropped first.
    static constexpr std::size_t HistoryLimit = 2000;

    Log() = default;
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    /// Reports an informational line.
    void Info(std::string_view text);
    /// Reports a warning.
    void Warning(std::string_view text);
    /// Reports an error.
    void Error(std::string_view text);
    /// Reports a line at the given level.
    void Write(LogLevel level, std::string_view text);

    /// Writes every later line to this file, started empty; a file already there (the previous
    /// run's log) is first renamed to PreviousFilePath(path), replacing the one before. An empty
    /// path closes the file.
    void SetFile(const std::filesystem::path& path);
    /// Past this many bytes written in one run, the file is kept as PreviousFilePath() (replacing
    /// the run before's log) and started anew, so a long run holds at most about twice the cap on
    /// disk. 0, the default: no cap.
    void SetFileCap(std::uintmax_t bytes) { fileCapBytes = bytes; }
    /// Where SetFile() keeps the previous log: "<path>.1".
    static std::filesystem::path PreviousFilePath(const std::filesystem::path& path);
    /// Whether lines are echoed to standard error (default: on).
    void SetEchoToStderr(bool echo) { echoToStderr = echo; }
    /// Lowest level echoed to standard error (default: Info).
    void SetStderrLevel(LogLevel level) { stderrLevel = level; }

    /// The most recent lines, oldest first.
    const std::deque<LogLine>& History() const { return history; }
    /// Whether any line in the history contains this text.
    bool Contains(std::string_view text) const;
    /// Whether any line of this level in the history contains this text.
    bool Contains(LogLevel level, std::string_view text) const;
    /// Empties the history (the file is left as it is).
    void ClearHistory() { history.clear(); }

private:
    /// Keeps the file there as PreviousFilePath() and opens filePath empty.
    void StartFileAnew();

    std::deque<LogLine> history;
    std::ofstream file;
    std::filesystem::path filePath;
    std::uintmax_t fileBytes = 0;
    std::uintmax_t fileCapBytes = 0;
    bool echoToStderr = true;
    LogLevel stderrLevel = LogLevel::Info;
};

}  // namespace starlane
