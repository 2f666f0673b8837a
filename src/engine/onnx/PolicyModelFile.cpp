/*
 * Chooses the reader for a policy file by its extension and makes sure that an ONNX policy fits
 * the expected observations and branches. Load takes those expectations from a behaviour and hands
 * it the policy only after a successful Read.
 */
#include "engine/onnx/PolicyModelFile.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <utility>

#ifndef STARLANE_WITHOUT_ONNX
#include "engine/onnx/OnnxPolicyReader.h"
#endif

namespace starlane {

bool PolicyModelFile::IsOnnx(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    // The unsigned char parameter matters: std::tolower is undefined for negative char values.
    // "ship.ONNX" passes; a file named just ".onnx" has no extension and does not.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".onnx";
}

PolicyReadResult PolicyModelFile::Read(const std::filesystem::path& path, int observationCount,
                                       std::span<const int> branchSizes) {
    if (!IsOnnx(path)) return PolicyFile::Read(path, observationCount, branchSizes);
#ifdef STARLANE_WITHOUT_ONNX
    return {std::nullopt, "ONNX model '" + path.string() + "': this build reads no ONNX models; use a .policy file"};
#else
    PolicyReadResult result = OnnxPolicyReader::Read(path, branchSizes);
    if (!result.policy) return result;
    // The ONNX reader is not given the observation count, so the fit is checked here.
    const std::string mismatch = result.policy->CheckFits(observationCount, branchSizes);
    if (!mismatch.empty()) return {std::nullopt, "ONNX model '" + path.string() + "': " + mismatch};
    return result;
#endif
}

std::string PolicyModelFile::Load(BehaviourParameters& behaviour, const std::filesystem::path& path) {
    PolicyReadResult read = Read(path, behaviour.vectorObservationSize, behaviour.actionSpec.discreteBranches);
    // A failed read returns before SetPolicy, leaving the behaviour untouched.
    if (!read.policy) return read.error;
    return behaviour.SetPolicy(std::make_shared<const Policy>(std::move(*read.policy)));
}

}  // namespace starlane
