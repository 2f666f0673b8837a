#include "game/race/CSVnames.h"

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
    std::vector<std::string> lines = Split(csvFile, lineSeperater);
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        for (std::string& name : Split(lines[i], fieldSeperator)) namesList->push_back(std::move(name));
    }
}

std::shared_ptr<std::vector<std::string>> CSVnames::generateNamesList() {
    readData();
    return namesList;
}

}  // namespace starlane
