// Fuzz target of the profile settings reader (assets/profile.json).
//
// Any file must give settings (the defaults, with a warning, where it is bad), never a crash or an
// escaping exception; the diamonds for the special name are never negative.
#include <cstdint>

#include "FuzzSupport.h"
#include "engine/core/Log.h"
#include "game/flow/ProfileSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path file = starlane::fuzz::ScratchPath("profile.json");
    starlane::fuzz::WriteInput(file, data, size);
    starlane::Log log;
    log.SetEchoToStderr(false);
    const starlane::ProfileSettings settings = starlane::ProfileSettings::Load(file, log);
    starlane::fuzz::Check(settings.specialNameDiamonds >= 0);
    starlane::fuzz::Check(settings.specialName.empty() || settings.IsSpecialName(settings.specialName));
    return 0;
}
