/*
 * Checks that BehaviourParameters takes a policy only when its observation size and action
 * branches match the agent's, whether it is handed over by SetPolicy or read from disk by
 * LoadPolicy. Both return an empty string on success and an error text otherwise, and a refusal
 * must leave the earlier policy in place.
 */
#include "engine/agents/BehaviourParameters.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "JournalAgent.h"
#include "engine/agents/PolicyFile.h"
#include "support/TempFolder.h"

namespace starlane {
namespace {

TEST(BehaviourParameters, RefusesPoliciesThatDoNotFitAndKeepsTheOldOne) {
    testing::TempFolder folder;
    World world(test::QuietWorld());
    GameObject& ship = world.CreateObject("ship");
    BehaviourParameters& parameters = ship.AddComponent<BehaviourParameters>();
    parameters.behaviourName = "Opponent";
    parameters.vectorObservationSize = 55;
    parameters.actionSpec.discreteBranches = {3, 3};

    const auto fitting = std::make_shared<const Policy>(PolicyLayout::Dense(55, {8}, Activation::Tanh, {3, 3}));
    ASSERT_EQ(parameters.SetPolicy(fitting), "");

    struct Case {
        PolicyLayout layout;
        std::string expected;
    };
    // Each layout differs from the fitting one in a single respect, so the message can be tied to
    // one check.
    const Case cases[] = {
        {PolicyLayout::Dense(54, {8}, Activation::Tanh, {3, 3}),
         "policy for 'Opponent' refused: observation size 54 does not match the agent's 55"},
        {PolicyLayout::Dense(55, {8}, Activation::Tanh, {3, 3, 3}),
         "policy for 'Opponent' refused: branch count 3 does not match the agent's 2"},
        {PolicyLayout::Dense(55, {8}, Activation::Tanh, {2, 3}),
         "policy for 'Opponent' refused: branch 0 has 2 choices, the agent's has 3"},
    };
    const std::filesystem::path path = folder / "wrong.policy";
    for (const Case& c : cases) {
        EXPECT_EQ(parameters.SetPolicy(std::make_shared<const Policy>(c.layout)), c.expected);
        // Comparing pointers shows that the very same policy object is still held, not an equal
        // copy.
        EXPECT_EQ(parameters.GetPolicy(), fitting);
        ASSERT_EQ(PolicyFile::Write(Policy(c.layout), path), "");
        const std::string error = parameters.LoadPolicy(path);
        EXPECT_NE(error.find(path.string()), std::string::npos) << error;
        // Cutting after the first colon leaves the bare reason, such as "observation size 54 does
        // not match the agent's 55", which must survive in the longer message that also names the
        // file.
        EXPECT_NE(error.find(c.expected.substr(c.expected.find(": ") + 2)), std::string::npos) << error;
        EXPECT_EQ(parameters.GetPolicy(), fitting);
    }

    ASSERT_EQ(PolicyFile::Write(*fitting, path), "");
    EXPECT_EQ(parameters.LoadPolicy(path), "");
    // Loading builds a new policy object, so the pointer changes while the layout stays equal.
    EXPECT_NE(parameters.GetPolicy(), fitting);
    EXPECT_EQ(parameters.GetPolicy()->Layout(), fitting->Layout());
    // Null is accepted and clears the policy.
    EXPECT_EQ(parameters.SetPolicy(nullptr), "");
    EXPECT_EQ(parameters.GetPolicy(), nullptr);
}

}  // namespace
}  // namespace starlane
