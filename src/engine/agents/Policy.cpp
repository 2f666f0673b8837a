/*
 * Runs a fully connected network that turns one observation vector into one discrete choice per
 * branch. Forward normalises the inputs and carries them through the layers; Decide, Sample,
 * Logits and Probabilities each start from its output, and the batch calls repeat the single call
 * for each row. That output is a pointer into the caller's workspace, so it holds only until the
 * workspace is used again. The parameters sit in one flat array, layer by layer with weights
 * before biases, and Initialise and Forward must walk it in the same order.
 */
#include "engine/agents/Policy.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <utility>

#include "engine/core/BitCast.h"

namespace starlane {

float Policy::Tanh(float x) {
    // tanh(|x|) = (e - 1) / (e + 1) with e = e^(2|x|) = 2^n * 2^f, n = round(2|x| / ln 2), |f| <= 0.5,
    // 2^f from a degree-6 series (relative error below 2e-7); the sign is put back at the end.
    // |x| is clamped to 9 (tanh is 1 to float precision beyond) on the float's bits: unlike a
    // float comparison this vectorises, and NaN (bits above infinity) clamps too instead of
    // reaching the float-to-int conversion.
    const auto bits = BitCast<std::uint32_t>(x);
    const std::uint32_t sign = bits & 0x80000000u;
    const std::uint32_t magnitude = bits & 0x7fffffffu;
    constexpr std::uint32_t Limit = BitCast<std::uint32_t>(9.0f);
    const float a = BitCast<float>(magnitude < Limit ? magnitude : Limit);
    const float t = a * (2.0f * 1.44269504f);
    // For x = 1: t is about 2.885, so n = 3 and f is about -0.0794; p is then about 0.9236, e
    // about 7.389, and the result 6.389 / 8.389, about 0.7616.
    const int n =
        static_cast<int>(t + 0.5f);  // NOLINT(bugprone-incorrect-roundings): t >= 0, and lround does not vectorise
    // The factor ln 2 is already included here, so p below is the plain series of e^f, with |f| at
    // most about 0.35.
    const float f = (t - static_cast<float>(n)) * 0.693147181f;
    const float p =
        1.0f +
        f * (1.0f + f * (0.5f + f * (0.166666667f + f * (0.0416666667f + f * (0.00833333333f + f * 0.00138888889f)))));
    // Builds 2^n by writing the biased exponent n + 127 straight into the float's exponent bits.
    // The clamp to 9 keeps n at 26 or less, well inside the range of that field.
    const float e = p * BitCast<float>(static_cast<std::uint32_t>(n + 127) << 23);
    const float magnitudeTanh = (e - 1.0f) / (e + 1.0f);
    // The magnitude is never negative, so its sign bit is clear and the OR sets the sign of x. A
    // negative zero keeps its sign too.
    return BitCast<float>(BitCast<std::uint32_t>(magnitudeTanh) | sign);
}

namespace {

void Activate(float* values, int count, Activation activation) {
    switch (activation) {
        case Activation::Linear:
            return;
        case Activation::Tanh:
            for (int i = 0; i < count; ++i) values[i] = Policy::Tanh(values[i]);
            return;
        case Activation::Relu:
            // The comparison is false for NaN, so a NaN comes out as 0.
            for (int i = 0; i < count; ++i) values[i] = values[i] > 0.0f ? values[i] : 0.0f;
            return;
    }
}

// Outputs o0 .. o0 + Block - 1 of a dense layer. The block's sums stay in registers while every
// input is added, so each weight is loaded once and each output stored once.
template <int Block>
void DenseBlock(const float* x, int in, const float* weights, const float* bias, int out, int o0, float* y) {
    float sums[Block];
    for (int k = 0; k < Block; ++k) sums[k] = bias[o0 + k];
    for (int i = 0; i < in; ++i) {
        const float xi = x[i];
        // Weights are grouped by input: the one from input i to output o is at i * out + o. The
        // weights a block needs for one input are therefore adjacent, which suits vector
        // instructions.
        const float* row = weights + static_cast<std::ptrdiff_t>(i) * out + o0;
        for (int k = 0; k < Block; ++k) sums[k] += xi * row[k];
    }
    for (int k = 0; k < Block; ++k) y[o0 + k] = sums[k];
}

void Dense(const float* x, int in, const float* weights, const float* bias, int out, float* y) {
    int o = 0;
    // Widest blocks first, then the remainder: 23 outputs run as one block of 16, one of 4 and
    // three of 1.
    for (; o + 16 <= out; o += 16) DenseBlock<16>(x, in, weights, bias, out, o, y);
    for (; o + 4 <= out; o += 4) DenseBlock<4>(x, in, weights, bias, out, o, y);
    for (; o < out; ++o) DenseBlock<1>(x, in, weights, bias, out, o, y);
}

int ArgMax(const float* logits, int count) {
    int best = 0;
    for (int i = 1; i < count; ++i) {
        // Strictly greater, so among equal logits the lowest index wins and the result is
        // repeatable.
        if (logits[i] > logits[best]) best = i;
    }
    return best;
}

// Softmax of `count` logits into `out`, shifted by the largest for range.
void Softmax(const float* logits, int count, float* out) {
    // After the shift the largest term is exp(0) = 1, so with finite logits nothing overflows and
    // the sum is at least 1. Two logits of 1000 give 0.5 each, where exp(1000) would be infinite
    // in a float.
    const float top = logits[ArgMax(logits, count)];
    float sum = 0.0f;
    for (int i = 0; i < count; ++i) {
        out[i] = std::exp(logits[i] - top);
        sum += out[i];
    }
    for (int i = 0; i < count; ++i) out[i] /= sum;
}

}  // namespace

// With all parameters at 0 every logit is 0, so Decide picks choice 0 in each branch until the
// parameters are filled. Offset 0 and scale 1 pass observations through unchanged.
Policy::Policy(PolicyLayout layoutIn) : layout(std::move(layoutIn)) {
    assert(layout.Problem().empty() && "Policy needs a valid layout: check PolicyLayout::Problem() first");
    parameters.assign(layout.ParameterCount(), 0.0f);
    inputOffset.assign(static_cast<std::size_t>(layout.inputCount), 0.0f);
    inputScale.assign(static_cast<std::size_t>(layout.inputCount), 1.0f);
}

// Dividing by the square root of the input count keeps a layer's sums at about the scale of its
// inputs, however wide it is: 64 inputs give a deviation of 1 / 8 = 0.125. A small `outputGain`
// brings the last layer's logits close together, so that sampling starts out nearly even. Values
// are drawn in storage order, so reordering the loops changes the weights a given seed produces.
void Policy::Initialise(AgentRandom& random, float outputGain) {
    std::size_t at = 0;
    int in = layout.inputCount;
    for (std::size_t l = 0; l < layout.layers.size(); ++l) {
        const int out = layout.layers[l].outputCount;
        const bool last = l + 1 == layout.layers.size();
        const float deviation = (last ? outputGain : 1.0f) / std::sqrt(static_cast<float>(in));
        for (int i = 0; i < in * out; ++i) parameters[at++] = random.Normal() * deviation;
        for (int o = 0; o < out; ++o) parameters[at++] = 0.0f;
        in = out;
    }
}

// Returns only the first mismatch, or an empty text if the policy fits. The branch counts must be
// compared before the loop, which indexes both lists by the same i.
std::string Policy::CheckFits(int observationCount, std::span<const int> branchSizes) const {
    if (layout.inputCount != observationCount) {
        return "observation size " + std::to_string(layout.inputCount) + " does not match the agent's " +
               std::to_string(observationCount);
    }
    if (layout.branchSizes.size() != branchSizes.size()) {
        return "branch count " + std::to_string(layout.branchSizes.size()) + " does not match the agent's " +
               std::to_string(branchSizes.size());
    }
    for (std::size_t i = 0; i < branchSizes.size(); ++i) {
        if (layout.branchSizes[i] != branchSizes[i]) {
            return "branch " + std::to_string(i) + " has " + std::to_string(layout.branchSizes[i]) +
                   " choices, the agent's has " + std::to_string(branchSizes[i]);
        }
    }
    return {};
}

// Returns the last layer's values, with the logits of all branches end to end. The two workspace
// buffers take turns as a layer's input and output. They only ever grow, so a workspace that is
// reused soon stops allocating and can serve policies of different sizes.
const float* Policy::Forward(const float* observations, PolicyWorkspace& workspace) const {
    const auto widest = static_cast<std::size_t>(layout.WidestLayer());
    if (workspace.front.size() < widest) workspace.front.resize(widest);
    if (workspace.back.size() < widest) workspace.back.resize(widest);
    float* x = workspace.front.data();
    float* y = workspace.back.data();

    const int inputs = layout.inputCount;
    // The offset is in raw units and comes off before scaling: an observation of 300 with offset
    // 200 and scale 0.02 becomes 2.
    for (int i = 0; i < inputs; ++i) x[i] = (observations[i] - inputOffset[i]) * inputScale[i];

    const float* weights = parameters.data();
    int in = inputs;
    for (const PolicyLayer& layer : layout.layers) {
        const int out = layer.outputCount;
        // A layer with 3 inputs and 2 outputs takes 6 weights and then 2 biases, so the next
        // layer's weights begin 8 floats further on.
        const float* bias = weights + static_cast<std::ptrdiff_t>(in) * out;
        Dense(x, in, weights, bias, out, y);
        Activate(y, out, layer.activation);
        weights = bias + out;
        // The values just computed become the next layer's input. This is also why x, not y, is
        // returned after the last layer.
        std::swap(x, y);
        in = out;
    }
    return x;
}

void Policy::Decide(std::span<const float> observations, std::span<int> choices, PolicyWorkspace& workspace) const {
    assert(observations.size() == static_cast<std::size_t>(layout.inputCount) &&
           "Decide: pass exactly the policy's input count of observations");
    assert(choices.size() == layout.branchSizes.size() && "Decide: pass one choice slot per branch");
    const float* logits = Forward(observations.data(), workspace);
    for (std::size_t b = 0; b < layout.branchSizes.size(); ++b) {
        // The choice is counted from 0 within its own branch. With branch sizes 3 and 2, the first
        // branch reads logits 0 to 2 and the second reads 3 and 4.
        choices[b] = ArgMax(logits, layout.branchSizes[b]);
        logits += layout.branchSizes[b];
    }
}

void Policy::Sample(std::span<const float> observations, std::span<int> choices, AgentRandom& random,
                    PolicyWorkspace& workspace) const {
    assert(observations.size() == static_cast<std::size_t>(layout.inputCount) &&
           "Sample: pass exactly the policy's input count of observations");
    assert(choices.size() == layout.branchSizes.size() && "Sample: pass one choice slot per branch");
    const float* logits = Forward(observations.data(), workspace);
    // A fixed array avoids an allocation per decision, and relies on no branch being larger than
    // MaxBranchSize.
    float probabilities[PolicyLayout::MaxBranchSize];
    for (std::size_t b = 0; b < layout.branchSizes.size(); ++b) {
        const int size = layout.branchSizes[b];
        Softmax(logits, size, probabilities);
        // Exactly one draw per branch, even for a branch with a single choice, so the number of
        // draws does not depend on the outcome.
        const float draw = random.Uniform01();
        float cumulative = 0.0f;
        int choice = size - 1;  // rounding may leave the sum a hair under the draw
        for (int i = 0; i < size; ++i) {
            cumulative += probabilities[i];
            // Takes the first choice whose running total passes the draw. With probabilities 0.2,
            // 0.5 and 0.3 and a draw of 0.6, the totals are 0.2 and then 0.7, so choice 1 is
            // taken.
            if (draw < cumulative) {
                choice = i;
                break;
            }
        }
        choices[b] = choice;
        logits += size;
    }
}

void Policy::DecideBatch(std::span<const float> observations, int count, std::span<int> choices,
                         PolicyWorkspace& workspace) const {
    const auto inputs = static_cast<std::size_t>(layout.inputCount);
    const std::size_t branches = layout.branchSizes.size();
    assert(observations.size() == inputs * static_cast<std::size_t>(count) &&
           "DecideBatch: pass count * inputCount observations");
    assert(choices.size() == branches * static_cast<std::size_t>(count) &&
           "DecideBatch: pass count * branch count choice slots");
    // Row a of the observations fills row a of the choices. The choices are stored before the next
    // row runs, so one workspace serves the whole batch.
    for (std::size_t a = 0; a < static_cast<std::size_t>(count); ++a) {
        Decide(observations.subspan(a * inputs, inputs), choices.subspan(a * branches, branches), workspace);
    }
}

void Policy::SampleBatch(std::span<const float> observations, int count, std::span<int> choices, AgentRandom& random,
                         PolicyWorkspace& workspace) const {
    const auto inputs = static_cast<std::size_t>(layout.inputCount);
    const std::size_t branches = layout.branchSizes.size();
    assert(observations.size() == inputs * static_cast<std::size_t>(count) &&
           "SampleBatch: pass count * inputCount observations");
    assert(choices.size() == branches * static_cast<std::size_t>(count) &&
           "SampleBatch: pass count * branch count choice slots");
    // The rows share one generator and draw from it in turn, so what a row samples depends on its
    // place in the batch.
    for (std::size_t a = 0; a < static_cast<std::size_t>(count); ++a) {
        Sample(observations.subspan(a * inputs, inputs), choices.subspan(a * branches, branches), random, workspace);
    }
}

void Policy::Logits(std::span<const float> observations, std::span<float> logits, PolicyWorkspace& workspace) const {
    assert(observations.size() == static_cast<std::size_t>(layout.inputCount) &&
           "Logits: pass exactly the policy's input count of observations");
    assert(logits.size() == static_cast<std::size_t>(layout.ChoiceCount()) && "Logits: pass ChoiceCount slots");
    const float* values = Forward(observations.data(), workspace);
    // Copied out so that the caller's values outlast the next use of the workspace.
    std::copy(values, values + layout.ChoiceCount(), logits.begin());
}

void Policy::Probabilities(std::span<const float> observations, std::span<float> probabilities,
                           PolicyWorkspace& workspace) const {
    assert(observations.size() == static_cast<std::size_t>(layout.inputCount) &&
           "Probabilities: pass exactly the policy's input count of observations");
    assert(probabilities.size() == static_cast<std::size_t>(layout.ChoiceCount()) &&
           "Probabilities: pass ChoiceCount slots");
    const float* logits = Forward(observations.data(), workspace);
    float* out = probabilities.data();
    // Each branch is normalised on its own, so the probabilities add up to 1 per branch and not
    // over the whole span: two branches total 2.
    for (int size : layout.branchSizes) {
        Softmax(logits, size, out);
        logits += size;
        out += size;
    }
}

}  // namespace starlane
