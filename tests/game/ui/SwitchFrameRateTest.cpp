/*
 * Steps the time scale through a switch object, then replaces the scene around it. The first
 * scene's builder creates the switch and a separate text and passes the switch out through a
 * captured pointer; the second scene creates neither. Finding that same pointer after the second
 * load shows that the object itself was carried over.
 */
#include <gtest/gtest.h>

#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "game/ui/SwitchFrameRate.h"
#include "support/QuietWorld.h"

namespace starlane {
namespace {

// Each step adds 1 without a bound and shows it; TimeScaleOne goes back to 1. The switch's object
// and the scale survive a scene load.
TEST(SwitchFrameRate, StepsTheTimeScaleAndSurvivesLoads) {
    World world(testing::QuietSettings());
    SwitchFrameRate* speed = nullptr;
    world.Scenes().Register(0, "first", [&speed](World& w) {
        GameObject& object = w.CreateObject("SwitchFrameRate");
        speed = &object.AddComponent<SwitchFrameRate>();
        speed->currentScale = &w.CreateObject("Scale").AddComponent<ui::Text>();
    });
    world.Scenes().Register(1, "second", [](World& w) { w.CreateObject("Other"); });
    world.LoadScene(0);
    world.Frame();
    ASSERT_NE(speed, nullptr);
    ui::Text& text = *speed->currentScale;
    // The scale starts at 1, so the first step must give 2; eleven steps lead to 12.
    for (int expected = 2; expected <= 12; ++expected) {
        speed->TimeScaleUp();
        EXPECT_FLOAT_EQ(world.GetTime().TimeScale(), static_cast<float>(expected));
        EXPECT_EQ(text.GetText(), std::to_string(expected));
    }
    speed->TimeScaleOne();
    EXPECT_FLOAT_EQ(world.GetTime().TimeScale(), 1.0f);
    EXPECT_EQ(text.GetText(), "1");
    // Leaves the scale at 2, so that surviving the load can be told from a reset to 1.
    speed->TimeScaleUp();

    world.LoadScene(1);
    world.Frame();
    EXPECT_EQ(world.Find("Scale"), nullptr) << "the scene's text went with it";
    ASSERT_EQ(world.FindObjectOfType<SwitchFrameRate>(), speed) << "the switch stays";
    EXPECT_FALSE(speed->currentScale) << "its text is gone, not dangling";
    EXPECT_FLOAT_EQ(world.GetTime().TimeScale(), 2.0f);
    speed->TimeScaleUp();  // without a text it still steps
    EXPECT_FLOAT_EQ(world.GetTime().TimeScale(), 3.0f);
}

}  // namespace
}  // namespace starlane
