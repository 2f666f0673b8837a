#include <gtest/gtest.h>

#include "engine/core/Math.h"
#include "engine/scene/World.h"
#include "game/ui/RotateFlareHolder.h"
#include "support/QuietWorld.h"

namespace starlane {
namespace {

// Each frame: -60 dt about local y, then -30 dt about local x, then -12 dt about local z.
TEST(RotateFlareHolder, TurnsByItsThreeRatesInOrder) {
    World world(testing::QuietSettings());
    GameObject& object = world.CreateObject("Flares");
    object.AddComponent<RotateFlareHolder>();
    world.Frame(0.1);  // started
    const Quat before = object.GetTransform().LocalRotation();
    world.Frame(0.1);
    const Quat expected = before * Math::AngleAxis(-6.0f, Vec3(0, 1, 0)) * Math::AngleAxis(-3.0f, Vec3(1, 0, 0)) *
                          Math::AngleAxis(-1.2f, Vec3(0, 0, 1));
    const Quat got = object.GetTransform().LocalRotation();
    EXPECT_NEAR(std::abs(glm::dot(got, expected)), 1.0f, 1e-6f);
    EXPECT_LT(std::abs(glm::dot(got, before)), 1.0f - 1e-6f) << "it turned";
}

}  // namespace
}  // namespace starlane
