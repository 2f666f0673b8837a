#include "game/race/PersistentLevelStarter.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "game/flow/Player.h"
#include "support/TempFolder.h"

namespace starlane {
namespace {

// A world of six plain scenes; scene 0 holds the starter and, when asked, a profile at `level`
// for it. Builds of each index are counted.
struct StarterFlow {
    explicit StarterFlow(std::optional<int> level) : world(WorldSettings{.logToStderr = false}), builds(6, 0) {
        for (int index = 0; index < 6; ++index) {
            world.Scenes().Register(index, "scene " + std::to_string(index), [this, index, level](World& w) {
                ++builds[static_cast<std::size_t>(index)];
                if (index != 0) return;
                PersistentLevelStarter& starter = w.CreateObject("Starter").AddComponent<PersistentLevelStarter>();
                if (!level) return;
                Player& player = w.CreateObject("Player").AddComponent<Player>();
                player.level = *level;
                starter.player = &player;
            });
        }
        world.LoadScene(0);
    }
    World world;
    std::vector<int> builds;
};

// The profile's level is taken as the build index itself (not the level handler's level + 1);
// without a profile scene 1 loads. The starter stays and loads only once.
struct StarterCase {
    std::optional<int> level;
    int scene;
};

void PrintTo(const StarterCase& c, std::ostream* out) {
    *out << "level " << (c.level ? std::to_string(*c.level) : "unset") << " -> scene " << c.scene;
}

class StarterLoads : public ::testing::TestWithParam<StarterCase> {};

TEST_P(StarterLoads, TheSceneOfTheLevelNumberOnceAndSurvives) {
    StarterFlow flow(GetParam().level);
    flow.world.RunFrames(5);
    EXPECT_EQ(flow.world.Scenes().ActiveSceneIndex(), GetParam().scene);
    EXPECT_EQ(flow.builds[static_cast<std::size_t>(GetParam().scene)], 1);
    EXPECT_EQ(flow.builds[0], 1) << "nothing went back to the first scene";
    EXPECT_NE(flow.world.FindObjectOfType<PersistentLevelStarter>(), nullptr) << "kept through the load";
    EXPECT_EQ(flow.world.Find("Player"), nullptr) << "the profile object was not kept";
}

INSTANTIATE_TEST_SUITE_P(Levels, StarterLoads,
                         ::testing::Values(StarterCase{3, 3}, StarterCase{5, 5}, StarterCase{std::nullopt, 1}));

}  // namespace
}  // namespace starlane
