// Exported and imported policies against onnxruntime-web: a runtime the game did not write.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/agents/BinaryReader.h"
#include "engine/agents/PolicyFile.h"
#include "engine/onnx/OnnxModels.h"
#include "engine/onnx/OnnxPolicyReader.h"
#include "engine/onnx/OnnxPolicyWriter.h"
#include "support/TempFolder.h"

namespace starlane {
namespace {

// Sizes the observations, is passed to the script and sets how many values Compare expects, so the
// three stay in step.
constexpr int Rows = 1000;

// Row after row, with `inputs` values per row, the order in which both Compare and the runtime's
// input file are read.
std::vector<float> SeededObservations(int inputs, std::uint64_t seed) {
    AgentRandom random(seed);
    std::vector<float> values(static_cast<std::size_t>(Rows * inputs));
    for (float& value : values) value = 3.0f * random.Normal();
    return values;
}

Policy ReadShipped() {
    PolicyReadResult read = PolicyFile::Read(std::filesystem::path(STARLANE_ASSETS_DIR) / "policy/opponent.policy");
    // Throws because the function returns a value and so can't use ASSERT; the test then fails
    // with the reader's message.
    if (!read.policy) throw std::runtime_error(read.error);
    return std::move(*read.policy);
}

// The largest error of the runtime's logits against the game's over all rows, and how many
// rows' actions differ from Decide.
struct Agreement {
    double worstLogitError = 0.0;
    // Counted per row and branch: a row with two differing branches adds 2.
    int actionMismatches = 0;
};

// Runs the game on the same rows and compares it with the runtime's flat output. If the sizes
// differ it returns zeros, which would satisfy the callers' checks; the failure recorded here is
// what fails the test.
Agreement Compare(const Policy& policy, const std::vector<float>& observations, const nlohmann::json& result,
                  const std::string& logitsName) {
    const PolicyLayout& layout = policy.Layout();
    const auto inputs = static_cast<std::size_t>(layout.inputCount);
    const auto choices = static_cast<std::size_t>(layout.ChoiceCount());
    const std::vector<float> runtime = result["outputs"][logitsName]["data"].get<std::vector<float>>();
    Agreement agreement;
    // Guards the indexing below, which reads choices * Rows values.
    if (runtime.size() != choices * Rows) {
        ADD_FAILURE() << logitsName << " holds " << runtime.size() << " values";
        return agreement;
    }
    PolicyWorkspace workspace;
    std::vector<float> logits(choices);
    std::vector<int> decided(layout.branchSizes.size());
    for (std::size_t r = 0; r < Rows; ++r) {
        const std::span<const float> row(observations.data() + r * inputs, inputs);
        policy.Logits(row, logits, workspace);
        policy.Decide(row, decided, workspace);
        for (std::size_t i = 0; i < choices; ++i) {
            // With 9 choices, choice 4 of row 2 is at 2 * 9 + 4 = 22.
            agreement.worstLogitError =
                std::max(agreement.worstLogitError, testing::RelativeError(runtime[r * choices + i], logits[i]));
        }
        for (std::size_t b = 0; b < decided.size(); ++b) {
            const std::string name = "branch" + std::to_string(b) + ".action";
            // Models from other exporters may have no action outputs; then just the logits are
            // compared and the mismatches stay 0.
            if (!result["outputs"].contains(name)) continue;
            if (result["outputs"][name]["data"][r].get<int>() != decided[b]) ++agreement.actionMismatches;
        }
    }
    return agreement;
}

TEST(OnnxRuntime, ExportedModelsAgreeWithTheGameOnTheLogitsOf1000SeededObservations) {
    // Three branches of different sizes, 9 logits in total, so that a wrong start or length of a
    // branch can change the chosen actions.
    Policy relu(PolicyLayout::Dense(12, {10, 10}, Activation::Relu, {2, 4, 3}));
    AgentRandom random(21);
    relu.Initialise(random, 1.0f);
    for (float& value : relu.Parameters()) value += 0.1f * random.Normal();  // biases too
    for (float& value : relu.InputOffset()) value = random.Normal();
    for (float& value : relu.InputScale()) value = random.Uniform01() + 0.25f;
    const Policy policies[] = {ReadShipped(), relu};
    for (const Policy& policy : policies) {
        SCOPED_TRACE(policy.Layout().layers.front().activation == Activation::Relu ? "relu" : "shipped");
        testing::TempFolder folder;
        const std::filesystem::path model = folder / "policy.onnx";
        ASSERT_EQ(OnnxPolicyWriter::Write(policy, model), "");
        const std::vector<float> observations = SeededObservations(policy.Layout().inputCount, 5);
        const nlohmann::json result = testing::RunOnnxRuntime(model, observations, Rows, folder.Path());
        ASSERT_FALSE(result.is_null());
        const Agreement agreement = Compare(policy, observations, result, "logits");
        // The logits may differ by rounding, as two implementations need not add in the same
        // order. The actions have to match exactly.
        EXPECT_LE(agreement.worstLogitError, 1e-5);
        EXPECT_EQ(agreement.actionMismatches, 0);
    }
}

TEST(OnnxRuntime, ATieGoesToTheFirstOfTheEqualLogitsInBothTheGameAndTheRuntime) {
    // Branch 0's choices 1 and 2 get the same weights and the largest bias: they tie on every
    // observation, and both sides must pick choice 1.
    Policy policy = ReadShipped();
    const PolicyLayout& layout = policy.Layout();
    // The inputs of the output layer are the outputs of the layer before it, so the policy needs
    // at least two layers.
    const std::size_t in = static_cast<std::size_t>(layout.layers[layout.layers.size() - 2].outputCount);
    const std::size_t out = static_cast<std::size_t>(layout.ChoiceCount());
    // The output layer comes last in the parameters: in * out weights, then out biases. The span
    // is a view, so the writes below change the policy.
    std::span<float> output = policy.Parameters().last(in * out + out);
    // Weights are stored input by input, so a choice's weights lie `out` apart. This copies those
    // of choice 1 to choice 2.
    for (std::size_t i = 0; i < in; ++i) output[i * out + 2] = output[i * out + 1];
    // Puts choice 0 behind the tied pair by 200 through the biases alone, to keep it from winning.
    output[in * out + 0] = -100.0f;
    output[in * out + 1] = output[in * out + 2] = 100.0f;

    testing::TempFolder folder;
    const std::filesystem::path model = folder / "tie.onnx";
    ASSERT_EQ(OnnxPolicyWriter::Write(policy, model), "");
    const std::vector<float> observations = SeededObservations(layout.inputCount, 8);
    const nlohmann::json result = testing::RunOnnxRuntime(model, observations, Rows, folder.Path());
    ASSERT_FALSE(result.is_null());
    const std::vector<int> actions = result["outputs"]["branch0.action"]["data"].get<std::vector<int>>();
    // The runtime must pick choice 1 in all rows. The comparison after it then shows that Decide
    // picks the same, which covers the game's side of the tie.
    EXPECT_EQ(std::count(actions.begin(), actions.end(), 1), Rows);
    EXPECT_EQ(Compare(policy, observations, result, "logits").actionMismatches, 0);
}

TEST(OnnxRuntime, ACheckedInModelInAnotherExportersStyleImportsAndAgreesWithTheRuntime) {
    // tests/data/onnx/: Gemm with transposed weights, Sub/Div normalisation, Relu, an Identity
    // head and no branch metadata; written by tools/onnx-check/restyle.mjs.
    const std::filesystem::path model = std::filesystem::path(STARLANE_TEST_DATA_DIR) / "onnx/relu-exporter-style.onnx";
    // The model carries no branch sizes, so the caller's are used; their sum must equal its number
    // of logits.
    const PolicyReadResult read = OnnxPolicyReader::Read(model, std::vector<int>{3, 3});
    ASSERT_TRUE(read.policy) << read.error;
    EXPECT_EQ(read.policy->Layout().layers.front().activation, Activation::Relu);
    testing::TempFolder folder;
    const std::vector<float> observations = SeededObservations(read.policy->Layout().inputCount, 13);
    const nlohmann::json result = testing::RunOnnxRuntime(model, observations, Rows, folder.Path());
    ASSERT_FALSE(result.is_null());
    // The output's name is taken from the result, not fixed here. begin() gives the first key in
    // sorted order, so the logits must be that output.
    const std::string output = result["outputs"].begin().key();
    EXPECT_LE(Compare(*read.policy, observations, result, output).worstLogitError, 1e-5);
}

}  // namespace
}  // namespace starlane
