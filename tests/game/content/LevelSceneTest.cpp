#include <gtest/gtest.h>

#include "engine/render/ParticleEffect.h"
#include "game/content/GameScenes.h"
#include "game/core/SceneIndex.h"
#include "support/QuietWorld.h"

namespace starlane {
namespace {

TEST(LevelScene, NoEffectPlaysBeforeTheRace) {
    World world(testing::QuietSettings());
    GameScenes::Register(world);
    ASSERT_TRUE(world.Scenes().HasScene(SceneIndex::OfLevel(1)));
    world.LoadScene(SceneIndex::OfLevel(1));
    world.RunFrames(30);
    std::vector<ParticleEffect*> effects = world.FindObjectsOfType<ParticleEffect>();
    ASSERT_FALSE(effects.empty());
    for (ParticleEffect* effect : effects) EXPECT_FALSE(effect->IsPlaying()) << effect->Name() << " plays on the menu";
}

}  // namespace
}  // namespace starlane
