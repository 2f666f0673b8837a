/*
 * Shows, resets or edits the player's save file from the command line. Printing and editing both
 * walk the ProfileMembers table and let Visit pick the code for a member's type, so a member is
 * handled by its entry there and not by name in this code. Show decodes a file's bytes directly,
 * while reset and set go through SaveSystem. Set changes a PlayerData in memory first and saves
 * once after the last assignment. Failures leave through Fail as exceptions, which end the
 * callback at once.
 */
#include "app/ProfileCommand.h"

#include "app/JsonOutput.h"

#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "game/flow/ProfileMember.h"
#include "game/flow/SaveSystem.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace starlane {

namespace {

// Filled by the parser and read later by the callbacks, which keep it alive through a shared_ptr.
// An empty file means the data folder's save file.
struct ProfileOptions {
    std::string file;
    bool json = false;
    std::vector<std::string> assignments;
};

// Builds one key per entry of ProfileMembers; ordered_json keeps them in table order, where plain
// json would sort them. The ship list is dereferenced unconditionally, so data must hold a list,
// even if an empty one.
nlohmann::ordered_json ToJson(const PlayerData& data) {
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    for (const ProfileMember& member : ProfileMembers) {
        document[std::string(member.name)] = member.Visit(
            [&](ProfileMember::Int32Field field) { return nlohmann::ordered_json(data.*field); },
            [&](ProfileMember::BoolField field) { return nlohmann::ordered_json(data.*field); },
            [&](ProfileMember::NullableTextField field) {
                // An unset text becomes JSON null, which keeps it distinct from a text that is set
                // but empty.
                return data.*field ? nlohmann::ordered_json(*(data.*field)) : nlohmann::ordered_json(nullptr);
            },
            [&](ProfileMember::TextField field) { return nlohmann::ordered_json(data.*field); },
            [&](ProfileMember::ShipListField field) { return nlohmann::ordered_json(*(data.*field)); });
    }
    return document;
}

// One line per member in file order; texts quoted, lists (the ship ids) comma-separated.
void PrintText(const PlayerData& data, std::ostream& out) {
    // Printing from the JSON form keeps the text output on the same members and order as --json.
    const nlohmann::ordered_json document = ToJson(data);
    for (const auto& [key, value] : document.items()) {
        out << key << ": ";
        // Two ships print as nave0,nave3, the same form that the set command accepts for a list.
        if (value.is_array()) {
            std::string joined;
            for (const nlohmann::ordered_json& ship : value)
                joined += (joined.empty() ? "" : ",") + ship.get<std::string>();
            out << joined << '\n';
        } else {
            out << JsonOutput::Dump(value) << '\n';
        }
    }
}

// The command line's error path prints the message as "starlane profile <command>: <message>".
[[noreturn]] void Fail(const std::string& message) { throw CLI::RuntimeError(message, 1); }

// Accepts a text only if all of it is one number in range. "12" gives 12; "12x" stops before the
// end, "3000000000" overflows and "+5" starts with a sign from_chars does not take, so these three
// give nullopt.
std::optional<std::int32_t> ParseInt32(const std::string& text) {
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || at != end || text.empty()) return std::nullopt;
    return value;
}

// The match is exact and case-sensitive, so "True" or "yes" gives nullopt and the assignment is
// refused.
std::optional<bool> ParseBool(const std::string& text) {
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    return std::nullopt;
}

// Keeps empty pieces so that the caller can refuse them: "nave0,nave3" gives two ids, while
// "nave0," gives "nave0" and "". After the last piece start is size + 1, which ends the loop; the
// <= lets a trailing comma yield its empty piece. An empty text gives an empty list.
std::vector<std::string> SplitIds(const std::string& text) {
    std::vector<std::string> ids;
    std::size_t start = 0;
    while (start <= text.size() && !text.empty()) {
        std::size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        ids.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    return ids;
}

// "daysPlayed, liga, ..., currentNave".
std::string MemberNames() {
    std::string names;
    for (const ProfileMember& member : ProfileMembers) names += (names.empty() ? "" : ", ") + std::string(member.name);
    return names;
}

// Sets one member from its command-line text; returns an error text, empty on success.
std::string AssignMember(PlayerData& data, const ProfileMember& member, const std::string& value) {
    const std::string key(member.name);
    return member.Visit(
        [&](ProfileMember::Int32Field field) -> std::string {
            std::optional<std::int32_t> number = ParseInt32(value);
            if (!number) return key + " takes a whole number from -2147483648 to 2147483647, not '" += value + "'";
            data.*field = *number;
            return {};
        },
        [&](ProfileMember::BoolField field) -> std::string {
            std::optional<bool> flag = ParseBool(value);
            if (!flag) return key + " takes true or false, not '" += value + "'";
            data.*field = *flag;
            return {};
        },
        [&](ProfileMember::NullableTextField field) -> std::string {
            // Any text is taken as it is. An empty value stores an empty text, not null, so this
            // path cannot unset the member.
            data.*field = value;
            return {};
        },
        [&](ProfileMember::TextField field) -> std::string {
            if (value.empty()) return key + " takes a ship id";
            data.*field = value;
            return {};
        },
        [&](ProfileMember::ShipListField field) -> std::string {
            std::vector<std::string> ids = SplitIds(value);
            // Every id is checked before the member changes, so a refused list leaves the old one
            // in place. An empty value has no ids to check and clears the list.
            for (const std::string& id : ids) {
                if (id.empty()) return key + " takes comma-separated ship ids, not '" + value + "'";
            }
            // Points the member at a new list instead of editing the old one, which other holders
            // of the pointer may still be using.
            data.*field = std::make_shared<std::vector<std::string>>(std::move(ids));
            return {};
        });
}

// Applies one KEY=VALUE; returns an error text, empty on success.
std::string Assign(PlayerData& data, const std::string& assignment) {
    // Splits at the first equals sign only, so a value may contain more of them: "a=b=c" has the
    // key "a" and the value "b=c".
    const std::size_t equals = assignment.find('=');
    if (equals == std::string::npos) return "'" + assignment + "' is not KEY=VALUE";
    const std::string key = assignment.substr(0, equals);
    for (const ProfileMember& member : ProfileMembers) {
        if (member.name == key) return AssignMember(data, member, assignment.substr(equals + 1));
    }
    return "unknown member '" + key + "'; the members are " + MemberNames();
}

// Reads and prints without writing. A file that cannot be read, one that is damaged and one that
// holds no profile each get their own message. Past those checks decoded.data is dereferenced, so
// every other status must come with data.
void Show(const ProfileOptions& options, const std::filesystem::path& savePath, std::ostream& out) {
    const std::filesystem::path path = options.file.empty() ? savePath : std::filesystem::path(options.file);
    std::string error;
    std::optional<std::vector<unsigned char>> bytes = AtomicFile::Read(path, &error);
    if (!bytes) Fail("no save file: " + error);
    SaveSystem::Decoded decoded = SaveSystem::Decode(*bytes);
    if (decoded.status == SaveSystem::DecodeStatus::Damaged) Fail(path.string() + " is damaged: " + decoded.error);
    if (decoded.status == SaveSystem::DecodeStatus::NotAProfile) {
        Fail(path.string() + " holds no profile: " + decoded.error);
    }
    if (options.json) {
        out << JsonOutput::Dump(ToJson(*decoded.data), 2) << '\n';
    } else {
        PrintText(*decoded.data, out);
    }
}

}  // namespace

void AddProfileCommand(CLI::App& app, const std::function<std::filesystem::path()>& dataFolder, std::ostream& out) {
    auto options = std::make_shared<ProfileOptions>();
    CLI::App* profile = app.add_subcommand("profile", "Read, reset or edit the save file of the data folder");
    profile->require_subcommand(1);

    CLI::App* show = profile->add_subcommand("show", "Print the profile of the save file");
    show->add_option("--file", options->file, "Read this file instead of the data folder's save.dat");
    show->add_flag("--json", options->json, "Print JSON");
    // The folder is asked for inside the callback, after parsing, so options that decide it have
    // been read by then. It is asked for even when --file replaces the path.
    show->callback([options, dataFolder, &out] { Show(*options, dataFolder() / SaveSystem::SaveFileName, out); });

    CLI::App* reset = profile->add_subcommand("reset", "Write a fresh profile (the old file becomes save.dat.bak)");
    reset->callback([dataFolder, &out] {
        Log log;
        const std::filesystem::path folder = dataFolder();
        SaveSystem saves(folder, log);
        // No profile is loaded first, so a reset does not depend on the old one being decodable.
        if (!saves.Save(PlayerData())) Fail("cannot write " + saves.SavePath().string());
        out << "wrote a fresh profile to " << saves.SavePath().string() << '\n';
    });

    CLI::App* set = profile->add_subcommand("set", "Change members of the profile by name and save");
    set->add_option("assignments", options->assignments, "KEY=VALUE, e.g. coins=500 unlockedNaves=nave0,nave3")
        ->required();
    set->callback([options, dataFolder, &out] {
        Log log;
        SaveSystem saves(dataFolder(), log);
        // With no profile to load, the edits start from a default PlayerData, so set can also
        // create the first save.
        PlayerData data = saves.LoadPlayer().value_or(PlayerData());
        for (const std::string& assignment : options->assignments) {
            // Assignments apply in the order given, so the last one wins for a repeated key. They
            // touch only the local copy, and a bad one throws before Save: in "coins=500 coins=x"
            // the first is dropped with the second.
            if (std::string error = Assign(data, assignment); !error.empty()) Fail(error + "; nothing was written");
        }
        if (!saves.Save(data)) Fail("cannot write " + saves.SavePath().string());
        // Reached only after a successful save, so the printed profile is the one handed to Save,
        // including members that were not named.
        PrintText(data, out);
    });
}

}  // namespace starlane
