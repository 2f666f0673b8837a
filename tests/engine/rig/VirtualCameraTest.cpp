/*
 * Drives virtual cameras through whole world frames and checks where they stand, which one is live
 * and what reaches the real camera. Virtual cameras follow and look at a shared ship; CameraRig
 * picks the live one by priority, and a CameraBrain on the main camera's object carries its
 * position and field of view over to the real lens, blending when the choice changes. Results are
 * read after a frame has run, except for the rig's choice, which changes at once.
 */
#include "engine/rig/VirtualCamera.h"

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/rig/CameraBrain.h"
#include "engine/rig/CameraRig.h"
#include "engine/scene/World.h"
#include "support/QuietWorld.h"

namespace starlane {
namespace {

class VirtualCameraTest : public ::testing::Test {
protected:
    // Both targets are the ship. Each call adds another camera that competes for live with the
    // ones before it.
    VirtualCamera& MakeVirtual(const char* name, int priority) {
        VirtualCamera& camera = world.CreateObject(name).AddComponent<VirtualCamera>();
        camera.priority = priority;
        camera.follow = &ship->GetTransform();
        camera.lookAt = &ship->GetTransform();
        return camera;
    }
    // The world must be declared before the ship, whose initializer creates an object in it.
    World world{testing::QuietSettings()};
    GameObject* ship = &world.CreateObject("ship");
};

TEST_F(VirtualCameraTest, FollowsWithItsOffsetAndLooksAtTheTarget) {
    ship->GetTransform().SetPosition({3.0f, 0.0f, 100.0f});
    ship->GetTransform().SetRotation(Math::Euler(0.0f, 90.0f, 0.0f));
    // The expected positions correspond to an offset of 5 up and 12 back. In world space that is
    // (3, 0 + 5, 100 - 12); in the ship's space, back is world -x, which gives x = 3 - 12 = -9.
    struct Case {
        OffsetSpace space;
        Vec3 expected;
    };
    // Turned 90 degrees about y, the ship's back (-z) points along world -x.
    const Case cases[] = {{OffsetSpace::World, {3.0f, 5.0f, 88.0f}}, {OffsetSpace::Target, {-9.0f, 5.0f, 100.0f}}};
    for (const Case& c : cases) {
        VirtualCamera& camera = MakeVirtual("chase", 10);
        camera.offsetSpace = c.space;
        world.Frame();
        const Vec3 position = camera.GetTransform().Position();
        EXPECT_NEAR(glm::distance(position, c.expected), 0.0f, 1e-3f);
        const Vec3 toShip = glm::normalize(ship->GetTransform().Position() - position);
        EXPECT_NEAR(glm::dot(camera.GetTransform().Forward(), toShip), 1.0f, 1e-4f);
        // The extra frame lets the destruction finish before the next case makes a camera of the
        // same name and priority.
        world.Destroy(camera.GetGameObject());
        world.Frame();
    }
}

TEST_F(VirtualCameraTest, DampingEasesTowardTheTargetWithoutOvershoot) {
    VirtualCamera& camera = MakeVirtual("chase", 10);
    camera.followOffset = Vec3(0.0f);
    camera.positionDampingSeconds = 0.5f;
    // This frame places the camera on the ship at the origin, so the easing below starts from 0.
    world.Frame();
    ship->GetTransform().SetPosition({0.0f, 0.0f, 10.0f});
    float previous = 0.0f;
    // At 1/60 s a frame, 30 frames equal the damping time of 0.5 s, which leaves a share of
    // exp(-1) of the 10 units: the camera stands near 6.32.
    for (int i = 0; i < 30; ++i) {  // half a second
        world.Frame();
        const float z = camera.GetTransform().Position().z;
        EXPECT_GT(z, previous);
        EXPECT_LE(z, 10.0f);
        previous = z;
    }
    EXPECT_NEAR(previous, 10.0f * (1.0f - std::exp(-1.0f)), 0.05f) << "63% of the way after one time constant";
}

TEST_F(VirtualCameraTest, BrainTakesTheLiveCameraAndBlendsOnChanges) {
    GameObject& main = world.CreateObject("main camera");
    Camera& lens = main.AddComponent<Camera>();
    CameraBrain& brain = main.AddComponent<CameraBrain>();
    brain.blendSeconds = 1.0f;
    VirtualCamera& start = MakeVirtual("start", 10);
    start.followOffset = {0.0f, 0.0f, -10.0f};
    start.verticalFovDegrees = 40.0f;
    VirtualCamera& race = MakeVirtual("race", 20);
    race.followOffset = {0.0f, 10.0f, -10.0f};
    race.verticalFovDegrees = 80.0f;
    // Race has the higher priority, so it has to be off before the first frame for start to go
    // live.
    race.GetGameObject().SetActive(false);

    world.Frame();
    EXPECT_EQ(brain.Live(), &start);
    EXPECT_FALSE(brain.IsBlending()) << "the first camera is taken at once";
    EXPECT_NEAR(main.GetTransform().Position().y, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(lens.verticalFovDegrees, 40.0f);

    // The race camera comes on and outranks the start camera; halfway through the blend the
    // eased share is one half.
    race.GetGameObject().SetActive(true);
    start.GetGameObject().SetActive(false);
    // Half of the 1 s blend puts the height midway between 0 and 10 and the field of view midway
    // between 40 and 80.
    world.RunFrames(30);
    EXPECT_EQ(brain.Live(), &race);
    EXPECT_TRUE(brain.IsBlending());
    EXPECT_NEAR(main.GetTransform().Position().y, 5.0f, 0.1f);
    EXPECT_NEAR(lens.verticalFovDegrees, 60.0f, 0.5f);
    // That makes 61 frames, one more than the blend needs, so rounding in the summed time cannot
    // leave it unfinished.
    world.RunFrames(31);
    EXPECT_FALSE(brain.IsBlending());
    EXPECT_NEAR(main.GetTransform().Position().y, 10.0f, 1e-4f);
    EXPECT_FLOAT_EQ(lens.verticalFovDegrees, 80.0f);
    EXPECT_EQ(world.GetSystem<CameraRig>().LiveCamera(), &race);
}

TEST_F(VirtualCameraTest, EqualPrioritiesGoToTheCameraEnabledLast) {
    VirtualCamera& a = MakeVirtual("a", 10);
    VirtualCamera& b = MakeVirtual("b", 10);
    CameraRig& rig = world.GetSystem<CameraRig>();
    EXPECT_EQ(rig.LiveCamera(), &b);
    // Switching a off and on makes it the latest to be enabled, which takes the tie from b. No
    // frame runs in between.
    a.SetEnabled(false);
    a.SetEnabled(true);
    EXPECT_EQ(rig.LiveCamera(), &a);
    a.GetGameObject().SetActive(false);
    b.GetGameObject().SetActive(false);
    EXPECT_EQ(rig.LiveCamera(), nullptr);
}

TEST_F(VirtualCameraTest, KickWidensTheRealLensAndEasesBack) {
    GameObject& main = world.CreateObject("main camera");
    Camera& lens = main.AddComponent<Camera>();
    main.AddComponent<CameraBrain>();
    VirtualCamera& chase = MakeVirtual("chase", 10);
    chase.verticalFovDegrees = 60.0f;
    // Chase goes live and its field of view reaches the lens before the kick begins.
    world.Frame();
    const FovKick kick{12.0f, 0.1f, 0.2f, 0.5f};
    chase.Kick(kick);
    // Frames of 1/60 s: the lens follows the kick's timeline frame by frame.
    float elapsed = 0.0f;
    // The kick lasts 0.1 + 0.2 + 0.5 = 0.8 s, which is 48 frames.
    for (int frame = 1; frame <= 48; ++frame) {
        world.Frame();
        elapsed += static_cast<float>(Time::DefaultFrameSeconds);
        EXPECT_NEAR(lens.verticalFovDegrees, 60.0f + kick.At(elapsed), 1e-3f) << "frame " << frame;
    }
    world.RunFrames(2);
    EXPECT_FLOAT_EQ(lens.verticalFovDegrees, 60.0f) << "back to the camera's own lens";
    EXPECT_FLOAT_EQ(chase.verticalFovDegrees, 60.0f) << "the kick never changes the lens setting";

    // A kick while one eases back carries on from where the lens stands.
    chase.Kick(kick);
    // The hold ends at 0.3 s, so the return is 40% through; its smoothstep is 0.352 and the lens
    // stands near 60 + 12 * 0.648 = 67.8 degrees.
    world.RunFrames(30);  // 0.5 s: into the settle
    const float before = lens.verticalFovDegrees;
    ASSERT_GT(before, 60.0f);
    ASSERT_LT(before, 72.0f);
    chase.Kick(kick);
    world.Frame();
    EXPECT_GE(lens.verticalFovDegrees, before) << "no drop at the new kick";
    // With the frame above, 7 frames are about 0.117 s: past the 0.1 s rise and still within the
    // hold.
    world.RunFrames(6);
    EXPECT_FLOAT_EQ(lens.verticalFovDegrees, 72.0f) << "and up to the peak again";
}

}  // namespace
}  // namespace starlane
