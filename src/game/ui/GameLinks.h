// The game's links, read from assets/links.json: the store entries, the privacy pages, the
// analytics terms and the maker's home and social pages. Every value must be an http:, https: or
// mailto: link; the file is refused otherwise (with its place), since the link opener would refuse
// such a link anyway and a silent dead button is worse than an error at start.
//
// The social app's link (facebookApp) is an https link the installed app claims for itself, so
// trying the app never needs a custom scheme.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace starlane {

struct GameLinks {
    std::string rateUs;
    std::string moreGames;
    std::string privacy;
    std::string platformPrivacy;
    std::string analyticsTerms;
    std::string home;
    std::string instagram;
    std::string facebookApp;
    std::string facebookWeb;
    std::string twitter;
    std::string youtube;

    /// assets/links.json.
    static std::filesystem::path DefaultFile();
    /// Reads a links file; nullopt and `error` (file and field) when it is unreadable or wrong.
    static std::optional<GameLinks> Load(const std::filesystem::path& file, std::string& error);
    /// Parses the text of a links file; `source` names it in errors.
    static std::optional<GameLinks> Parse(const std::string& text, const std::string& source, std::string& error);
};

}  // namespace starlane
