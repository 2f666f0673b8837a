/*
 * Builds an ONNX ModelProto from a Policy, serialises it and saves the bytes once ONNX's checker
 * has accepted them. Nodes are joined by value names alone, so an output name must be spelled the
 * same wherever a later node or a graph output uses it. Serialise adds nodes in the order the data
 * flows, as ONNX demands of a graph: normalisation, dense layers, then the branches. Write runs
 * Serialise, Check and the file write in that order and stops at the first error.
 */
#include "engine/onnx/OnnxPolicyWriter.h"

#include <bit>
#include <cstring>
#include <exception>
#include <span>

#include "engine/agents/BinaryWriter.h"
#include "onnx/checker.h"
#include "onnx/onnx_pb.h"

namespace starlane {

namespace {

// The floats' memory is copied into the tensors as it lies, with no byte swap, so a big-endian
// build must not compile.
static_assert(std::endian::native == std::endian::little, "ONNX raw tensor data is little-endian");

// Shape and bytes are stored independently, so the product of `dims` must equal the number of
// values: dims {4, 8} go with 32 floats, which are 128 bytes.
void AddFloats(onnx::GraphProto& graph, const std::string& name, std::vector<std::int64_t> dims,
               std::span<const float> values) {
    onnx::TensorProto& tensor = *graph.add_initializer();
    tensor.set_name(name);
    tensor.set_data_type(onnx::TensorProto::FLOAT);
    for (std::int64_t dim : dims) tensor.add_dims(dim);
    tensor.set_raw_data(values.data(), values.size_bytes());
}

// The returned reference stays valid while more nodes are added, because protobuf's repeated
// message fields hold pointers to their elements. Serialise relies on this when it goes on adding
// outputs to its Split node.
onnx::NodeProto& AddNode(onnx::GraphProto& graph, const std::string& name, const std::string& op,
                         std::initializer_list<std::string> inputs, std::initializer_list<std::string> outputs) {
    onnx::NodeProto& node = *graph.add_node();
    node.set_name(name);
    node.set_op_type(op);
    for (const std::string& input : inputs) node.add_input(input);
    for (const std::string& output : outputs) node.add_output(output);
    return node;
}

void SetInt(onnx::NodeProto& node, const std::string& name, std::int64_t value) {
    onnx::AttributeProto& attribute = *node.add_attribute();
    attribute.set_name(name);
    attribute.set_type(onnx::AttributeProto::INT);
    attribute.set_i(value);
}

// A value of the graph's interface: float or int64 with a symbolic batch dimension first.
void Describe(onnx::ValueInfoProto& value, const std::string& name, onnx::TensorProto::DataType type,
              std::int64_t width) {
    value.set_name(name);
    onnx::TypeProto::Tensor& tensor = *value.mutable_type()->mutable_tensor_type();
    tensor.set_elem_type(type);
    onnx::TensorShapeProto& shape = *tensor.mutable_shape();
    shape.add_dim()->set_dim_param("batch");
    // Width 0 leaves the shape at [batch], as the action outputs need; a width of 3 gives [batch,
    // 3].
    if (width > 0) shape.add_dim()->set_dim_value(width);
}

}  // namespace

std::string OnnxPolicyWriter::BranchSizesText(std::span<const int> sizes) {
    std::string text;
    for (int size : sizes) {
        // The text is empty only before the first size, so commas fall between numbers: {3, 2}
        // gives "3", then "3,2". No sizes give an empty text.
        if (!text.empty()) text += ',';
        text += std::to_string(size);
    }
    return text;
}

std::vector<std::byte> OnnxPolicyWriter::Serialise(const Policy& policy) {
    const PolicyLayout& layout = policy.Layout();
    onnx::ModelProto model;
    model.set_ir_version(IrVersion);
    model.set_producer_name("starlane");
    model.set_doc_string(
        "A Starlane policy: normalised observations through dense layers to one logit per choice of "
        "every action branch; the most likely choice of each branch is its action.");
    onnx::OperatorSetIdProto& opset = *model.add_opset_import();
    opset.set_domain("");
    opset.set_version(OpsetVersion);
    onnx::StringStringEntryProto& entry = *model.add_metadata_props();
    entry.set_key(BranchSizesKey);
    // The sizes go into the model twice, here as text and below as the tensor that drives the
    // Split; both must come from the same layout.
    entry.set_value(BranchSizesText(layout.branchSizes));

    onnx::GraphProto& graph = *model.mutable_graph();
    graph.set_name("policy");
    Describe(*graph.add_input(), "observations", onnx::TensorProto::FLOAT, layout.inputCount);

    AddFloats(graph, "input_offset", {layout.inputCount}, policy.InputOffset());
    AddFloats(graph, "input_scale", {layout.inputCount}, policy.InputScale());
    // Each row becomes (observation - offset) * scale, the one-dimensional tensors being broadcast
    // over the batch: 5 with offset 3 and scale 0.5 gives 1.
    AddNode(graph, "normalise.offset", "Sub", {"observations", "input_offset"}, {"observations.centred"});
    AddNode(graph, "normalise.scale", "Mul", {"observations.centred", "input_scale"}, {"observations.normalised"});

    // The span always starts at the current layer's values: its weights, then its biases. A layer
    // from 4 inputs to 8 outputs takes 32 weights and 8 biases, then drops 40 floats from the
    // front for the next layer.
    std::span<const float> parameters = policy.Parameters();
    std::string x = "observations.normalised";
    int in = layout.inputCount;
    for (std::size_t l = 0; l < layout.layers.size(); ++l) {
        const PolicyLayer& layer = layout.layers[l];
        const int out = layer.outputCount;
        const std::string name = "layer" + std::to_string(l);
        const bool last = l + 1 == layout.layers.size();
        const std::size_t weightCount = static_cast<std::size_t>(in) * static_cast<std::size_t>(out);
        // Gemm multiplies rows of [batch, in] by this tensor with no transpose attribute set, so
        // the shape must be [in, out]: all the weights leaving input 0 come first, then those of
        // input 1.
        AddFloats(graph, name + ".weight", {in, out}, parameters.subspan(0, weightCount));
        AddFloats(graph, name + ".bias", {out}, parameters.subspan(weightCount, static_cast<std::size_t>(out)));
        parameters = parameters.subspan(weightCount + static_cast<std::size_t>(out));
        // The last sum takes the name that the graph output and the Split look for.
        const std::string sum = last ? "logits" : name + ".sum";
        AddNode(graph, name, "Gemm", {x, name + ".weight", name + ".bias"}, {sum});
        x = sum;
        // Any other activation adds no node, and `x` stays the Gemm's own output.
        if (layer.activation == Activation::Tanh || layer.activation == Activation::Relu) {
            const bool tanh = layer.activation == Activation::Tanh;
            AddNode(graph, name + (tanh ? ".tanh" : ".relu"), tanh ? "Tanh" : "Relu", {sum}, {name + ".out"});
            x = name + ".out";
        }
        in = out;
    }
    Describe(*graph.add_output(), "logits", onnx::TensorProto::FLOAT, layout.ChoiceCount());

    onnx::TensorProto& sizes = *graph.add_initializer();
    sizes.set_name("branch_sizes");
    sizes.set_data_type(onnx::TensorProto::INT64);
    sizes.add_dims(static_cast<std::int64_t>(layout.branchSizes.size()));
    for (int size : layout.branchSizes) sizes.add_int64_data(size);
    // The sizes must add up to the width of the logits. With {3, 2}, five columns are cut into 0
    // to 2 for branch 0 and 3 to 4 for branch 1. The outputs are added in the loop, in branch
    // order, because Split matches them to the sizes by position.
    onnx::NodeProto& split = AddNode(graph, "branches", "Split", {"logits", "branch_sizes"}, {});
    SetInt(split, "axis", 1);
    for (std::size_t b = 0; b < layout.branchSizes.size(); ++b) {
        const std::string branch = "branch" + std::to_string(b);
        split.add_output(branch + ".logits");
        SetInt(AddNode(graph, branch + ".softmax", "Softmax", {branch + ".logits"}, {branch + ".probabilities"}),
               "axis", 1);
        // ArgMax reads the logits rather than the probabilities: softmax keeps their order, so the
        // largest logit is also the most likely choice.
        onnx::NodeProto& argMax =
            AddNode(graph, branch + ".argmax", "ArgMax", {branch + ".logits"}, {branch + ".action"});
        SetInt(argMax, "axis", 1);
        // Without this ArgMax would keep the reduced axis and give [batch, 1], not the [batch]
        // described below.
        SetInt(argMax, "keepdims", 0);
        SetInt(argMax, "select_last_index", 0);  // the first of equal logits, as Policy::Decide
        Describe(*graph.add_output(), branch + ".probabilities", onnx::TensorProto::FLOAT, layout.branchSizes[b]);
        Describe(*graph.add_output(), branch + ".action", onnx::TensorProto::INT64, 0);
    }

    std::vector<std::byte> bytes(model.ByteSizeLong());
    model.SerializeToArray(bytes.data(), static_cast<int>(bytes.size()));
    return bytes;
}

// The bytes are parsed afresh, so the check covers what will be written and not just the model in
// memory. The checker reports problems by throwing, which is turned into a text here.
std::string OnnxPolicyWriter::Check(std::span<const std::byte> bytes) {
    onnx::ModelProto model;
    if (!model.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) return "the bytes are no ModelProto";
    try {
        onnx::checker::check_model(model);
    } catch (const std::exception& error) {
        return std::string("the ONNX checker refuses the model: ") + error.what();
    }
    return {};
}

std::string OnnxPolicyWriter::Write(const Policy& policy, const std::filesystem::path& path) {
    const std::vector<std::byte> bytes = Serialise(policy);
    std::string error = Check(bytes);
    if (error.empty()) error = WriteFileBytes(path, bytes);
    if (!error.empty()) return "ONNX model '" + path.string() + "': " + error;
    return {};
}

}  // namespace starlane
