// Fuzz target of the opponent names file (assets/names.csv) as the name pool reads it.
//
// Any text must give a pool of names, never a crash; every name is valid UTF-8 (names go into the
// race's JSON report) and holds no line or field separator.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/core/Utf8.h"
#include "engine/scene/World.h"
#include "game/race/CSVnames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static starlane::World world([] {
        starlane::WorldSettings quiet;
        quiet.logToStderr = false;
        return quiet;
    }());
    static starlane::CSVnames& pool = world.CreateObject("names").AddComponent<starlane::CSVnames>();
    pool.csvFile.assign(reinterpret_cast<const char*>(data), size);
    std::size_t bytes = 0;
    for (const std::string& name : *pool.generateNamesList()) {
        starlane::fuzz::Check(starlane::Utf8::IsValid(name));
        starlane::fuzz::Check(name.find(pool.lineSeperater) == std::string::npos);
        starlane::fuzz::Check(name.find(pool.fieldSeperator) == std::string::npos);
        bytes += name.size();
    }
    // Each input byte becomes at most one replacement character (3 bytes).
    starlane::fuzz::Check(bytes <= 3 * size);
    return 0;
}
