/*
 * Reads the links file into a GameLinks, all or nothing. Load() fetches the text and hands it to
 * Parse(), which first rejects unknown keys, then fills and checks each member in table order.
 * Problems inside travel as JsonFields::Error and leave as nullopt with a message naming the
 * source; on success `error` is not touched.
 */
#include "game/ui/GameLinks.h"

#include <utility>
#include <vector>

#include "engine/device/LinkOpener.h"
#include "game/core/JsonFields.h"

namespace starlane {

std::filesystem::path GameLinks::DefaultFile() { return std::filesystem::path(STARLANE_ASSETS_DIR) / "links.json"; }

std::optional<GameLinks> GameLinks::Load(const std::filesystem::path& file, std::string& error) {
    std::string text;
    try {
        text = JsonFields::ReadFile(file);
    } catch (const JsonFields::Error& problem) {
        error = "links asset " + file.string() + ": " + problem.message;
        return std::nullopt;
    }
    return Parse(text, file.string(), error);
}

std::optional<GameLinks> GameLinks::Parse(const std::string& text, const std::string& source, std::string& error) {
    using namespace JsonFields;
    GameLinks links;
    // This one table serves both the unknown-key test and the reading, so a new link needs a
    // member and a row here. The pointers aim into the local `links`, which a failure discards, so
    // a half-filled set does not get out.
    const std::vector<std::pair<const char*, std::string*>> fields = {{"rateUs", &links.rateUs},
                                                                      {"moreGames", &links.moreGames},
                                                                      {"privacy", &links.privacy},
                                                                      {"platformPrivacy", &links.platformPrivacy},
                                                                      {"analyticsTerms", &links.analyticsTerms},
                                                                      {"home", &links.home},
                                                                      {"instagram", &links.instagram},
                                                                      {"facebookApp", &links.facebookApp},
                                                                      {"facebookWeb", &links.facebookWeb},
                                                                      {"twitter", &links.twitter},
                                                                      {"youtube", &links.youtube}};
    try {
        const json document = ParseObject(text);
        for (const auto& [key, value] : document.items()) {
            bool known = false;
            for (const auto& field : fields) known = known || key == field.first;
            // Tested before the fields are read, so a misspelt key is reported by its own name:
            // "youtub" gives an unknown field error rather than one about "youtube".
            if (!known) throw Error{"links: unknown field \"" + key + "\""};
        }
        for (const auto& [key, value] : fields) {
            *value = Text(Field(document, key, "links"), key);
            // Asks the link opener's own rule, so the file and the opener agree on what is
            // allowed.
            if (!LinkOpener::IsAllowed(*value)) throw Error{std::string(key) + ": not an http, https or mailto link"};
        }
    } catch (const Error& problem) {
        error = "links asset " + source + ": " + problem.message;
        return std::nullopt;
    }
    return links;
}

}  // namespace starlane
