// A policy: a multilayer perceptron that turns one agent's observations into one choice per
// discrete action branch.
//
// Inputs are first normalised, x' = (x - offset) * scale per input (offset 0 and scale 1 leave
// them as they are), then pass the dense layers; the last layer's outputs are the logits of the
// branches, one softmax per branch. Decide picks the most likely choice of each branch (play);
// Sample draws from the softmax with the caller's generator (training).
//
// Traps:
// - A Policy is immutable while deciding and can be shared by threads, but every thread needs its
//   own PolicyWorkspace (the scratch memory of the layers).
// - Spans passed in must have exactly the sizes the layout asks for; a wrong size is a
//   programmer error and asserts. Use CheckFits to refuse a policy that does not fit an agent.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "engine/agents/AgentRandom.h"
#include "engine/agents/PolicyLayout.h"

namespace starlane {

/// Scratch memory for one thread's decisions; grows to the widest policy it serves, then stays.
struct PolicyWorkspace {
    std::vector<float> front;
    std::vector<float> back;
};

class Policy {
public:
    /// A policy of this layout with all weights zero and identity normalisation. The layout must
    /// be valid (see PolicyLayout::Problem).
    explicit Policy(PolicyLayout layout);

    /// The shape of the network.
    const PolicyLayout& Layout() const { return layout; }

    /// All weights and biases, layer by layer: for each layer its weights input-major (weight from
    /// input i to output o at i * outputs + o), then its biases.
    std::span<float> Parameters() { return parameters; }
    std::span<const float> Parameters() const { return parameters; }
    /// Per-input offset subtracted before the first layer (inputCount floats).
    std::span<float> InputOffset() { return inputOffset; }
    std::span<const float> InputOffset() const { return inputOffset; }
    /// Per-input factor applied after the offset (inputCount floats).
    std::span<float> InputScale() { return inputScale; }
    std::span<const float> InputScale() const { return inputScale; }

    /// Fresh random weights: each layer's weights normal with deviation 1/sqrt(inputs), the
    /// output layer's scaled by `outputGain` so that a new policy starts near uniform choices.
    void Initialise(AgentRandom& random, float outputGain = 0.1f);

    /// Empty when this policy takes `observationCount` floats and has exactly these branches;
    /// otherwise the mismatch, e.g. "observation size 54 does not match the agent's 55".
    std::string CheckFits(int observationCount, std::span<const int> branchSizes) const;

    /// The most likely choice of each branch (ties go to the lower choice).
    /// observations: inputCount floats; choices: one int per branch.
    void Decide(std::span<const float> observations, std::span<int> choices, PolicyWorkspace& workspace) const;
    /// A choice of each branch drawn from its softmax with `random`.
    void Sample(std::span<const float> observations, std::span<int> choices, AgentRandom& random,
                PolicyWorkspace& workspace) const;
    /// Decide for `count` agents at once: observations holds count * inputCount floats agent by
    /// agent, choices count * branches ints.
    void DecideBatch(std::span<const float> observations, int count, std::span<int> choices,
                     PolicyWorkspace& workspace) const;
    /// Sample for `count` agents at once, agent after agent from the same generator.
    void SampleBatch(std::span<const float> observations, int count, std::span<int> choices, AgentRandom& random,
                     PolicyWorkspace& workspace) const;
    /// The output layer's values before any softmax: the logits of every branch, concatenated in
    /// branch order (ChoiceCount floats). Decide picks the largest of each branch's logits.
    void Logits(std::span<const float> observations, std::span<float> logits, PolicyWorkspace& workspace) const;
    /// The softmax probabilities of every branch, concatenated in branch order (ChoiceCount floats).
    void Probabilities(std::span<const float> observations, std::span<float> probabilities,
                       PolicyWorkspace& workspace) const;

    /// The tanh the layers use: within 1e-6 of the exact value, and vectorisable.
    static float Tanh(float x);

private:
    // Runs the layers; returns the logits (ChoiceCount floats) inside the workspace.
    const float* Forward(const float* observations, PolicyWorkspace& workspace) const;

    PolicyLayout layout;
    std::vector<float> parameters;
    std::vector<float> inputOffset;
    std::vector<float> inputScale;
};

}  // namespace starlane
