// The model file: one policy, binary, little-endian.
//
//   8 bytes  magic "SLPOLICY"
//   u32      version (1)
//   u32      input count
//   u32      layer count L, then L times: u32 output count, u32 activation (0 linear, 1 tanh, 2 relu)
//   u32      branch count B, then B times: u32 choices of the branch
//   f32      input offset, input count times; then input scale, input count times
//   f32      per layer: weights input-major (in * out), then biases (out)
//   end of file: nothing may follow the last bias
//
// Reading never trusts the header: the sizes are checked against PolicyLayout's limits and the
// byte count they imply against the file's real size before anything is allocated, and every
// weight must be finite. A refused file yields an error naming the file and what is wrong.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/agents/Policy.h"

namespace starlane {

/// A policy read from a file, or why it was refused (then `policy` is empty).
struct PolicyReadResult {
    std::optional<Policy> policy;
    std::string error;
};

class PolicyFile {
public:
    static constexpr char Magic[9] = "SLPOLICY";
    static constexpr std::uint32_t Version = 1;
    /// Larger files are refused before reading (far above any policy an agent needs).
    static constexpr std::uintmax_t MaxFileBytes = std::uintmax_t{64} * 1024 * 1024;

    /// Reads the policy in `path`.
    static PolicyReadResult Read(const std::filesystem::path& path);
    /// Reads the policy in `path` and refuses it unless it takes `observationCount` floats and has
    /// exactly the branches `branchSizes`.
    static PolicyReadResult Read(const std::filesystem::path& path, int observationCount,
                                 std::span<const int> branchSizes);
    /// Parses a model held in memory; `name` stands for the file in error messages.
    static PolicyReadResult Parse(std::span<const std::byte> bytes, std::string_view name);

    /// The model file's bytes for this policy.
    static std::vector<std::byte> Serialise(const Policy& policy);
    /// Writes the policy to `path` through a temporary file, so that a failed write leaves any
    /// earlier file intact. Returns an error text, empty on success.
    static std::string Write(const Policy& policy, const std::filesystem::path& path);
};

}  // namespace starlane
