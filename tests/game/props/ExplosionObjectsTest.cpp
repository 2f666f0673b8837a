#include "game/props/ExplosionObjects.h"

#include <gtest/gtest.h>

#include "PropsWorld.h"

namespace starlane {
namespace {

// Each enabling flings the body once: (x, y, 1) · force with x, y in [-1, 1], so forward along +z
// at force / mass and sideways and up or down by at most as much.
TEST(ExplosionObjects, EachEnablingFlingsForwardWithASpreadWithinTheForce) {
    testing::PropsWorld props;
    Rigidbody& body = props.Body("Debris", Vec3(0.0f));
    body.SetMass(2.0f);
    body.SetDrag(0.0f);
    GameObject& object = body.GetGameObject();
    object.SetActive(false);
    ExplosionObjects& fling = object.AddComponent<ExplosionObjects>();
    fling.force = 10.0f;
    float spreadX = 0.0f;
    for (int i = 0; i < 20; ++i) {
        body.SetVelocity(Vec3(0.0f));
        object.SetActive(true);
        props.world.Frame(0.02);
        const Vec3 v = body.Velocity();
        EXPECT_NEAR(v.z, 5.0f, 1e-3f);
        EXPECT_LE(std::abs(v.x), 5.0f + 1e-3f);
        EXPECT_LE(std::abs(v.y), 5.0f + 1e-3f);
        spreadX = std::max(spreadX, std::abs(v.x));
        object.SetActive(false);
    }
    EXPECT_GT(spreadX, 1.0f) << "the sideways spread is drawn, not fixed";
}

TEST(ExplosionObjects, WithoutARigidBodyNothingHappens) {
    testing::PropsWorld props;
    GameObject& object = props.world.CreateObject("Plain");
    object.AddComponent<ExplosionObjects>();
    props.world.Frame(0.02);
    EXPECT_FALSE(object.GetComponent<ExplosionObjects>()->rb);
}

}  // namespace
}  // namespace starlane
