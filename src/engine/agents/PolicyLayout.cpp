/*
 * Builds, checks and measures the shape of a network. Problem is the gate: the counting methods do
 * plain arithmetic without checking limits, so a layout from outside has to pass it before its
 * parameter count is used. The output layer's width and the branch sizes are stored separately,
 * and Problem is what ties them together.
 */
#include "engine/agents/PolicyLayout.h"

#include <algorithm>

namespace starlane {

PolicyLayout PolicyLayout::Dense(int inputCount, const std::vector<int>& hiddenSizes, Activation hidden,
                                 const std::vector<int>& branchSizes) {
    PolicyLayout layout;
    layout.inputCount = inputCount;
    for (int size : hiddenSizes) layout.layers.push_back({size, hidden});
    // The branches must be set before the output layer is added, because ChoiceCount sums them.
    // Hidden sizes {64, 64} with branches {3, 2} give layers of 64, 64 and 5. Nothing is validated
    // here.
    layout.branchSizes = branchSizes;
    layout.layers.push_back({layout.ChoiceCount(), Activation::Linear});
    return layout;
}

// Returns the first fault found, and the order matters: layers.back() further down needs the test
// for empty layers, and the sum of the branches is taken only once each size is bounded, so it is
// at most 16 * 256 = 4096.
std::string PolicyLayout::Problem() const {
    if (inputCount < 1 || inputCount > MaxInputs) {
        return "input count " + std::to_string(inputCount) + " is outside 1.." + std::to_string(MaxInputs);
    }
    if (layers.empty() || layers.size() > static_cast<std::size_t>(MaxLayers)) {
        return "layer count " + std::to_string(layers.size()) + " is outside 1.." + std::to_string(MaxLayers);
    }
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (layers[i].outputCount < 1 || layers[i].outputCount > MaxLayerWidth) {
            return "layer " + std::to_string(i) + " width " + std::to_string(layers[i].outputCount) +
                   " is outside 1.." + std::to_string(MaxLayerWidth);
        }
        const auto code = static_cast<std::uint32_t>(layers[i].activation);
        if (code > static_cast<std::uint32_t>(Activation::Relu)) {
            return "layer " + std::to_string(i) + " has unknown activation " + std::to_string(code);
        }
    }
    if (branchSizes.empty() || branchSizes.size() > static_cast<std::size_t>(MaxBranches)) {
        return "branch count " + std::to_string(branchSizes.size()) + " is outside 1.." + std::to_string(MaxBranches);
    }
    for (std::size_t i = 0; i < branchSizes.size(); ++i) {
        if (branchSizes[i] < 1 || branchSizes[i] > MaxBranchSize) {
            return "branch " + std::to_string(i) + " size " + std::to_string(branchSizes[i]) + " is outside 1.." +
                   std::to_string(MaxBranchSize);
        }
    }
    if (layers.back().outputCount != ChoiceCount()) {
        return "output layer width " + std::to_string(layers.back().outputCount) +
               " differs from the branch sizes' sum " + std::to_string(ChoiceCount());
    }
    if (layers.back().activation != Activation::Linear) {
        return std::string("output layer activation is ") + ActivationName(layers.back().activation) +
               ", it must be linear (the branches apply their own softmax)";
    }
    return {};
}

std::size_t PolicyLayout::ParameterCount() const {
    std::size_t count = 0;
    std::size_t in = static_cast<std::size_t>(inputCount);
    for (const PolicyLayer& layer : layers) {
        const auto out = static_cast<std::size_t>(layer.outputCount);
        // One weight per input and output pair plus one bias per output; this layer's outputs are
        // then the next one's inputs. 55 inputs with layers of 64 and 5 give 3584 + 325 = 3909.
        count += in * out + out;
        in = out;
    }
    return count;
}

int PolicyLayout::ChoiceCount() const {
    int sum = 0;
    for (int size : branchSizes) sum += size;
    return sum;
}

int PolicyLayout::WidestLayer() const {
    // Starting from the inputs makes this inputCount when there are no layers or all are narrower.
    int widest = inputCount;
    for (const PolicyLayer& layer : layers) widest = std::max(widest, layer.outputCount);
    return widest;
}

const char* ActivationName(Activation activation) {
    switch (activation) {
        case Activation::Linear:
            return "linear";
        case Activation::Tanh:
            return "tanh";
        case Activation::Relu:
            return "relu";
    }
    // Reached by values outside the enum, which a cast from a file's number can produce.
    return "unknown";
}

}  // namespace starlane
