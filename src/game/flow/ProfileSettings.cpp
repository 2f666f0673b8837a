/*
 * Turns the JSON settings file into a ProfileSettings, starting from the defaults and overwriting
 * what reads well. An unreadable file or a root that is not an object ends the load early with
 * those defaults. The two members are then judged apart, so a bad diamond count does not cost the
 * special name.
 */
#include "game/flow/ProfileSettings.h"

#include "engine/storage/AtomicFile.h"

#include <nlohmann/json.hpp>

#include <limits>

namespace starlane {

std::filesystem::path ProfileSettings::DefaultFile() {
    return std::filesystem::path(STARLANE_ASSETS_DIR) / "profile.json";
}

ProfileSettings ProfileSettings::Load(const std::filesystem::path& file, Log& log) {
    ProfileSettings settings;
    std::string error;
    std::optional<std::vector<unsigned char>> bytes = AtomicFile::Read(file, &error);
    if (!bytes) {
        log.Warning("profile settings: " + error + "; the special name is off");
        return settings;
    }
    // The last argument turns exceptions off: broken JSON gives a discarded value, which fails the
    // object test below.
    nlohmann::json document = nlohmann::json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (!document.is_object()) {
        log.Warning("profile settings: " + file.string() + " is not a JSON object; the special name is off");
        return settings;
    }
    auto name = document.find("specialName");
    if (name != document.end() && name->is_string()) {
        settings.specialName = name->get<std::string>();
    } else {
        log.Warning("profile settings: " + file.string() + " has no text \"specialName\"; the special name is off");
    }
    auto diamonds = document.find("specialNameDiamonds");
    if (diamonds != document.end()) {
        // Checked as 64 bits before narrowing, so 2147483648 is refused, not wrapped. A fraction
        // such as 10.5 is refused too.
        if (diamonds->is_number_integer() && diamonds->get<std::int64_t>() >= 0 &&
            diamonds->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max()) {
            settings.specialNameDiamonds = diamonds->get<std::int32_t>();
        } else {
            log.Warning("profile settings: \"specialNameDiamonds\" is not a count of diamonds; using " +
                        std::to_string(settings.specialNameDiamonds));
        }
    }
    return settings;
}

}  // namespace starlane
