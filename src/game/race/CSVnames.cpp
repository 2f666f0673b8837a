#include "game/race/CSVnames.h"

#include "engine/core/Utf8.h"
#include "engine/scene/World.h"

namespace starlane {

namespace {
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::size_t begin = 0;
    for (;;) {
        std::size_t at = text.find(separator, begin);
        if (at == std::string::npos) {
            pieces.push_back(text.substr(begin));
            return pieces;
        }
        pieces.push_back(text.substr(begin, at - begin));
        begin = at + 1;
    }
}
}  // namespace

CSVnames* CSVnames::Instance(World& world) { return world.Instance<CSVnames>(); }

void CSVnames::Awake() {
    if (!GetWorld().ClaimInstance(*this)) return;
    GetWorld().DontDestroyOnLoad(GetGameObject());
}

void CSVnames::Start() {
    if (Instance(GetWorld()) == this) readData();
}

void CSVnames::OnDestroy() { GetWorld().ReleaseInstance(*this); }

void CSVnames::readData() {
    namesList = std::make_shared<std::vector<std::string>>();
    // Names are shown and written out as UTF-8 (the race's JSON report among others), so the
    // asset's invalid bytes become U+FFFD here, once.
    std::vector<std::string> lines = Split(Utf8::Repaired(csvFile), lineSeperater);
    // What follows the last line break is a line of its own unless it is empty: a file whose
    // last line has no line break keeps that line.
    const std::size_t end = !lines.empty() && lines.back().empty() ? lines.size() - 1 : lines.size();
    for (std::size_t i = 1; i < end; ++i) {
        for (std::string& name : Split(lines[i], fieldSeperator)) namesList->push_back(std::move(name));
    }
}

std::shared_ptr<std::vector<std::string>> CSVnames::generateNamesList() {
    readData();
    return namesList;
}

}  // namespace starlane
