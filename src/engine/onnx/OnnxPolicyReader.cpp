/*
 * Turns the bytes of an ONNX model into a Policy, or into a refusal text saying what could not be
 * read. Parse decodes the protobuf and settles the branch sizes, GraphReader follows tensor names
 * from the observations to the logits while gathering normalisation constants and dense layers,
 * and Parse then checks the layout and copies the numbers into the Policy. Steps that can refuse a
 * model return a string that is empty on success, and the first non-empty one ends the reading.
 * GraphReader's steps share the name tables, the current width and one used flag per node, so they
 * run in a fixed order, once per object. No node is ever executed; the graph is only matched
 * against the accepted pattern.
 */
#include "engine/onnx/OnnxPolicyReader.h"

#include <bit>
#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "engine/agents/BinaryReader.h"
#include "engine/onnx/OnnxPolicyWriter.h"
#include "onnx/onnx_pb.h"

namespace starlane {

namespace {

// ReadFloats copies raw_data straight into floats with memcpy, so on a big-endian machine the
// bytes of each weight would be in the wrong order.
static_assert(std::endian::native == std::endian::little, "ONNX raw tensor data is little-endian");

// No tensor of a readable model holds more floats than the file has room for.
constexpr std::uint64_t MaxTensorElements = OnnxPolicyReader::MaxFileBytes / 4;

// Values lie in row-major order. A scalar has no dims and one value; a default-made Tensor has no
// values at all, which Parse takes to mean that the graph has no such constant.
struct Tensor {
    std::vector<std::int64_t> dims;
    std::vector<float> values;
};

// Formats dims for messages: {3, 64} gives "[3, 64]" and a scalar gives "[]".
std::string ShapeText(const std::vector<std::int64_t>& dims) {
    std::string text = "[";
    for (std::size_t i = 0; i < dims.size(); ++i) text += (i ? ", " : "") + std::to_string(dims[i]);
    return text + "]";
}

// Takes a plain int because the protobuf field is one: a file may carry a number the enum does not
// know, and it then reaches the default case.
std::string TypeName(int type) {
    switch (type) {
        case onnx::TensorProto::FLOAT:
            return "32-bit floats";
        case onnx::TensorProto::FLOAT16:
            return "half floats (float16)";
        case onnx::TensorProto::BFLOAT16:
            return "half floats (bfloat16)";
        case onnx::TensorProto::DOUBLE:
            return "64-bit floats";
        case onnx::TensorProto::INT64:
            return "64-bit integers";
        case onnx::TensorProto::INT32:
            return "32-bit integers";
        case onnx::TensorProto::INT8:
            return "8-bit integers";
        case onnx::TensorProto::UINT8:
            return "8-bit unsigned integers";
        default:
            return "values of ONNX type " + std::to_string(type);
    }
}

// Reads a tensor of 32-bit floats; returns why it cannot be read, empty on success.
std::string ReadFloats(const onnx::TensorProto& tensor, Tensor& out) {
    // Tested first because an external tensor carries no inline data; further down it would be
    // refused with a misleading complaint about its size.
    if (tensor.data_location() == onnx::TensorProto::EXTERNAL || tensor.external_data_size() > 0) {
        return "keeps its data in an external file; only models with their weights inside are read";
    }
    if (tensor.data_type() != onnx::TensorProto::FLOAT) {
        return "holds " + TypeName(tensor.data_type()) + "; only 32-bit floats are read";
    }
    if (tensor.has_segment()) return "is stored in segments, which are not read";
    // Starting from 1 makes a tensor without dimensions a scalar of one element. [3, 64] gives
    // 192, and a dimension of 0 gives 0.
    std::uint64_t count = 1;
    out.dims.clear();
    for (std::int64_t dim : tensor.dims()) {
        if (dim < 0 || static_cast<std::uint64_t>(dim) > MaxTensorElements) {
            return "has the dimension " + std::to_string(dim) + ", outside 0.." + std::to_string(MaxTensorElements);
        }
        // Both factors are at most MaxTensorElements here, and the product is checked before the
        // next dimension multiplies it. A single check after the loop could miss a product that
        // had wrapped around to a small number.
        count *= static_cast<std::uint64_t>(dim);
        if (count > MaxTensorElements) return "has more elements than a readable model can hold";
        out.dims.push_back(dim);
    }
    // ONNX stores floats either as raw bytes or in float_data. A tensor with zero elements has
    // neither and takes the second path, where 0 values match a count of 0.
    if (!tensor.raw_data().empty()) {
        // The memcpy below trusts this comparison: the shape [3, 64] needs exactly 768 bytes, and
        // any other size is refused before memory is set aside.
        if (tensor.raw_data().size() != count * 4) {
            return "holds " + std::to_string(tensor.raw_data().size()) + " bytes, its shape " + ShapeText(out.dims) +
                   " needs " + std::to_string(count * 4);
        }
        out.values.resize(static_cast<std::size_t>(count));
        std::memcpy(out.values.data(), tensor.raw_data().data(), tensor.raw_data().size());
    } else {
        if (static_cast<std::uint64_t>(tensor.float_data_size()) != count) {
            return "holds " + std::to_string(tensor.float_data_size()) + " values, its shape " + ShapeText(out.dims) +
                   " needs " + std::to_string(count);
        }
        out.values.assign(tensor.float_data().begin(), tensor.float_data().end());
    }
    // Covers the numbers as stored. Products with alpha or beta can still overflow later, so Parse
    // tests the finished weights and biases again.
    for (float value : out.values) {
        if (!std::isfinite(value)) return "holds a value that is not a finite number";
    }
    return {};
}

// A constant that applies to every one of `width` values: one per value ([width] or
// [1, width]) or one for all ([], [1], [1, 1]).
bool Broadcasts(const Tensor& tensor, std::int64_t width) {
    // With width 4, [4] and [1, 4] fit, while [4, 1] is refused although it also has four values,
    // because ONNX would spread it over rows instead of columns. Accepting only 1 or `width`
    // values is also what keeps At inside the vector.
    const auto count = static_cast<std::int64_t>(tensor.values.size());
    if (tensor.dims.size() > 2 || (tensor.dims.size() == 2 && tensor.dims[0] != 1)) return false;
    return count == 1 || count == width;
}

// Expects a tensor that passed Broadcasts for a width above `i`; a single value answers for any
// index.
float At(const Tensor& tensor, std::size_t i) {
    return tensor.values.size() == 1 ? tensor.values[0] : tensor.values[i];
}

// Reads "3,3" as {3, 3}. Spaces, signs and empty parts are refused. On false `sizes` may hold the
// parts read so far, so the caller must not use it.
bool ParseBranches(const std::string& text, std::vector<int>& sizes) {
    sizes.clear();
    std::size_t at = 0;
    // The `<=` gives an empty text, or the end of "3,", one more round with an empty part, which
    // is refused. For "3,3" `at` goes 0, 2, 4 and the loop ends, since 4 is past the length of 3.
    while (at <= text.size()) {
        const std::size_t comma = std::min(text.find(',', at), text.size());
        const std::string part = text.substr(at, comma - at);
        // At most three digits and nothing else, so std::stoi can neither throw nor overflow.
        if (part.empty() || part.size() > 3 || part.find_first_not_of("0123456789") != std::string::npos) return false;
        const int size = std::stoi(part);
        if (size < 1 || size > PolicyLayout::MaxBranchSize) return false;
        sizes.push_back(size);
        if (sizes.size() > static_cast<std::size_t>(PolicyLayout::MaxBranches)) return false;
        at = comma + 1;
    }
    return !sizes.empty();
}

// One dense layer as read: weights input-major [in, out], biases [out], the activation after it.
struct DenseLayer {
    std::int64_t in = 0;
    std::int64_t out = 0;
    // The weight from input i to output o stands at i * out + o, whichever way round the file
    // stored the matrix.
    std::vector<float> weights;
    std::vector<float> biases;
    // Linear also means that no activation has been read yet; WalkTrunk relies on this to refuse a
    // second one.
    Activation activation = Activation::Linear;
    // Label of the Relu or Tanh node, empty while the layer is linear. It lets the refusal of a
    // non-linear output layer name the node.
    std::string activationNode;
};

// Walks the graph from its input to the logits, collecting the normalisation and the layers.
class GraphReader {
public:
    // Keeps a reference to the graph, and later pointers to tensors inside it, so the model must
    // outlive the reader.
    explicit GraphReader(const onnx::GraphProto& graphIn) : graph(graphIn), used(graphIn.node_size(), false) {}

    // Empty on success; otherwise why the graph is refused.
    std::string Read() {
        // The order matters: FindInput tells inputs from constants by IndexNodes' table, WalkTrunk
        // starts at the input's name, WalkHead starts at the logits WalkTrunk found, and
        // CheckAllUsed needs the marks of all of them. The tables and layers are never reset, so a
        // second call would add to the first.
        std::string error = IndexNodes();
        if (error.empty()) error = FindInput();
        if (error.empty()) error = WalkTrunk();
        if (error.empty()) error = WalkHead();
        if (error.empty()) error = CheckAllUsed();
        return error;
    }

    // Valid only after Read succeeded, which guarantees at least one layer.
    std::int64_t InputWidth() const { return layers.front().in; }
    const std::vector<DenseLayer>& Layers() const { return layers; }
    // The normalisation's constants; empty when the graph has none.
    const Tensor& Offset() const { return offset; }
    // The constant as the file holds it, not yet inverted; ScaleIsDivisor tells whether inputs are
    // divided or multiplied by it.
    const Tensor& Scale() const { return scale; }
    bool ScaleIsDivisor() const { return divide; }
    const std::string& ScaleNode() const { return scaleNode; }

private:
    // Names a node for messages, for instance "node #4 (Relu)" when it has no name. The index is
    // its position in the graph's node list, and a foreign domain is put before the operator.
    std::string Label(int index) const {
        const onnx::NodeProto& node = graph.node(index);
        const std::string op =
            node.domain().empty() || node.domain() == "ai.onnx" ? node.op_type() : node.domain() + "." + node.op_type();
        if (node.name().empty()) return "node #" + std::to_string(index) + " (" + op + ")";
        return "node '" + node.name() + "' (" + op + ")";
    }

    // Returns a pointer into the graph, or null when `name` is computed by a node, is a graph
    // input or is unknown.
    const onnx::TensorProto* Constant(const std::string& name) const {
        auto found = constants.find(name);
        return found == constants.end() ? nullptr : found->second;
    }

    // The constant `name` read by node `index` as floats, or the refusal naming both.
    std::string ReadConstant(int index, const std::string& name, Tensor& out) const {
        const onnx::TensorProto* tensor = Constant(name);
        if (tensor == nullptr) return Label(index) + ": its input '" + name + "' is not a constant tensor";
        const std::string why = ReadFloats(*tensor, out);
        if (!why.empty()) return Label(index) + ": '" + name + "' " + why;
        return {};
    }

    // Builds both lookup tables and refuses unknown operators before any walking, so the later
    // steps only meet operators from the list.
    std::string IndexNodes() {
        static const std::set<std::string> supported = {"Sub",   "Div",    "Mul",     "Gemm",     "MatMul",
                                                        "Add",   "Relu",   "Tanh",    "Identity", "Softmax",
                                                        "Split", "ArgMax", "Constant"};
        // A name given twice keeps its last tensor, and a Constant node's output replaces an
        // initializer of the same name.
        for (const onnx::TensorProto& tensor : graph.initializer()) constants[tensor.name()] = &tensor;
        for (int i = 0; i < graph.node_size(); ++i) {
            const onnx::NodeProto& node = graph.node(i);
            // The domain is tested before the operator because an "Add" from another domain need
            // not be the standard addition.
            if (!node.domain().empty() && node.domain() != "ai.onnx") {
                return Label(i) + ": operators of the domain '" + node.domain() + "' are not supported";
            }
            if (supported.count(node.op_type()) == 0) {
                return Label(i) + ": the operator " + node.op_type() +
                       " is not supported (a policy is read from Sub, Div, Mul, MatMul, Add, Gemm, Relu, Tanh, "
                       "Identity, Softmax, Split and ArgMax)";
            }
            if (node.op_type() == "Constant") {
                // Constant nodes lie beside the path and are never walked over, so without this
                // mark CheckAllUsed would refuse the graph.
                used[static_cast<std::size_t>(i)] = true;
                const onnx::AttributeProto* value = nullptr;
                for (const onnx::AttributeProto& attribute : node.attribute()) {
                    if (attribute.name() == "value" && attribute.has_t()) value = &attribute;
                }
                if (value == nullptr || node.output_size() != 1) {
                    return Label(i) + ": only a Constant with one tensor 'value' is read";
                }
                constants[node.output(0)] = &value->t();
                continue;
            }
            // A node that reads one value twice, such as Mul(x, x), is listed once, so
            // SoleConsumer does not mistake it for two readers. An empty name is ONNX's way of
            // leaving out an optional input.
            std::set<std::string> seen;
            for (const std::string& input : node.input()) {
                if (!input.empty() && seen.insert(input).second) consumers[input].push_back(i);
            }
        }
        return {};
    }

    std::string FindInput() {
        std::vector<const onnx::ValueInfoProto*> inputs;
        // Models may list their initializers among the graph inputs too; those already have a
        // value and are not observations.
        for (const onnx::ValueInfoProto& input : graph.input()) {
            if (Constant(input.name()) == nullptr) inputs.push_back(&input);
        }
        if (inputs.size() != 1) {
            std::string names;
            for (const onnx::ValueInfoProto* input : inputs) names += (names.empty() ? "" : ", ") + input->name();
            return "the graph has " + std::to_string(inputs.size()) + " inputs" +
                   (names.empty() ? std::string() : " (" + names + ")") + "; a policy takes one, the observations";
        }
        const onnx::ValueInfoProto& input = *inputs.front();
        inputName = input.name();
        if (input.type().has_tensor_type()) {
            const onnx::TypeProto::Tensor& type = input.type().tensor_type();
            if (type.elem_type() != onnx::TensorProto::FLOAT) {
                return "the input '" + inputName + "' takes " + TypeName(type.elem_type()) +
                       "; only 32-bit floats are read";
            }
            // The last dimension counts the observations, so [batch, 12] sets `width` to 12. If it
            // is symbolic or absent, `width` stays -1 and the first layer's weight decides.
            if (type.has_shape() && type.shape().dim_size() > 0) {
                const onnx::TensorShapeProto::Dimension& last = type.shape().dim(type.shape().dim_size() - 1);
                if (last.has_dim_value()) width = last.dim_value();
            }
        }
        return {};
    }

    // The one node reading `value`, -1 when none does. Several readers end the trunk when all
    // belong to a head; otherwise the graph has several heads on one trunk and is refused.
    std::string SoleConsumer(const std::string& value, int& consumer, bool& headStarts) const {
        // -1 with an empty error covers two cases: nobody reads the value, or several head nodes
        // do. `headStarts` tells them apart.
        consumer = -1;
        headStarts = false;
        auto found = consumers.find(value);
        if (found == consumers.end()) return {};
        const std::vector<int>& readers = found->second;
        bool allHead = true;
        for (int reader : readers) allHead = allHead && IsHead(graph.node(reader).op_type());
        if (readers.size() > 1) {
            // For example a Softmax and an ArgMax both reading the logits.
            if (allHead) {
                headStarts = true;
                return {};
            }
            std::string names;
            for (int reader : readers) names += (names.empty() ? "" : ", ") + Label(reader);
            return "'" + value + "' feeds " + std::to_string(readers.size()) + " nodes (" + names +
                   "): a trunk with several heads is not read; join the heads into one output layer";
        }
        consumer = readers.front();
        // A lone Identity passes its input on unchanged and may stand between layers, so the trunk
        // walks over it; the other head operators end the trunk.
        headStarts = IsHead(graph.node(consumer).op_type()) && graph.node(consumer).op_type() != "Identity";
        return {};
    }

    // Identity belongs here so that it may branch off the logits next to a Softmax.
    static bool IsHead(const std::string& op) {
        return op == "Identity" || op == "Softmax" || op == "Split" || op == "ArgMax";
    }

    // `value` is the name of the tensor reached so far; each round finds its reader, absorbs that
    // node into the normalisation or the last layer, and moves on to the node's output. Once a
    // layer has been read, `width` is the number of values in that tensor.
    std::string WalkTrunk() {
        std::string value = inputName;
        bool offsetSeen = false;
        for (;;) {
            int index = -1;
            bool headStarts = false;
            std::string error = SoleConsumer(value, index, headStarts);
            if (!error.empty()) return error;
            if (index < 0 || headStarts) break;
            const onnx::NodeProto& node = graph.node(index);
            const std::string& op = node.op_type();
            // This is also what ends the walk on a cyclic graph: each round marks a node not
            // marked before, so there are never more rounds than nodes.
            if (used[static_cast<std::size_t>(index)]) return Label(index) + ": the graph loops back to this node";
            used[static_cast<std::size_t>(index)] = true;
            if (node.output_size() < 1 || node.output(0).empty()) return Label(index) + ": has no output";
            const std::string next = node.output(0);
            if (op == "Identity") {
                value = next;
                continue;
            }
            // These two advance `value` themselves, since ReadMatMul may also take in the Add
            // behind it; using `next` here would step back to before the bias.
            if (op == "Gemm" || op == "MatMul") {
                error = op == "Gemm" ? ReadGemm(index, value) : ReadMatMul(index, value);
                if (!error.empty()) return error;
                continue;
            }
            if (op == "Relu" || op == "Tanh") {
                // A layer has room for one activation, so Relu followed by Tanh is refused, as is
                // an activation straight on the observations.
                if (layers.empty() || layers.back().activation != Activation::Linear) {
                    return Label(index) + ": an activation is read only right after a dense layer";
                }
                layers.back().activation = op == "Relu" ? Activation::Relu : Activation::Tanh;
                layers.back().activationNode = Label(index);
                value = next;
                continue;
            }
            if (!layers.empty()) {
                return Label(index) + ": " + op + " is read only as the input normalisation, before the first layer";
            }
            if (op == "Sub") {
                // The order cannot be swapped: with x = 10, offset 4 and divisor 2, (10 - 4) / 2
                // is 3, but 10 / 2 - 4 is 1.
                if (offsetSeen || !scaleNode.empty()) {
                    return Label(index) + ": the normalisation is read as one Sub, then one Div or Mul";
                }
                // A constant minus the observations would flip their sign, so the path must be the
                // first input.
                if (node.input_size() != 2 || node.input(0) != value) {
                    return Label(index) + ": only observations minus a constant offset are read";
                }
                error = ReadConstant(index, node.input(1), offset);
                if (!error.empty()) return error;
                offsetSeen = true;
            } else if (op == "Div" || op == "Mul") {
                if (!scaleNode.empty()) {
                    return Label(index) + ": the normalisation is read as one Sub, then one Div or Mul";
                }
                if (node.input_size() != 2) return Label(index) + ": needs two inputs";
                // Multiplication commutes, so for Mul the constant may stand on either side; for
                // Div the path must be the numerator. If both inputs are the path, ReadConstant
                // refuses the node, since the other input is no constant.
                const bool first = node.input(0) == value;
                if (op == "Div" && !first) return Label(index) + ": only observations divided by a constant are read";
                error = ReadConstant(index, node.input(first ? 1 : 0), scale);
                if (!error.empty()) return error;
                divide = op == "Div";
                // Doubles as the mark that a scale was read: a label is never empty.
                scaleNode = Label(index);
            } else {
                // Only Add gets this far: head operators ended the loop and the others are handled
                // above. ReadMatMul takes the Add that directly follows its product, so this one
                // has no MatMul before it.
                return Label(index) + ": an Add is read only as the bias right after a MatMul";
            }
            value = next;
        }
        if (layers.empty()) return "no dense layer (Gemm or MatMul) follows the input '" + inputName + "'";
        if (!layers.back().activationNode.empty()) {
            return layers.back().activationNode +
                   ": the output layer must be linear (its outputs are the logits, one softmax per branch follows)";
        }
        // Here `value` is the output of the last layer, or of the Identity nodes behind it.
        logits = value;
        return {};
    }

    // A layer's weights read as [in, out] or, transposed, as [out, in].
    std::string AddLayer(int index, const std::string& name, const Tensor& weights, bool transposed, float alpha) {
        // Appends a linear layer with zero biases and sets `width` to its outputs; SetBias and the
        // activation branch of WalkTrunk fill in the rest.
        if (weights.dims.size() != 2) {
            return Label(index) + ": the weight '" + name + "' has the shape " + ShapeText(weights.dims) +
                   ", a dense layer needs two dimensions";
        }
        DenseLayer layer;
        // A transposed weight [64, 12] has 12 inputs and 64 outputs.
        layer.in = transposed ? weights.dims[1] : weights.dims[0];
        layer.out = transposed ? weights.dims[0] : weights.dims[1];
        // The layers must chain: after a layer with 64 outputs, a weight taking 32 is refused.
        // While `width` is -1 any input count is accepted.
        if (width >= 0 && layer.in != width) {
            return Label(index) + ": the weight '" + name + "' " + ShapeText(weights.dims) + " takes " +
                   std::to_string(layer.in) + " values, the layer before gives " + std::to_string(width);
        }
        if (layers.size() >= static_cast<std::size_t>(PolicyLayout::MaxLayers)) {
            return Label(index) + ": more than " + std::to_string(PolicyLayout::MaxLayers) + " layers";
        }
        // The same initializer may stand in many layers: bound what the copies add up to.
        parameterCount += weights.values.size() + static_cast<std::uint64_t>(layer.out);
        // Checked before the copy is allocated. Biases count even when the node has none, because
        // the layer stores a zero for each output.
        if (parameterCount > MaxTensorElements) {
            return Label(index) + ": the layers hold more weights than a model file may (" +
                   std::to_string(MaxTensorElements) + ")";
        }
        layer.weights.resize(weights.values.size());
        for (std::int64_t i = 0; i < layer.in; ++i) {
            for (std::int64_t o = 0; o < layer.out; ++o) {
                // With 2 inputs and 3 outputs, the weight from input 1 to output 0 goes to index
                // 3. A transposed [3, 2] tensor holds it at 0 * 2 + 1 = 1; otherwise source and
                // target index are equal.
                const std::int64_t from = transposed ? o * layer.in + i : i * layer.out + o;
                layer.weights[static_cast<std::size_t>(i * layer.out + o)] =
                    alpha * weights.values[static_cast<std::size_t>(from)];
            }
        }
        // A layer without a bias node keeps these zeros.
        layer.biases.assign(static_cast<std::size_t>(layer.out), 0.0f);
        width = layer.out;
        layers.push_back(std::move(layer));
        return {};
    }

    // Changes the last layer, so AddLayer must have succeeded for the same node first. A single
    // value is spread over all outputs.
    std::string SetBias(int index, const std::string& name, const Tensor& bias, float beta) {
        DenseLayer& layer = layers.back();
        if (!Broadcasts(bias, layer.out)) {
            return Label(index) + ": the bias '" + name + "' has the shape " + ShapeText(bias.dims) +
                   ", it does not fit " + std::to_string(layer.out) + " outputs";
        }
        for (std::size_t o = 0; o < layer.biases.size(); ++o) layer.biases[o] = beta * At(bias, o);
        return {};
    }

    // Returns `fallback` when the node does not carry the attribute; callers pass ONNX's own
    // default, such as 1 for alpha.
    static float FloatAttribute(const onnx::NodeProto& node, const std::string& name, float fallback) {
        for (const onnx::AttributeProto& attribute : node.attribute()) {
            if (attribute.name() == name) return attribute.f();
        }
        return fallback;
    }

    static std::int64_t IntAttribute(const onnx::NodeProto& node, const std::string& name, std::int64_t fallback) {
        for (const onnx::AttributeProto& attribute : node.attribute()) {
            if (attribute.name() == name) return attribute.i();
        }
        return fallback;
    }

    // Gemm of the path by a constant, with an optional constant bias; `value` becomes its output.
    std::string ReadGemm(int index, std::string& value) {
        const onnx::NodeProto& node = graph.node(index);
        // Input A must be the path itself; with the constant on the left the product would be a
        // different one.
        if (node.input_size() < 2 || node.input(0) != value) {
            return Label(index) + ": only the observations' path times a constant weight is read (input A)";
        }
        if (IntAttribute(node, "transA", 0) != 0) return Label(index) + ": transA is not supported";
        const bool transposed = IntAttribute(node, "transB", 0) != 0;
        const float alpha = FloatAttribute(node, "alpha", 1.0f);
        const float beta = FloatAttribute(node, "beta", 1.0f);
        Tensor weights;
        std::string error = ReadConstant(index, node.input(1), weights);
        if (error.empty()) error = AddLayer(index, node.input(1), weights, transposed, alpha);
        // The bias input may be missing or have an empty name; both leave the zeros from AddLayer.
        if (error.empty() && node.input_size() > 2 && !node.input(2).empty()) {
            Tensor bias;
            error = ReadConstant(index, node.input(2), bias);
            if (error.empty()) error = SetBias(index, node.input(2), bias, beta);
        }
        // Advanced only on success, after the inputs have been compared with the old name.
        if (error.empty()) value = node.output(0);
        return error;
    }

    // MatMul by a constant, then an optional Add of a constant bias; `value` becomes the layer's output.
    std::string ReadMatMul(int index, std::string& value) {
        const onnx::NodeProto& node = graph.node(index);
        if (node.input_size() != 2 || node.input(0) != value) {
            return Label(index) + ": only the observations' path times a constant weight is read (first input)";
        }
        Tensor weights;
        std::string error = ReadConstant(index, node.input(1), weights);
        // MatMul has neither a transpose flag nor a factor, so its weight must already be [in,
        // out].
        if (error.empty()) error = AddLayer(index, node.input(1), weights, false, 1.0f);
        if (!error.empty()) return error;
        value = node.output(0);
        auto found = consumers.find(value);
        // Only an Add that is the sole reader can be folded in as a bias. Any other case returns
        // the plain product, and WalkTrunk judges its readers in the next round.
        if (found == consumers.end() || found->second.size() != 1) return {};
        const int add = found->second.front();
        const onnx::NodeProto& addNode = graph.node(add);
        if (addNode.op_type() != "Add") return {};
        if (used[static_cast<std::size_t>(add)]) return Label(add) + ": the graph loops back to this node";
        if (addNode.input_size() != 2 || addNode.output_size() < 1) return Label(add) + ": needs two inputs";
        // The bias may stand on either side of the Add. If the product is added to itself, `other`
        // is no constant and ReadConstant refuses it.
        const std::string& other = addNode.input(0) == value ? addNode.input(1) : addNode.input(0);
        Tensor bias;
        error = ReadConstant(add, other, bias);
        if (error.empty()) error = SetBias(add, other, bias, 1.0f);
        if (!error.empty()) return error;
        // WalkTrunk never visits this Add, so it must be marked here or CheckAllUsed would report
        // it as off the path.
        used[static_cast<std::size_t>(add)] = true;
        value = addNode.output(0);
        return {};
    }

    // Every node after the logits: Identity, Softmax over the last axis, Split, ArgMax.
    std::string WalkHead() {
        // `pending` holds values whose readers are still to be checked. `reached` queues each name
        // once, which ends the loop even on a cycle, and afterwards tells which graph outputs stem
        // from the logits.
        std::vector<std::string> pending = {logits};
        std::set<std::string> reached = {logits};
        while (!pending.empty()) {
            const std::string value = pending.back();
            pending.pop_back();
            auto found = consumers.find(value);
            if (found == consumers.end()) continue;
            for (int reader : found->second) {
                const onnx::NodeProto& node = graph.node(reader);
                if (!IsHead(node.op_type())) {
                    return Label(reader) + ": after the logits '" + logits +
                           "' only Identity, Softmax, Split and ArgMax are read";
                }
                if (node.op_type() == "Softmax") {
                    // For a [batch, logits] tensor axis 1 is the last axis, so both spellings mean
                    // the same.
                    const std::int64_t axis = IntAttribute(node, "axis", -1);
                    if (axis != -1 && axis != 1)
                        return Label(reader) + ": a softmax must run over the choices (axis -1)";
                }
                used[static_cast<std::size_t>(reader)] = true;
                for (const std::string& output : node.output()) {
                    if (!output.empty() && reached.insert(output).second) pending.push_back(output);
                }
            }
        }
        // One output derived from the logits is enough, and the logits may be that output
        // themselves.
        for (const onnx::ValueInfoProto& output : graph.output()) {
            if (reached.count(output.name()) > 0) return {};
        }
        return "no output of the graph comes from the logits '" + logits + "'";
    }

    // Must come last, when both walks have set their marks; a node still unmarked would otherwise
    // be ignored silently and the policy would compute something else.
    std::string CheckAllUsed() const {
        for (int i = 0; i < graph.node_size(); ++i) {
            if (!used[static_cast<std::size_t>(i)]) {
                return Label(i) + ": is not on the path from the input '" + inputName + "' to the logits";
            }
        }
        return {};
    }

    const onnx::GraphProto& graph;
    // One flag per node, by index: set when the node is accepted as part of the path or is a
    // Constant.
    std::vector<bool> used;
    // Tensor name to tensor; the pointers refer into `graph` and own nothing.
    std::map<std::string, const onnx::TensorProto*> constants;
    // Value name to the indices of the nodes reading it, in graph order, without repeats.
    std::map<std::string, std::vector<int>> consumers;
    std::string inputName;
    std::string logits;
    std::int64_t width = -1;  // values on the path so far, -1 while unknown
    Tensor offset;
    Tensor scale;
    bool divide = false;
    std::string scaleNode;
    std::vector<DenseLayer> layers;
    // Weights and biases of all layers together, as bounded in AddLayer.
    std::uint64_t parameterCount = 0;
};

// Builds the failed result: no policy, and a message that starts with the model's name.
PolicyReadResult Refuse(std::string_view name, const std::string& why) {
    return {std::nullopt, "ONNX model '" + std::string(name) + "': " + why};
}

}  // namespace

// Loads the file under the size limit and leaves the rest to Parse, with the path as the name in
// messages.
PolicyReadResult OnnxPolicyReader::Read(const std::filesystem::path& path, std::span<const int> fallbackBranches) {
    std::vector<std::byte> bytes;
    const std::string error = ReadFileBytes(path, MaxFileBytes, bytes);
    if (!error.empty()) return {std::nullopt, "ONNX model " + error};
    return Parse(bytes, path.string(), fallbackBranches);
}

PolicyReadResult OnnxPolicyReader::Parse(std::span<const std::byte> bytes, std::string_view name,
                                         std::span<const int> fallbackBranches) {
    // Read already applies this limit, but memory can also be handed in directly, and
    // MaxTensorElements is derived from the same limit.
    if (bytes.size() > MaxFileBytes) return Refuse(name, "larger than " + std::to_string(MaxFileBytes) + " bytes");
    onnx::ModelProto model;
    if (!model.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) {
        return Refuse(name, "not an ONNX model (the bytes are no ModelProto)");
    }
    if (!model.has_graph()) return Refuse(name, "holds no graph");

    // Starts from the caller's sizes; a metadata entry replaces them completely, because
    // ParseBranches clears the list first. If the key appears twice, the last entry counts.
    std::vector<int> branches(fallbackBranches.begin(), fallbackBranches.end());
    for (const onnx::StringStringEntryProto& entry : model.metadata_props()) {
        if (entry.key() != OnnxPolicyWriter::BranchSizesKey) continue;
        if (!ParseBranches(entry.value(), branches)) {
            // Only the first 40 characters are quoted, so a huge metadata value cannot flood the
            // message.
            return Refuse(name, "the metadata " + entry.key() + " '" + entry.value().substr(0, 40) +
                                    "' is not a list of branch sizes such as 3,3");
        }
    }
    if (branches.empty()) return Refuse(name, "names no branch sizes (metadata branch_sizes), and none were given");

    // `reader` refers into `model`, which therefore has to stay alive until the weights are copied
    // below.
    GraphReader reader(model.graph());
    const std::string error = reader.Read();
    if (!error.empty()) return Refuse(name, error);

    PolicyLayout layout;
    // Clamped before narrowing, so a count too large for int stays large instead of turning into a
    // small or negative one.
    layout.inputCount = static_cast<int>(std::min<std::int64_t>(reader.InputWidth(), INT_MAX));
    for (const DenseLayer& layer : reader.Layers()) {
        layout.layers.push_back({static_cast<int>(std::min<std::int64_t>(layer.out, INT_MAX)), layer.activation});
    }
    layout.branchSizes = branches;
    // The logits come from the graph but the branch sizes from metadata or the caller, so nothing
    // before this point has compared them.
    if (layout.layers.back().outputCount != layout.ChoiceCount()) {
        return Refuse(name, "the output layer has " + std::to_string(layout.layers.back().outputCount) +
                                " logits, the branches " + OnnxPolicyWriter::BranchSizesText(branches) + " need " +
                                std::to_string(layout.ChoiceCount()));
    }
    const std::string problem = layout.Problem();
    if (!problem.empty()) return Refuse(name, problem);

    // Taken before `layout` is moved into the policy; after the move only this copy is used.
    const auto inputs = static_cast<std::size_t>(layout.inputCount);
    const Tensor& offset = reader.Offset();
    const Tensor& scale = reader.Scale();
    // The walk could not check this, because the input width may be unknown until the first weight
    // has been read. No values means the graph has no Sub.
    if (!offset.values.empty() && !Broadcasts(offset, layout.inputCount)) {
        return Refuse(name, "the input offset has the shape " + ShapeText(offset.dims) + ", it does not fit " +
                                std::to_string(inputs) + " inputs");
    }
    if (!scale.values.empty() && !Broadcasts(scale, layout.inputCount)) {
        return Refuse(name, reader.ScaleNode() + ": the constant has the shape " + ShapeText(scale.dims) +
                                ", it does not fit " + std::to_string(inputs) + " inputs");
    }
    Policy policy(std::move(layout));
    for (std::size_t i = 0; i < inputs; ++i) {
        if (!offset.values.empty()) policy.InputOffset()[i] = At(offset, i);
        if (scale.values.empty()) continue;
        // The policy keeps factors, so a divisor of 4 is stored as 0.25. A divisor of 0 gives
        // infinity, which the next check refuses.
        const float factor = reader.ScaleIsDivisor() ? 1.0f / At(scale, i) : At(scale, i);
        if (!std::isfinite(factor)) {
            return Refuse(name, reader.ScaleNode() + ": divides input " + std::to_string(i) + " by zero");
        }
        policy.InputScale()[i] = factor;
    }
    // The unfilled rest of the policy's parameters. Each layer puts its weights first and then its
    // biases: layers of 2 to 3 and 3 to 1 take 6 + 3 and 3 + 1 floats, 13 together.
    std::span<float> parameters = policy.Parameters();
    for (const DenseLayer& layer : reader.Layers()) {
        for (const std::vector<float>* values : {&layer.weights, &layer.biases}) {
            for (float value : *values) {
                // Finite factors can still overflow: a weight of 1e30 with an alpha of 1e10
                // exceeds the largest float, about 3.4e38.
                if (!std::isfinite(value)) {
                    return Refuse(name, "a weight or bias times the layer's alpha or beta is not a finite number");
                }
            }
        }
        // std::copy checks no bounds. The sizes agree because the layout was built from these same
        // layers and AddLayer made each one's inputs match the outputs before it.
        std::copy(layer.weights.begin(), layer.weights.end(), parameters.begin());
        parameters = parameters.subspan(layer.weights.size());
        std::copy(layer.biases.begin(), layer.biases.end(), parameters.begin());
        parameters = parameters.subspan(layer.biases.size());
    }
    return {std::move(policy), {}};
}

}  // namespace starlane
