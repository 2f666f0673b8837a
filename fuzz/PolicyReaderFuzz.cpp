// Fuzz target of the model file reader.
//
// Any bytes must come back as a policy or as an error naming the file, never a crash, a huge
// allocation or a sanitizer report. A policy it accepts is written back to the very same bytes,
// and decides on an observation with a valid choice in every branch.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "FuzzSupport.h"
#include "engine/agents/PolicyFile.h"

using starlane::fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(data), size);
    starlane::PolicyReadResult read = starlane::PolicyFile::Parse(bytes, "fuzz.policy");
    if (!read.policy) {
        Check(read.error.find("fuzz.policy") != std::string::npos);
        return 0;
    }
    const starlane::Policy& policy = *read.policy;
    const std::vector<std::byte> again = starlane::PolicyFile::Serialise(policy);
    Check(again.size() == size && std::equal(again.begin(), again.end(), bytes.begin()));

    const starlane::PolicyLayout& layout = policy.Layout();
    std::vector<float> observations(static_cast<std::size_t>(layout.inputCount), 0.5f);
    std::vector<int> choices(layout.branchSizes.size(), -1);
    starlane::PolicyWorkspace workspace;
    policy.Decide(observations, choices, workspace);
    for (std::size_t b = 0; b < choices.size(); ++b) Check(choices[b] >= 0 && choices[b] < layout.branchSizes[b]);
    return 0;
}
