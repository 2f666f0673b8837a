/*
 * Turns the reward asset's JSON text into a list of rewards and refuses the list as a whole at the
 * first fault. LoadList reads the file and passes its text to ParseList, which checks the top
 * level, then each entry in turn, and fills one struct per entry over the struct's defaults. Both
 * report trouble through the error string and an empty optional, which is different from a valid
 * list with no entries.
 */
#include "game/flow/ScriptableReward.h"

#include <limits>
#include <set>

#include "game/core/JsonFields.h"

namespace starlane {

namespace {

// Needs at least one digit after the prefix: "nave7" passes, while "nave", "Nave7" and "nave7b"
// fail. The comparison is case-sensitive and does not lower the id first.
bool IsShipId(const std::string& id) {
    if (id.size() <= 4 || id.compare(0, 4, "nave") != 0) return false;
    for (std::size_t i = 4; i < id.size(); ++i) {
        if (id[i] < '0' || id[i] > '9') return false;
    }
    return true;
}

}  // namespace

// Compares character ranges instead of asking the locale, so bytes outside A to Z, including those
// of multi-byte characters, stay as they are.
std::string ScriptableReward::LowerCase(std::string id) {
    for (char& c : id) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return id;
}

std::filesystem::path ScriptableReward::DefaultFile() {
    return std::filesystem::path(STARLANE_ASSETS_DIR) / "rewards.json";
}

std::optional<std::vector<ScriptableReward>> ScriptableReward::LoadList(const std::filesystem::path& file,
                                                                        std::string& error) {
    std::string text;
    try {
        text = JsonFields::ReadFile(file);
    } catch (const JsonFields::Error& problem) {
        error = "reward asset " + file.string() + ": " + problem.message;
        return std::nullopt;
    }
    return ParseList(text, file.string(), error);
}

std::optional<std::vector<ScriptableReward>> ScriptableReward::ParseList(const std::string& text,
                                                                         const std::string& source,
                                                                         std::string& error) {
    using namespace JsonFields;
    constexpr int Max = std::numeric_limits<int>::max();
    try {
        const json document = ParseObject(text);
        OnlyFields(document, {"rewards"}, "asset");
        const json& list = List(Field(document, "rewards", "asset"), "rewards");
        std::vector<ScriptableReward> rewards;
        // Ship ids met so far in this list; it lives outside the loop so that a repeat is found
        // however far apart the two entries are.
        std::set<std::string> ships;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string where = "rewards[" + std::to_string(i) + "]";
            const json& entry = list[i];
            if (!entry.is_object()) throw Error{where + ": expected an object"};
            OnlyFields(entry,
                       {"daily", "gamesPlayed", "kills", "liga", "buyable", "amount", "explicationText", "rewardNave",
                        "rewardLiga", "rewardImage"},
                       where);
            ScriptableReward reward;
            // An absent key leaves the struct's default in place. This matters for buyable, which
            // starts as true: an entry that is meant as a goal has to set it to false.
            const auto flag = [&](const char* key, bool& value) {
                if (entry.contains(key)) value = Bool(entry[key], where + "." + key);
            };
            flag("daily", reward.daily);
            flag("gamesPlayed", reward.gamesPlayed);
            flag("kills", reward.kills);
            flag("liga", reward.liga);
            flag("buyable", reward.buyable);
            if (entry.contains("amount")) reward.amount = Integer(entry["amount"], 1, Max, where + ".amount");
            if (entry.contains("explicationText"))
                reward.explicationText = Text(entry["explicationText"], where + ".explicationText");
            if (entry.contains("rewardNave")) reward.rewardNave = Text(entry["rewardNave"], where + ".rewardNave");
            if (entry.contains("rewardLiga"))
                reward.rewardLiga = Integer(entry["rewardLiga"], 0, Max, where + ".rewardLiga");
            if (entry.contains("rewardImage")) reward.rewardImage = Text(entry["rewardImage"], where + ".rewardImage");
            // League entries skip both ship checks, and their rewardNave does not enter the set.
            // Every other entry must name its ship, because the default "nave" has no number and
            // is refused here.
            if (!reward.liga) {
                if (!IsShipId(reward.rewardNave))
                    throw Error{where + ".rewardNave: '" + reward.rewardNave +
                                "' is not a ship id (\"nave\" and a number, lower case)"};
                if (!ships.insert(reward.rewardNave).second)
                    throw Error{where + ".rewardNave: ship '" + reward.rewardNave + "' is listed twice"};
            }
            rewards.push_back(std::move(reward));
        }
        return rewards;
    } catch (const JsonFields::Error& problem) {
        // The rewards read before the fault are dropped with the local vector, so a caller never
        // sees half a list.
        error = "reward asset " + source + ": " + problem.message;
        return std::nullopt;
    }
}

}  // namespace starlane
