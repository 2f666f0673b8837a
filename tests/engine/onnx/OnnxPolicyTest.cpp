/*
 * Converts policies to ONNX models and back and checks what survives and what is refused, without
 * running a model in another runtime. Policies come from the shipped file or from fixed seeds, go
 * out through OnnxPolicyWriter or testing::BuildMlp, and return as bytes through OnnxPolicyReader.
 * Results are compared as policy file bytes, as layouts or as logits for the same observations.
 * The refusal cases break copies of one readable model and match the error text, so they depend on
 * the node names, tensor names and layer sizes that BuildMlp and ReluPolicy produce.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/agents/BinaryReader.h"
#include "engine/agents/PolicyFile.h"
#include "engine/onnx/OnnxModels.h"
#include "engine/onnx/OnnxPolicyReader.h"
#include "engine/onnx/OnnxPolicyWriter.h"
#include "onnx/checker.h"

namespace starlane {
namespace {

using testing::MlpStyle;

// Two branches of three choices, so 6 logits. ReluPolicy is built with these sizes and ParseModel
// passes them by default; the two must agree in their sum or the reader refuses the model.
const std::vector<int> ShipBranches{3, 3};

std::filesystem::path ShippedPolicy() { return std::filesystem::path(STARLANE_ASSETS_DIR) / "policy/opponent.policy"; }

// The same layout and seed give the same policy. The draws come from one generator in sequence, so
// adding or moving a draw changes the values after it.
Policy RandomPolicy(const PolicyLayout& layout, std::uint64_t seed) {
    Policy policy(layout);
    AgentRandom random(seed);
    policy.Initialise(random, 1.0f);
    for (float& value : policy.Parameters()) value += 0.1f * random.Normal();  // biases too
    for (float& value : policy.InputOffset()) value = random.Normal();
    // The added 0.5 keeps the scale away from zero, since BuildMlp takes its reciprocal for the
    // Sub/Div style.
    for (float& value : policy.InputScale()) value = random.Uniform01() + 0.5f;
    return policy;
}

// Layers of 55 to 16, 16 to 8 and 8 to 6 values. The refusal test quotes these sizes, for example
// 16 * 55 = 880 values in fc1.weight, so changing them here changes the expected messages.
Policy ReluPolicy() { return RandomPolicy(PolicyLayout::Dense(55, {16, 8}, Activation::Relu, ShipBranches), 7); }

// Runs one observation. The output is sized beforehand from the layout, with one logit per choice
// over the branches together.
std::vector<float> Logits(const Policy& policy, std::span<const float> observations) {
    std::vector<float> logits(static_cast<std::size_t>(policy.Layout().ChoiceCount()));
    PolicyWorkspace workspace;
    policy.Logits(observations, logits, workspace);
    return logits;
}

std::vector<float> Observations(int count, std::uint64_t seed) {
    AgentRandom random(seed);
    std::vector<float> values(static_cast<std::size_t>(count));
    for (float& value : values) value = 2.0f * random.Normal();
    return values;
}

// Goes through serialised bytes because that is what the reader takes. The name "m.onnx" comes
// back at the start of the error messages, where the refusal test looks for it.
PolicyReadResult ParseModel(const onnx::ModelProto& model, std::span<const int> branches = ShipBranches) {
    const std::vector<std::byte> bytes = testing::Bytes(model);
    return OnnxPolicyReader::Parse(bytes, "m.onnx", branches);
}

TEST(OnnxPolicy, ExportThenImportGivesBackTheSameModelFileBytes) {
    std::vector<std::byte> shipped;
    // An empty string means success here; otherwise it is the error text.
    ASSERT_EQ(ReadFileBytes(ShippedPolicy(), PolicyFile::MaxFileBytes, shipped), "");
    const PolicyReadResult original = PolicyFile::Parse(shipped, "shipped");
    ASSERT_TRUE(original.policy) << original.error;
    // The shipped policy must stay first, because the check after the loop uses front(). The
    // others cover a model with no hidden layer, a branch with a single choice, three hidden
    // layers, and a single branch.
    std::vector<Policy> policies = {*original.policy, ReluPolicy(),
                                    RandomPolicy(PolicyLayout::Dense(5, {}, Activation::Linear, {2, 4, 1}), 3),
                                    RandomPolicy(PolicyLayout::Dense(9, {7, 6, 5}, Activation::Tanh, {4}), 4)};
    for (const Policy& policy : policies) {
        const std::vector<std::byte> model = OnnxPolicyWriter::Serialise(policy);
        // No branch sizes are given, so they have to come from the metadata the writer stored in
        // the model.
        const PolicyReadResult back = OnnxPolicyReader::Parse(model, "export.onnx", {});
        ASSERT_TRUE(back.policy) << back.error;
        // Comparing the file bytes checks the layout and the numbers together and without a
        // tolerance: the round trip must be exact.
        EXPECT_EQ(PolicyFile::Serialise(*back.policy), PolicyFile::Serialise(policy));
    }
    // Ties the comparison to the file on disk. Two equal serialisations alone would not show that
    // the shipped file is itself reproduced.
    EXPECT_EQ(PolicyFile::Serialise(policies.front()), shipped);
}

TEST(OnnxPolicy, ExportPassesTheOnnxCheckerWithBranchSizesAndOutputsPerBranch) {
    const Policy policy = RandomPolicy(PolicyLayout::Dense(6, {4}, Activation::Relu, {2, 3}), 5);
    const std::vector<std::byte> bytes = OnnxPolicyWriter::Serialise(policy);
    onnx::ModelProto model;
    ASSERT_TRUE(model.ParseFromArray(bytes.data(), static_cast<int>(bytes.size())));
    EXPECT_NO_THROW(onnx::checker::check_model(model));
    EXPECT_EQ(OnnxPolicyWriter::Check(bytes), "");
    // Spoils the parsed copy to show that Check reports the checker's refusal. The metadata and
    // outputs examined below are untouched by this.
    model.mutable_graph()->mutable_node(0)->set_op_type("NoSuchOperator");
    EXPECT_NE(OnnxPolicyWriter::Check(testing::Bytes(model)).find("the ONNX checker refuses the model"),
              std::string::npos);
    ASSERT_EQ(model.metadata_props_size(), 1);
    EXPECT_EQ(model.metadata_props(0).key(), "branch_sizes");
    EXPECT_EQ(model.metadata_props(0).value(), "2,3");
    std::vector<std::string> outputs;
    for (const onnx::ValueInfoProto& output : model.graph().output()) outputs.push_back(output.name());
    // The order counts too: the logits first, then probabilities and action branch by branch.
    EXPECT_EQ(outputs, (std::vector<std::string>{"logits", "branch0.probabilities", "branch0.action",
                                                 "branch1.probabilities", "branch1.action"}));
}

TEST(OnnxPolicy, ImportReadsTheMlpsCommonExportersWrite) {
    using Norm = MlpStyle::Normalisation;
    using Head = MlpStyle::Head;
    struct Case {
        const char* name;
        MlpStyle style;
    };
    // Fields left out keep the defaults of MlpStyle, so a case differs from the first one just in
    // what it names.
    const Case cases[] = {
        {"Gemm transB, Sub/Div, Identity", {}},
        {"Gemm [in, out]", {.transposed = false}},
        {"Gemm alpha and beta", {.alpha = 0.5f, .beta = 4.0f}},
        {"MatMul + Add, Sub/Mul", {.matMulAdd = true, .normalisation = Norm::SubMul}},
        {"Constant nodes, softmax head", {.constantNodes = true, .head = Head::Softmax}},
        {"no normalisation, bare logits", {.normalisation = Norm::None, .head = Head::Bare}},
    };
    Policy policy = ReluPolicy();
    const std::vector<float> x = Observations(55, 11);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A model without normalisation nodes can't carry an offset or a scale, so the policy gets
        // the neutral 0 and 1 to give the same logits. This changes the policy shared by the loop,
        // so the case has to stay last or later ones would test neutral normalisation as well.
        if (c.style.normalisation == Norm::None) {
            std::fill(policy.InputOffset().begin(), policy.InputOffset().end(), 0.0f);
            std::fill(policy.InputScale().begin(), policy.InputScale().end(), 1.0f);
        }
        const PolicyReadResult read = ParseModel(testing::BuildMlp(policy, c.style));
        ASSERT_TRUE(read.policy) << read.error;
        EXPECT_EQ(read.policy->Layout(), policy.Layout());
        const std::vector<float> expected = Logits(policy, x);
        const std::vector<float> got = Logits(*read.policy, x);
        // A tolerance is needed because reciprocals and the divisions by alpha and beta can round.
        for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_LE(testing::RelativeError(got[i], expected[i]), 1e-5);
    }
}

TEST(OnnxPolicy, BranchesComeFromTheMetadataElseFromTheCaller) {
    // The sizes 2 and 4 add up to 6, as do ShipBranches and the 1 and 5 used below. Each choice of
    // sizes fits the logits, so a wrong source shows up in the comparison and not as a refused
    // model.
    const Policy policy = RandomPolicy(PolicyLayout::Dense(4, {3}, Activation::Tanh, {2, 4}), 9);
    const PolicyReadResult named = ParseModel(testing::BuildMlp(policy, {.branchMetadata = true}), ShipBranches);
    ASSERT_TRUE(named.policy) << named.error;
    EXPECT_EQ(named.policy->Layout().branchSizes, (std::vector<int>{2, 4}));
    const std::vector<int> given{1, 5};
    const PolicyReadResult fallback = ParseModel(testing::BuildMlp(policy, {}), given);
    ASSERT_TRUE(fallback.policy) << fallback.error;
    EXPECT_EQ(fallback.policy->Layout().branchSizes, given);
}

// Returns the node inside the model, so changes take effect there. A missing name throws, which
// fails the test instead of leaving a case with an unchanged model.
onnx::NodeProto& Node(onnx::ModelProto& model, const std::string& name) {
    for (onnx::NodeProto& node : *model.mutable_graph()->mutable_node()) {
        if (node.name() == name) return node;
    }
    throw std::runtime_error("no node " + name);
}

// Finds initializers but not Constant nodes, so the model must be built with constantNodes off, as
// the default style is.
onnx::TensorProto& Initializer(onnx::ModelProto& model, const std::string& name) {
    for (onnx::TensorProto& tensor : *model.mutable_graph()->mutable_initializer()) {
        if (tensor.name() == name) return tensor;
    }
    throw std::runtime_error("no initializer " + name);
}

TEST(OnnxPolicy, ImportRefusesWhatItCannotReadNamingTheNodeAndTheReason) {
    struct Case {
        const char* name;
        // Edits its own copy of the base model in one respect, so that the expected message has
        // one cause.
        std::function<void(onnx::ModelProto&)> change;
        const char* expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"other operator", [](onnx::ModelProto& m) { Node(m, "/act1/Relu").set_op_type("Sigmoid"); },
         "node '/act1/Relu' (Sigmoid): the operator Sigmoid is not supported"},
        {"other domain", [](onnx::ModelProto& m) { Node(m, "/act1/Relu").set_domain("com.example"); },
         "node '/act1/Relu' (com.example.Relu): operators of the domain 'com.example' are not supported"},
        {"external data",
         [](onnx::ModelProto& m) { Initializer(m, "fc2.weight").set_data_location(onnx::TensorProto::EXTERNAL); },
         "node '/fc2/Gemm' (Gemm): 'fc2.weight' keeps its data in an external file"},
        {"half floats",
         [](onnx::ModelProto& m) { Initializer(m, "fc1.weight").set_data_type(onnx::TensorProto::FLOAT16); },
         "node '/fc1/Gemm' (Gemm): 'fc1.weight' holds half floats (float16)"},
        {"trunk with two heads",
         [](onnx::ModelProto& m) {
             // Reads the tensor that already feeds /fc2/Gemm, which makes the path fork after the
             // first activation.
             testing::AddOp(*m.mutable_graph(), "/value/Gemm", "Gemm", {"/act1/output_0", "fc2.weight"}, "value");
         },
         "'/act1/output_0' feeds 2 nodes (node '/fc2/Gemm' (Gemm), node '/value/Gemm' (Gemm))"},
        {"constant divided by the observations",
         [](onnx::ModelProto& m) {
             onnx::NodeProto& div = Node(m, "/norm/Div");
             // A copy, because the next line overwrites input 0. After the swap the node computes
             // std / x instead of x / std.
             std::string first = div.input(0);
             div.set_input(0, div.input(1));
             div.set_input(1, first);
         },
         "node '/norm/Div' (Div): only observations divided by a constant are read"},
        {"transA", [](onnx::ModelProto& m) { testing::AddIntAttribute(Node(m, "/fc1/Gemm"), "transA", 1); },
         "node '/fc1/Gemm' (Gemm): transA is not supported"},
        {"node off the path",
         [](onnx::ModelProto& m) { testing::AddOp(*m.mutable_graph(), "/stray/Relu", "Relu", {"elsewhere"}, "stray"); },
         "node '/stray/Relu' (Relu): is not on the path from the input 'input' to the logits"},
        {"activated output layer",
         [](onnx::ModelProto& m) {
             // The operator is changed before the name, since both lines find the node by its old
             // name and the second lookup would throw after a rename.
             Node(m, "/head/Identity").set_op_type("Tanh");
             Node(m, "/head/Identity").set_name("/act3/Tanh");
         },
         "node '/act3/Tanh' (Tanh): the output layer must be linear"},
        {"divides by zero", [](onnx::ModelProto& m) { Initializer(m, "std").set_float_data(3, 0.0f); },
         "node '/norm/Div' (Div): divides input 3 by zero"},
        {"weight not finite", [nan](onnx::ModelProto& m) { Initializer(m, "fc1.bias").set_float_data(0, nan); },
         "node '/fc1/Gemm' (Gemm): 'fc1.bias' holds a value that is not a finite number"},
        {"shapes do not chain",
         [](onnx::ModelProto& m) {
             // The weight was [8, 16] with transB = 1. Swapping the dimensions keeps the 128
             // values, so the size of the data still fits and the mismatch with the 16 outputs of
             // fc1 is what gets reported.
             Initializer(m, "fc2.weight").set_dims(0, 16);
             Initializer(m, "fc2.weight").set_dims(1, 8);
         },
         "node '/fc2/Gemm' (Gemm): the weight 'fc2.weight' [16, 8] takes 8 values, the layer before gives 16"},
        {"data of the wrong size", [](onnx::ModelProto& m) { Initializer(m, "fc1.weight").add_float_data(1.0f); },
         "node '/fc1/Gemm' (Gemm): 'fc1.weight' holds 881 values, its shape [16, 55] needs 880"},
        {"two inputs", [](onnx::ModelProto& m) { testing::DescribeValue(*m.mutable_graph()->add_input(), "extra", 2); },
         "the graph has 2 inputs (input, extra); a policy takes one"},
        {"integer input",
         [](onnx::ModelProto& m) {
             m.mutable_graph()->mutable_input(0)->mutable_type()->mutable_tensor_type()->set_elem_type(
                 onnx::TensorProto::INT64);
         },
         "the input 'input' takes 64-bit integers; only 32-bit floats are read"},
        {"logits do not fit the branches",
         [](onnx::ModelProto& m) {
             onnx::StringStringEntryProto& entry = *m.add_metadata_props();
             entry.set_key("branch_sizes");
             // The metadata takes precedence over the caller's 3,3, which would have fitted: 3 + 2
             // = 5 does not match the 6 logits.
             entry.set_value("3,2");
         },
         "the output layer has 6 logits, the branches 3,2 need 5"},
        {"branch metadata unreadable",
         [](onnx::ModelProto& m) {
             onnx::StringStringEntryProto& entry = *m.add_metadata_props();
             entry.set_key("branch_sizes");
             // Unreadable metadata is an error, not a reason to fall back on the caller's branch
             // sizes.
             entry.set_value("3,x");
         },
         "the metadata branch_sizes '3,x' is not a list of branch sizes"},
        {"no graph", [](onnx::ModelProto& m) { m.clear_graph(); }, "holds no graph"},
    };
    const onnx::ModelProto base = testing::BuildMlp(ReluPolicy(), {});
    // Without this, a base model that is itself refused could make the cases below fail for
    // unrelated reasons.
    ASSERT_TRUE(ParseModel(base).policy);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        onnx::ModelProto model = base;
        c.change(model);
        const PolicyReadResult read = ParseModel(model);
        EXPECT_FALSE(read.policy);
        // A substring search, so the message may go on after the expected part, but the model's
        // name must come directly before it.
        EXPECT_NE(read.error.find(std::string("ONNX model 'm.onnx': ") + c.expected), std::string::npos) << read.error;
    }
    const std::string text = "not a model at all";
    const PolicyReadResult garbage = OnnxPolicyReader::Parse(std::as_bytes(std::span(text)), "m.onnx", ShipBranches);
    EXPECT_FALSE(garbage.policy);
    EXPECT_EQ(garbage.error, "ONNX model 'm.onnx': not an ONNX model (the bytes are no ModelProto)");
}

}  // namespace
}  // namespace starlane
