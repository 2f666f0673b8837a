/*
 * Checks which policy an opponent ship ends up with for a given model file: the default one, an
 * ONNX model, or one that cannot be loaded. The ship's BehaviourParameters are asked for the
 * policy, and null means that it has none. The world's log then tells whether a failure was
 * reported.
 */
#include "game/content/ShipTemplates.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "engine/agents/BehaviourParameters.h"
#include "engine/agents/PolicyFile.h"
#include "engine/onnx/OnnxPolicyReader.h"
#include "engine/scene/World.h"
#include "support/TempFolder.h"

namespace starlane {
namespace {

// Turns off the copy to stderr alone; the tests still read the world's log through GetLog.
WorldSettings Quiet() {
    WorldSettings settings;
    settings.logToStderr = false;
    return settings;
}

TEST(ShipTemplates, OpponentsLoadTheShippedPolicy) {
    World world(Quiet());
    const BehaviourParameters& behaviour = *ShipTemplates::MakeOpponent(world).GetComponent<BehaviourParameters>();
    // Must stop the test on null, because the next line dereferences the policy.
    ASSERT_NE(behaviour.GetPolicy(), nullptr) << "assets/policy/opponent.policy must load";
    // Fits answers in text, and an empty answer means that it has no objection to the policy.
    EXPECT_EQ(behaviour.Fits(*behaviour.GetPolicy()), "");
    EXPECT_FALSE(world.GetLog().Contains(LogLevel::Error, "policy"));
}

TEST(ShipTemplates, OpponentsLoadAnOnnxModelWhereTheyLoadAModelFile) {
    // A model in another exporter's spelling, by its extension in any case: the opponents get
    // exactly the policy the ONNX reader reads from it.
    testing::TempFolder folder;
    const std::filesystem::path model = std::filesystem::path(STARLANE_TEST_DATA_DIR) / "onnx/relu-exporter-style.onnx";
    std::filesystem::copy_file(model, folder / "model.ONNX");
    // Read here without a ship, as the reference for both spellings of the extension.
    const PolicyReadResult read = OnnxPolicyReader::Read(model, std::vector<int>{3, 3});
    ASSERT_TRUE(read.policy) << read.error;
    for (const std::filesystem::path& file : {model, folder / "model.ONNX"}) {
        World world(Quiet());
        const auto& behaviour = *ShipTemplates::MakeOpponent(world, file).GetComponent<BehaviourParameters>();
        ASSERT_NE(behaviour.GetPolicy(), nullptr) << file;
        // The policies are separate objects, so their serialised forms are compared instead of
        // their addresses.
        EXPECT_EQ(PolicyFile::Serialise(*behaviour.GetPolicy()), PolicyFile::Serialise(*read.policy)) << file;
    }
}

TEST(ShipTemplates, MissingOrRefusedPolicyIsLoggedAndTheShipFliesWithout) {
    testing::TempFolder folder;
    std::ofstream(folder.Path() / "bad.policy") << "SLPOLICY but not a model";
    std::ofstream(folder.Path() / "bad.onnx") << "not a model either";
    // Covers a file that is absent and unusable content under both extensions. MakeOpponent still
    // has to return a ship for each of them.
    for (const std::filesystem::path& file :
         {folder.Path() / "missing.policy", folder.Path() / "bad.policy", folder.Path() / "bad.onnx"}) {
        World world(Quiet());
        const BehaviourParameters& behaviour =
            *ShipTemplates::MakeOpponent(world, file).GetComponent<BehaviourParameters>();
        EXPECT_EQ(behaviour.GetPolicy(), nullptr) << file;
        // The entry must name the file. A new world for each one keeps an earlier file's error
        // from satisfying this check.
        EXPECT_TRUE(world.GetLog().Contains(LogLevel::Error, file.filename().string())) << file;
    }
}

}  // namespace
}  // namespace starlane
