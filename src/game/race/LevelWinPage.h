// The level pictures of the results screen: the level just played and the one that follows.
//
// Levels count from 1, pictures from 0: picture i - 1 is level i. After the last level the next
// picture is the first one again (the level number wraps to 1). The tutorial leads to level 1
// under a picture of its own.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/Color.h"

namespace starlane {

namespace ui {
class Image;
}

class LevelWinPage : public Component {
public:
    /// One level's picture: a sprite, its tint and the caption shown with it.
    struct Picture {
        std::string sprite;
        ui::Color colour = ui::Color::White();
        std::string caption;
    };

    /// One picture per level, in order (scene).
    std::vector<Picture> levelImages;
    /// The tutorial's picture, shown as the level just played when the tutorial (the first
    /// scene) is won; without it the wrap of the last level would read "Level 10 > Level 1" (scene).
    Picture tutorialImage;
    /// The holders; a Text under a holder shows the picture's caption (scene).
    Ref<ui::Image> currentLevelImage;
    Ref<ui::Image> nextLevelImage;

    /// Shows the pictures for level `i`, the profile's level before the win is counted. In the
    /// bonus level only the next picture changes.
    void SetImages(int i);

private:
    static void Show(const Ref<ui::Image>& holder, const Picture& picture);
};

}  // namespace starlane
