#include "game/content/ShipTemplates.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/agents/BehaviourParameters.h"
#include "engine/scene/World.h"
#include "support/TempFolder.h"

namespace starlane {
namespace {

WorldSettings Quiet() {
    WorldSettings settings;
    settings.logToStderr = false;
    return settings;
}

TEST(ShipTemplates, OpponentsLoadTheShippedPolicy) {
    World world(Quiet());
    const BehaviourParameters& behaviour = *ShipTemplates::MakeOpponent(world).GetComponent<BehaviourParameters>();
    ASSERT_NE(behaviour.GetPolicy(), nullptr) << "assets/policy/opponent.policy must load";
    EXPECT_EQ(behaviour.Fits(*behaviour.GetPolicy()), "");
    EXPECT_FALSE(world.GetLog().Contains(LogLevel::Error, "policy"));
}

TEST(ShipTemplates, MissingOrRefusedPolicyIsLoggedAndTheShipFliesWithout) {
    testing::TempFolder folder;
    std::ofstream(folder.Path() / "bad.policy") << "SLPOLICY but not a model";
    for (const std::filesystem::path& file : {folder.Path() / "missing.policy", folder.Path() / "bad.policy"}) {
        World world(Quiet());
        const BehaviourParameters& behaviour =
            *ShipTemplates::MakeOpponent(world, file).GetComponent<BehaviourParameters>();
        EXPECT_EQ(behaviour.GetPolicy(), nullptr) << file;
        EXPECT_TRUE(world.GetLog().Contains(LogLevel::Error, file.filename().string())) << file;
    }
}

}  // namespace
}  // namespace starlane
