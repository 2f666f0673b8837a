/*
 * Checks how a joystick turns a finger or keys into two axes. A press on the background and its
 * drag give an offset from the centre, divided by half the size and held to length 1; the handle
 * follows it, and both return to 0 on release. Keys steer only while no finger holds the joystick,
 * and a dead zone blanks small offsets.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <cmath>

#include "engine/device/Input.h"
#include "engine/ui/Joystick.h"
#include "support/UiWorld.h"

namespace starlane::ui {
namespace {

using testing::UiWorld;

// Background of 200 x 200 pixels with its centre at (300, 300); the handle is a child.
class JoystickFixture : public ::testing::Test {
protected:
    // The handle's anchored position is measured from the background's centre, so (0, 0) is its
    // place at rest.
    JoystickFixture() {
        RectTransform& background = ui.MakeBox("Joystick", nullptr, Vec2(200.0f), Vec2(200.0f));
        joystick = &background.GetGameObject().AddComponent<Joystick>();
        handle = &RectTransform::Create(ui.world, "Handle", &background);
        handle->SetSizeDelta(Vec2(60.0f));
        joystick->SetHandle(handle);
    }
    UiWorld ui;
    Joystick* joystick = nullptr;
    RectTransform* handle = nullptr;
};

struct AxisCase {
    const char* name;
    Vec2 press;  // where the finger goes down, inside the background
    Vec2 drag;   // where it is dragged to
    Vec2 axes;
};

void PrintTo(const AxisCase& c, std::ostream* out) { *out << c.name; }

class JoystickAxes : public JoystickFixture, public ::testing::WithParamInterface<AxisCase> {};

// Half the background is 100 pixels: pressing at (380, 240) gives (80, -60) / 100 = (0.8, -0.6)
// without a drag. Dragging to (500, 500) gives (2, 2), which is scaled back to length 1 rather
// than cut per axis to (1, 1).
TEST_P(JoystickAxes, FromThePointerRelativeToTheBackground) {
    const AxisCase& c = GetParam();
    ui.Down(c.press);
    ui.MoveTo(c.drag);
    EXPECT_NEAR(joystick->Horizontal(), c.axes.x, 1e-5f);
    EXPECT_NEAR(joystick->Vertical(), c.axes.y, 1e-5f);
    EXPECT_LE(glm::length(joystick->Direction()), 1.0f + 1e-5f);
    EXPECT_NEAR(handle->GetAnchoredPosition().x, c.axes.x * 100.0f, 1e-3f) << "the handle shows the deflection";
    EXPECT_NEAR(handle->GetAnchoredPosition().y, c.axes.y * 100.0f, 1e-3f);
    ui.Up(c.drag);
    EXPECT_EQ(joystick->Direction(), Vec2(0.0f)) << "back to 0 on release";
    EXPECT_EQ(handle->GetAnchoredPosition(), Vec2(0.0f));
}

// Each component of a unit vector at 45 degrees.
const float Diagonal = std::sqrt(0.5f);

INSTANTIATE_TEST_SUITE_P(Cases, JoystickAxes,
                         ::testing::Values(AxisCase{"Centre", {300, 300}, {300, 300}, {0, 0}},
                                           AxisCase{"HalfLeft", {300, 300}, {250, 300}, {-0.5f, 0}},
                                           AxisCase{"RightEdge", {300, 300}, {400, 300}, {1, 0}},
                                           AxisCase{"TopEdge", {300, 300}, {300, 400}, {0, 1}},
                                           AxisCase{"BeyondRightEdge", {300, 300}, {700, 300}, {1, 0}},
                                           AxisCase{"BeyondBottomEdge", {300, 300}, {300, -50}, {0, -1}},
                                           AxisCase{"BeyondCorner", {300, 300}, {500, 500}, {Diagonal, Diagonal}},
                                           AxisCase{
                                               "PressOffCentreWithoutDrag", {380, 240}, {380, 240}, {0.8f, -0.6f}}),
                         [](const ::testing::TestParamInfo<AxisCase>& p) { return std::string(p.param.name); });

// Half the size is 50, so x = 55 reads 0.1 and falls in the dead zone of 0.2, while x = 80 reads
// 0.6 and comes out as it is, not rescaled from the zone's edge. An empty rectangle has no half
// size to divide by and gives 0.
TEST(JoystickAxesFor, DeadZoneReadsZero) {
    const Rect background{0, 0, 100, 100};
    EXPECT_EQ(Joystick::AxesFor(Vec2(55, 50), background, 0.2f), Vec2(0.0f));
    EXPECT_NEAR(Joystick::AxesFor(Vec2(80, 50), background, 0.2f).x, 0.6f, 1e-6f);
    EXPECT_EQ(Joystick::AxesFor(Vec2(80, 50), Rect{0, 0, 0, 0}, 0.0f), Vec2(0.0f)) << "no size, no axes";
}

TEST_F(JoystickFixture, KeysSteerWhileNoFingerHoldsIt) {
    ui.input->Inject(InputEvent::KeyDownEvent(KeyCode::D));
    ui.input->Inject(InputEvent::KeyDownEvent(KeyCode::UpArrow));
    ui.world.Frame();
    EXPECT_NEAR(joystick->Horizontal(), Diagonal, 1e-5f);
    EXPECT_NEAR(joystick->Vertical(), Diagonal, 1e-5f);

    ui.Down(Vec2(250.0f, 300.0f));
    EXPECT_EQ(joystick->Direction(), Vec2(-0.5f, 0.0f)) << "a finger wins over the keys";
    ui.Up(Vec2(250.0f, 300.0f));

    ui.input->ResetInputAxes();
    EXPECT_EQ(joystick->Direction(), Vec2(0.0f)) << "reset axes read 0 until the keys are pressed again";
    joystick->keyboardFallback = false;
    // D is let go and A pressed after the reset, a fresh press that would steer left if the
    // fallback were still on.
    ui.input->Inject(InputEvent::KeyUpEvent(KeyCode::D));
    ui.input->Inject(InputEvent::KeyDownEvent(KeyCode::A));
    ui.world.Frame();
    EXPECT_EQ(joystick->Direction(), Vec2(0.0f));
}

TEST_F(JoystickFixture, SecondFingerDoesNotTakeOverAndDisablingReleases) {
    ui.Down(Vec2(350.0f, 300.0f), 1);
    ui.Down(Vec2(250.0f, 300.0f), 2);
    EXPECT_EQ(joystick->Direction(), Vec2(0.5f, 0.0f));
    ui.Up(Vec2(250.0f, 300.0f), 2);
    EXPECT_EQ(joystick->Direction(), Vec2(0.5f, 0.0f)) << "the other finger's release changes nothing";
    // Finger 1 is still down here, so it is the disabling that lets go.
    joystick->SetEnabled(false);
    EXPECT_FALSE(joystick->IsHeld());
    EXPECT_EQ(joystick->Horizontal(), 0.0f);
}

}  // namespace
}  // namespace starlane::ui
