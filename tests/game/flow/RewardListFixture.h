// A reward list on its own: a profile in a world with a data folder, a horizontal scroll view of
// 400 x 300 units, an entry template whose RewardObject shows a picture, a tick, a text, a filled
// progress bar and the numbers, and the celebration effect.
#pragma once

#include <vector>

#include "engine/render/ParticleEffect.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/flow/Player.h"
#include "game/flow/RewardObject.h"
#include "game/flow/SaveSystem.h"
#include "game/flow/ScrollSnapRect.h"
#include "support/TempFolder.h"

namespace starlane::testing {

struct RewardListFixture {
    RewardListFixture() {
        player = &world.CreateObject("Player").AddComponent<Player>();
        player->LoadPlayer();
        entry = &world.CreateTemplate("Entry");
        entry->AddComponent<ui::RectTransform>().SetSize({400.0f, 300.0f});
        RewardObject& reward = entry->AddComponent<RewardObject>();
        reward.button = &entry->AddComponent<ui::Button>();
        const auto child = [this](const char* name) -> GameObject& {
            GameObject& object = world.CreateObject(name, &entry->GetTransform());
            object.AddComponent<ui::RectTransform>();
            return object;
        };
        reward.rewardImage = &child("Picture").AddComponent<ui::Image>();
        reward.rewardChecked = &child("Tick").AddComponent<ui::Image>();
        reward.ExplicationText = &child("Text").AddComponent<ui::Text>();
        reward.rewardProgress = &child("Progress").AddComponent<ui::Image>();
        reward.rewardNumbers = &child("Numbers").AddComponent<ui::Text>();
        GameObject& effect = world.CreateObject("Celebration");
        effect.SetActive(false);
        celebration = &effect.AddComponent<ParticleEffect>();
        celebration->playOnAwake = false;
        effect.SetActive(true);
    }

    /// A detached entry for `meta` (not in a list), to check one reward.
    RewardObject& Entry(const ScriptableReward& meta) {
        GameObject& object = world.Instantiate(*entry);
        object.SetActive(true);
        RewardObject& reward = *object.GetComponent<RewardObject>();
        reward.rewardMeta = meta;
        return reward;
    }

    /// A list of `metas` built at once (its start runs in the next frame).
    ScrollSnapRect& List(std::vector<ScriptableReward> metas, bool horizontal = true, bool vertical = false,
                         int startingPage = 0) {
        ui::RectTransform& view = ui::RectTransform::Create(world, "RewardList");
        view.SetSize({400.0f, 300.0f});
        ui::RectTransform& content = ui::RectTransform::Create(world, "Content", &view);
        ui::ScrollRect& scroll = view.GetGameObject().AddComponent<ui::ScrollRect>();
        scroll.SetContent(&content);
        scroll.horizontal = horizontal;
        scroll.vertical = vertical;
        scroll.inertia = false;
        ScrollSnapRect& list = view.GetGameObject().AddComponent<ScrollSnapRect>();
        list.rewardPrefab = entry;
        list.rewardMetas = std::move(metas);
        list.rewardParticle = celebration;
        list.startingPage = startingPage;
        world.Frame();
        return list;
    }

    PlayerData OnDisk() { return SaveSystem(folder.Path(), world.GetLog()).LoadPlayer().value_or(PlayerData()); }

    TempFolder folder;
    World world{WorldSettings{.dataFolder = folder.Path(), .logToStderr = false}};
    Player* player = nullptr;
    GameObject* entry = nullptr;
    ParticleEffect* celebration = nullptr;
};

/// A goal counted in `kind` ("daily", "races", "kills", "liga"), not sold.
inline ScriptableReward Goal(const char* kind, int amount, const char* ship = "nave1", int league = 0) {
    ScriptableReward reward;
    reward.buyable = false;
    reward.amount = amount;
    reward.rewardNave = ship;
    reward.rewardLiga = league;
    const std::string k = kind;
    reward.daily = k == "daily";
    reward.gamesPlayed = k == "races";
    reward.kills = k == "kills";
    reward.liga = k == "liga";
    return reward;
}

}  // namespace starlane::testing
