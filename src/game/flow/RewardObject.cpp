/*
 * Evaluates one reward entry in a single pass: fill in its text and picture, pick the profile
 * count for its goal, grant the reward if reached, then set the progress widgets and the button.
 * Widgets are optional, each tested before use. The result is also kept in snapToReward for later
 * queries.
 */
#include "game/flow/RewardObject.h"

#include <algorithm>
#include <memory>
#include <string>

#include "engine/device/Haptics.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager.h"
#include "game/flow/Player.h"

namespace starlane {

int RewardObject::CheckReward() {
    World& world = GetWorld();
    if (ui::Text* text = ExplicationText.Get()) text->SetText(rewardMeta.explicationText);
    if (ui::Image* image = rewardImage.Get(); image && !rewardMeta.rewardImage.empty())
        image->SetSprite(rewardMeta.rewardImage);
    if (!player) player = world.FindObjectOfType<Player>();
    // Without a profile nothing is judged: the last result stands, GoalOpen before the first full
    // check.
    if (!player) return snapToReward;

    // The count of the goal; first match wins.
    const ScriptableReward& meta = rewardMeta;
    // Points into the profile; null when the reward sets none of the four flags, and then the goal
    // stays open.
    const int* count = meta.liga          ? &player->racesPlayed
                       : meta.daily       ? &player->daysPlayed
                       : meta.kills       ? &player->killcounter
                       : meta.gamesPlayed ? &player->racesPlayed
                                          : nullptr;
    if (count) {
        if (*count < meta.amount) {
            playerAmount = *count;
        } else {
            // Stays set for the life of the entry, so later checks take the granted branch even if
            // the count drops.
            rewardAchieved = true;
        }
    }

    int result = GoalOpen;
    const Ref<RewardObject> self(this);
    if (rewardAchieved) {
        result = GrantedEarlier;
        if (ui::Image* tick = rewardChecked.Get()) tick->GetGameObject().SetActive(true);
        if (ui::Image* fill = rewardProgress.Get()) fill->SetFillAmount(1.0f);
        if (ui::Text* numbers = rewardNumbers.Get()) numbers->GetGameObject().SetActive(false);
        if (meta.liga) {
            if (player->liga < meta.rewardLiga) {
                player->liga = meta.rewardLiga;
                result = GrantedNow;
            }
        } else {
            // The same converted id is searched for and stored, so a repeated check finds it and
            // neither adds nor saves the ship twice.
            const std::string ship = ScriptableReward::LowerCase(meta.rewardNave);
            if (!player->unlockedNaves) player->unlockedNaves = std::make_shared<std::vector<std::string>>();
            std::vector<std::string>& owned = *player->unlockedNaves;
            if (std::find(owned.begin(), owned.end(), ship) == owned.end()) {
                owned.push_back(ship);
                result = GrantedNow;
                player->SavePlayer();
            }
        }
        if (ui::Button* entry = button.Get()) {
            // A second check would otherwise stack another handler, and one touch would run both.
            entry->OnClick().RemoveAllListeners();
            entry->OnClick().AddListener(*this, [self] {
                if (!self) return;
                if (!self->rewardMeta.liga && self->player) {
                    self->player->currentNave = self->rewardMeta.rewardNave;
                    if (GameManager* game = GameManager::Instance(self->GetWorld())) game->GoShop();
                }
                self->GetWorld().GetSystem<Haptics>().Selection();
            });
        }
    } else {
        if (ui::Image* tick = rewardChecked.Get()) tick->GetGameObject().SetActive(false);
        if (ui::Image* fill = rewardProgress.Get())
            fill->SetFillAmount(static_cast<float>(static_cast<double>(playerAmount) / meta.amount));
        if (ui::Text* numbers = rewardNumbers.Get())
            numbers->SetText(std::to_string(playerAmount) + "/" + std::to_string(meta.amount));
        if (ui::Button* entry = button.Get()) {
            entry->OnClick().RemoveAllListeners();
            entry->OnClick().AddListener(*this, [self] {
                if (self) self->GetWorld().GetSystem<Haptics>().Selection();
            });
        }
    }
    // Overrides the result only: a ship added just above stays owned, but is not reported as
    // GrantedNow.
    if (meta.buyable) result = GrantedEarlier;
    snapToReward = result;
    return result;
}

}  // namespace starlane
