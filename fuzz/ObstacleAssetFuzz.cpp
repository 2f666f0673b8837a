// Fuzz target of the obstacle asset reader (assets/obstacles/*.json).
//
// Any text must come back as an asset or as an error naming the source, never a crash or an
// escaping exception; an accepted asset never asks for a negative number of obstacles.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "game/gadgets/ScriptableObstacle.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::optional<starlane::ScriptableObstacle> asset = starlane::ScriptableObstacle::Parse(text, "fuzz.json", error);
    if (asset)
        starlane::fuzz::Check(asset->numberOfObstacles >= 0);
    else
        starlane::fuzz::Check(error.find("fuzz.json") != std::string::npos);
    return 0;
}
