/*
 * Checks the step from scene to picture: each world frame the render system gathers mesh
 * renderers, particles and trails, picks a camera and draws through the renderer it was given. The
 * fixture connects a world to an offscreen target, and the tests change objects, run frames, then
 * read the centre pixel or the renderer's counters. The headless tests set no output and show that
 * effects simulate the same way without one. An output must be cleared before its renderer goes
 * away, which the fixture does in TearDown.
 */
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

#include "OffscreenFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/TestParticles.h"
#include "engine/render/TrailEffect.h"
#include "engine/scene/World.h"
#include "support/QuietWorld.h"

namespace starlane {
namespace {

// A world drawn offscreen, with a camera at the origin looking along +z and a black sky.
class RenderSystemTest : public OffscreenFixture {
protected:
    void SetUp() override {
        OffscreenFixture::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone. Without this
        // check the code below would use a null renderer or context.
        if (IsSkipped() || HasFatalFailure()) return;
        system = &world.GetSystem<RenderSystem>();
        // The target is asked for through a function, so the system gets the context's current one
        // when it needs it.
        system->SetOutput(*renderer, [this] { return context->Target(); });
        SkyMaterial black;
        black.enabled = false;
        black.horizonColour = glm::vec3(0.0f);
        system->SetSky(black);
        cameraObject = &world.CreateObject("camera");
        cameraObject->AddComponent<Camera>();
    }
    void TearDown() override {
        // Runs before the base class destroys the renderer, because clearing the output frees
        // uploads in it. The pointer is null if SetUp was skipped.
        if (system != nullptr) system->ClearOutput();
        OffscreenFixture::TearDown();
    }
    GameObject& Box(const glm::vec3& position, const glm::vec4& colour) {
        GameObject& object = world.CreateObject("box");
        object.GetTransform().SetPosition(position);
        // A glow material is not shaded by light, so the pixel tests can expect the exact colour.
        object.AddComponent<MeshRenderer>(boxMesh, Material::Glow(colour));
        return object;
    }
    glm::u8vec4 CentrePixel() const { return ReadPixels(context->Target()).At(Width / 2, Height / 2); }

    World world{testing::QuietSettings()};
    RenderSystem* system = nullptr;
    GameObject* cameraObject = nullptr;
    // One mesh shared by the boxes. The fixture holds it too, so destroying a box does not release
    // it.
    std::shared_ptr<const MeshData> boxMesh = ShareMesh(MeshBuilder::Box(glm::vec3(1.0f)));
};

TEST_F(RenderSystemTest, DrawsEnabledActiveMeshRenderersOnly) {
    GameObject& box = Box({0.0f, 0.0f, 5.0f}, {1, 0, 0, 1});
    world.Frame();
    EXPECT_EQ(CentrePixel(), glm::u8vec4(255, 0, 0, 255));

    box.GetComponent<MeshRenderer>()->SetEnabled(false);
    world.Frame();
    EXPECT_EQ(CentrePixel(), glm::u8vec4(0, 0, 0, 255)) << "a disabled renderer draws nothing";

    box.GetComponent<MeshRenderer>()->SetEnabled(true);
    box.SetActive(false);
    world.Frame();
    EXPECT_EQ(CentrePixel(), glm::u8vec4(0, 0, 0, 255)) << "an inactive object draws nothing";

    box.SetActive(true);
    box.GetComponent<MeshRenderer>()->material.colour = {0, 1, 0, 1};
    world.Frame();
    EXPECT_EQ(CentrePixel(), glm::u8vec4(0, 255, 0, 255)) << "material changes show at once";

    world.Destroy(box);
    // Destruction takes effect at the end of a frame, so this frame may still show the box and the
    // next one must not.
    world.Frame();
    world.Frame();
    EXPECT_EQ(CentrePixel(), glm::u8vec4(0, 0, 0, 255));
}

TEST_F(RenderSystemTest, TheFarMeshIsDrawnFromItsDistanceOn) {
    GameObject& box = Box({0.0f, 0.0f, 20.0f}, {1, 0, 0, 1});
    MeshRenderer& look = *box.GetComponent<MeshRenderer>();
    const std::shared_ptr<const MeshData> ball = ShareMesh(MeshBuilder::Sphere(0.5f));
    const long long boxTriangles = static_cast<long long>(boxMesh->indices.size() / 3);
    const long long ballTriangles = static_cast<long long>(ball->indices.size() / 3);
    // The triangle count is how the test tells the two meshes apart, so equal counts would make it
    // meaningless.
    ASSERT_NE(boxTriangles, ballTriangles);
    struct Case {
        const char* name;
        bool withFarMesh;
        float cameraZ;
        long long triangles;
    };
    // The box is at z = 20 and the switch at 15: camera z of 10, 5 and 0 gives distances 10, 15
    // and 20. The middle case shows that the limit itself already belongs to the far mesh.
    const Case cases[] = {
        {"near: the mesh", true, 10.0f, boxTriangles},
        {"at the distance: the far mesh", true, 5.0f, ballTriangles},
        {"beyond it: the far mesh", true, 0.0f, ballTriangles},
        {"no far mesh: the mesh at any distance", false, 0.0f, boxTriangles},
    };
    for (const Case& c : cases) {
        look.farMesh = c.withFarMesh ? ball : nullptr;
        look.farDistance = 15.0f;
        cameraObject->GetTransform().SetPosition({0.0f, 0.0f, c.cameraZ});
        world.Frame();
        // The box is the one object in the scene, so the frame's triangle total is that of the
        // mesh chosen.
        EXPECT_EQ(renderer->LastStats().triangles, c.triangles) << c.name;
        EXPECT_EQ(CentrePixel(), glm::u8vec4(255, 0, 0, 255)) << c.name << ": with the object's material";
    }
}

TEST_F(RenderSystemTest, DrawsThroughTheHighestPriorityCameraAtItsTransform) {
    Box({0.0f, 0.0f, 5.0f}, {1, 0, 0, 1});
    // Off to the right of the first camera and straight ahead of the second, so the centre pixel's
    // colour tells which camera drew.
    Box({5.0f, 0.0f, 0.0f}, {0, 0, 1, 1});
    GameObject& side = world.CreateObject("side camera");
    side.GetTransform().LookAt({1.0f, 0.0f, 0.0f});
    Camera& sideCamera = side.AddComponent<Camera>();
    world.Frame();
    EXPECT_EQ(CentrePixel(), glm::u8vec4(255, 0, 0, 255)) << "equal priority: the first camera draws";
    sideCamera.priority = 1;
    world.Frame();
    EXPECT_EQ(system->ActiveCamera(), &sideCamera);
    EXPECT_EQ(CentrePixel(), glm::u8vec4(0, 0, 255, 255)) << "the side camera looks along +x";
    // Switching off the camera with the higher priority hands the view back to the remaining one.
    side.SetActive(false);
    world.Frame();
    EXPECT_EQ(CentrePixel(), glm::u8vec4(255, 0, 0, 255));
}

TEST_F(RenderSystemTest, CopiesOfATemplateShareOneDrawCall) {
    GameObject& gem = world.CreateTemplate("gem");
    gem.AddComponent<MeshRenderer>(ShareMesh(MeshBuilder::Cone(0.5f, 1.0f, {0, 1, 1, 1})),
                                   Material::LitColour({1, 1, 1, 1}));
    for (int i = 0; i < 200; ++i) {
        // A grid of 20 by 10 at depth 20, with x from -10 to 9 and y from -5 to 4. It has to fit
        // the view, since culled copies would lower the instance count.
        world.Instantiate(gem, {static_cast<float>(i % 20) - 10.0f, static_cast<float>(i / 20 - 5), 20.0f},
                          Quat(1, 0, 0, 0));
    }
    world.Frame();
    // 200 and not 201: the template itself is not drawn. The copies share mesh and material, which
    // lets them go out in a single instanced call.
    EXPECT_EQ(renderer->LastStats().instances, 200);
    EXPECT_EQ(renderer->LastStats().drawCalls, 1);
    EXPECT_EQ(renderer->MeshCount(), 1);
}

TEST_F(RenderSystemTest, MeshesAreFreedWhenNoOneHoldsThemAnyMore) {
    GameObject& a = world.CreateObject("a");
    // The mesh is handed over without keeping a pointer here, so the component's hold on it ends
    // with the object.
    a.AddComponent<MeshRenderer>(ShareMesh(MeshBuilder::Sphere(1.0f)), Material::Glow({1, 1, 1, 1}));
    Box({0.0f, 0.0f, 5.0f}, {1, 0, 0, 1});
    world.Frame();
    EXPECT_EQ(renderer->MeshCount(), 2);
    world.Destroy(a);
    world.Frame();  // removed at the end of this frame
    world.Frame();
    // The remaining upload is the box's mesh, which its renderer and the fixture still hold.
    EXPECT_EQ(renderer->MeshCount(), 1);
    system->ClearOutput();
    EXPECT_EQ(renderer->MeshCount(), 0) << "clearing the output frees every upload";
}

TEST_F(RenderSystemTest, ParticleAndTrailComponentsShowAndFollowTheirObject) {
    GameObject& ship = world.CreateObject("ship");
    ship.GetTransform().SetPosition({-1.5f, 0.0f, 8.0f});
    ParticleSettings glow = testing::Burst();
    glow.startColour = glow.endColour = {0, 1, 0, 1};
    // No speed and no radius keep the burst where it was born while the ship moves on, and a life
    // of 5 s outlasts the half second of frames.
    glow.speedMin = glow.speedMax = 0.0f;
    glow.shapeRadius = 0.0f;
    glow.startSize = glow.endSize = 1.5f;
    glow.lifetimeMinSeconds = glow.lifetimeMaxSeconds = 5.0f;
    ParticleEffect& effect = ship.AddComponent<ParticleEffect>(glow);
    TrailEffect& trail = ship.AddComponent<TrailEffect>();
    for (int i = 0; i < 30; ++i) {
        // The ship goes from x = -1.5 to 1.4 in steps of 0.1. It is moved before each frame, so
        // that frame's trail point is taken at the new position.
        ship.GetTransform().SetPosition({-1.5f + 0.1f * static_cast<float>(i), 0.0f, 8.0f});
        world.Frame();
    }
    EXPECT_TRUE(effect.IsPlaying()) << "plays on awake";
    EXPECT_GT(trail.PointCount(), 2u);
    EXPECT_EQ(trail.Ribbon().Points().back().position.x, ship.GetTransform().Position().x);
    // The burst came out on the first frame, so its green is looked for at the starting point,
    // projected with a default view that matches the fixture's camera.
    const glm::vec3 spot = WorldToScreen(CameraView{}, Width, Height, {-1.5f, 0.0f, 8.0f});
    EXPECT_GT(ReadPixels(context->Target()).At(static_cast<int>(spot.x), static_cast<int>(spot.y)).y, 150);
    EXPECT_EQ(system->LastQueue().Trails().size(), 1u);
}

TEST(RenderSystemHeadless, EffectsRunTheSameWithoutARenderer) {
    World world(testing::QuietSettings());
    GameObject& object = world.CreateObject("flame");
    ParticleEffect& boost = object.AddComponent<ParticleEffect>(testing::Stream());
    object.AddComponent<MeshRenderer>(ShareMesh(MeshBuilder::Box(glm::vec3(1.0f))), Material{});
    // No output was set, so these frames pass the mesh renderer without anything to draw it with,
    // while the effect still has to advance.
    world.RunFrames(10);
    ASSERT_GT(boost.ParticleCount(), 0u);
    boost.Stop();
    // Life in frames at 60 per second, with two to spare for the dropped fraction and rounding.
    const int lifetimeFrames = static_cast<int>(boost.Settings().lifetimeMaxSeconds * 60.0f) + 2;
    world.RunFrames(lifetimeFrames);
    EXPECT_EQ(boost.ParticleCount(), 0u);
    EXPECT_FALSE(boost.IsPlaying());
    EXPECT_FALSE(world.GetSystem<RenderSystem>().HasOutput());
}

TEST(RenderSystemHeadless, SameSceneGivesTheSameParticles) {
    const auto run = [] {
        // A new world for each run: an effect's seed must not depend on anything that lasts
        // between worlds, or the second run would differ.
        World world(testing::QuietSettings());
        ParticleEffect& a = world.CreateObject("a").AddComponent<ParticleEffect>(testing::Burst());
        // Same settings and no seed on either, so a difference between the two can come just from
        // the seeds they are given.
        ParticleEffect& b = world.CreateObject("b").AddComponent<ParticleEffect>(testing::Burst());
        world.RunFrames(5);
        return std::make_pair(a.Emitter().Particles().front().position, b.Emitter().Particles().front().position);
    };
    const auto first = run();
    const auto second = run();
    EXPECT_EQ(first, second);
    EXPECT_NE(first.first, first.second) << "two effects without a seed still differ";
}

TEST(RenderSystemHeadless, ATemplateEffectPlaysWhenCopied) {
    World world(testing::QuietSettings());
    GameObject& burst = world.CreateTemplate("burst");
    burst.AddComponent<ParticleEffect>(testing::Burst());
    // The effect is fetched from the copy, which is an object in the world; the template's own
    // effect is checked separately below.
    ParticleEffect* copy = world.Instantiate(burst).GetComponent<ParticleEffect>();
    ASSERT_NE(copy, nullptr);
    world.Frame();
    // The full burst after a single frame shows that the copy started by itself, with no call to
    // Play.
    EXPECT_EQ(copy->ParticleCount(), static_cast<std::size_t>(testing::Burst().burstCount));
    EXPECT_EQ(burst.GetComponent<ParticleEffect>()->ParticleCount(), 0u) << "the template itself never plays";
}

}  // namespace
}  // namespace starlane
