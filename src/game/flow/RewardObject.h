// One entry of the reward list: shows its goal and the player's progress toward it, and grants its
// reward (a ship or a league) once the goal is reached (CheckReward, run by the list when it
// builds the entry).
//
// Traps:
// - A raised league is not saved here: the next save of the profile writes it, and a league that
//   was lost (not saved) is granted again by the next check.
// - Touching a reached ship entry makes that ship the current one and opens the shop.
#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/flow/ScriptableReward.h"

namespace starlane {

class Player;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui

class RewardObject : public Component {
public:
    /// What CheckReward found.
    static constexpr int GoalOpen = 0;
    static constexpr int GrantedNow = 1;
    static constexpr int GrantedEarlier = 2;

    /// The reward (set by the list when it creates the entry).
    ScriptableReward rewardMeta;
    /// Shows rewardMeta.rewardImage.
    Ref<ui::Image> rewardImage;
    /// Tick mark of a reached goal.
    Ref<ui::Image> rewardChecked;
    /// Shows rewardMeta.explicationText.
    Ref<ui::Text> ExplicationText;
    /// Fill = progress toward the goal.
    Ref<ui::Image> rewardProgress;
    /// Progress as "count/amount".
    Ref<ui::Text> rewardNumbers;
    /// The entry's button.
    Ref<ui::Button> button;
    /// The profile; found in the scene when not set.
    Ref<Player> player;

    /// Evaluates and grants this entry: GoalOpen, GrantedNow or GrantedEarlier (also for a
    /// buyable reward).
    int CheckReward();

    bool RewardAchieved() const { return rewardAchieved; }
    int PlayerAmount() const { return playerAmount; }
    int SnapToReward() const { return snapToReward; }

private:
    bool rewardAchieved = false;
    int snapToReward = 0;
    int playerAmount = 0;
};

}  // namespace starlane
