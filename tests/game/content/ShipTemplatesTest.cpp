#include "game/content/ShipTemplates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <vector>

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

TEST(ShipTemplates, OpponentsLoadAnOnnxModelWhereTheyLoadAModelFile) {
    // The shipped policy in another exporter's spelling: its logits must be the shipped ones.
    World world(Quiet());
    World shipped(Quiet());
    const std::filesystem::path model =
        std::filesystem::path(STARLANE_TEST_DATA_DIR) / "onnx/opponent-exporter-style.onnx";
    const auto& fromOnnx = *ShipTemplates::MakeOpponent(world, model).GetComponent<BehaviourParameters>();
    const auto& fromFile = *ShipTemplates::MakeOpponent(shipped).GetComponent<BehaviourParameters>();
    ASSERT_NE(fromOnnx.GetPolicy(), nullptr) << model;
    std::vector<float> observations(ShipTemplates::ObservationCount);
    for (std::size_t i = 0; i < observations.size(); ++i) observations[i] = std::sin(static_cast<float>(i));
    std::vector<float> expected(6), got(6);
    PolicyWorkspace workspace;
    fromFile.GetPolicy()->Logits(observations, expected, workspace);
    fromOnnx.GetPolicy()->Logits(observations, got, workspace);
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(got[i], expected[i], 1e-5f * std::max(1.0f, std::abs(expected[i])));
}

TEST(ShipTemplates, MissingOrRefusedPolicyIsLoggedAndTheShipFliesWithout) {
    testing::TempFolder folder;
    std::ofstream(folder.Path() / "bad.policy") << "SLPOLICY but not a model";
    std::ofstream(folder.Path() / "bad.onnx") << "not a model either";
    for (const std::filesystem::path& file :
         {folder.Path() / "missing.policy", folder.Path() / "bad.policy", folder.Path() / "bad.onnx"}) {
        World world(Quiet());
        const BehaviourParameters& behaviour =
            *ShipTemplates::MakeOpponent(world, file).GetComponent<BehaviourParameters>();
        EXPECT_EQ(behaviour.GetPolicy(), nullptr) << file;
        EXPECT_TRUE(world.GetLog().Contains(LogLevel::Error, file.filename().string())) << file;
    }
}

}  // namespace
}  // namespace starlane
