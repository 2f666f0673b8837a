// The analytics client: initialisation and progression events, written as JSON lines.
//
// Each event becomes one line of "analytics.jsonl" in the world's data folder, appended and
// flushed at once so a crash loses nothing already sent:
//   {"event":"progression","status":"Start","progression":"3","frame":120,"seconds":2.0}
//   {"event":"progression","status":"Complete","progression":"4","score":2,"frame":3720,"seconds":62.0}
// A world without a data folder keeps the events in memory only (Events()). Events sent before
// Initialize() are dropped with a warning, as an uninitialised client would. A file that cannot
// be written is reported once on the log; the game goes on.
//
// Consent: nothing is sent, written or kept until the game grants it with SetConsent(true) (the
// player's answer to the privacy question), and nothing after it is withdrawn. The file is opened
// with the first event that may be written, so a player who never agreed has no file at all.
#pragma once

#include <deque>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/scene/WorldSystem.h"

namespace starlane {

enum class ProgressionStatus { Start, Complete };

class Analytics final : public WorldSystem {
public:
    /// File name inside the data folder.
    static constexpr const char* FileName = "analytics.jsonl";
    /// Lines kept in Events(); older ones are dropped first.
    static constexpr std::size_t HistoryLimit = 256;

    explicit Analytics(World& owner) : WorldSystem(owner) {}

    /// Starts the client; calling it again changes nothing.
    void Initialize();
    bool IsInitialized() const { return initialized; }
    /// Whether the player allows analytics; false until the game says so.
    bool HasConsent() const { return consent; }
    void SetConsent(bool granted) { consent = granted; }
    /// Events dropped for want of consent since the world started.
    int DroppedWithoutConsent() const { return droppedWithoutConsent; }
    /// A progression event without a score (status Start in this game).
    void ProgressionEvent(ProgressionStatus status, const std::string& progression);
    /// A progression event with a score (status Complete in this game).
    void ProgressionEvent(ProgressionStatus status, const std::string& progression, int score);
    /// The JSON lines sent, oldest first.
    const std::deque<std::string>& Events() const { return events; }
    /// Lines written to the file since the world started (the web build copies the data folder
    /// to the browser's storage when it grows).
    int WrittenCount() const { return writtenCount; }
    /// Where events are written; empty when the world has no data folder.
    std::filesystem::path FilePath() const;

private:
    void Send(ProgressionStatus status, const std::string& progression, const int* score);
    void OpenFile();

    bool initialized = false;
    bool consent = false;
    int droppedWithoutConsent = 0;
    int writtenCount = 0;
    bool writeFailed = false;
    std::ofstream file;
    std::deque<std::string> events;
};

}  // namespace starlane
