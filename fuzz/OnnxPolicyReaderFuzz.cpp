// Fuzz target of the ONNX policy reader (models from other tools are bytes from outside).
//
// Any input must come back as a policy or an error, never a crash, a hang or a sanitizer report.
// A policy it reads must be valid, decide within its branches, export to a model that ONNX's
// checker accepts, and survive that export and a second import unchanged (the model file's
// bytes the same).
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "engine/agents/PolicyFile.h"
#include "engine/onnx/OnnxPolicyReader.h"
#include "engine/onnx/OnnxPolicyWriter.h"

namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace starlane;
    const std::vector<int> fallback{3, 3};
    const auto bytes = std::as_bytes(std::span(data, size));
    const PolicyReadResult read = OnnxPolicyReader::Parse(bytes, "fuzz.onnx", fallback);
    Check(read.policy.has_value() == read.error.empty());
    if (!read.policy) return 0;
    const Policy& policy = *read.policy;
    Check(policy.Layout().Problem().empty());

    std::vector<float> observations(static_cast<std::size_t>(policy.Layout().inputCount), 0.5f);
    std::vector<int> choices(policy.Layout().branchSizes.size());
    PolicyWorkspace workspace;
    policy.Decide(observations, choices, workspace);
    for (std::size_t b = 0; b < choices.size(); ++b) {
        Check(choices[b] >= 0 && choices[b] < policy.Layout().branchSizes[b]);
    }

    const std::vector<std::byte> model = OnnxPolicyWriter::Serialise(policy);
    Check(OnnxPolicyWriter::Check(model).empty());
    const PolicyReadResult again = OnnxPolicyReader::Parse(model, "export.onnx", {});
    Check(again.policy.has_value());
    Check(PolicyFile::Serialise(*again.policy) == PolicyFile::Serialise(policy));
    return 0;
}
