/*
 * Keeps the map page's marker tints and its play button in step with the chosen level. Enabling
 * rebuilds the marker list and tints the profile's level; a touch moves the tint and rebinds the
 * button, whose click hands the level to the loader. Levels count from 1 and markers from 0, hence
 * the minus one at each tint.
 */
#include "game/flow/MapManager.h"

#include "engine/device/Haptics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/flow/Player.h"
#include "game/race/LevelHandler.h"

namespace starlane {

void MapManager::OnEnable() {
    levelsParent.clear();
    if (GameObject* parent = mLevelsParent.Get()) {
        Transform& levels = parent->GetTransform();
        // The bound drops the last two children: with 12 children, i runs 0 to 9.
        for (int i = 0; i <= levels.ChildCount() - 3; ++i)
            levelsParent.emplace_back(levels.GetChild(i).GetGameObject().GetComponent<ui::Image>());
    }
    // The tutorial, level 0, gives -1, so no marker turns green.
    ChangeColor(player ? player->level - 1 : -1);
}

void MapManager::ChangeColor(int j) {
    for (std::size_t k = 0; k < levelsParent.size(); ++k) {
        if (ui::Image* marker = levelsParent[k].Get())
            marker->SetColor(static_cast<int>(k) == j ? Selected : NotSelected);
    }
}

void MapManager::AddListenerToPlay(int i) {
    GetWorld().GetSystem<Haptics>().Selection();
    ChangeColor(i - 1);
    if (ui::Button* button = playButton.Get()) {
        // Without this, earlier selections would stay bound and one click would start several
        // levels.
        button->OnClick().RemoveAllListeners();
        const Ref<MapManager> self(this);
        button->OnClick().AddListener(*this, [self, i] {
            if (self) self->PlayButtonClick(i);
        });
    }
}

void MapManager::PlayButtonClick(int i) {
    GetWorld().GetSystem<Haptics>().Selection();
    if (i == -1) i = player ? player->level : 0;
    // The loader sets the level and the first race, saves, and loads the level's scene.
    if (LevelHandler* loader = LevelHandler::Instance(GetWorld())) {
        loader->LoadOtherLevel(i);
    } else if (player) {
        player->level = i;
        player->sublevel = 0;
        player->SavePlayer();
    }
}

}  // namespace starlane
