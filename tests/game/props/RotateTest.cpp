#include "game/props/Rotate.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "support/QuietWorld.h"

namespace starlane {
namespace {

// Angle of `q` about world y from `from` (degrees, -180..180).
float YawBetween(const Quat& from, const Quat& q) { return Math::EulerAngles(q * glm::inverse(from)).y; }

TEST(Rotate, FreeModeTurnsAboutItsOwnAxesByDirectionTimesSpeed) {
    World world(testing::QuietSettings());
    GameObject& object = world.CreateObject("Ring");
    Rotate& rotate = object.AddComponent<Rotate>();
    rotate.directionVector = Vec3(0.0f, 90.0f, 0.0f);
    world.Frame(0.0);
    const Quat start = object.GetTransform().Rotation();
    world.RunFrames(30, 1.0 / 60.0);  // half a second of fixed steps
    EXPECT_NEAR(YawBetween(start, object.GetTransform().Rotation()), 45.0f, 0.5f) << "a quarter turn a second";
    rotate.speed = 2;
    world.RunFrames(30, 1.0 / 60.0);
    EXPECT_NEAR(YawBetween(start, object.GetTransform().Rotation()), 135.0f, 1.0f);
}

// With fixOneAxis (optionTwo set or not): `speed` degrees a second about the vertical, the other
// two angles held at zero whatever the object started with.
TEST(Rotate, FixedAxisSpinsAboutTheVerticalAtSpeedDegreesPerSecond) {
    for (const bool optionTwo : {true, false}) {
        World world(testing::QuietSettings());
        GameObject& object = world.CreateObject("Ring");
        object.GetTransform().SetEulerAngles(Vec3(30.0f, 10.0f, 20.0f));
        Rotate& rotate = object.AddComponent<Rotate>();
        rotate.fixOneAxis = true;
        rotate.optionTwo = optionTwo;
        rotate.speed = 60;
        rotate.directionVector = Vec3(90.0f, 0.0f, 90.0f);  // not used in this mode
        world.Frame(0.0);
        world.RunFrames(60, 1.0 / 60.0);
        const Vec3 euler = object.GetTransform().EulerAngles();
        EXPECT_NEAR(euler.x, 0.0f, 0.01f) << optionTwo;
        EXPECT_NEAR(euler.z, 0.0f, 0.01f) << optionTwo;
        const float steps = static_cast<float>(world.GetTime().FixedStepCount());
        EXPECT_NEAR(euler.y, 10.0f + 60.0f * Time::FixedStepSeconds * steps, 0.5f) << optionTwo;
    }
}

}  // namespace
}  // namespace starlane
