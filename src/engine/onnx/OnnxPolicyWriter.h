// A policy as an ONNX model, for tools outside the game (runtimes, viewers, other trainers).
//
// The graph computes exactly what Policy does, on a batch of observation rows:
//
//   observations [batch, inputs]  -> Sub input_offset -> Mul input_scale            (normalisation)
//   -> Gemm layer<l>.weight [in, out], layer<l>.bias [out] -> Tanh | Relu | nothing  (each layer)
//   -> logits [batch, choices]                                                      (output layer)
//   -> Split by branch_sizes -> per branch b: Softmax -> branch<b>.probabilities [batch, size]
//                                             ArgMax  -> branch<b>.action [batch] (int64)
//
// Outputs: `logits`, then `branch<b>.probabilities` and `branch<b>.action` for every branch. The
// ArgMax keeps the first of equal logits, as Decide does. The metadata entry `branch_sizes`
// holds the branches ("3,3"), which OnnxPolicyReader reads back. Weights are stored in the
// tensors' raw data as little-endian floats, so reading the model back gives the same bytes.
// IR version 8 with the default operator set 13.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "engine/agents/Policy.h"

namespace starlane {

class OnnxPolicyWriter {
public:
    static constexpr std::int64_t IrVersion = 8;
    static constexpr std::int64_t OpsetVersion = 13;
    /// The metadata key of the branch sizes, written as decimal numbers separated by commas.
    static constexpr const char* BranchSizesKey = "branch_sizes";

    /// Branch sizes as the metadata holds them: "3,3".
    static std::string BranchSizesText(std::span<const int> sizes);
    /// The ONNX model's bytes (a serialised ModelProto) for this policy.
    static std::vector<std::byte> Serialise(const Policy& policy);
    /// Empty when `bytes` are a model that ONNX's own checker accepts; otherwise its reason.
    static std::string Check(std::span<const std::byte> bytes);
    /// Checks the model (Check), then writes it to `path` through a temporary file, so that a
    /// failed write leaves any earlier file intact. Returns an error text, empty on success.
    static std::string Write(const Policy& policy, const std::filesystem::path& path);
};

}  // namespace starlane
