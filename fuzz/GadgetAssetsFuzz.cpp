// Fuzz target of the gadget content reader (assets/gadgets/packs.json and pickups.json).
//
// The input is the two texts joined by a NUL byte (packs first). Any pair must come back as the
// content or as an error naming one of the two files, never a crash or an escaping exception.
// Fields name their obstacle assets in the game's own assets/obstacles/.
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "game/content/GadgetAssets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    const std::string packs = input.substr(0, split);
    const std::string pickups = split == std::string::npos ? std::string() : input.substr(split + 1);
    static const std::filesystem::path obstacles = std::filesystem::path(STARLANE_ASSETS_DIR) / "obstacles";
    std::string error;
    std::optional<starlane::GadgetAssets> assets =
        starlane::GadgetAssets::Parse(packs, "packs.json", pickups, "pickups.json", obstacles, error);
    if (!assets) {
        starlane::fuzz::Check(error.find("packs.json") != std::string::npos ||
                              error.find("pickups.json") != std::string::npos);
    }
    return 0;
}
