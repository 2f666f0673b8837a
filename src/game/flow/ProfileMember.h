// The members of the player's profile, defined once: each member's name as the save file and the
// profile command spell it, and the `PlayerData` field it maps to. The save file's reader and
// writer, the profile command's text and JSON output, its KEY=VALUE assignment and its list of
// members all walk `ProfileMembers`, so a new member is a field of `PlayerData` and one line there.
//
// Traps:
// - The order of `ProfileMembers` is the order of the members in the save file (and in its ids);
//   never reorder it, or the files the game writes change.
// - The field's type is the member's kind: Int32 and Boolean are primitives, a nullable text
//   (std::optional) may be written as null, a plain text is a ship id (never null, never empty on
//   the command line), the shared list is the list of ship ids. Visit() needs a handler for every
//   kind, so a new kind does not build until each user handles it.
// - Reading requires every member: a file without one counts as damaged. The thirteen members
//   have always been written; a member added later must be read as optional (absent: its fresh
//   value), or the save files written before it would be set aside.
#pragma once

#include "game/flow/PlayerData.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace starlane {

struct ProfileMember {
    using Int32Field = std::int32_t PlayerData::*;
    using BoolField = bool PlayerData::*;
    using NullableTextField = std::optional<std::string> PlayerData::*;
    using TextField = std::string PlayerData::*;
    using ShipListField = std::shared_ptr<std::vector<std::string>> PlayerData::*;

    /// The member's name in the save file.
    std::string_view name;
    /// The field of `PlayerData` it maps to; its type is the member's kind.
    std::variant<Int32Field, BoolField, NullableTextField, TextField, ShipListField> field;

    /// Calls the handler that takes this member's field type (one of the five *Field types
    /// above; every one needs a handler) and returns what it returns.
    template <class... Handlers>
    decltype(auto) Visit(Handlers&&... handlers) const {
        return std::visit(Overload<std::decay_t<Handlers>...>{std::forward<Handlers>(handlers)...}, field);
    }

private:
    template <class... Handlers>
    struct Overload : Handlers... {
        using Handlers::operator()...;
    };
};

/// Every member of the profile, in the order of the save file.
inline constexpr ProfileMember ProfileMembers[] = {
    {"daysPlayed", &PlayerData::daysPlayed},
    {"liga", &PlayerData::liga},
    {"level", &PlayerData::level},
    {"sublevel", &PlayerData::sublevel},
    {"killcounter", &PlayerData::killcounter},
    {"firstLaunch", &PlayerData::firstLaunch},
    {"adsTrack", &PlayerData::adsTrack},
    {"analyticsTrack", &PlayerData::analyticsTrack},
    {"coins", &PlayerData::coins},
    {"racesPlayed", &PlayerData::racesPlayed},
    {"playerName", &PlayerData::playerName},
    {"unlockedNaves", &PlayerData::unlockedNaves},
    {"currentNave", &PlayerData::currentNave},
};

}  // namespace starlane
