/*
 * Drives the UI test page through a quiet world with real frames and injected touches, and checks
 * both what was drawn and how the controls react. The page is built first and one frame is run, so
 * that the draw list can be searched by text and sprite. After that, input is injected and a frame
 * is run for each step before the result is read. The world's screen, input and UI systems are
 * shared by both halves, so the steps depend on their order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTestPage.h"
#include "support/UiWorld.h"

namespace starlane::ui {
namespace {

// The result points into the given list, so it is good only while that list is unchanged; null
// means that no text command matches the whole string exactly.
const DrawCommand* FindText(const std::vector<DrawCommand>& list, const std::string& text) {
    auto found = std::find_if(list.begin(), list.end(),
                              [&text](const DrawCommand& c) { return c.kind == DrawKind::Text && c.text == text; });
    return found == list.end() ? nullptr : &*found;
}

// The page on a half-resolution phone screen: every element is drawn, and the controls work.
TEST(UiTestPage, DrawsEveryElementAndItsControlsRespond) {
    World world(testing::QuietWorldSettings());
    world.GetSystem<Screen>().SetSize(540, 960);
    world.GetSystem<Input>();
    UiTestPage page = BuildUiTestPage(world);
    // Must come before the frame whose commands are read below.
    world.GetSystem<UiSystem>().KeepDrawList(true);
    world.Frame();

    const std::vector<DrawCommand>& list = world.GetSystem<UiSystem>().DrawList();
    EXPECT_EQ(list.front().rect, (Rect{0, 0, 540, 960})) << "the background first, over the whole screen";
    for (const char* text :
         {"Starlane UI test page", "Play", "Shop", "Locked", "Vibration", "Your Name", "65 %", "Card 1"}) {
        EXPECT_NE(FindText(list, text), nullptr) << text;
    }
    const DrawCommand* hidden = FindText(list, "Card 5");
    ASSERT_NE(hidden, nullptr) << "scrolled-out cards are listed too";
    EXPECT_TRUE(hidden->clipped);
    EXPECT_GE(hidden->rect.XMin(), hidden->clip.XMax()) << "and cut away entirely by the viewport";
    const Rect fill = page.progressFill->GetComponent<RectTransform>()->ScreenRect();
    auto bar = std::find_if(list.begin(), list.end(), [](const DrawCommand& c) { return c.sprite == "bar"; });
    ASSERT_NE(bar, list.end());
    EXPECT_EQ(bar->rect, fill);
    // The bar command keeps the full rectangle and the fill shows only in its visible part: at 65
    // %, a bar 200 wide would show 130.
    EXPECT_NEAR(bar->VisibleRect().width, 0.65f * fill.width, 1e-3f);

    // Play by touch.
    int plays = 0;
    page.playButton->OnClick().AddListener([&plays] { ++plays; });
    const Vec2 play = page.playButton->GetComponent<RectTransform>()->ScreenRect().Center();
    Input& input = world.GetSystem<Input>();
    // Press and release go into separate frames, so the button sees the finger held before it is
    // lifted.
    input.Inject(InputEvent::FingerDown(1, play));
    world.Frame();
    input.Inject(InputEvent::FingerUp(1, play));
    world.Frame();
    EXPECT_EQ(plays, 1);

    // Steer: the joystick's right edge.
    const Rect stick = page.joystick->GetComponent<RectTransform>()->ScreenRect();
    input.Inject(InputEvent::FingerDown(2, stick.Center()));
    world.Frame();
    // The drag starts at the centre and ends on the right edge at the same height, which is full
    // deflection along x, hence 1.
    input.Inject(InputEvent::FingerMove(2, Vec2(stick.XMax(), stick.Center().y)));
    world.Frame();
    EXPECT_NEAR(page.joystick->Horizontal(), 1.0f, 1e-5f);
    EXPECT_EQ(page.nameField->GetText(), "Your Name");
    EXPECT_TRUE(page.vibrationToggle->IsOn());
}

}  // namespace
}  // namespace starlane::ui
