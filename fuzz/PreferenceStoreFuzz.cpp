// Fuzz target of the preference store's file (prefs.json in the data folder).
//
// Any file must load as a store or be set aside as damaged with an error on the log, never a
// crash or an escaping exception. A store that loaded, changed and saved must load again as it
// was: what the store writes it must be able to read.
#include <cstdint>
#include <filesystem>
#include <string>

#include "FuzzSupport.h"
#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"

using starlane::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path folder = starlane::fuzz::ScratchPath("prefs");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / starlane::PreferenceStore::FileName;
    starlane::fuzz::WriteInput(file, data, size);

    starlane::Log log;
    log.SetEchoToStderr(false);
    {
        starlane::PreferenceStore store(log, file);
        store.SetInt("fuzz.written", 7);
        Check(store.Flush());
    }
    const std::string saved = starlane::fuzz::ReadAll(file);

    starlane::Log again;
    again.SetEchoToStderr(false);
    starlane::PreferenceStore store(again, file);
    Check(!again.Contains(starlane::LogLevel::Error, "damaged"));
    Check(store.GetInt("fuzz.written") == 7);
    // A second save of the reloaded store writes the same file.
    store.SetInt("fuzz.written", 8);
    store.SetInt("fuzz.written", 7);
    Check(store.Flush());
    Check(starlane::fuzz::ReadAll(file) == saved);
    return 0;
}
