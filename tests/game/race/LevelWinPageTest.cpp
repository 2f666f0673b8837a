/*
 * Wins a level in a built game and reads the captions under the two pictures of the results page,
 * one for the level just played and one for the next. Each case gives the scene played and the
 * profile's level separately, since they need not match.
 */
#include "game/race/LevelWinPage.h"

#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/SceneIndex.h"
#include "game/flow/GameFixture.h"

namespace starlane {
namespace {

// A missing holder or caption comes back as a text of its own, so the comparison fails with a
// readable message instead of a null access.
std::string Caption(const Ref<ui::Image>& holder) {
    if (!holder) return "(no holder)";
    const ui::Text* caption = holder->GetGameObject().GetComponentInChildren<ui::Text>(true);
    return caption ? caption->GetText() : "(no caption)";
}

// The pictures of the results page after a win, in a build of six scenes (four regular levels).
struct PictureCase {
    const char* name;
    int buildIndex;
    int level;
    const char* current;  // null: left as it was
    const char* next;
};

class LevelWinPictures : public ::testing::TestWithParam<PictureCase> {};

TEST_P(LevelWinPictures, ShowTheLevelJustPlayedAndTheNext) {
    const PictureCase c = GetParam();
    testing::GameFixture fixture(testing::GameFixture::Answered(c.level, 0), c.buildIndex);
    LevelWinPage* page = fixture.Game().LevelWinPage.Get();
    ASSERT_TRUE(page);
    ASSERT_EQ(page->levelImages.size(), 4u);
    // Read before the win, because the bonus case expects this picture to be unchanged by it.
    const std::string before = Caption(page->currentLevelImage);
    fixture.Game().OnLevelWin();
    EXPECT_EQ(Caption(page->currentLevelImage), c.current ? c.current : before);
    EXPECT_EQ(Caption(page->nextLevelImage), c.next);
}

// After level 4, the last, the next is level 1 again. The bonus level does not use up the
// profile's level, so at level 3 the next is still "Level 3".
INSTANTIATE_TEST_SUITE_P(SixScenes, LevelWinPictures,
                         ::testing::Values(PictureCase{"Tutorial", SceneIndex::FirstScene, 0, "Tutorial", "Level 1"},
                                           PictureCase{"Level2", SceneIndex::OfLevel(2), 2, "Level 2", "Level 3"},
                                           PictureCase{"LastLevelWraps", SceneIndex::OfLevel(4), 4, "Level 4",
                                                       "Level 1"},
                                           PictureCase{"Bonus", SceneIndex::BonusLevel, 3, nullptr, "Level 3"}),
                         [](const ::testing::TestParamInfo<PictureCase>& info) { return info.param.name; });

}  // namespace
}  // namespace starlane
