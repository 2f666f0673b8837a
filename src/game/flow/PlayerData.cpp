/*
 * Builds the fresh profile and compares two profiles member by member through the ProfileMembers
 * table, so a member missing from that table would not affect equality.
 */
#include "game/flow/PlayerData.h"

#include "game/flow/ProfileMember.h"

namespace starlane {

// Each fresh record gets its own one-entry list, matching the default currentNave.
PlayerData::PlayerData() : unlockedNaves(std::make_shared<std::vector<std::string>>(1, "nave0")) {}

bool operator==(const PlayerData& a, const PlayerData& b) {
    for (const ProfileMember& member : ProfileMembers) {
        // Visit picks the lambda for the member's type; the ship list is dereferenced to compare
        // contents, so neither pointer may be null.
        const bool same = member.Visit([&](ProfileMember::Int32Field field) { return a.*field == b.*field; },
                                       [&](ProfileMember::BoolField field) { return a.*field == b.*field; },
                                       [&](ProfileMember::NullableTextField field) { return a.*field == b.*field; },
                                       [&](ProfileMember::TextField field) { return a.*field == b.*field; },
                                       [&](ProfileMember::ShipListField field) { return *(a.*field) == *(b.*field); });
        if (!same) return false;
    }
    return true;
}

}  // namespace starlane
