// The shape of a policy network: inputs, dense layers with their activations, and the discrete
// action branches that the last layer's outputs are split into.
//
// The last layer must be linear and as wide as all branches together: its outputs are the
// logits of the branches, in branch order, and each branch gets its own softmax. The limits below
// bound what a model file may ask for, so that reading one never allocates without bound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace starlane {

/// Activation applied to a layer's outputs. The values are those stored in model files.
enum class Activation : std::uint32_t { Linear = 0, Tanh = 1, Relu = 2 };

struct PolicyLayer {
    int outputCount = 0;
    Activation activation = Activation::Linear;
    bool operator==(const PolicyLayer&) const = default;
};

struct PolicyLayout {
    static constexpr int MaxInputs = 4096;
    static constexpr int MaxLayers = 16;
    static constexpr int MaxLayerWidth = 4096;
    static constexpr int MaxBranches = 16;
    static constexpr int MaxBranchSize = 256;

    /// Observation floats per decision.
    int inputCount = 0;
    /// Hidden layers then the output layer.
    std::vector<PolicyLayer> layers;
    /// Choices of each discrete branch, in branch order.
    std::vector<int> branchSizes;

    /// A multilayer perceptron: `hiddenSizes` layers with `hidden` activation, then a linear
    /// output layer with one logit per choice of every branch.
    static PolicyLayout Dense(int inputCount, const std::vector<int>& hiddenSizes, Activation hidden,
                              const std::vector<int>& branchSizes);

    /// What makes this layout unusable, or empty when it is valid.
    std::string Problem() const;
    /// Weights and biases of all layers together. Only for a valid layout.
    std::size_t ParameterCount() const;
    /// Sum of the branch sizes: the output layer's width in a valid layout.
    int ChoiceCount() const;
    /// The widest of the inputs and every layer.
    int WidestLayer() const;

    bool operator==(const PolicyLayout&) const = default;
};

/// The name of an activation as written in messages ("linear", "tanh", "relu").
const char* ActivationName(Activation activation);

}  // namespace starlane
