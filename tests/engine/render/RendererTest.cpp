/*
 * Renders small scenes offscreen and checks the result in two ways: by the pixels read back and by
 * the counters the renderer keeps for its latest frame. A test creates meshes, queues items with a
 * material and a transform, draws, then probes chosen pixels. Drawing leaves the queue as it was,
 * so a test can draw the same items again under another light or camera, and has to clear the
 * queue before it sets up a different scene. Glowing materials serve where a colour must come out
 * exact, lit ones where the light itself matters or a rough shade will do.
 */
#include "engine/render/Renderer.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "OffscreenFixture.h"
#include "engine/render/Image.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/TestParticles.h"
#include "engine/render/TrailRibbon.h"

namespace starlane {
namespace {

// Scales about the mesh's own origin first and moves it afterwards, so the scale does not shift
// the position. At({0, 0, 8}, 3) turns a box 2 units wide into one 6 units wide that spans z = 5
// to 11.
glm::mat4 At(const glm::vec3& position, float scale = 1.0f) {
    return glm::scale(glm::translate(glm::mat4(1.0f), position), glm::vec3(scale));
}

// A sky with no stars, so that every pixel of it is predictable.
Environment PlainSky(const glm::vec3& horizon) {
    Environment environment;
    environment.sky.starDensity = 0.0f;
    // The three colours can be told apart by channel: blue grows towards the top, and with a green
    // horizon the green fades towards the black nadir.
    environment.sky.horizonColour = horizon;
    environment.sky.zenithColour = {0.0f, 0.0f, 1.0f};
    environment.sky.nadirColour = {0.0f, 0.0f, 0.0f};
    return environment;
}

// GoogleTest builds a new fixture for each test, so the queue starts empty and the camera at its
// default. Within one test both keep their state from one Draw to the next.
class RendererTest : public OffscreenFixture {
protected:
    // Reads the target back straight after rendering, so the image and LastStats() describe the
    // same frame.
    Image Draw(const Environment& environment = PlainSky({0.0f, 0.5f, 0.0f})) {
        renderer->Render(queue, camera, environment, context->Target());
        return ReadPixels(context->Target());
    }
    RenderQueue queue;
    CameraView camera;
};

TEST_F(RendererTest, RedBoxInTheMiddleShowsRedThereAndSkyAround) {
    const MeshHandle box = renderer->CreateMesh(MeshBuilder::Box(glm::vec3(1.0f)));
    queue.Add(box, Material::LitColour({1.0f, 0.0f, 0.0f, 1.0f}), At({0.0f, 0.0f, 5.0f}));
    const Image image = Draw();
    const glm::u8vec4 centre = image.At(Width / 2, Height / 2);
    // The limits are loose because the default light sets the shade of a lit box. Green below 20
    // also rules out the sky, whose 0.5 green would read as about 127.
    EXPECT_GT(centre.x, 100);
    EXPECT_LT(centre.y, 20);
    EXPECT_LT(centre.z, 20);
    // The sky has no red in it, so red near the left edge could come only from a box drawn too
    // large.
    const glm::u8vec4 corner = image.At(2, Height / 2);
    EXPECT_LT(corner.x, 20) << "the box must not fill the frame";
    EXPECT_EQ(renderer->LastStats().instances, 1);
}

TEST_F(RendererTest, IdentityCameraLooksAlongZWithXToTheRightAndYUp) {
    const MeshHandle box = renderer->CreateMesh(MeshBuilder::Box(glm::vec3(1.0f)));
    // One box per direction, each in its own channel: red to the right, blue above, green behind
    // the camera.
    queue.Add(box, Material::Glow({1.0f, 0.0f, 0.0f, 1.0f}), At({2.5f, 0.0f, 10.0f}));
    queue.Add(box, Material::Glow({0.0f, 0.0f, 1.0f, 1.0f}), At({0.0f, 2.5f, 10.0f}));
    queue.Add(box, Material::Glow({0.0f, 1.0f, 0.0f, 1.0f}), At({0.0f, 0.0f, -10.0f}));
    const Image image = Draw(PlainSky({0.0f, 0.0f, 0.0f}));
    const glm::vec3 right = WorldToScreen(camera, Width, Height, {2.5f, 0.0f, 10.0f});
    const glm::vec3 up = WorldToScreen(camera, Width, Height, {0.0f, 2.5f, 10.0f});
    EXPECT_GT(right.x, Width / 2.0f);
    // Screen rows count downwards from the top, so a point higher up in the world has a smaller y.
    EXPECT_LT(up.y, Height / 2.0f);
    EXPECT_EQ(image.At(static_cast<int>(right.x), static_cast<int>(right.y)), glm::u8vec4(255, 0, 0, 255));
    EXPECT_EQ(image.At(static_cast<int>(up.x), static_cast<int>(up.y)), glm::u8vec4(0, 0, 255, 255));
    // Green can come only from the box at z = -10. The red box covers x = 2 to 3 and the blue one
    // y = 2 to 3, so neither hides the centre.
    EXPECT_EQ(image.At(Width / 2, Height / 2).y, 0) << "a box behind the camera must not show";
}

TEST_F(RendererTest, EmptyFrameShowsTheSkyGradient) {
    const Environment environment = PlainSky({0.0f, 0.5f, 0.0f});
    const Image image = Draw(environment);
    const glm::vec4 middle = image.ColourAt(Width / 2, Height / 2);
    EXPECT_NEAR(middle.y, 0.5f, 0.03f) << "the horizon lies across the middle for a level camera";
    EXPECT_NEAR(middle.z, 0.0f, 0.03f);
    // Row 0 is the top of the picture. Blue is missing from the horizon colour, so any gain in it
    // is the zenith's share.
    const glm::vec4 top = image.ColourAt(Width / 2, 0);
    EXPECT_GT(top.z, middle.z + 0.1f) << "above the horizon the zenith colour blends in";
    // The nadir is black, so its share shows as a loss of green.
    const glm::vec4 bottom = image.ColourAt(Width / 2, Height - 1);
    EXPECT_LT(bottom.y, middle.y - 0.05f) << "below the horizon the nadir colour blends in";
}

TEST_F(RendererTest, SkiesCanBeSwitchedAndStarsShow) {
    struct Case {
        const char* name;
        SkyMaterial sky;
        bool expectStars;
    };
    // A sky switched off still supplies the background: the frame is filled with its horizon
    // colour, which is why a colour that is easy to recognise is set here.
    SkyMaterial off = SkyMaterial::DeepSpace();
    off.enabled = false;
    off.horizonColour = {0.2f, 0.4f, 0.6f};
    // The counterpart to the full nebula: with the stars gone, the clouds and the gradient alone
    // must stay below the brightness that counts as a star.
    SkyMaterial starless = SkyMaterial::Nebula();
    starless.starDensity = 0.0f;
    const Case cases[] = {{"deep space", SkyMaterial::DeepSpace(), true},
                          {"nebula", SkyMaterial::Nebula(), true},
                          {"starless nebula", starless, false},
                          {"off", off, false}};
    for (const Case& c : cases) {
        Environment environment;
        environment.sky = c.sky;
        const Image image = Draw(environment);
        int bright = 0;
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) {
                // A pixel counts as a star when its red exceeds the horizon's by more than 0.25.
                // For the sky that is off, this means above 0.45, which a flat fill of 0.2 does
                // not reach.
                if (image.ColourAt(x, y).x > c.sky.horizonColour.x + 0.25f) ++bright;
            }
        }
        EXPECT_EQ(bright > 0, c.expectStars) << c.name << ": " << bright << " star pixels";
        if (!c.sky.enabled) {
            // A point well above the middle, where an enabled sky would already blend towards the
            // zenith. Finding the plain horizon colour here shows that no gradient was drawn.
            const glm::vec4 pixel = image.ColourAt(Width / 3, Height / 4);
            EXPECT_NEAR(pixel.x, 0.2f, 0.01f) << c.name;
            EXPECT_NEAR(pixel.z, 0.6f, 0.01f) << c.name;
        }
    }
}

TEST_F(RendererTest, EmissiveKeepsItsColourWhileLitDependsOnTheSun) {
    const MeshHandle box = renderer->CreateMesh(MeshBuilder::Box(glm::vec3(2.0f)));
    Environment dark = PlainSky({0.0f, 0.0f, 0.0f});
    // Sun and ambient are both black, so whatever colour still shows comes from the material
    // itself.
    dark.sunColour = glm::vec3(0.0f);
    dark.ambientUpColour = dark.ambientDownColour = glm::vec3(0.0f);
    queue.Add(box, Material::Glow({0.25f, 0.5f, 1.0f, 1.0f}), At({0.0f, 0.0f, 5.0f}));
    const glm::vec4 glow = Draw(dark).ColourAt(Width / 2, Height / 2);
    EXPECT_NEAR(glow.x, 0.25f, 0.01f);
    EXPECT_NEAR(glow.y, 0.5f, 0.01f);
    EXPECT_NEAR(glow.z, 1.0f, 0.01f);

    // The glowing box would otherwise still be queued at the same place as the lit one.
    queue.Clear();
    queue.Add(box, Material::LitColour({1.0f, 1.0f, 1.0f, 1.0f}), At({0.0f, 0.0f, 5.0f}));
    EXPECT_LT(Draw(dark).ColourAt(Width / 2, Height / 2).x, 0.01f) << "no light, no colour";
    // A copy of the dark setup keeps the ambient light at zero, so the sun alone explains the
    // result. The direction is the way the light travels: +z meets the face turned towards the
    // camera head on, and white times 0.8 at full strength gives 0.8.
    Environment sunny = dark;
    sunny.sunDirection = {0.0f, 0.0f, 1.0f};  // straight onto the face the camera sees
    sunny.sunColour = glm::vec3(0.8f);
    EXPECT_NEAR(Draw(sunny).ColourAt(Width / 2, Height / 2).x, 0.8f, 0.02f);
}

TEST_F(RendererTest, AmbientLightComesFromAboveAndBelowByTheFacesDirection) {
    const MeshHandle box = renderer->CreateMesh(MeshBuilder::Box(glm::vec3(2.0f)));
    Environment environment = PlainSky({0.0f, 0.0f, 0.0f});
    // Without the sun only the two ambient colours remain, one in red and one in blue, so the
    // channels tell which of them reached a face.
    environment.sunColour = glm::vec3(0.0f);
    environment.ambientUpColour = {0.8f, 0.0f, 0.0f};
    environment.ambientDownColour = {0.0f, 0.0f, 0.6f};
    queue.Add(box, Material::LitColour({1.0f, 1.0f, 1.0f, 1.0f}), At({0.0f, 0.0f, 0.0f}));
    // Looking straight down at the top face, then straight up at the bottom one.
    camera.position = {0.0f, 5.0f, 0.0f};
    // The camera looks along its own +z. A turn of +90 degrees about x carries +z to -y, which is
    // down; the -90 degrees further on carry it to +y.
    camera.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    const glm::vec4 top = Draw(environment).ColourAt(Width / 2, Height / 2);
    // The top face points straight up, so it takes the upper colour in full and nothing of the
    // lower one. The bottom face below is the reverse.
    EXPECT_NEAR(top.x, 0.8f, 0.02f);
    EXPECT_NEAR(top.z, 0.0f, 0.02f);
    // The box stays queued from the first draw; only the camera moves to the other side.
    camera.position = {0.0f, -5.0f, 0.0f};
    camera.rotation = glm::angleAxis(glm::radians(-90.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    const glm::vec4 bottom = Draw(environment).ColourAt(Width / 2, Height / 2);
    EXPECT_NEAR(bottom.x, 0.0f, 0.02f);
    EXPECT_NEAR(bottom.z, 0.6f, 0.02f);
}

TEST_F(RendererTest, TintMultipliesTheColour) {
    const MeshHandle box = renderer->CreateMesh(MeshBuilder::Box(glm::vec3(2.0f)));
    Material material = Material::Glow({1.0f, 1.0f, 1.0f, 1.0f});
    material.tint = {0.5f, 1.0f, 0.0f, 1.0f};
    queue.Add(box, material, At({0.0f, 0.0f, 5.0f}));
    const glm::vec4 pixel = Draw().ColourAt(Width / 2, Height / 2);
    // Tint and colour multiply per channel: 1 x 0.5, 1 x 1 and 1 x 0.
    EXPECT_NEAR(pixel.x, 0.5f, 0.01f);
    EXPECT_NEAR(pixel.y, 1.0f, 0.01f);
    EXPECT_NEAR(pixel.z, 0.0f, 0.01f);
}

TEST_F(RendererTest, SeeThroughItemsBlendOverOpaqueOnesWhateverTheQueueOrder) {
    // One mesh serves both items, so what separates them here is the material and the distance,
    // not the geometry.
    const MeshHandle box = renderer->CreateMesh(MeshBuilder::Box(glm::vec3(2.0f)));
    Material glass = Material::Glow({0.0f, 0.0f, 1.0f, 0.5f});
    glass.blend = BlendMode::Alpha;
    // The glass is queued first and stands in front; the red box behind must still show through.
    queue.Add(box, glass, At({0.0f, 0.0f, 4.0f}));
    queue.Add(box, Material::Glow({1.0f, 0.0f, 0.0f, 1.0f}), At({0.0f, 0.0f, 8.0f}, 3.0f));
    const glm::vec4 pixel = Draw().ColourAt(Width / 2, Height / 2);
    // Half blue over full red gives 0.5 of each. The glass must blend just once: a second layer
    // would leave 0.25 red. Had it been drawn before the box, the red would be either missing or
    // at full strength.
    EXPECT_NEAR(pixel.x, 0.5f, 0.02f);
    EXPECT_NEAR(pixel.z, 0.5f, 0.02f);

    // Glass behind an opaque box is hidden by it.
    queue.Clear();
    // The places are swapped: the opaque box spans z = 3 to 5 and the glass z = 5 to 11.
    // See-through items must still be tested against the depth of the opaque ones, or the glass
    // would tint the box to 0.5 red.
    queue.Add(box, glass, At({0.0f, 0.0f, 8.0f}, 3.0f));
    queue.Add(box, Material::Glow({1.0f, 0.0f, 0.0f, 1.0f}), At({0.0f, 0.0f, 4.0f}));
    const glm::vec4 hidden = Draw().ColourAt(Width / 2, Height / 2);
    EXPECT_NEAR(hidden.x, 1.0f, 0.01f);
    EXPECT_NEAR(hidden.z, 0.0f, 0.01f);
}

TEST_F(RendererTest, ResizingKeepsTheAspect) {
    // A 2 x 2 glowing square seen at 10 units must stay square in pixels at every target shape.
    const MeshHandle box = renderer->CreateMesh(MeshBuilder::Box({2.0f, 2.0f, 0.1f}));
    queue.Add(box, Material::Glow({1.0f, 1.0f, 1.0f, 1.0f}), At({0.0f, 0.0f, 10.0f}));
    const std::pair<int, int> sizes[] = {{160, 120}, {90, 160}, {200, 100}};
    for (const auto& [w, h] : sizes) {
        // Resizing comes before the render, since the picture has to be drawn anew for the new
        // shape. One mesh and one queue are used for the three sizes.
        context->Resize(w, h);
        renderer->Render(queue, camera, PlainSky({0.0f, 0.0f, 0.0f}), context->Target());
        const Image image = ReadPixels(context->Target());
        // The loops below index pixels by w and h, so a picture of another size must end the test
        // here.
        ASSERT_EQ(image.width, w);
        ASSERT_EQ(image.height, h);
        int across = 0, down = 0;
        // Counts the bright pixels along the middle row and the middle column, which both cross
        // the square through its centre. The sky is black, so nothing else passes 128.
        for (int x = 0; x < w; ++x) across += image.At(x, h / 2).x > 128 ? 1 : 0;
        for (int y = 0; y < h; ++y) down += image.At(w / 2, y).x > 128 ? 1 : 0;
        // An empty picture would have 0 pixels across and 0 down and pass the comparison below;
        // this rules it out.
        EXPECT_GT(across, 4) << w << "x" << h;
        // One pixel of difference is allowed because the square's edges can fall differently on
        // the pixel grid in the two directions.
        EXPECT_NEAR(across, down, 1) << w << "x" << h;
    }
}

TEST_F(RendererTest, HundredsOfItemsCostOneDrawPerMesh) {
    const MeshHandle gem = renderer->CreateMesh(MeshBuilder::Cone(0.5f, 1.0f, {0.3f, 0.9f, 1.0f, 1.0f}));
    // The two colours are part of one mesh's vertices, so this mesh must still cost a single draw.
    MeshBuilder twoColours;
    twoColours.SetColour({1, 0, 0, 1}).AddBox(glm::vec3(0.0f), glm::vec3(0.8f));
    twoColours.SetColour({1, 1, 0, 1}).AddBox({0.0f, 0.5f, 0.0f}, glm::vec3(0.2f));
    const MeshHandle box = renderer->CreateMesh(twoColours.Build());
    // The items form a grid of 20 columns and 15 rows, x = -10 to 9 and y = -7 to 7. At z = 30 it
    // has to lie within the view, because culled items would be missing from the 300 instances.
    for (int i = 0; i < 300; ++i) {
        // Every third item is a box, which makes 100 boxes and 200 gems. As they alternate in the
        // queue, batching must gather items that are not neighbours.
        const MeshHandle mesh = i % 3 == 0 ? box : gem;
        // Colours differ per item; that must not break the batches.
        queue.Add(mesh, Material::LitColour({0.5f + 0.001f * static_cast<float>(i), 1.0f, 1.0f, 1.0f}),
                  At({static_cast<float>(i % 20) - 10.0f, static_cast<float>(i / 20 - 7), 30.0f}));
    }
    // With the sky off, the draws counted below are those of the meshes.
    Environment noSky;
    noSky.sky.enabled = false;
    Draw(noSky);
    EXPECT_EQ(renderer->LastStats().drawCalls, 2);
    EXPECT_EQ(renderer->LastStats().instances, 300);
}

TEST_F(RendererTest, WhatLiesOutsideTheViewIsNotDrawnAndThePictureStaysTheSame) {
    const MeshHandle box = renderer->CreateMesh(MeshBuilder::Box(glm::vec3(1.0f)));
    // Its vertices lie 20 units to the right of its origin: culling must go by the vertices.
    MeshBuilder offCentre;
    offCentre.SetColour({0, 0, 1, 1}).AddBox({20.0f, 0.0f, 0.0f}, glm::vec3(1.0f));
    const MeshHandle shifted = renderer->CreateMesh(offCentre.Build());
    // Queues the four visible items. Both pictures use it, so they share these items in the same
    // order and differ only by the hidden ones.
    const auto fillSeen = [&] {
        queue.Add(box, Material::LitColour({1, 0, 0, 1}), At({0.0f, 0.0f, 5.0f}));
        // The vertices end up around x = -1.5, inside the view, while the mesh's origin at -21.5
        // is far outside. Culling by origin would lose this item.
        queue.Add(shifted, Material::Glow({1, 1, 1, 1}), At({-21.5f, 0.0f, 8.0f}));
        // A long wall reaching into the view from behind the camera's right side.
        queue.Add(box, Material::LitColour({0, 1, 0, 1}), glm::scale(At({2.5f, -1.0f, 0.0f}), {1.0f, 1.0f, 40.0f}));
        queue.Add(box, Material::Glass({1, 1, 0, 0.5f}), At({0.0f, 1.0f, 6.0f}));
    };
    fillSeen();
    const Image seen = Draw();
    queue.Clear();
    fillSeen();
    // Four hidden items per round make the 80 expected below.
    for (int i = 0; i < 20; ++i) {
        const float x = static_cast<float>(i);
        queue.Add(box, Material::LitColour({1, 1, 1, 1}), At({0.0f, 0.0f, -5.0f - x}));   // behind
        queue.Add(box, Material::LitColour({1, 1, 1, 1}), At({30.0f + x, 0.0f, 10.0f}));  // right
        queue.Add(box, Material::Glass({1, 1, 1, 0.5f}), At({0.0f, -40.0f, 10.0f + x}));  // below
        // The reverse of the visible shifted box: the origin is straight ahead, but the vertices
        // lie around x = 20.
        queue.Add(shifted, Material::Glow({1, 1, 1, 1}),
                  At({0.0f, 0.0f, 8.0f + 0.1f * x}));  // origin seen, vertices not
    }
    const Image withHidden = Draw();
    // The counters cover the latest frame alone: of its 84 items, 4 are drawn and 80 culled. The
    // first Draw adds nothing to them.
    EXPECT_EQ(renderer->LastStats().instances, 4);
    EXPECT_EQ(renderer->LastStats().culledItems, 80);
    EXPECT_EQ(withHidden.rgba, seen.rgba) << "culling must not change a pixel";
}

TEST_F(RendererTest, ParticlesAndTrailsOutsideTheViewAreNotDrawn) {
    ParticleSettings settings = testing::Burst();
    // No speed and no radius keep the particles at the emitter, and the constant size means that
    // their age does not change how far they reach. Each emitter is thus wholly in or wholly out
    // of view.
    settings.speedMin = settings.speedMax = 0.0f;
    settings.shapeRadius = 0.0f;
    settings.startSize = settings.endSize = 2.0f;
    ParticleEmitter behind(settings, 3);
    behind.Play();
    behind.Update(1.0f / 60.0f, At({0.0f, 0.0f, -3.0f}));
    ParticleEmitter ahead(settings, 4);
    ahead.Play();
    ahead.Update(1.0f / 60.0f, At({0.0f, 0.0f, 10.0f}));
    // At the view's edge: its centre is outside, its square reaches in.
    queue.AddBillboard({{9.0f, 0.0f, 10.0f}, 3.0f, glm::vec4(1.0f)}, BlendMode::Additive);
    queue.AddParticles(behind);
    queue.AddParticles(ahead);
    TrailRibbon aside;
    TrailRibbon across;
    // One trail runs from z = 10 to 20 far to the right at x = 60. The other crosses the view from
    // x = -20 to 20, so it must be kept even though it starts to one side and ends on the other.
    for (int i = 0; i <= 10; ++i) {
        aside.Update(0.01f, {60.0f, 0.0f, 10.0f + static_cast<float>(i)});
        across.Update(0.01f, {-20.0f + 4.0f * static_cast<float>(i), 0.0f, 10.0f});
    }
    queue.AddTrail(aside);
    queue.AddTrail(across);
    Draw();
    const RenderStats& stats = renderer->LastStats();
    // The one added is the billboard at the view's edge. Particle counts are asked of the
    // emitters, so the test does not depend on the size of the burst.
    EXPECT_EQ(stats.billboards, static_cast<int>(ahead.ParticleCount()) + 1);
    EXPECT_EQ(stats.culledBillboards, static_cast<int>(behind.ParticleCount()));
    // A trail of n points has n - 1 segments. The crossing trail counts in full, so a trail is
    // kept or culled as a whole.
    EXPECT_EQ(stats.trailSegments, static_cast<int>(across.PointCount()) - 1);
    EXPECT_EQ(stats.culledTrails, 1);
}

TEST_F(RendererTest, DestroyedMeshHandlesAreSkippedEvenWhenTheSlotIsReused) {
    const MeshHandle first = renderer->CreateMesh(MeshBuilder::Box(glm::vec3(2.0f)));
    renderer->DestroyMesh(first);
    EXPECT_FALSE(renderer->IsLive(first));
    // A different mesh now takes the freed slot. The old and the new handle share an index, so the
    // renderer needs more than the index to tell them apart.
    const MeshHandle second = renderer->CreateMesh(MeshBuilder::Sphere(1.0f));
    EXPECT_EQ(second.index, first.index) << "the freed slot is reused";
    EXPECT_TRUE(renderer->IsLive(second));
    // Looking this up by index alone would draw the sphere in red at the centre, which the pixel
    // check below would catch.
    queue.Add(first, Material::Glow({1, 0, 0, 1}), At({0.0f, 0.0f, 5.0f}));
    queue.Add(MeshHandle{}, Material::Glow({1, 0, 0, 1}), At({0.0f, 0.0f, 5.0f}));
    const Image image = Draw(PlainSky({0.0f, 0.0f, 0.0f}));
    EXPECT_EQ(image.At(Width / 2, Height / 2).x, 0);
    // The stale handle and the unset one.
    EXPECT_EQ(renderer->LastStats().skippedItems, 2);
    renderer->DestroyMesh(first);  // a second destroy of a stale handle is harmless
    // The sphere is still there: destroying the stale handle again must not free the slot's new
    // owner.
    EXPECT_EQ(renderer->MeshCount(), 1);
    EXPECT_FALSE(renderer->CreateMesh(MeshData{}).IsSet()) << "an empty mesh gives no handle";
}

TEST_F(RendererTest, ParticlesAndTrailsShowWhereTheyAre) {
    ParticleSettings settings = testing::Burst();
    // Green particles and a red trail, each checked in its own channel, so neither can stand in
    // for the other.
    settings.startColour = settings.endColour = {0.0f, 1.0f, 0.0f, 1.0f};
    settings.speedMin = settings.speedMax = 0.0f;
    settings.shapeRadius = 0.0f;
    settings.startSize = settings.endSize = 2.0f;
    ParticleEmitter particles(settings, 3);
    particles.Play();
    particles.Update(1.0f / 60.0f, At({-2.0f, 0.0f, 10.0f}));
    queue.AddParticles(particles);

    TrailSettings trailSettings;
    trailSettings.startColour = trailSettings.endColour = {1.0f, 0.0f, 0.0f, 1.0f};
    trailSettings.startWidth = trailSettings.endWidth = 1.0f;
    trailSettings.blend = BlendMode::Alpha;
    TrailRibbon trail(trailSettings);
    // The ribbon climbs from y = -3 to 3 at x = 2, passing y = 0 at i = 5. That is the height at
    // which its pixel is sampled.
    for (int i = 0; i <= 10; ++i) trail.Update(0.01f, {2.0f, -3.0f + 0.6f * static_cast<float>(i), 10.0f});
    queue.AddTrail(trail);

    const Image image = Draw(PlainSky({0.0f, 0.0f, 0.0f}));
    // The probe points are projected from the world positions, so they follow the camera and the
    // target size.
    const glm::vec3 spot = WorldToScreen(camera, Width, Height, {-2.0f, 0.0f, 10.0f});
    const glm::vec3 ribbon = WorldToScreen(camera, Width, Height, {2.0f, 0.0f, 10.0f});
    EXPECT_GT(image.At(static_cast<int>(spot.x), static_cast<int>(spot.y)).y, 200);
    EXPECT_GT(image.At(static_cast<int>(ribbon.x), static_cast<int>(ribbon.y)).x, 200);
    EXPECT_EQ(renderer->LastStats().billboards, static_cast<int>(particles.ParticleCount()));
    EXPECT_EQ(renderer->LastStats().trailSegments, static_cast<int>(trail.PointCount()) - 1);
}

}  // namespace
}  // namespace starlane
