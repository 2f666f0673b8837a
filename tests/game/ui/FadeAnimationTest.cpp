#include <gtest/gtest.h>

#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/FadeAnimation.h"
#include "support/QuietWorld.h"

namespace starlane {
namespace {

// A menu: a parent with a child that is a button with a label (so also a text) and a grandchild
// image, an empty parent, and a button row with one text child.
struct FadeFixture {
    FadeFixture() : world(testing::QuietSettings()) {
        menu = &world.CreateObject("Menu");
        menu->SetActive(false);
        GameObject& parent = world.CreateObject("Parent", &menu->GetTransform());
        GameObject& button = world.CreateObject("Button", &parent.GetTransform());
        buttonImage = &button.AddComponent<ui::Image>();
        button.AddComponent<ui::Button>();
        buttonText = &button.AddComponent<ui::Text>();
        GameObject& icon = world.CreateObject("Icon", &button.GetTransform());
        iconImage = &icon.AddComponent<ui::Image>();
        GameObject& empty = world.CreateObject("Empty", &menu->GetTransform());
        GameObject& row = world.CreateObject("Row", &menu->GetTransform());
        GameObject& label = world.CreateObject("Label", &row.GetTransform());
        rowText = &label.AddComponent<ui::Text>();
        fade = &menu->AddComponent<FadeAnimation>();
        fade->multipleParents = {Ref<GameObject>(&parent), Ref<GameObject>(&empty)};
        fade->btnFadeParent = &row;
    }
    World world;
    GameObject* menu = nullptr;
    ui::Image* buttonImage = nullptr;
    ui::Text* buttonText = nullptr;
    ui::Image* iconImage = nullptr;
    ui::Text* rowText = nullptr;
    FadeAnimation* fade = nullptr;
};

// The targets: grandchildren before their child, a button by its image only, an empty parent
// adds nothing; alphas below 0.1 become 1.
TEST(FadeAnimation, CollectsTargetsAndFadesInToTheirAlphas) {
    FadeFixture f;
    f.fade->alphaMultiple = 0.05f;
    f.fade->alphaBtnParent = 0.5f;
    f.buttonText->SetColor(ui::Color::White().WithAlpha(0.7f));
    f.menu->SetActive(true);
    ASSERT_EQ(f.fade->imgFade.size(), 2u);
    EXPECT_EQ(f.fade->imgFade[0].Get(), f.iconImage) << "the grandchild first";
    EXPECT_EQ(f.fade->imgFade[1].Get(), f.buttonImage);
    EXPECT_TRUE(f.fade->textFade.empty()) << "the button's label is not faded on its own";
    ASSERT_EQ(f.fade->textFadeBtn.size(), 1u);
    EXPECT_EQ(f.fade->textFadeBtn[0].Get(), f.rowText);
    EXPECT_FLOAT_EQ(f.fade->alphaMultiple, 1.0f);
    EXPECT_FLOAT_EQ(f.buttonImage->GetColor().a, 0.0f) << "starts clear";
    EXPECT_FLOAT_EQ(f.buttonText->GetColor().a, 0.7f);

    float last = 0.0f;
    for (int i = 0; i < 40; ++i) {
        f.world.Frame(1.0 / 60.0);
        EXPECT_GE(f.buttonImage->GetColor().a, last);
        last = f.buttonImage->GetColor().a;
    }
    EXPECT_LT(last, 1.0f) << "about a second to fade in";
    f.world.RunFrames(40);
    EXPECT_FLOAT_EQ(f.buttonImage->GetColor().a, 1.0f);
    EXPECT_FLOAT_EQ(f.iconImage->GetColor().a, 1.0f);
    EXPECT_FLOAT_EQ(f.rowText->GetColor().a, 0.5f);
}

// A frame longer than the target alpha ends the fade after one frame at exactly the target.
TEST(FadeAnimation, LongFrameEndsExactlyAtTheTarget) {
    FadeFixture f;
    f.fade->alphaBtnParent = 0.3f;
    f.menu->SetActive(true);
    f.world.Frame(0.32);
    f.world.Frame(0.32);
    EXPECT_FLOAT_EQ(f.rowText->GetColor().a, 0.3f);
}

// FadeOut takes everything to alpha 0 and deactivates the menu 1 s after it started.
TEST(FadeAnimation, FadeOutClearsAndDeactivatesAfterASecond) {
    FadeFixture f;
    f.menu->SetActive(true);
    f.world.RunFrames(90);
    f.fade->FadeOut();
    f.world.RunFrames(57);
    EXPECT_TRUE(f.menu->ActiveSelf());
    EXPECT_LT(f.buttonImage->GetColor().a, 0.1f);
    f.world.RunFrames(5);
    EXPECT_FALSE(f.menu->ActiveSelf());
    // The deactivation may come a frame before the fade's last step: as good as clear.
    EXPECT_NEAR(f.buttonImage->GetColor().a, 0.0f, 1e-3f);
    EXPECT_NEAR(f.rowText->GetColor().a, 0.0f, 1e-3f);
}

// While it fades out the menu's buttons are off key navigation (no outline stays on them); shown
// again, they are navigable again, and a button the scene kept off navigation stays off.
TEST(FadeAnimation, FadingOutTakesTheButtonsOffKeyNavigationUntilShownAgain) {
    FadeFixture f;
    ui::Button& kept = f.world.CreateObject("Kept", &f.menu->GetTransform()).AddComponent<ui::Button>();
    kept.navigable = false;
    ui::Button& button = *f.buttonImage->GetGameObject().GetComponent<ui::Button>();
    f.menu->SetActive(true);
    ASSERT_TRUE(button.navigable);
    f.fade->FadeOut();
    EXPECT_FALSE(button.navigable) << "from the start of the fade";
    f.world.RunFrames(65);
    ASSERT_FALSE(f.menu->ActiveSelf());
    f.menu->SetActive(true);
    EXPECT_TRUE(button.navigable);
    EXPECT_FALSE(kept.navigable);
}

}  // namespace
}  // namespace starlane
