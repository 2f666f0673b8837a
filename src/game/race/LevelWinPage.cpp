/*
 * Picks two entries of levelImages from the level number and the active scene, and writes sprite,
 * tint and caption into the two holders; an unset holder is skipped.
 */
#include "game/race/LevelWinPage.h"

#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/SceneIndex.h"

namespace starlane {

void LevelWinPage::Show(const Ref<ui::Image>& holder, const Picture& picture) {
    ui::Image* image = holder.Get();
    if (!image) return;
    image->SetSprite(picture.sprite);
    image->SetColor(picture.colour);
    if (ui::Text* caption = image->GetGameObject().GetComponentInChildren<ui::Text>(true))
        caption->SetText(picture.caption);
}

void LevelWinPage::SetImages(int i) {
    const int count = static_cast<int>(levelImages.size());
    if (count == 0) return;
    // False for the last level and for numbers outside the list. With 10 pictures, i = 9 shows
    // pictures 8 and 9, while i = 10 wraps to 9 and 0.
    const bool known = i >= 1 && i < count;
    const auto picture = [this](int index) -> const Picture& { return levelImages[static_cast<std::size_t>(index)]; };
    const int scene = GetWorld().Scenes().ActiveSceneIndex();
    if (scene == SceneIndex::BonusLevel) {
        // The next picture is level i itself here, not the one after it: i = 4 shows picture 3.
        Show(nextLevelImage, picture(known ? i - 1 : count - 1));
        return;
    }
    if (scene == SceneIndex::FirstScene) {
        Show(currentLevelImage, tutorialImage);
        Show(nextLevelImage, picture(0));
        return;
    }
    if (known) {
        Show(currentLevelImage, picture(i - 1));
        Show(nextLevelImage, picture(i));
    } else {
        Show(nextLevelImage, picture(0));
        Show(currentLevelImage, picture(count - 1));
    }
}

}  // namespace starlane
