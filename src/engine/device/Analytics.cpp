/*
 * Turns progression events into JSON lines, keeps the latest in memory and appends them to a file
 * if the world has a data folder. Both event methods end in Send, which checks initialisation,
 * then consent, and only then opens the file, builds the line, writes it and stores it. After a
 * failed open or write a flag stops further file attempts, while the history in memory goes on.
 */
#include "engine/device/Analytics.h"

#include <nlohmann/json.hpp>

#include "engine/scene/World.h"

namespace starlane {

std::filesystem::path Analytics::FilePath() const {
    if (world.DataFolder().empty()) return {};
    return world.DataFolder() / FileName;
}

void Analytics::Initialize() {
    if (initialized) return;
    initialized = true;
    if (FilePath().empty()) world.GetLog().Info("Analytics: no data folder, events are kept in memory only");
}

void Analytics::OpenFile() {
    const std::filesystem::path path = FilePath();
    if (path.empty() || file.is_open() || writeFailed) return;
    file.open(path, std::ios::app);
    if (!file) {
        writeFailed = true;
        world.GetLog().Error("Analytics: cannot open " + path.string() + " for writing; events are not stored");
    }
}

void Analytics::ProgressionEvent(ProgressionStatus status, const std::string& progression) {
    // A null score leaves the key out of the line, whereas a score of 0 is still written.
    Send(status, progression, nullptr);
}

void Analytics::ProgressionEvent(ProgressionStatus status, const std::string& progression, int score) {
    Send(status, progression, &score);
}

void Analytics::Send(ProgressionStatus status, const std::string& progression, const int* score) {
    if (!initialized) {
        world.GetLog().Warning("Analytics: event sent before Initialize(); dropped");
        return;
    }
    if (!consent) {
        ++droppedWithoutConsent;
        return;
    }
    OpenFile();
    // The ordered type keeps the keys in the order they are set here.
    nlohmann::ordered_json line;
    line["event"] = "progression";
    line["status"] = status == ProgressionStatus::Start ? "Start" : "Complete";
    line["progression"] = progression;
    if (score) line["score"] = *score;
    line["frame"] = world.GetTime().FrameCount();
    line["seconds"] = world.GetTime().Seconds();
    // Replace bad UTF-8 rather than throw: the text comes from game data.
    std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    if (file.is_open() && !writeFailed) {
        file << text << '\n';
        file.flush();
        // Tested after the flush, so an error held back by buffering shows up here and the line is
        // not counted.
        if (!file) {
            writeFailed = true;
            world.GetLog().Error("Analytics: writing " + FilePath().string() + " failed; later events are not stored");
        } else {
            ++writtenCount;
        }
    }
    events.push_back(std::move(text));
    while (events.size() > HistoryLimit) events.pop_front();
}

}  // namespace starlane
