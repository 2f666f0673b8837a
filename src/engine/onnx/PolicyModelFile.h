// One way to load a policy from either format: an ONNX model (a file ending in ".onnx", in any
// case) or the engine's own model file (anything else).
#pragma once

#include <filesystem>
#include <span>
#include <string>

#include "engine/agents/BehaviourParameters.h"
#include "engine/agents/PolicyFile.h"

namespace starlane {

class PolicyModelFile {
public:
    /// True when `path` names an ONNX model (by its extension).
    static bool IsOnnx(const std::filesystem::path& path);
    /// Reads the policy in `path` and refuses it unless it takes `observationCount` floats and has
    /// exactly the branches `branchSizes` (an ONNX model without branch metadata gets these).
    static PolicyReadResult Read(const std::filesystem::path& path, int observationCount,
                                 std::span<const int> branchSizes);
    /// Reads the policy in `path` for `behaviour` (its observation size and branches) and sets it;
    /// returns the error naming the file and the problem, empty on success (then the old policy stays).
    static std::string Load(BehaviourParameters& behaviour, const std::filesystem::path& path);
};

}  // namespace starlane
