/*
 * Compares the sky held by RenderSystem before and after an object with a Skybox is activated.
 */
#include <gtest/gtest.h>

#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "game/ui/Skybox.h"
#include "support/QuietWorld.h"

namespace starlane {
namespace {

// Enabling the switch puts its sky on the scene; each enabling does it again.
TEST(Skybox, EnablingSetsTheScenesSky) {
    World world(testing::QuietSettings());
    RenderSystem& rendering = world.GetSystem<RenderSystem>();
    GameObject& object = world.CreateObject("Sky");
    // Kept inactive so that the sky is assigned before the component is first enabled.
    object.SetActive(false);
    object.AddComponent<Skybox>().skybox = SkyMaterial::Nebula();
    EXPECT_NE(rendering.GetEnvironment().sky.starSeed, SkyMaterial::Nebula().starSeed);
    object.SetActive(true);
    EXPECT_EQ(rendering.GetEnvironment().sky.starSeed, SkyMaterial::Nebula().starSeed);
    EXPECT_EQ(rendering.GetEnvironment().sky.horizonColour, SkyMaterial::Nebula().horizonColour);
    object.SetActive(false);
    // A different sky goes in while the switch is off; otherwise the last check would pass on what
    // the first enabling left behind.
    rendering.SetSky(SkyMaterial::DeepSpace());
    object.SetActive(true);
    EXPECT_EQ(rendering.GetEnvironment().sky.starSeed, SkyMaterial::Nebula().starSeed) << "again at the next enabling";
}

}  // namespace
}  // namespace starlane
