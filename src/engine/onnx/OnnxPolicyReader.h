// Reads a policy from an ONNX model: a multilayer perceptron as common exporters write one.
//
// Read from the graph's one input to its logits, in this order:
//   - optional normalisation: Sub of a constant offset, then Div or Mul by a constant (each
//     optional, per input or one value for all); x' = (x - offset) / divisor or * factor;
//   - dense layers: Gemm (transB 0 or 1, alpha and beta folded in; transA must be 0), or MatMul
//     by a constant [in, out] matrix with an optional Add of a constant bias; each optionally
//     followed by Relu or Tanh, except the last, which must be linear (its outputs are the logits);
//   - a head after the logits of only Identity, Softmax (over the last axis), Split and ArgMax:
//     the game takes the logits and applies one softmax per branch itself.
// Identity nodes may stand anywhere; constants come from initializers or Constant nodes.
//
// Everything else is refused with the node and the reason: other operators or domains, weights
// kept in external files, half floats or other types than 32-bit floats, a trunk whose value
// feeds several heads, nodes off the path, weights that are not finite or whose shapes do not
// chain. External files are never opened.
//
// Branch sizes come from the model's `branch_sizes` metadata (OnnxPolicyWriter writes it); a
// model without it gets the caller's `fallbackBranches`. Check the result with
// Policy::CheckFits when an agent needs particular branches.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

#include "engine/agents/PolicyFile.h"

namespace starlane {

class OnnxPolicyReader {
public:
    /// Larger files are refused before reading: a model file's limit plus room for the graph.
    static constexpr std::uintmax_t MaxFileBytes = PolicyFile::MaxFileBytes + std::uintmax_t{1024} * 1024;

    /// Reads the model in `path`; `fallbackBranches` are used when its metadata names none.
    static PolicyReadResult Read(const std::filesystem::path& path, std::span<const int> fallbackBranches);
    /// Parses a model held in memory; `name` stands for the file in error messages.
    static PolicyReadResult Parse(std::span<const std::byte> bytes, std::string_view name,
                                  std::span<const int> fallbackBranches);
};

}  // namespace starlane
