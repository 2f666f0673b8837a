// The map page: one marker per regular level, the player's current level tinted green. Touching a
// marker selects its level (tinted green) and binds the page's play button to it; the play button
// starts the chosen level from its first race (before any touch: the current level, from its first
// race again). The level loader saves the choice and loads the level's scene.
//
// Markers are the children of `mLevelsParent` in level order (level 1 first), followed by two
// children that are not markers (the route drawn between them and the caption).
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Color.h"

namespace starlane {

class Player;
namespace ui {
class Button;
class Image;
}  // namespace ui

class MapManager : public Component {
public:
    static constexpr ui::Color Selected{0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr ui::Color NotSelected{1.0f, 1.0f, 1.0f, 1.0f};

    /// The profile (scene).
    Ref<Player> player;
    /// The page's play button (scene).
    Ref<ui::Button> playButton;
    /// Parent of the level markers (scene; see the top of the file).
    Ref<GameObject> mLevelsParent;

    /// Takes the markers and tints the current level's.
    void OnEnable() override;
    /// Selects level i (i >= 1): haptic pulse, marker i tinted, the play button bound to it.
    void AddListenerToPlay(int i);
    /// The play button: starts level i from its first race; -1 stands for the current level.
    void PlayButtonClick(int i);
    /// Tints marker j green and every other one white (j outside the markers: none green).
    void ChangeColor(int j);

    /// The markers' images, index i = level i + 1.
    const std::vector<Ref<ui::Image>>& Markers() const { return levelsParent; }

private:
    std::vector<Ref<ui::Image>> levelsParent;
};

}  // namespace starlane
