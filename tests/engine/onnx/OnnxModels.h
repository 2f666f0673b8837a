// Test helpers for ONNX models: MLPs built in the styles other exporters use, and a run of a
// model through onnxruntime-web under Node (tools/onnx-check, installed by ./run test).
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/agents/Policy.h"
#include "onnx/onnx_pb.h"

namespace starlane::testing {

/// How an MLP is spelled in ONNX. The default is what many exporters write.
struct MlpStyle {
    // SubDiv stores the reciprocal of the policy's scale as "std"; SubMul stores the scale itself
    // as "inv_std". Both compute the same normalised inputs.
    enum class Normalisation { None, SubDiv, SubMul };
    // Bare adds no node, so the last layer's own output is the graph output. Softmax adds a second
    // graph output next to the logits.
    enum class Head { Identity, Softmax, Bare };
    bool matMulAdd = false;       // MatMul + Add instead of Gemm
    // Has no effect together with matMulAdd, because MatMul has no transB.
    bool transposed = true;       // Gemm weights stored [out, in] with transB = 1
    bool constantNodes = false;   // weights in Constant nodes instead of initializers
    bool branchMetadata = false;  // the branch sizes in the metadata
    // Stored weights are divided by alpha and biases by beta, and Gemm multiplies them back. Both
    // must be non-zero, and must stay 1 with matMulAdd, which has no attributes to undo the
    // division.
    float alpha = 1.0f;           // Gemm's factors of the weights and the bias
    float beta = 1.0f;
    Normalisation normalisation = Normalisation::SubDiv;
    Head head = Head::Identity;
};

// An initializer carries the name on the tensor itself, a Constant node carries it on its output,
// so later nodes refer to either in the same way. The graph owns the returned tensor. The number
// of values is not checked against dims.
inline onnx::TensorProto& AddTensor(onnx::GraphProto& graph, bool asNode, const std::string& name,
                                    std::vector<std::int64_t> dims, const std::vector<float>& values) {
    onnx::TensorProto* tensor = nullptr;
    if (asNode) {
        onnx::NodeProto& node = *graph.add_node();
        node.set_name("/Constant_" + name);
        node.set_op_type("Constant");
        node.add_output(name);
        onnx::AttributeProto& value = *node.add_attribute();
        value.set_name("value");
        value.set_type(onnx::AttributeProto::TENSOR);
        tensor = value.mutable_t();
    } else {
        tensor = graph.add_initializer();
        tensor->set_name(name);
    }
    tensor->set_data_type(onnx::TensorProto::FLOAT);
    for (std::int64_t dim : dims) tensor->add_dims(dim);
    // The values go into float_data, one element per weight, which lets a test change a single one
    // by index with set_float_data.
    for (float value : values) tensor->add_float_data(value);
    return *tensor;
}

// Nodes are appended in call order. ONNX wants a node after those whose outputs it reads, so calls
// must follow the data flow, with the tensors added before the operator that uses them.
inline onnx::NodeProto& AddOp(onnx::GraphProto& graph, const std::string& name, const std::string& op,
                              std::vector<std::string> inputs, const std::string& output) {
    onnx::NodeProto& node = *graph.add_node();
    node.set_name(name);
    node.set_op_type(op);
    for (const std::string& input : inputs) node.add_input(input);
    node.add_output(output);
    return node;
}

// Appends without looking for an attribute of the same name, so call it once per name and node.
inline void AddIntAttribute(onnx::NodeProto& node, const std::string& name, std::int64_t value) {
    onnx::AttributeProto& attribute = *node.add_attribute();
    attribute.set_name(name);
    attribute.set_type(onnx::AttributeProto::INT);
    attribute.set_i(value);
}

inline void DescribeValue(onnx::ValueInfoProto& value, const std::string& name, std::int64_t width) {
    value.set_name(name);
    onnx::TypeProto::Tensor& tensor = *value.mutable_type()->mutable_tensor_type();
    tensor.set_elem_type(onnx::TensorProto::FLOAT);
    // A named first dimension leaves the number of rows open, so one model can run on a single
    // observation or on a thousand.
    tensor.mutable_shape()->add_dim()->set_dim_param("batch_size");
    tensor.mutable_shape()->add_dim()->set_dim_value(width);
}

/// `policy` as an ONNX model in `style`; nodes are named "/fc<l>/Gemm" and so on.
inline onnx::ModelProto BuildMlp(const Policy& policy, const MlpStyle& style) {
    const PolicyLayout& layout = policy.Layout();
    onnx::ModelProto model;
    model.set_ir_version(8);
    model.set_producer_name("test-exporter");
    // No domain is set, so the version applies to the default ONNX operator set.
    model.add_opset_import()->set_version(17);
    if (style.branchMetadata) {
        onnx::StringStringEntryProto& entry = *model.add_metadata_props();
        entry.set_key("branch_sizes");
        std::string sizes;
        // The comma goes before a size except the first: branches 2 and 4 become "2,4".
        for (int size : layout.branchSizes) sizes += (sizes.empty() ? "" : ",") + std::to_string(size);
        entry.set_value(sizes);
    }
    onnx::GraphProto& graph = *model.mutable_graph();
    graph.set_name("main_graph");
    DescribeValue(*graph.add_input(), "input", layout.inputCount);

    // Holds the name of the tensor that carries the result so far. A step reads it and then sets
    // it to its own output, which is what links the nodes into a chain.
    std::string x = "input";
    const auto inputs = static_cast<std::size_t>(layout.inputCount);
    if (style.normalisation != MlpStyle::Normalisation::None) {
        const std::vector<float> offset(policy.InputOffset().begin(), policy.InputOffset().end());
        AddTensor(graph, style.constantNodes, "mean", {layout.inputCount}, offset);
        AddOp(graph, "/norm/Sub", "Sub", {x, "mean"}, "/norm/Sub_output_0");
        std::vector<float> scale(policy.InputScale().begin(), policy.InputScale().end());
        const bool divide = style.normalisation == MlpStyle::Normalisation::SubDiv;
        if (divide) {
            // The policy multiplies by its scale, so a Div node needs the reciprocal: a scale of
            // 0.5 is stored as 2. The scale must not contain zero.
            for (float& value : scale) value = 1.0f / value;
        }
        AddTensor(graph, style.constantNodes, divide ? "std" : "inv_std", {layout.inputCount}, scale);
        AddOp(graph, divide ? "/norm/Div" : "/norm/Mul", divide ? "Div" : "Mul",
              {"/norm/Sub_output_0", divide ? "std" : "inv_std"}, "/norm/output_0");
        x = "/norm/output_0";
    }
    // A view that shrinks from the front as layers are written. A layer takes in * out weights
    // followed by out biases: 55 inputs and 16 outputs use 880 + 16 = 896 values, and the next
    // layer starts right after them.
    std::span<const float> parameters = policy.Parameters();
    std::size_t in = inputs;
    for (std::size_t l = 0; l < layout.layers.size(); ++l) {
        const auto out = static_cast<std::size_t>(layout.layers[l].outputCount);
        const std::string fc = "fc" + std::to_string(l + 1);
        std::vector<float> weights(in * out);
        for (std::size_t i = 0; i < in; ++i) {
            for (std::size_t o = 0; o < out; ++o) {
                const bool t = style.transposed && !style.matMulAdd;
                // The policy keeps the weights of one input together; the transposed form keeps
                // those of one output together. With in = 55 and out = 16, the weight from input 2
                // to output 3 is read at 2 * 16 + 3 = 35 and written at 3 * 55 + 2 = 167.
                weights[t ? o * in + i : i * out + o] = parameters[i * out + o] / style.alpha;
            }
        }
        std::vector<float> biases(parameters.begin() + static_cast<std::ptrdiff_t>(in * out),
                                  parameters.begin() + static_cast<std::ptrdiff_t>(in * out + out));
        for (float& bias : biases) bias /= style.beta;
        parameters = parameters.subspan(in * out + out);
        const auto inDim = static_cast<std::int64_t>(in);
        const auto outDim = static_cast<std::int64_t>(out);
        const bool t = style.transposed && !style.matMulAdd;
        AddTensor(graph, style.constantNodes, fc + ".weight",
                  t ? std::vector{outDim, inDim} : std::vector{inDim, outDim}, weights);
        AddTensor(graph, style.constantNodes, fc + ".bias", {outDim}, biases);
        // Both spellings end in the same tensor name, so the activation and the head don't depend
        // on which was chosen.
        const std::string sum = "/" + fc + "/output_0";
        if (style.matMulAdd) {
            AddOp(graph, "/" + fc + "/MatMul", "MatMul", {x, fc + ".weight"}, "/" + fc + "/MatMul_output_0");
            AddOp(graph, "/" + fc + "/Add", "Add", {"/" + fc + "/MatMul_output_0", fc + ".bias"}, sum);
        } else {
            onnx::NodeProto& gemm = AddOp(graph, "/" + fc + "/Gemm", "Gemm", {x, fc + ".weight", fc + ".bias"}, sum);
            // A Gemm without transB means 0, so the [in, out] form leaves the attribute out and
            // also covers a reader's handling of the default.
            if (t) AddIntAttribute(gemm, "transB", 1);
            if (style.alpha != 1.0f || style.beta != 1.0f) {
                for (const auto& [name, value] : {std::pair{"alpha", style.alpha}, std::pair{"beta", style.beta}}) {
                    onnx::AttributeProto& attribute = *gemm.add_attribute();
                    attribute.set_name(name);
                    attribute.set_type(onnx::AttributeProto::FLOAT);
                    attribute.set_f(value);
                }
            }
        }
        x = sum;
        const Activation activation = layout.layers[l].activation;
        // A linear layer gets no activation node; x stays the layer's sum and feeds the next step
        // directly.
        if (activation != Activation::Linear) {
            const std::string op = activation == Activation::Relu ? "Relu" : "Tanh";
            AddOp(graph, "/act" + std::to_string(l + 1) + "/" + op, op, {x},
                  "/act" + std::to_string(l + 1) + "/output_0");
            x = "/act" + std::to_string(l + 1) + "/output_0";
        }
        in = out;
    }
    if (style.head == MlpStyle::Head::Identity) {
        AddOp(graph, "/head/Identity", "Identity", {x}, "output");
        x = "output";
    } else if (style.head == MlpStyle::Head::Softmax) {
        // The softmax runs over the whole last axis, across the branches. Its output is declared
        // before the logits, so the logits are the second output in this style.
        AddIntAttribute(AddOp(graph, "/head/Softmax", "Softmax", {x}, "probabilities"), "axis", -1);
        DescribeValue(*graph.add_output(), "probabilities", layout.ChoiceCount());
    }
    // For a bare head x is still the name of the last layer's sum, for example "/fc3/output_0".
    DescribeValue(*graph.add_output(), x, layout.ChoiceCount());
    return model;
}

inline std::vector<std::byte> Bytes(const onnx::ModelProto& model) {
    std::vector<std::byte> bytes(model.ByteSizeLong());
    model.SerializeToArray(bytes.data(), static_cast<int>(bytes.size()));
    return bytes;
}

inline void WriteFile(const std::filesystem::path& path, std::span<const std::byte> bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

/// Runs `model` on `rows` rows of observations (row after row) with onnxruntime-web; returns
/// {"input": name, "outputs": {name: {"type", "dims", "data"}}}, or null after a test failure.
inline nlohmann::json RunOnnxRuntime(const std::filesystem::path& model, const std::vector<float>& observations,
                                     int rows, const std::filesystem::path& folder) {
    const std::filesystem::path script = std::filesystem::path(STARLANE_ONNX_CHECK_DIR) / "evaluate.mjs";
    const std::filesystem::path inputs = folder / "inputs.f32";
    const std::filesystem::path outputs = folder / "outputs.json";
    const std::filesystem::path log = folder / "node.log";
    // The temporary stream is closed at the end of this statement, so the data is on disk before
    // node starts. The file is bare 32-bit floats with no header, which is why the row count goes
    // on the command line.
    std::ofstream(inputs, std::ios::binary)
        .write(reinterpret_cast<const char*>(observations.data()),
               static_cast<std::streamsize>(observations.size() * sizeof(float)));
    // The quotes keep a path with spaces in one argument. Redirecting stdout first and then stderr
    // to it puts both into the log.
    const std::string command = "node '" + script.string() + "' '" + model.string() + "' '" + inputs.string() + "' " +
                                std::to_string(rows) + " '" + outputs.string() + "' >'" + log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    if (status != 0) {
        std::stringstream text;
        text << std::ifstream(log).rdbuf();
        // ADD_FAILURE records the failure without leaving the function, as ASSERT macros can't be
        // used where a value is returned. Callers must check for null before they use the result.
        ADD_FAILURE() << "onnxruntime-web failed (status " << status << "; ./run test installs it in "
                      << STARLANE_ONNX_CHECK_DIR << "):\n"
                      << text.str();
        return nullptr;
    }
    return nlohmann::json::parse(std::ifstream(outputs));
}

/// |a - b| / max(|b|, 1): relative for large values, absolute near zero.
inline double RelativeError(double a, double b) { return std::abs(a - b) / std::max(std::abs(b), 1.0); }

}  // namespace starlane::testing
