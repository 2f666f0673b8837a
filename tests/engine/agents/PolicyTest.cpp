/*
 * Checks how a policy turns observations into choices, and how it reports a shape that is invalid
 * or does not suit an agent. A small network with hand-set weights lets the expected logits,
 * choices and probabilities be worked out on paper, while a larger random one compares batch calls
 * with single ones. The calls take a caller-owned workspace that the tests reuse from call to
 * call, so results must not depend on what an earlier call left there. Sampling also takes a
 * generator, whose seed and order of draws decide the outcome.
 */
#include "engine/agents/Policy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace starlane {
namespace {

// Two inputs, a relu layer of two, then logits for branches of 3 and 2:
//   h0 = relu(x0), h1 = relu(-x0 + 2 x1 + 0.5)
//   logits = (h0, h1, 0.25 | h0 - h1, 0)
Policy HandMadePolicy() {
    // The last layer is 5 wide because the branches need 3 + 2 logits. Offsets and scales stay as
    // constructed, and the logits given in the cases hold as long as those defaults are 0 and 1.
    PolicyLayout layout;
    layout.inputCount = 2;
    layout.layers = {{2, Activation::Relu}, {5, Activation::Linear}};
    layout.branchSizes = {3, 2};
    Policy policy(layout);
    const std::vector<float> parameters{
        1, -1,   0,     2,      // layer 0 weights, input-major
        0, 0.5f,                // layer 0 biases
        1, 0,    0,     1,  0,  // layer 1 weights from h0
        0, 1,    0,     -1, 0,  // layer 1 weights from h1
        0, 0,    0.25f, 0,  0   // layer 1 biases
    };
    // The copy has no bounds check, so the list must match the layout's count: 4 + 2 for the first
    // layer and 10 + 5 for the second, 21 in all.
    std::copy(parameters.begin(), parameters.end(), policy.Parameters().begin());
    return policy;
}

struct DecideCase {
    std::array<float, 2> observation;
    std::array<float, 2> offset;
    // Choices count from 0 within their own branch, so a 1 in second place means the fifth logit.
    std::array<int, 2> expected;
};

TEST(Policy, DecidesTheMostLikelyChoiceOfEachBranch) {
    const DecideCase cases[] = {
        {{1, 0}, {0, 0}, {0, 0}},    // logits (1, 0, .25 | 1, 0)
        {{0, 1}, {0, 0}, {1, 1}},    // (0, 2.5, .25 | -2.5, 0)
        {{-3, -1}, {0, 0}, {1, 1}},  // (0, 1.5, .25 | -1.5, 0)
        {{0, -1}, {0, 0}, {2, 0}},   // (0, 0, .25 | 0, 0): a tie goes to the lower choice
        {{2, 0}, {1, 0}, {0, 0}},    // normalised to (1, 0)
        {{1, 1}, {1, 2}, {2, 0}},    // normalised to (0, -1)
    };
    Policy policy = HandMadePolicy();
    PolicyWorkspace workspace;
    for (const DecideCase& c : cases) {
        // The policy is shared by the cases, so both offsets are set each time; otherwise one case
        // would inherit those of the case before.
        policy.InputOffset()[0] = c.offset[0];
        policy.InputOffset()[1] = c.offset[1];
        // No branch has a choice -1, so an entry that Decide left unwritten would show.
        std::array<int, 2> choices{-1, -1};
        policy.Decide(c.observation, choices, workspace);
        EXPECT_EQ(choices, c.expected) << "observation " << c.observation[0] << ", " << c.observation[1];
    }
}

TEST(Policy, InputScaleMultipliesAfterTheOffset) {
    Policy policy = HandMadePolicy();
    policy.InputOffset()[1] = 1.0f;
    policy.InputScale()[1] = -0.5f;  // x1 = 3 becomes (3 - 1) * -0.5 = -1
    PolicyWorkspace workspace;
    std::array<int, 2> choices{};
    // With x1 at -1 both hidden units are 0 and the logits are (0, 0, .25 | 0, 0), giving 2 and,
    // on the tie, 0. Without normalisation h1 would be 6.5 and the choices 1 and 1.
    policy.Decide(std::array<float, 2>{0, 3}, choices, workspace);
    EXPECT_EQ(choices, (std::array<int, 2>{2, 0}));
}

TEST(Policy, ProbabilitiesAreOneSoftmaxPerBranch) {
    const Policy policy = HandMadePolicy();
    PolicyWorkspace workspace;
    std::array<float, 5> probabilities{};
    policy.Probabilities(std::array<float, 2>{0, -1}, probabilities, workspace);
    // The logits are (0, 0, .25 | 0, 0), so the first branch divides by 1 + 1 + e and gives about
    // 0.304, 0.304 and 0.391. A single softmax over all five would give the second branch about
    // 0.189 each instead of 0.5.
    const float e = std::exp(0.25f);
    EXPECT_NEAR(probabilities[0], 1 / (2 + e), 1e-6);
    EXPECT_NEAR(probabilities[1], 1 / (2 + e), 1e-6);
    EXPECT_NEAR(probabilities[2], e / (2 + e), 1e-6);
    EXPECT_NEAR(probabilities[3], 0.5f, 1e-6);
    EXPECT_NEAR(probabilities[4], 0.5f, 1e-6);
}

TEST(Policy, SamplingFollowsTheProbabilitiesAndRepeatsForASeed) {
    const Policy policy = HandMadePolicy();
    PolicyWorkspace workspace;
    const std::array<float, 2> observation{0.5f, 0.25f};  // logits (.5, .5, .25 | 0, -.5)
    std::array<float, 5> expected{};
    policy.Probabilities(observation, expected, workspace);

    // The standard error of a frequency is at most sqrt(0.25 / 40000) = 0.0025, so the tolerance
    // of 0.01 below is at least four of them.
    constexpr int Draws = 40000;
    std::array<int, 5> counts{};
    std::vector<int> first;
    AgentRandom random(11);
    for (int d = 0; d < Draws; ++d) {
        std::array<int, 2> choices{};
        policy.Sample(observation, choices, random, workspace);
        ++counts[static_cast<std::size_t>(choices[0])];
        // The second branch's counts start at slot 3, matching the order in which Probabilities
        // lays out its values.
        ++counts[static_cast<std::size_t>(3 + choices[1])];
        if (d < 100) first.insert(first.end(), choices.begin(), choices.end());
    }
    for (std::size_t i = 0; i < counts.size(); ++i) {
        EXPECT_NEAR(static_cast<double>(counts[i]) / Draws, expected[i], 0.01) << "choice slot " << i;
    }

    // A new generator with the same seed must replay the first 100 pairs, even though the
    // workspace has been through 40000 draws since.
    AgentRandom again(11);
    std::vector<int> repeated;
    for (int d = 0; d < 100; ++d) {
        std::array<int, 2> choices{};
        policy.Sample(observation, choices, again, workspace);
        repeated.insert(repeated.end(), choices.begin(), choices.end());
    }
    EXPECT_EQ(first, repeated);
}

TEST(Policy, BatchDecidesAsOneAgentAtATime) {
    Policy policy(PolicyLayout::Dense(55, {64, 64}, Activation::Tanh, {3, 3}));
    AgentRandom random(5);
    policy.Initialise(random, 1.0f);
    constexpr int Agents = 7;
    // Observations lie agent after agent, 55 floats each, and the choices likewise, two per agent.
    std::vector<float> observations(55 * Agents);
    for (float& value : observations) value = random.Normal() * 3.0f;

    PolicyWorkspace workspace;
    std::vector<int> batch(2 * Agents);
    policy.DecideBatch(observations, Agents, batch, workspace);
    std::vector<int> sampledBatch(2 * Agents);
    AgentRandom batchRandom(9);
    policy.SampleBatch(observations, Agents, sampledBatch, batchRandom, workspace);

    // Starts from the same seed as the batch generator. The results agree only if SampleBatch uses
    // up random numbers in the order of this loop, agent by agent.
    AgentRandom singleRandom(9);
    for (int a = 0; a < Agents; ++a) {
        const std::span<const float> one(observations.data() + 55 * a, 55);
        std::array<int, 2> single{};
        policy.Decide(one, single, workspace);
        EXPECT_EQ(batch[2 * a], single[0]) << "agent " << a;
        EXPECT_EQ(batch[2 * a + 1], single[1]) << "agent " << a;
        // Decide takes no generator, so calling it in between leaves the sequence of draws
        // undisturbed.
        policy.Sample(one, single, singleRandom, workspace);
        EXPECT_EQ(sampledBatch[2 * a], single[0]) << "agent " << a;
        EXPECT_EQ(sampledBatch[2 * a + 1], single[1]) << "agent " << a;
    }
    // Seven random agents that all chose alike would mean the inputs never reached the outputs.
    EXPECT_NE(std::count(batch.begin(), batch.end(), batch[0]), static_cast<long>(batch.size()));
}

TEST(Policy, TanhStaysWithinAMillionthOfTheExactValue) {
    float worst = 0.0f;
    // The step is added up in float and drifts a little, which does no harm since both functions
    // get the same x.
    for (float x = -20.0f; x <= 20.0f; x += 0.001f) worst = std::max(worst, std::fabs(Policy::Tanh(x) - std::tanh(x)));
    EXPECT_LT(worst, 1e-6f);
    EXPECT_EQ(Policy::Tanh(std::numeric_limits<float>::infinity()), 1.0f);
    EXPECT_EQ(Policy::Tanh(-std::numeric_limits<float>::infinity()), -1.0f);
    // Not a number comes out as 1 or -1 rather than passing through; either sign is accepted.
    EXPECT_EQ(std::fabs(Policy::Tanh(std::numeric_limits<float>::quiet_NaN())), 1.0f);
}

// The message gives the policy's figure first and the agent's second. An empty text means they
// fit, and differing branch counts are reported as such rather than by size.
TEST(Policy, CheckFitsNamesTheMismatch) {
    const Policy policy(PolicyLayout::Dense(55, {8}, Activation::Tanh, {3, 3}));
    struct Case {
        int observations;
        std::vector<int> branches;
        std::string expected;
    };
    const Case cases[] = {
        {55, {3, 3}, ""},
        {54, {3, 3}, "observation size 55 does not match the agent's 54"},
        {55, {3}, "branch count 2 does not match the agent's 1"},
        {55, {3, 3, 3}, "branch count 2 does not match the agent's 3"},
        {55, {3, 2}, "branch 1 has 3 choices, the agent's has 2"},
    };
    for (const Case& c : cases) EXPECT_EQ(policy.CheckFits(c.observations, c.branches), c.expected);
}

TEST(PolicyLayout, ProblemNamesWhatIsInvalid) {
    const PolicyLayout good = PolicyLayout::Dense(4, {8}, Activation::Relu, {3, 3});
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing.
        void (*change)(PolicyLayout&);
        std::string expected;
    };
    const Case cases[] = {
        {"valid", [](PolicyLayout&) {}, ""},
        {"no inputs", [](PolicyLayout& l) { l.inputCount = 0; }, "input count 0 is outside 1..4096"},
        {"no layers", [](PolicyLayout& l) { l.layers.clear(); }, "layer count 0 is outside 1..16"},
        {"empty layer", [](PolicyLayout& l) { l.layers[0].outputCount = 0; }, "layer 0 width 0 is outside 1..4096"},
        {"no branches", [](PolicyLayout& l) { l.branchSizes.clear(); }, "branch count 0 is outside 1..16"},
        {"empty branch",
         [](PolicyLayout& l) {
             // The sizes still add up to the output width of 6, so the zero in the middle is the
             // one thing wrong.
             l.branchSizes = {3, 0, 3};
         },
         "branch 1 size 0 is outside 1..256"},
        {"output too wide", [](PolicyLayout& l) { l.layers[1].outputCount = 7; },
         "output layer width 7 differs from the branch sizes' sum 6"},
        {"output squashed", [](PolicyLayout& l) { l.layers[1].activation = Activation::Tanh; },
         "output layer activation is tanh, it must be linear (the branches apply their own softmax)"},
    };
    for (const Case& c : cases) {
        // Each case changes its own copy, so the faults do not pile up and the good layout is
        // intact for the count below.
        PolicyLayout layout = good;
        c.change(layout);
        EXPECT_EQ(layout.Problem(), c.expected) << c.what;
    }
    // Weights and biases of both layers make 32 + 8 + 48 + 6 = 94; input offsets and scales are
    // not part of this count.
    EXPECT_EQ(good.ParameterCount(), 4u * 8 + 8 + 8 * 6 + 6);
}

}  // namespace
}  // namespace starlane
